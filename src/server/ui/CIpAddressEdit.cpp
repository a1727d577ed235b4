/*
 * Restricts a line edit to up to four dotted numbers of 0..255, and converts between that text and
 * a 32-bit IPv4 address in both directions.
 */
#include "CIpAddressEdit.h"

#include <QRegularExpressionValidator>

CIpAddressEdit::CIpAddressEdit(QWidget *parent) : QLineEdit(parent)
{
    static const QString octet = QStringLiteral("(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])?");
    const QRegularExpression pattern(
        QStringLiteral("^%1(\\.%1){0,3}$").arg(octet));
    setValidator(new QRegularExpressionValidator(pattern, this));
}

QHostAddress CIpAddressEdit::ParseAddress(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const int octet = i < parts.size() ? parts.at(i).trimmed().toInt() : 0;
        value = (value << 8) | quint32(qBound(0, octet, 255));
    }
    return QHostAddress(value);
}

QHostAddress CIpAddressEdit::Address() const
{
    return ParseAddress(text());
}

void CIpAddressEdit::SetAddress(const QHostAddress &address)
{
    setText(QHostAddress(address.toIPv4Address()).toString());
}
