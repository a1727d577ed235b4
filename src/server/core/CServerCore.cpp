/*
 * Runs the server as a dispatcher over a table of connections. The listener hands accepted
 * descriptors to the table, and the table signals whole records and lost connections by a
 * connection id that stays fixed. Each record is routed by its code to the account, notice, chat
 * relay or moderation helper, and these call back into the core through its private members. Table
 * indexes shift when an entry is removed, so work that outlives one call finds its entry again by
 * connection id. A connection waiting for a password hash is held, then resumed by id, which keeps
 * its records in order.
 */
#include "CServerCore.h"

#include "CAccountRequests.h"
#include "CChatRelay.h"
#include "CClientConnection.h"
#include "CConnectionTable.h"
#include "CModeration.h"
#include "CNoticeRequests.h"
#include "CPasswordWorkers.h"
#include "CServerListener.h"
#include "UserQueries.h"
#include "db/CDbSQLite.h"
#include "db/UserStatements.h"

#include "ListEncoding.h"

// Members are built in their declaration order: m_workers exists before m_accounts takes a
// reference to it, and every helper gets the core itself.
CServerCore::CServerCore(const QString &adminName, QObject *parent)
    : QObject(parent),
      m_strAdminName(adminName),
      m_settings(adminName),
      m_table(std::make_unique<CConnectionTable>()),
      m_listener(std::make_unique<CServerListener>()),
      m_workers(std::make_unique<CPasswordWorkers>()),
      m_accounts(std::make_unique<CAccountRequests>(*this, *m_workers)),
      m_notices(std::make_unique<CNoticeRequests>(*this)),
      m_relay(std::make_unique<CChatRelay>(*this)),
      m_moderation(std::make_unique<CModeration>(*this))
{
    // Each accepted descriptor goes straight into the table together with the peer's address text.
    connect(m_listener.get(), &CServerListener::descriptorAccepted, this,
            &CServerCore::OnNewConnection);
    connect(m_table.get(), &CConnectionTable::recordsReady, this, &CServerCore::OnRecordsReady);
    connect(m_table.get(), &CConnectionTable::connectionLost, this,
            &CServerCore::OnConnectionLost);
}

CServerCore::~CServerCore()
{
    // Hashes still running finish first; their answers die with this object.
    m_workers->WaitForDone();
    // The listener is closed before the table is emptied, so no new descriptor is appended while
    // the connections close.
    m_listener->close();
    m_table->CloseAll();
}

// ---- Settings -----------------------------------------------------------------------------------

void CServerCore::LoadSettings()
{
    // LoadAdminSection sets the notice user before ReadNoticeDetail reads it, so this order is
    // required.
    m_settings.LoadAdminSection();
    m_settings.LoadFilters();
    m_settings.LoadNetwork();
    m_strSystemNotice = ReadNoticeDetail(m_settings.NoticeUser());
}

// Opens its own database connection on each call. The optional opened flag lets a caller tell a
// failed open apart from an empty notice, because both return an empty string.
QString CServerCore::ReadNoticeDetail(const QString &name, bool *opened)
{
    CDbSQLite db;
    const bool isOpen = db.Open();
    if (opened)
        *opened = isOpen;
    if (!isOpen) {
        ShowDatabaseOpenError();
        return QString();
    }
    const QString detail = UserQueries::NoticeDetail(db, name);
    // A system notice user without an account has no notice: never show the "(null)" marker.
    return detail == CSqlStatement::NullText() ? QString() : detail;
}

void CServerCore::SetSystemNotice(const QString &text)
{
    m_strSystemNotice = text;
    emit systemNoticeChanged(text);
}

SaveNoticeResult CServerCore::SaveAdminNotice(const QString &text)
{
    CDbSQLite db;
    if (!db.Open()) {
        ShowDatabaseOpenError();
        return SaveNoticeResult::DatabaseOpenFailed;
    }
    // The commit is attempted even when the statement failed; a failed statement and a failed
    // commit give the same box and CommitFailed.
    db.BeginTransaction();
    const bool updated = db.RunStatement(
        QString::fromLatin1(UserStatements::UpdateNoticeDetailByName), {text, m_strAdminName});
    if (!db.CommitTransaction() || !updated) {
        emit messageBox(QStringLiteral("错误提示"), QStringLiteral("数据库更新失败！"),
                        ServerMessageIcon::Error);
        return SaveNoticeResult::CommitFailed;
    }
    return SaveNoticeResult::Saved;
}

void CServerCore::ApplySheetResults()
{
    m_settings.ReloadSheetKeys();
    bool opened = false;
    // The opened flag keeps a failed open from replacing the current notice with an empty one and
    // broadcasting it.
    const QString notice = ReadNoticeDetail(m_settings.NoticeUser(), &opened);
    // Code 23 goes out only when the text really changed: reopening the sheet without touching the
    // notice user sends nothing.
    if (opened && notice != m_strSystemNotice) {
        SetSystemNotice(notice);
        PacketInfo record;
        record.setCode(kSystemNotice);
        record.setTitle(notice);
        SendToAll(record);
    }
    // Filters are saved after the notice step and regardless of its result.
    m_settings.SaveFilters();
}

