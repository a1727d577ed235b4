#pragma once

#include "ChatFont.h"
#include "CIniFile.h"

#include <QHostAddress>
#include <QString>

// The server's settings files: the administrator's section and the two filter lists of
// ini/s_users.ini, and the listening address of ini/s_ip.ini. Holds the working copies the core
// uses (registration switch, system notice user, filter lists) and the pending filter copies that
// the message filter page edits until the sheet's OK saves them.
class CServerSettings
{
public:
    static constexpr int kMaxFilterWordLength = 200;
    static constexpr quint16 kDefaultPort = 2256;

    // The users file and the administrator-section keys that the administration sheet's pages
    // also read and write directly.
    static QString DefaultUsersIniPath() { return QStringLiteral("ini/s_users.ini"); }
    static QString CloseExitKey() { return QStringLiteral("IsCloseExit"); }
    static QString CanRegisterKey() { return QStringLiteral("IsCanRegister"); }
    static QString AdminNoticeKey() { return QStringLiteral("IsAdminNotice"); }
    static QString NoticeUserKey() { return QStringLiteral("NoticeUser"); }

    explicit CServerSettings(const QString &adminName,
                             const QString &usersIniPath = DefaultUsersIniPath(),
                             const QString &ipIniPath = QStringLiteral("ini/s_ip.ini"));

    const QString &AdminName() const { return m_strAdminName; }

    // The administrator's section: read it when present; otherwise write the first-use values
    // (宋体, 10, not bold/italic/underline, colour 255, close exits, registration on, the
    // administrator's own notice) and take them. A present section is read key by key: a lost
    // key reads as empty or 0, not as its first-use value.
    void LoadAdminSection();
    // Re-reads IsCloseExit, IsCanRegister, IsAdminNotice and NoticeUser (after the sheet's OK).
    void ReloadSheetKeys();

    // The administrator's chat font as stored (FontName, FontSize, flags, FontColor). A size that
    // is not a number gives the default 10.
    ChatFont AdminFont() const { return m_adminFont; }
    // Stores the font at once (the format bar writes each change).
    void SaveAdminFont(const ChatFont &font);

    int IsCloseExit() const { return m_nCloseExit; }
    bool IsCanRegister() const { return m_nCanRegister != 0; }
    bool IsAdminNotice() const { return m_nAdminNotice != 0; }
    QString NoticeUser() const { return m_strNoticeUser; }

    // What the system settings page's OK writes (close choice 0 = hide, 1 = exit).
    void WriteSystemSettings(int closeExit, bool canRegister);
    // Writes only IsCanRegister and takes it at once.
    void WriteCanRegister(bool canRegister);
    // What the system notice page's OK writes: NoticeUser, then IsAdminNotice. The administrator's
    // own notice text goes to the database (CServerCore::SaveAdminNotice).
    void WriteNoticeChoice(bool adminNotice, const QString &noticeUser);

    // Filter lists: every word followed by ";". Loaded from the Filter and FilterPerson sections
    // (values in file order, keys ignored).
    void LoadFilters();
    QString PublicFilter() const { return m_strPublicFilter; }
    QString PrivateFilter() const { return m_strPrivateFilter; }
    QString PendingPublicFilter() const { return m_strPendingPublicFilter; }
    QString PendingPrivateFilter() const { return m_strPendingPrivateFilter; }
    void SetPendingPublicFilter(const QString &text) { m_strPendingPublicFilter = text; }
    void SetPendingPrivateFilter(const QString &text) { m_strPendingPrivateFilter = text; }
    // For each list whose pending text differs from the one in use: the pending text becomes the
    // list in use and its section is rewritten (pieces of 1..200 characters before a ";", numbered
    // from 1; text after the last ";" is not stored). An unchanged list leaves its section alone.
    void SaveFilters();

    // ini/s_ip.ini: when the IPADDRESS section exists, ip (an unparsable value gives
    // 255.255.255.255) and port are read; otherwise ip 127.0.0.1 and port 0 are written and the
    // built-in defaults 127.0.0.1:2256 stay.
    void LoadNetwork();
    QHostAddress ListenAddress() const { return m_listenAddress; }
    // Not range-checked here: StartServer applies the port rule.
    int ListenPort() const { return m_nPort; }
    // Written after every successful start.
    void SaveNetwork(const QHostAddress &address, quint16 port);

private:
    void SaveFilterList(const QString &section, const QString &pending, QString *inUse);
    QString LoadFilterList(const QString &section) const;

    QString m_strAdminName;
    CIniFile m_usersIni;
    CIniFile m_ipIni;

    ChatFont m_adminFont;
    int m_nCloseExit = 1;
    int m_nCanRegister = 1;
    int m_nAdminNotice = 1;
    QString m_strNoticeUser;

    QString m_strPublicFilter;
    QString m_strPrivateFilter;
    QString m_strPendingPublicFilter;
    QString m_strPendingPrivateFilter;

    QHostAddress m_listenAddress{QHostAddress::LocalHost};
    int m_nPort = kDefaultPort;
};
