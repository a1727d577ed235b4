/*
 * Drives the logged-in connection. Start hooks the socket owned by CLoginState on a later
 * event-loop turn, OnReadyRead feeds its bytes into the RecordReader, and HandlePendingRecords
 * pulls whole records and calls the handler DispatchTable maps to each code. Handlers update the
 * three models or the login state and report through signals, while the request senders check that
 * every field fits before writing one fixed-size record. m_bEnded is the shared stop flag:
 * EndConnection and Disconnect set it, after which no record is handled and no second
 * connectionEnded is emitted.
 */
#include "CKestwickSession.h"

#include "AccountInputRules.h"
#include "CLoginState.h"
#include "PacketInfo.h"
#include "PasswordScramble.h"
#include "TextHelpers.h"

#include <QTcpSocket>

namespace {
const QString kInfoCaption = QStringLiteral("提示信息");
const QString kErrorCaption = QStringLiteral("错误提示");
const QString kLeaveCaption = QStringLiteral("退出信息");
}

CKestwickSession::CKestwickSession(CLoginState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
    // The online list is built from the login reply once; m_strUserList is emptied after the model
    // holds it.
    m_onlineUsers.SetOwnName(m_state.m_strUserName);
    m_onlineUsers.Rebuild(m_state.m_strUserList, m_state.IsMuted());
    m_state.m_strUserList.clear();
}

CKestwickSession::~CKestwickSession()
{
    // The socket belongs to the login state and can outlive the session, so the connections made
    // in Start are cut here.
    if (m_state.m_sock)
        m_state.m_sock->disconnect(this);
}

const QHash<qint32, CKestwickSession::Handler> &CKestwickSession::DispatchTable()
{
    // Built once, on the first call; codes without an entry are ignored by HandlePendingRecords.
    static const QHash<qint32, Handler> table = {
        {kLoginAccepted, &CKestwickSession::OnUserEntered},
        {kPasswordChanged, &CKestwickSession::OnPasswordChanged},
        {kPasswordOldWrong, &CKestwickSession::OnPasswordOldWrong},
        {kPasswordNotSaved, &CKestwickSession::OnPasswordNotSaved},
        {kNoticeUpdated, &CKestwickSession::OnNoticeUpdated},
        {kNoticeNotUpdated, &CKestwickSession::OnNoticeNotUpdated},
        {kPublicChat, &CKestwickSession::OnPublicChat},
        {kPrivateChat, &CKestwickSession::OnPrivateChat},
        {kMuteChanged, &CKestwickSession::OnMuteChanged},
        {kKicked, &CKestwickSession::OnKicked},
        {kAccountDeleted, &CKestwickSession::OnAccountDeleted},
        {kSystemNotice, &CKestwickSession::OnSystemNotice},
        {kNoticeContent, &CKestwickSession::OnNoticeContent},
        {kNoticeList, &CKestwickSession::OnNoticeList},
        {kUserLeft, &CKestwickSession::OnUserLeft},
    };
    return table;
}

void CKestwickSession::Start()
{
    // Later calls do nothing, so the socket is never connected twice.
    if (m_bStarted)
        return;
    m_bStarted = true;
    // Queued, so signals the caller connects after Start() still hear the first records.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            QTcpSocket *sock = m_state.m_sock;
            // No connection at all ends the session with the server-closed box.
            if (!sock) {
                OnDisconnected();
                return;
            }
            connect(sock, &QTcpSocket::readyRead, this, &CKestwickSession::OnReadyRead);
            connect(sock, &QTcpSocket::disconnected, this, &CKestwickSession::OnDisconnected);
            // Data that arrived before the connects would raise no new readyRead, so it is read
            // here.
            OnReadyRead();
            // A socket that closed before the connects sends no disconnected signal; the pointer
            // check skips this when a handler already closed it.
            if (m_state.m_sock == sock && sock->state() == QAbstractSocket::UnconnectedState)
                OnDisconnected();
        },
        Qt::QueuedConnection);
}