void CServerCore::SetRegistrationAllowed(bool allowed)
{
    m_settings.WriteCanRegister(allowed);
}

void CServerCore::ShowDatabaseOpenError()
{
    emit messageBox(QStringLiteral("错误提示"), QStringLiteral("打不开数据库！"),
                    ServerMessageIcon::Error);
}

// ---- Listener -----------------------------------------------------------------------------------

StartResult CServerCore::StartServer(const QHostAddress &address, quint16 port)
{
    // A second start while listening returns AlreadyRunning without emitting any signal.
    if (IsRunning())
        return StartResult::AlreadyRunning;
    const QString title = QStringLiteral("错误提示");
    // Port 80 fails here (below 1024) before any socket is touched; 1024 and 65535 pass.
    if (!IsValidPort(port)) {
        emit startFailed(QStringLiteral("端口"), QStringLiteral("端口只能在1024~65535之间"));
        return StartResult::BadPort;
    }
    // The limit is raised before listening, so it already applies to the first accepted
    // connection.
    CServerListener::RaiseOpenFileLimit();
    if (!m_listener->listen(address, port)) {
        // Maps the listen error to a result: address or permission problems give BindFailed,
        // resource or unsupported-operation errors give SocketFailed, and anything else gives
        // ListenFailed.
        switch (m_listener->serverError()) {
        case QAbstractSocket::SocketAddressNotAvailableError:
        case QAbstractSocket::AddressInUseError:
        case QAbstractSocket::SocketAccessError:
            emit startFailed(title,
                             QStringLiteral("连接服务器失败，请检查“网络设置”IP地址和端口！"));
            return StartResult::BindFailed;
        case QAbstractSocket::SocketResourceError:
        case QAbstractSocket::UnsupportedSocketOperationError:
            emit startFailed(title, QStringLiteral("新建Socket失败，请检查原因！"));
            return StartResult::SocketFailed;
        default:
            emit startFailed(title, QStringLiteral("监听失败，请检查原因！"));
            return StartResult::ListenFailed;
        }
    }
    // The address and port are written to ini/s_ip.ini only after a successful listen, so a failed
    // attempt leaves the saved values as they were.
    m_settings.SaveNetwork(address, port);
    emit systemLine(QStringLiteral("系统消息：服务器启动成功！"), kColorSystemRed);
    emit runningChanged(true);
    return StartResult::Started;
}

void CServerCore::StopServer()
{
    // IsRunning reads the listener, so the state is captured before close() clears it. The stop
    // messages are emitted only when the server was really running.
    const bool wasRunning = IsRunning();
    // Login records are flushed while the table still holds every entry.
    m_accounts->FlushLoginRecords();
    m_listener->close();
    m_table->CloseAll();
    if (wasRunning) {
        emit systemLine(QStringLiteral("系统消息：服务器已经关闭！"), kColorSystemRed);
        emit runningChanged(false);
    }
}

bool CServerCore::IsRunning() const
{
    return m_listener->isListening();
}

QHostAddress CServerCore::ServerAddress() const
{
    return m_listener->serverAddress();
}

quint16 CServerCore::ServerPort() const
{
    return m_listener->serverPort();
}

void CServerCore::OnNewConnection(qintptr descriptor)
{
    m_table->Append(descriptor, CServerListener::PeerAddress(descriptor));
}

// ---- Connection table ---------------------------------------------------------------------------

int CServerCore::ConnectionCount() const
{
    return m_table->Count();
}

const UserInfo &CServerCore::Connection(int index) const
{
    return m_table->At(index);
}

int CServerCore::FindSocket(qintptr sock) const
{
    return m_table->FindSocket(sock);
}

int CServerCore::FindUser(const QString &name) const
{
    return m_table->FindName(name);
}

int CServerCore::FindConnectionId(quint64 id) const
{
    return m_table->FindId(id);
}

QList<UserInfo> CServerCore::OnlineUsers() const
{
    QList<UserInfo> users;
    for (int i = 0; i < m_table->Count(); ++i) {
        // An empty name marks a connection that has not logged in yet; such entries are left out.
        if (!m_table->At(i).name.isEmpty())
            users.append(m_table->At(i));
    }
    return users;
}

void CServerCore::SendTo(int index, const PacketInfo &record)
{
    m_table->SendTo(index, record.bytes());
}

void CServerCore::SendToAll(const PacketInfo &record)
{
    m_table->SendToAll(record.bytes());
}

QString CServerCore::BuildOnlineList() const
{
    return ::BuildOnlineList(m_table->OnlineNames());
}

void CServerCore::HandleDeparture(int index)
{
    Depart(index, false);
}

