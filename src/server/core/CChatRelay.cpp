/*
 * Relays chat between connected users and carries the administrator's messages out to them. Each
 * incoming public or private record is dropped when its sender has no name or is muted. Otherwise
 * its text is masked with the matching word list, it is stamped with the sender's name taken from
 * the connection table rather than from the record, and it is queued through the core. The
 * administrator's messages require a running server and are built fresh with AdminRecord. Every
 * message is also reported through the core's chatMessage signal.
 */
#include "CChatRelay.h"

#include "CServerCore.h"

namespace {
// Header shown locally for the administrator's messages to everybody, used both by SpeakToAll and
// by SpeakTo when nobody is connected.
const QString kAdminToAllHeader = QStringLiteral("你对所有人说");
}

CChatRelay::CChatRelay(CServerCore &core) : m_core(core) {}

QString CChatRelay::Speaker(int index) const
{
    const UserInfo &entry = m_core.Connection(index);
    // A not logged-in entry has an empty name, so both cases give an empty result.
    return entry.muted ? QString() : entry.name;
}

void CChatRelay::FilterText(QString &text, const QString &list)
{
    qsizetype start = 0;
    // Only text ended by ";" counts. With "ab;cd" the words are "ab" and "cd"'s prefix is never
    // reached: only "ab" is filtered.
    for (qsizetype end = list.indexOf(QLatin1Char(';')); end >= 0;
         start = end + 1, end = list.indexOf(QLatin1Char(';'), start)) {
        const QString word = list.mid(start, end - start);
        // Empty words come from ";;" or a leading ";"; skipping them avoids matching an empty word
        // at every position.
        if (word.isEmpty())
            continue;
        const QString mask(word.size(), QLatin1Char('*'));
        for (qsizetype at = text.indexOf(word); at >= 0;
             at = text.indexOf(word, at + word.size())) {
            text.replace(at, word.size(), mask);
        }
    }
}

void CChatRelay::HandlePublic(int index, PacketInfo record)
{
    const QString sender = Speaker(index);
    if (sender.isEmpty())
        return;
    QString text = record.text();
    m_core.FilterText(text, FilterList::Public);
    record.setText(text);
    // The record's own userName is overwritten, so a client cannot speak under another name.
    record.setUserName(sender);
    m_core.SendToAll(record);
    emit m_core.chatMessage(QStringLiteral("「%1」对所有人说").arg(sender), kColorChatBlue, text,
                            record.chatFont());
}

void CChatRelay::HandlePrivate(int index, PacketInfo record)
{
    const QString sender = Speaker(index);
    if (sender.isEmpty())
        return;
    QString text = record.text();
    m_core.FilterText(text, FilterList::Private);
    record.setText(text);
    // For a private record the incoming userName names the recipient; RelayPrivate rewrites it for
    // each copy.
    const QString recipient = record.userName();
    RelayPrivate(recipient, record, sender);
    emit m_core.chatMessage(QStringLiteral("「%1」悄悄的对「%2」说").arg(sender, recipient),
                            kColorChatBlue, text, record.chatFont());
}

void CChatRelay::RelayPrivate(const QString &recipient, PacketInfo record, const QString &sender)
{
    // An offline recipient gets nothing, but the sender below still gets the echo.
    const int recipientIndex = m_core.FindUser(recipient);
    if (recipientIndex >= 0) {
        record.setUserName(sender);
        m_core.SendTo(recipientIndex, record);
    }
    const int senderIndex = m_core.FindUser(sender);
    if (senderIndex >= 0) {
        // setUserName makes a new buffer; the recipient's queued copy stays as it was.
        record.setUserName(QLatin1Char(',') + recipient);
        m_core.SendTo(senderIndex, record);
    }
}

bool CChatRelay::CheckRunning()
{
    if (m_core.IsRunning())
        return true;
    emit m_core.messageBox(QStringLiteral("错误信息"), QStringLiteral("请先开启服务器！"),
                           ServerMessageIcon::Error);
    return false;
}

PacketInfo CChatRelay::AdminRecord(qint32 code, const QString &adminName, const QString &text,
                                   const ChatFont &font)
{
    PacketInfo record;
    record.setCode(code);
    record.setUserName(adminName);
    record.setChatFont(font);
    record.setText(text);
    return record;
}

bool CChatRelay::SpeakToAll(const QString &text, const ChatFont &font)
{
    if (!CheckRunning() || text.isEmpty())
        return false;
    QString filtered = text;
    m_core.FilterText(filtered, FilterList::Public);
    // SendToAll only reaches logged-in entries. With an empty table the record is not built at
    // all, yet the message is still shown locally.
    if (m_core.ConnectionCount() > 0)
        m_core.SendToAll(AdminRecord(kPublicChat, m_core.AdminName(), filtered, font));
    emit m_core.chatMessage(kAdminToAllHeader, kColorSystemRed, filtered, font);
    return true;
}

bool CChatRelay::SpeakTo(const QString &userName, const QString &text, const ChatFont &font)
{
    if (!CheckRunning() || text.isEmpty())
        return false;
    if (m_core.ConnectionCount() == 0) {
        // Nobody connected at all: shown only, as a message to everybody.
        QString filtered = text;
        m_core.FilterText(filtered, FilterList::Public);
        emit m_core.chatMessage(kAdminToAllHeader, kColorSystemRed, filtered, font);
        return true;
    }
    QString filtered = text;
    m_core.FilterText(filtered, FilterList::Private);
    const PacketInfo record = AdminRecord(kPrivateChat, m_core.AdminName(), filtered, font);
    for (int i = 0; i < m_core.ConnectionCount(); ++i) {
        // Every entry with the name is sent the record, not just the first. An empty userName
        // matches nobody, but the line below still shows the message locally.
        if (m_core.Connection(i).name == userName && !userName.isEmpty())
            m_core.SendTo(i, record);
    }
    emit m_core.chatMessage(QStringLiteral("你悄悄的对「%1」说").arg(userName), kColorSystemRed,
                            filtered, font);
    return true;
}
