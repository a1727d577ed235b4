/*
 * Reads and writes the server address and port in one ini section through CIniFile, storing the
 * address as dotted text. Load creates the section with first-use values when it is missing.
 * FormatAddress and ParseAddress convert between the 32-bit value, most significant byte first,
 * and that text.
 */
#include "CServerAddressSettings.h"

namespace {
const QString kSection = QStringLiteral("IPADDRESS");
const QString kIpKey = QStringLiteral("ip");
const QString kPortKey = QStringLiteral("port");
}

CServerAddressSettings::CServerAddressSettings(const QString &path)
    : m_ipIni(path)
{
}

bool CServerAddressSettings::Load(quint32 &address, int &port)
{
    if (!m_ipIni.SectionExists(kSection)) {
        m_ipIni.WriteString(kSection, kIpKey, QStringLiteral("127.0.0.1"));
        m_ipIni.WriteInt(kSection, kPortKey, 0);
        return false;
    }
    if (!ParseAddress(m_ipIni.ReadString(kSection, kIpKey), &address))
        address = 0xFFFFFFFF;
    port = m_ipIni.ReadInt(kSection, kPortKey);
    return true;
}

void CServerAddressSettings::Save(quint32 address, int port)
{
    m_ipIni.WriteString(kSection, kIpKey, FormatAddress(address));
    m_ipIni.WriteInt(kSection, kPortKey, port);
}

QString CServerAddressSettings::FormatAddress(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg((address >> 24) & 0xFF)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

bool CServerAddressSettings::ParseAddress(const QString &text, quint32 *address)
{
    // Only the four-part dotted form: QHostAddress alone would also take "1" or IPv6 forms.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    quint32 value = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const uint octet = part.toUInt(&ok, 10);
        // The empty and length checks refuse texts like "1..2.3" and "0001.2.3.4" that the number
        // check alone would not catch in every case.
        if (!ok || octet > 255 || part.isEmpty() || part.size() > 3)
            return false;
        value = (value << 8) | octet;
    }
    *address = value;
    return true;
}
