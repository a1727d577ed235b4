/*
 * Turns a list of text and picture pieces into one string, with each picture as "{N}", and back.
 * DecodePictureMessage walks the string one position at a time and asks codeAt whether a valid
 * code starts there. When one does, it flushes the text gathered since the last code through
 * appendText before adding the picture.
 */
#include "PictureCode.h"

namespace {

QString pictureCode(int picture)
{
    return QLatin1Char('{') + QString::number(picture) + QLatin1Char('}');
}

// The picture number of a code "{N}" starting at pos, or -1. N is written the way the sender
// makes it ("%d"): decimal digits without a leading zero, so "{01}" or "{ 1}" is no code.
int codeAt(const QString &message, qsizetype pos, int pictureCount, qsizetype *codeLength)
{
    if (message.at(pos) != QLatin1Char('{'))
        return -1;
    qsizetype end = pos + 1;
    qint64 value = 0;
    while (end < message.size() && message.at(end) >= QLatin1Char('0') && message.at(end) <= QLatin1Char('9')) {
        value = value * 10 + (message.at(end).unicode() - '0');
        // Stopping as soon as the value reaches pictureCount keeps it in range and bounds it, so a
        // long run of digits cannot overflow: with 50 pictures, "{123}" fails at 123.
        if (value >= pictureCount)
            return -1;
        ++end;
    }
    const qsizetype digits = end - pos - 1;
    if (digits == 0 || end >= message.size() || message.at(end) != QLatin1Char('}'))
        return -1;
    if (digits > 1 && message.at(pos + 1) == QLatin1Char('0'))
        return -1;
    *codeLength = end - pos + 1;
    return int(value);
}

void appendText(QList<MessagePiece> &pieces, QStringView text)
{
    if (text.isEmpty())
        return;
    if (!pieces.isEmpty() && !pieces.last().isPicture) {
        pieces.last().text += text;
        return;
    }
    MessagePiece piece;
    piece.text = text.toString();
    pieces.append(piece);
}

} // namespace

QString EncodePictureMessage(const QList<MessagePiece> &pieces)
{
    QString message;
    for (const MessagePiece &piece : pieces)
        message += piece.isPicture ? pictureCode(piece.picture) : piece.text;
    return message;
}

QList<MessagePiece> DecodePictureMessage(const QString &message, int pictureCount)
{
    QList<MessagePiece> pieces;
    qsizetype textStart = 0;
    qsizetype pos = 0;
    while (pos < message.size()) {
        qsizetype codeLength = 0;
        // With a pictureCount of zero or less nothing is a code, so the whole message becomes one
        // text piece, or no piece at all when it is empty.
        const int picture = pictureCount > 0 ? codeAt(message, pos, pictureCount, &codeLength) : -1;
        if (picture < 0) {
            ++pos;
            continue;
        }
        appendText(pieces, QStringView(message).mid(textStart, pos - textStart));
        MessagePiece piece;
        piece.isPicture = true;
        piece.picture = picture;
        pieces.append(piece);
        pos += codeLength;
        textStart = pos;
    }
    appendText(pieces, QStringView(message).mid(textStart));
    return pieces;
}