bool CKestwickSession::IsConnected() const
{
    // False after Disconnect or EndConnection, whatever the socket reports.
    return !m_bEnded && m_state.IsConnected();
}

void CKestwickSession::Disconnect()
{
    // Set first so the abort's effects reach no handler and no connectionEnded is emitted.
    m_bEnded = true;
    m_state.CloseSocket();
}

void CKestwickSession::OnReadyRead()
{
    if (m_bEnded || !m_state.m_sock)
        return;
    // Appends whatever bytes are there; a partial record stays in the reader until the rest
    // arrives.
    m_reader.append(m_state.m_sock->readAll());
    HandlePendingRecords();
}

void CKestwickSession::HandlePendingRecords()
{
    // One record at a time, in arrival order; a handler that ends the connection stops the rest.
    PacketInfo record;
    while (!m_bEnded && m_reader.takeRecord(&record)) {
        // Codes missing from the table give nullptr and the record is dropped.
        const Handler handler = DispatchTable().value(record.code(), nullptr);
        if (handler)
            (this->*handler)(record);
    }
}

void CKestwickSession::OnDisconnected()
{
    // After Disconnect, a kick or a deletion, the close needs no second box.
    if (m_bEnded)
        return;
    // Whatever arrived before the close is still handled (a kick comes right before it).
    OnReadyRead();
    // A record read just above (such as a kick) may already have ended the session with its own
    // box.
    if (m_bEnded)
        return;
    EndConnection(kInfoCaption, QStringLiteral("服务器已关闭，您必须重新登录！"), AlertIcon::Error);
}

void CKestwickSession::EndConnection(const QString &caption, const QString &text, AlertIcon icon)
{
    m_bEnded = true;
    // Records still queued are dropped with the bytes.
    m_reader.clear();
    m_state.CloseSocket();
    emit connectionEnded(caption, text, icon);
}

bool CKestwickSession::Send(const PacketInfo &record)
{
    if (!IsConnected())
        return false;
    // Only a write that reports the full record size counts as sent.
    return m_state.m_sock->write(record.bytes()) == PacketInfo::kSize;
}

CKestwickSession::SendResult CKestwickSession::SendChatMessage(const QString &encodedText,
                                                               const ChatFont &font)
{
    // The mute check comes before the empty check, so a muted user always gets the line.
    if (m_state.IsMuted()) {
        emit stampedLine(QStringLiteral("很抱歉，您已被禁止发言！"), kSystemColor);
        return SendResult::Muted;
    }
    if (encodedText.isEmpty())
        return SendResult::Empty;
    const QString target = m_chatTargets.CurrentTarget();
    // An empty target (no selection) counts as everyone.
    const bool toEveryone = target.isEmpty() || target == CChatTargetList::Everyone();
    // A public chat carries the user's own name; a private one carries the recipient's.
    const QString recipient = toEveryone ? m_state.m_strUserName : target;
    // Checked before building, so nothing is cut: e.g. a 5000-character text returns TooLong.
    if (!PacketInfo::fitsText(encodedText) || !PacketInfo::fitsUserName(recipient))
        return SendResult::TooLong;

    PacketInfo record;
    record.setCode(toEveryone ? kPublicChat : kPrivateChat);
    record.setUserName(recipient);
    record.setChatFont(font);
    record.setText(encodedText);
    return Send(record) ? SendResult::Sent : SendResult::SendFailed;
}

CKestwickSession::SendResult CKestwickSession::RequestNoticeContent(const QString &userName)
{
    if (!PacketInfo::fitsUserName(userName))
        return SendResult::TooLong;
    PacketInfo record;
    record.setCode(kNoticeContent);
    record.setUserName(userName);
    return Send(record) ? SendResult::Sent : SendResult::SendFailed;
}

CKestwickSession::SendResult CKestwickSession::SendPasswordChange(const QString &oldPassword,
                                                                  const QString &newPassword)
{
    if (!AccountInputRules::PasswordFitsRecord(oldPassword)
        || !AccountInputRules::PasswordFitsRecord(newPassword))
        return SendResult::TooLong;
    PacketInfo record;
    record.setCode(kChangePassword);
    record.setUserName(m_state.m_strUserName);
    record.setPassword(ScramblePassword(oldPassword));
    // The new password, scrambled, travels in the text field.
    record.setText(ScramblePassword(newPassword));
    return Send(record) ? SendResult::Sent : SendResult::SendFailed;
}

