/*
 * Keeps the administrator's section of the users ini and the network section of the IP ini in step
 * with in-memory copies. Font, sheet keys and network values are read at load time and written
 * back by the Save/Write methods. Filter lists have an in-use copy that FilterText applies and a
 * pending copy that is edited separately; SaveFilters writes the pending lists to the ini and
 * makes them current.
 */
#include "CServerSettings.h"

#include <QStringList>

namespace {
const QString kFontName = QStringLiteral("FontName");
const QString kFontSize = QStringLiteral("FontSize");
const QString kIsBold = QStringLiteral("IsBold");
const QString kIsItalic = QStringLiteral("IsItalic");
const QString kIsUnderline = QStringLiteral("IsUnderline");
const QString kFontColor = QStringLiteral("FontColor");
// These key names come from the class's own static accessors, so other code that reads the same
// keys uses identical strings.
const QString kIsCloseExit = CServerSettings::CloseExitKey();
const QString kIsCanRegister = CServerSettings::CanRegisterKey();
const QString kIsAdminNotice = CServerSettings::AdminNoticeKey();
const QString kNoticeUser = CServerSettings::NoticeUserKey();
const QString kPublicSection = QStringLiteral("Filter");
const QString kPrivateSection = QStringLiteral("FilterPerson");
const QString kIpSection = QStringLiteral("IPADDRESS");
const QString kIpKey = QStringLiteral("ip");
const QString kPortKey = QStringLiteral("port");

const QString kFirstFontName = QStringLiteral("宋体");
const QString kFirstFontSize = QStringLiteral("10");
constexpr int kFirstFontColor = 255;   // red
}

CServerSettings::CServerSettings(const QString &adminName, const QString &usersIniPath,
                                 const QString &ipIniPath)
    : m_strAdminName(adminName), m_usersIni(usersIniPath), m_ipIni(ipIniPath)
{
    // Until LoadAdminSection runs, the notice user is the administrator.
    m_strNoticeUser = adminName;
    m_adminFont.color = kFirstFontColor;
}

void CServerSettings::LoadAdminSection()
{
    const QString &section = m_strAdminName;
    // On first use the defaults are written to the ini and mirrored in memory, and the function
    // returns without reading anything back.
    if (!m_usersIni.SectionExists(section)) {
        m_usersIni.WriteString(section, kFontName, kFirstFontName);
        m_usersIni.WriteString(section, kFontSize, kFirstFontSize);
        m_usersIni.WriteInt(section, kIsBold, 0);
        m_usersIni.WriteInt(section, kIsItalic, 0);
        m_usersIni.WriteInt(section, kIsUnderline, 0);
        m_usersIni.WriteInt(section, kFontColor, kFirstFontColor);
        m_usersIni.WriteInt(section, kIsCloseExit, 1);
        m_usersIni.WriteInt(section, kIsCanRegister, 1);
        m_usersIni.WriteInt(section, kIsAdminNotice, 1);
        m_usersIni.WriteString(section, kNoticeUser, m_strAdminName);
        m_adminFont = ChatFont();
        m_adminFont.color = kFirstFontColor;
        m_nCloseExit = 1;
        m_nCanRegister = 1;
        m_nAdminNotice = 1;
        m_strNoticeUser = m_strAdminName;
        return;
    }
    ChatFont font;
    const QString faceName = m_usersIni.ReadString(section, kFontName);
    // An empty face name keeps ChatFont's default face.
    if (!faceName.isEmpty())
        font.faceName = faceName;
    bool sizeOk = false;
    const int size = m_usersIni.ReadString(section, kFontSize).toInt(&sizeOk);
    // A size of "abc" or "0" falls back to 10.
    font.pointSize = sizeOk && size > 0 ? size : kFirstFontSize.toInt();
    font.bold = m_usersIni.ReadInt(section, kIsBold) != 0;
    font.italic = m_usersIni.ReadInt(section, kIsItalic) != 0;
    font.underline = m_usersIni.ReadInt(section, kIsUnderline) != 0;
    // Only 24 colour bits are kept: a stored -1 becomes 0xFFFFFF.
    font.color = quint32(m_usersIni.ReadInt(section, kFontColor)) & 0xFFFFFFu;
    m_adminFont = font;
    ReloadSheetKeys();
}

void CServerSettings::ReloadSheetKeys()
{
    const QString &section = m_strAdminName;
    // These values are read only here, so the Write methods that touch only the ini take effect at
    // the next reload.
    m_nCloseExit = m_usersIni.ReadInt(section, kIsCloseExit);
    m_nCanRegister = m_usersIni.ReadInt(section, kIsCanRegister);
    m_nAdminNotice = m_usersIni.ReadInt(section, kIsAdminNotice);
    m_strNoticeUser = m_usersIni.ReadString(section, kNoticeUser);
}

