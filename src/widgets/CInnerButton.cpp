/*
 * Draws one picture cell of a grid as a button that never takes keyboard focus. The enter and
 * leave handlers set the hover flag and repaint. The paint handler reads that flag to choose the
 * light fill, the mask laid over the picture and the outline. SetBitmap replaces the picture and
 * repaints, and any button text is drawn last along the bottom edge.
 */
#include "CInnerButton.h"

#include <QPainter>

namespace {
const QColor kHoverFill(241, 238, 231);
const QColor kHoverOutline(79, 107, 160);
const QColor kTextColor(60, 77, 129);
}

CInnerButton::CInnerButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Hover events must be on for the widget to get the enter and leave calls that drive m_bHover.
    setAttribute(Qt::WA_Hover);
}

void CInnerButton::SetBitmap(const QImage &bitmap)
{
    m_bitmap = bitmap;
    update();
}

void CInnerButton::enterEvent(QEnterEvent *event)
{
    m_bHover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CInnerButton::leaveEvent(QEvent *event)
{
    m_bHover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CInnerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, Qt::white);
    if (m_bHover)
        painter.fillRect(area, kHoverFill);

    if (!m_bitmap.isNull()) {
        // A picture is stretched only when it overflows the cell on some side: a 32x32 picture in
        // a 24x24 cell fills all 24x24, while in a 40x40 cell it stays 32x32 at the top-left
        // corner.
        const bool stretch = area.width() < m_bitmap.width() || area.height() < m_bitmap.height();
        const QRect target = stretch ? area : QRect(QPoint(0, 0), m_bitmap.size());
        painter.drawImage(target, m_bitmap);
        if (m_bHover) {
            // The mark darkens the picture; loaded at each hovered paint so a replaced file shows.
            QImage mark(QStringLiteral("img/InnerButtonMark.bmp"));
            // With no mask file the picture is ANDed with itself, which leaves it unchanged.
            if (mark.isNull())
                mark = m_bitmap;
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter.drawImage(QPoint(0, 0), mark.convertToFormat(QImage::Format_RGB32));
            // The normal mode is restored so that the outline and text below are drawn over the
            // picture instead of being combined with it.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    }

    if (m_bHover) {
        painter.setPen(kHoverOutline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(0, 0, -1, -1));
    }

    if (!text().isEmpty()) {
        painter.setPen(isEnabled() ? kTextColor : palette().color(QPalette::Disabled, QPalette::Text));
        const QFontMetrics metrics(font());
        // The text sits 2 pixels above the bottom edge: at a height of 40 and a font height of 12,
        // its row starts at y 26.
        const QRect textArea(0, height() - metrics.height() - 2, width(), metrics.height());
        painter.drawText(textArea, Qt::AlignHCenter | Qt::TextShowMnemonic, text());
    }
}