CKestwickSession::SendResult CKestwickSession::SendNoticeUpdate(const QString &title,
                                                                const QString &content)
{
    if (!PacketInfo::fitsTitle(title) || !PacketInfo::fitsText(content))
        return SendResult::TooLong;
    PacketInfo record;
    record.setCode(kUpdateNotice);
    record.setUserName(m_state.m_strUserName);
    record.setTitle(title);
    record.setText(content);
    // The pending values change only after a successful write, so OnNoticeUpdated applies the
    // latest sent update.
    if (!Send(record))
        return SendResult::SendFailed;
    m_strPendingNoticeTitle = title;
    m_strPendingNoticeContent = content;
    return SendResult::Sent;
}

void CKestwickSession::OnUserEntered(const PacketInfo &record)
{
    // The rebuild drops the shields; the own entry keeps its mute icon.
    m_onlineUsers.Rebuild(record.text(), m_state.IsMuted());
    emit stampedLine(QStringLiteral("系统公告：用户「%1」进入聊天室").arg(record.userName()),
                     kSystemColor);
}

void CKestwickSession::OnPasswordChanged(const PacketInfo &)
{
    emit passwordChanged();
    emit messageBox(QStringLiteral("成功提示"), QStringLiteral("您的密码修改成功！"),
                    AlertIcon::Information);
}

void CKestwickSession::OnPasswordOldWrong(const PacketInfo &)
{
    emit messageBox(kErrorCaption, QStringLiteral("您输入的旧密码错误！"), AlertIcon::Error);
}

void CKestwickSession::OnPasswordNotSaved(const PacketInfo &)
{
    emit messageBox(kErrorCaption, QStringLiteral("您的密码修改失败！"), AlertIcon::Error);
}

void CKestwickSession::OnNoticeUpdated(const PacketInfo &)
{
    // The own notice follows the accepted update even when no notice page is open.
    m_state.m_strNoticeTitle = m_strPendingNoticeTitle;
    m_state.m_strNoticeContent = m_strPendingNoticeContent;
    // The login state changes first, then the page and the box are told.
    emit ownNoticeChanged();
    emit noticeUpdated();
    emit messageBox(QStringLiteral("成功信息"), QStringLiteral("您的个人公告更新成功!"),
                    AlertIcon::Information);
}

void CKestwickSession::OnNoticeNotUpdated(const PacketInfo &)
{
    emit messageBox(QStringLiteral("失败信息"), QStringLiteral("您的个人公告更新失败!"),
                    AlertIcon::Error);
}

bool CKestwickSession::SenderColor(const QString &sender, quint32 *color) const
{
    const int row = m_onlineUsers.RowOf(sender);
    // A sender absent from the online list (such as the server) is shown in the system colour.
    if (row < 0) {
        *color = kSystemColor;
        return true;
    }
    // A blocked entry's messages are dropped silently.
    if (m_onlineUsers.IconAt(row) == COnlineUserModel::kBlockedIcon)
        return false;
    *color = kOnlineColor;
    return true;
}

void CKestwickSession::OnPublicChat(const PacketInfo &record)
{
    const QString sender = record.userName();
    quint32 color = kSystemColor;
    if (!SenderColor(sender, &color))
        return;
    // Own only when the name is in the online list and equals the user's name.
    const bool own = color == kOnlineColor && sender == m_state.m_strUserName;
    const QString header = own ? QStringLiteral("你对所有人说")
                               : QStringLiteral("「%1」对所有人说").arg(sender);
    emit chatMessage(header, own ? kOwnColor : color, record.text(), record.chatFont());
}

