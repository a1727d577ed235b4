#pragma once

#include "CIniFile.h"

#include <QtGlobal>

// The client's network settings file ini/c_ip.ini, section IPADDRESS: the server address and
// port of the last successful login.
class CServerAddressSettings
{
public:
    static constexpr quint32 kDefaultAddress = 0x7F000001; // 127.0.0.1
    static constexpr int kDefaultPort = 2256;

    explicit CServerAddressSettings(const QString &path = QStringLiteral("ini/c_ip.ini"));

    // Loads the section into address and port when it exists; otherwise writes the first-use
    // values (ip 127.0.0.1, port 0) and leaves address and port untouched. An ip that does not
    // parse loads as 255.255.255.255. Returns whether the section existed.
    bool Load(quint32 &address, int &port);
    // Writes ip ("%d.%d.%d.%d", most significant byte first) and port.
    void Save(quint32 address, int port);

    static QString FormatAddress(quint32 address);
    // Dotted decimal; false when the text is not an IPv4 address.
    static bool ParseAddress(const QString &text, quint32 *address);

private:
    CIniFile m_ipIni;
};