void CServerCore::Depart(int index, bool closeAfterFlush)
{
    // An index of -1 (for example from FindConnectionId for an id already removed) or any
    // out-of-range index is ignored.
    if (index < 0 || index >= m_table->Count())
        return;
    // The name is copied before Remove, which drops the entry that the reference points to.
    const QString name = m_table->At(index).name;
    // An unnamed entry never logged in, so it leaves without a line, a signal or code 26.
    if (name.isEmpty()) {
        m_table->Remove(index, closeAfterFlush);
        return;
    }
    emit systemLine(QStringLiteral("系统公告：用户「") + name + QStringLiteral("」退出聊天室！"),
                    kColorSystemRed);
    emit userLeft(name);
    // Removing first means the leaving user is not among the receivers of its own code 26.
    m_table->Remove(index, closeAfterFlush);
    PacketInfo left;
    left.setCode(kUserLeft);
    left.setUserName(name);
    SendToAll(left);
}

void CServerCore::OnConnectionLost(quint64 connectionId)
{
    // FindConnectionId gives -1 once the entry is already gone, and Depart ignores that.
    HandleDeparture(FindConnectionId(connectionId));
}

void CServerCore::OnRecordsReady(quint64 connectionId)
{
    DrainRecords(connectionId);
}

void CServerCore::DrainRecords(quint64 connectionId)
{
    // The index is looked up again on every pass, because HandleRecord can remove or move entries
    // (a kick, a deletion, a departure).
    for (;;) {
        const int index = FindConnectionId(connectionId);
        if (index < 0)
            return;
        CClientConnection *connection = m_table->At(index).connection;
        PacketInfo record;
        // Stops when the connection is held for a hash, is no longer usable, or has no whole
        // record left; a later recordsReady or ResumeConnection starts it again.
        if (connection->IsHeld() || !connection->IsUsable() || !connection->TakeRecord(&record))
            return;
        HandleRecord(index, record);
    }
}

void CServerCore::HoldConnection(int index)
{
    // Expects a valid index, as given by HandleRecord's caller.
    m_table->At(index).connection->HoldReading();
}

void CServerCore::ResumeConnection(quint64 connectionId)
{
    // Looked up by id because the index may have moved, or the connection may have gone, while the
    // hash ran.
    const int index = FindConnectionId(connectionId);
    if (index < 0)
        return;
    m_table->At(index).connection->ResumeReading();
    // Records that arrived behind the answered one are already buffered; run them now.
    QMetaObject::invokeMethod(
        this, [this, connectionId] { DrainRecords(connectionId); }, Qt::QueuedConnection);
}

// ---- Requests -----------------------------------------------------------------------------------

void CServerCore::HandleRecord(int index, const PacketInfo &record)
{
    // Guards against an index that became stale before the record is handled.
    if (index < 0 || index >= m_table->Count())
        return;
    switch (record.code()) {
    case kLogin:
        m_accounts->HandleLogin(index, record);
        break;
    case kRegister:
        m_accounts->HandleRegistration(index, record);
        break;
    case kChangePassword:
        m_accounts->HandlePasswordChange(index, record);
        break;
    case kUpdateNotice:
        m_notices->HandleNoticeUpdate(index, record);
        break;
    case kPublicChat:
        m_relay->HandlePublic(index, record);
        break;
    case kPrivateChat:
        m_relay->HandlePrivate(index, record);
        break;
    case kNoticeContent:
        m_notices->HandleNoticeContent(index, record);
        break;
    default:
        break;   // not a request: ignored, no reply
    }
}

QString CServerCore::BuildNoticeList()
{
    return m_notices->BuildNoticeList();
}

void CServerCore::FilterText(QString &text, FilterList list) const
{
    // FilterList::Public picks the public list; any other value picks the private one.
    CChatRelay::FilterText(text, list == FilterList::Public ? m_settings.PublicFilter()
                                                            : m_settings.PrivateFilter());
}

void CServerCore::RelayPrivate(const QString &recipient, PacketInfo record, const QString &sender)
{
    m_relay->RelayPrivate(recipient, record, sender);
}

// ---- The administrator's operations -------------------------------------------------------------

bool CServerCore::SpeakToAll(const QString &text, const ChatFont &font)
{
    return m_relay->SpeakToAll(text, font);
}

bool CServerCore::SpeakTo(const QString &userName, const QString &text, const ChatFont &font)
{
    return m_relay->SpeakTo(userName, text, font);
}

bool CServerCore::SetUserMuted(const QString &name, bool muted)
{
    return m_moderation->SetUserMuted(name, muted);
}

bool CServerCore::ToggleUserMuted(const QString &name)
{
    const int index = FindUser(name);
    // An offline user gives false without calling moderation; otherwise the entry's current muted
    // flag is inverted, so muted true becomes a request to unmute.
    return index >= 0 && m_moderation->SetUserMuted(name, !m_table->At(index).muted);
}

bool CServerCore::KickUser(const QString &name)
{
    return m_moderation->KickUser(name);
}

bool CServerCore::DeleteUsers(const QStringList &names)
{
    return m_moderation->DeleteUsers(names);
}

bool CServerCore::DeleteNotices(const QStringList &names)
{
    return m_moderation->DeleteNotices(names);
}

void CServerCore::ChangeAdminPassword(const QString &oldPassword, const QString &newPassword,
                                      std::function<void(AdminPasswordResult)> done)
{
    // done is moved along and is called later on this thread by the account helper.
    m_accounts->ChangeAdminPassword(oldPassword, newPassword, std::move(done));
}