void CKestwickSession::OnPrivateChat(const PacketInfo &record)
{
    const QString name = record.userName();
    if (name.startsWith(QLatin1Char(','))) {
        // Our own message to name.mid(1), returned by the server.
        emit chatMessage(QStringLiteral("你悄悄的对「%1」说").arg(name.mid(1)), kOwnColor,
                         record.text(), record.chatFont());
        return;
    }
    // Another user's private message follows the same colour and blocking rules as public chat.
    quint32 color = kSystemColor;
    if (!SenderColor(name, &color))
        return;
    emit chatMessage(QStringLiteral("「%1」悄悄的对你说").arg(name), color, record.text(),
                     record.chatFont());
    // Only messages from others raise the alert, never the returned own message.
    emit privateMessageAlert();
}

void CKestwickSession::OnMuteChanged(const PacketInfo &record)
{
    const int row = m_onlineUsers.RowOf(m_state.m_strUserName);
    // Without an own entry in the list the record changes nothing.
    if (row < 0)
        return;
    const QString text = record.text();
    // Only the first character counts; an empty text matches neither digit.
    const QChar digit = text.isEmpty() ? QChar() : text.at(0);
    const int icon = m_onlineUsers.IconAt(row);
    // '2' mutes only a normal entry and '1' unmutes only a non-normal one, so a repeated record
    // leaves the state and emits nothing.
    if (icon == COnlineUserModel::kNormalIcon && digit == QLatin1Char('2')) {
        m_state.m_nMuted = 1;
        m_onlineUsers.SetIcon(row, COnlineUserModel::kBlockedIcon);
        emit stampedLine(QStringLiteral("很抱歉，您已被禁止发言！"), kSystemColor);
        emit muteChanged(true);
    } else if (icon != COnlineUserModel::kNormalIcon && digit == QLatin1Char('1')) {
        m_state.m_nMuted = 0;
        m_onlineUsers.SetIcon(row, COnlineUserModel::kNormalIcon);
        emit stampedLine(QStringLiteral("您已被允许发言，请遵守网络文明用语！"), kSystemColor);
        emit muteChanged(false);
    }
}

void CKestwickSession::OnKicked(const PacketInfo &)
{
    // EndConnection stops the record loop, so records behind the kick are not handled.
    EndConnection(kLeaveCaption, QStringLiteral("很抱歉，您被管理员踢下线了！\n\n确定后退出程序。"),
                  AlertIcon::Warning);
}

void CKestwickSession::OnAccountDeleted(const PacketInfo &)
{
    EndConnection(kLeaveCaption,
                  QStringLiteral("很抱歉，您的账号被管理员删除了！\n\n确定后退出程序。"),
                  AlertIcon::Warning);
}

void CKestwickSession::OnSystemNotice(const PacketInfo &record)
{
    // The panel text comes from the record's title field.
    m_strSystemNotice = record.title();
    emit systemNoticeChanged(m_strSystemNotice);
}

void CKestwickSession::OnNoticeContent(const PacketInfo &record)
{
    emit noticeContentReceived(record.userName(), record.text());
}

void CKestwickSession::OnNoticeList(const PacketInfo &record)
{
    m_notices.SetNoticeListText(record.text());
    const int row = m_notices.RowOfUser(m_state.m_strUserName);
    if (row >= 0) {
        // Only the title comes from the list; the content stays as it is.
        m_state.m_strNoticeTitle = m_notices.EntryAt(row).title;
    } else {
        // No own row means no notice: both fields are emptied.
        m_state.m_strNoticeTitle.clear();
        m_state.m_strNoticeContent.clear();
    }
    emit ownNoticeChanged();
}

void CKestwickSession::OnUserLeft(const PacketInfo &record)
{
    // Surrounding white space is trimmed; a blank name is ignored.
    const QString name = TrimWhiteSpace(record.userName());
    if (name.isEmpty())
        return;
    // Only the first matching entry of the online list goes; the chat target list may move its
    // selection to everyone.
    m_onlineUsers.RemoveFirst(name);
    m_chatTargets.RemoveLeavingUser(name);
    emit stampedLine(QStringLiteral("系统公告：用户「%1」退出聊天室").arg(name), kSystemColor);
}
