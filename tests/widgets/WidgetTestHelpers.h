#pragma once

#include "CRichEditCtrlEx.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>

// Distinct solid pictures: picture i has its own colour and, when sizes are given, its own size.
inline QList<QImage> MakePictures(int count, QSize size = QSize(24, 24))
{
    QList<QImage> pictures;
    for (int i = 0; i < count; ++i) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        pictures << image;
    }
    return pictures;
}

// What a person sees in the box: text as it is, each picture as [N], each line break as |.
inline QString DescribeContent(const CRichEditCtrlEx &box)
{
    QString out;
    const QTextDocument *document = box.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            out += QLatin1Char('|');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QString number = format.hasProperty(CRichEditCtrlEx::kPictureNumberProperty)
                    ? QString::number(format.intProperty(CRichEditCtrlEx::kPictureNumberProperty))
                    : QStringLiteral("?");
                for (int i = 0; i < fragment.length(); ++i)
                    out += QLatin1Char('[') + number + QLatin1Char(']');
            } else {
                out += fragment.text();
            }
        }
    }
    return out;
}

// The format of the first character of block `index`.
inline QTextCharFormat FormatOfBlock(const CRichEditCtrlEx &box, int index)
{
    const QTextBlock block = box.document()->findBlockByNumber(index);
    return block.begin().fragment().charFormat();
}