void CServerSettings::SaveAdminFont(const ChatFont &font)
{
    const QString &section = m_strAdminName;
    m_usersIni.WriteString(section, kFontName, font.faceName);
    m_usersIni.WriteString(section, kFontSize, QString::number(font.pointSize));
    m_usersIni.WriteInt(section, kIsBold, font.bold ? 1 : 0);
    m_usersIni.WriteInt(section, kIsItalic, font.italic ? 1 : 0);
    m_usersIni.WriteInt(section, kIsUnderline, font.underline ? 1 : 0);
    m_usersIni.WriteInt(section, kFontColor, int(font.color & 0xFFFFFFu));
    m_adminFont = font;
}

void CServerSettings::WriteSystemSettings(int closeExit, bool canRegister)
{
    m_usersIni.WriteInt(m_strAdminName, kIsCloseExit, closeExit);
    m_usersIni.WriteInt(m_strAdminName, kIsCanRegister, canRegister ? 1 : 0);
}

void CServerSettings::WriteCanRegister(bool canRegister)
{
    m_usersIni.WriteInt(m_strAdminName, kIsCanRegister, canRegister ? 1 : 0);
    // Unlike WriteSystemSettings, this also updates the in-memory flag, so registration changes at
    // once.
    m_nCanRegister = canRegister ? 1 : 0;
}

void CServerSettings::WriteNoticeChoice(bool adminNotice, const QString &noticeUser)
{
    // With the administrator's notice chosen, the notice user becomes the administrator's own name
    // and the noticeUser argument is ignored.
    m_usersIni.WriteString(m_strAdminName, kNoticeUser, adminNotice ? m_strAdminName : noticeUser);
    m_usersIni.WriteInt(m_strAdminName, kIsAdminNotice, adminNotice ? 1 : 0);
}

void CServerSettings::LoadFilters()
{
    m_strPublicFilter = LoadFilterList(kPublicSection);
    m_strPrivateFilter = LoadFilterList(kPrivateSection);
    m_strPendingPublicFilter = m_strPublicFilter;
    m_strPendingPrivateFilter = m_strPrivateFilter;
}

// Keys are ignored; each value is followed by ";". Values "a" and "b" give "a;b;", and a missing
// section gives an empty string.
QString CServerSettings::LoadFilterList(const QString &section) const
{
    QString list;
    if (!m_usersIni.SectionExists(section))
        return list;
    QStringList keys;
    QStringList values;
    m_usersIni.ReadSection(section, keys, values);
    for (const QString &value : std::as_const(values))
        list += value + QLatin1Char(';');
    return list;
}

void CServerSettings::SaveFilters()
{
    SaveFilterList(kPublicSection, m_strPendingPublicFilter, &m_strPublicFilter);
    SaveFilterList(kPrivateSection, m_strPendingPrivateFilter, &m_strPrivateFilter);
    m_strPendingPublicFilter = m_strPublicFilter;
    m_strPendingPrivateFilter = m_strPrivateFilter;
}

void CServerSettings::SaveFilterList(const QString &section, const QString &pending,
                                     QString *inUse)
{
    // An unchanged list leaves the ini untouched.
    if (pending == *inUse)
        return;
    *inUse = pending;
    // The section is rewritten with keys numbered from 1. Only words ended by ";" are written, and
    // empty or overlong words are skipped without using up a number. For example, "foo;;bar;baz"
    // writes 1=foo and 2=bar.
    m_usersIni.DeleteSection(section);
    int number = 1;
    QString rest = pending;
    for (int cut = rest.indexOf(QLatin1Char(';')); cut >= 0; cut = rest.indexOf(QLatin1Char(';'))) {
        const QString word = rest.left(cut);
        if (!word.isEmpty() && word.size() <= kMaxFilterWordLength)
            m_usersIni.WriteString(section, QString::number(number++), word);
        rest = rest.mid(cut + 1);
    }
}

void CServerSettings::LoadNetwork()
{
    if (!m_ipIni.SectionExists(kIpSection)) {
        m_ipIni.WriteString(kIpSection, kIpKey, QStringLiteral("127.0.0.1"));
        m_ipIni.WriteInt(kIpSection, kPortKey, 0);
        m_listenAddress = QHostAddress(QHostAddress::LocalHost);
        m_nPort = kDefaultPort;
        return;
    }
    const QHostAddress address(m_ipIni.ReadString(kIpSection, kIpKey).trimmed());
    // Text that does not parse as an IPv4 address gives 255.255.255.255.
    m_listenAddress = address.protocol() == QAbstractSocket::IPv4Protocol
                          ? address
                          : QHostAddress(QStringLiteral("255.255.255.255"));
    m_nPort = m_ipIni.ReadInt(kIpSection, kPortKey);
}

void CServerSettings::SaveNetwork(const QHostAddress &address, quint16 port)
{
    const quint32 ip = address.toIPv4Address();
    m_ipIni.WriteString(kIpSection, kIpKey,
                        QStringLiteral("%1.%2.%3.%4")
                            .arg((ip >> 24) & 0xFF)
                            .arg((ip >> 16) & 0xFF)
                            .arg((ip >> 8) & 0xFF)
                            .arg(ip & 0xFF));
    m_ipIni.WriteInt(kIpSection, kPortKey, port);
    m_listenAddress = address;
    m_nPort = port;
}
