#pragma once

#include <QList>
#include <QString>

// A message is text with emoticons; an emoticon travels as "{N}" with its picture number.
struct MessagePiece {
    bool isPicture = false;
    QString text;       // when !isPicture
    int picture = -1;   // when isPicture
    bool operator==(const MessagePiece &o) const
    {
        return isPicture == o.isPicture && text == o.text && picture == o.picture;
    }
};

// Joins the pieces, each picture as "{N}".
QString EncodePictureMessage(const QList<MessagePiece> &pieces);
// Splits a received message: "{N}" with 0 <= N < pictureCount, N written as the sender writes it
// (decimal, no sign, blank or leading zero), becomes a picture; everything else stays text, so
// "{{1}}" is "{", picture 1, "}" and "{01}" stays text. Adjacent text is merged into one piece;
// line breaks are left as they are.
QList<MessagePiece> DecodePictureMessage(const QString &message, int pictureCount);
