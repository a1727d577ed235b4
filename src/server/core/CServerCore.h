#pragma once

#include "CServerSettings.h"
#include "ChatFont.h"
#include "PacketInfo.h"
#include "ServerTypes.h"
#include "UserInfo.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CAccountRequests;
class CChatRelay;
class CConnectionTable;
class CModeration;
class CNoticeRequests;
class CPasswordWorkers;
class CServerListener;

// Dunmoor's network core: the listening socket, the connection table, request handling, chat
// relay, filters and moderation, without any window. Everything runs on the thread that owns the
// object (the event loop); only password hashing runs on a small pool of workers, and a
// connection's later records wait until the answer to its pending login, registration or password
// change has been sent, so each connection's records are still handled in order.
//
// Whatever a window would show comes out as a signal; the windows, the headless console and the
// tests connect to them. Questions for the administrator (confirmations) stay in the windows.
class CServerCore : public QObject
{
    Q_OBJECT

public:
    // adminName is the logged-in administrator (always "admin"): the ini section, the sender of
    // the administrator's messages, the name nobody may log in with.
    explicit CServerCore(const QString &adminName, QObject *parent = nullptr);
    ~CServerCore() override;

    const QString &AdminName() const { return m_strAdminName; }

    // ---- Settings -------------------------------------------------------------------------
    // Loads the administrator's section (creating it with first-use values), the filter lists,
    // ini/s_ip.ini and the system notice text, as the main window does when it opens.
    void LoadSettings();
    CServerSettings &Settings() { return m_settings; }
    const CServerSettings &Settings() const { return m_settings; }

    // ---- Listener -------------------------------------------------------------------------
    static bool IsValidPort(int port) { return port >= 1024 && port <= 65535; }
    // Listens on address:port with the largest backlog the system allows and raises the
    // open-file limit. On success writes ini/s_ip.ini, emits the system line
    // "系统消息：服务器启动成功！" and runningChanged(true); on failure emits startFailed with the
    // balloon tip's title and text and stays stopped.
    StartResult StartServer(const QHostAddress &address, quint16 port);
    // Closes the listening socket and every connection without a farewell record and without
    // code 26, and empties the table. When it was running: "系统消息：服务器已经关闭！" and
    // runningChanged(false).
    void StopServer();
    bool IsRunning() const;
    QHostAddress ServerAddress() const;
    quint16 ServerPort() const;

    // ---- Connection table -----------------------------------------------------------------
    int ConnectionCount() const;
    const UserInfo &Connection(int index) const;
    // Index of the first entry holding this socket descriptor, or -1.
    int FindSocket(qintptr sock) const;
    // Index of the first entry logged in with exactly this name (case counts), or -1.
    int FindUser(const QString &name) const;
    bool IsOnline(const QString &name) const { return FindUser(name) >= 0; }
    // Logged-in entries in table order.
    QList<UserInfo> OnlineUsers() const;
    // Queues the record for that entry; bytes are written in order as the socket takes them.
    void SendTo(int index, const PacketInfo &record);
    // SendTo every logged-in entry, in table order; one shared buffer for all of them.
    void SendToAll(const PacketInfo &record);
    // Every logged-in name followed by ",", in table order.
    QString BuildOnlineList() const;
    // A connection that closed or failed, or that the server ends after a kick or an account
    // deletion: removes the entry; for a logged-in user also the departure line, userLeft and
    // code 26 to everybody still logged in.
    void HandleDeparture(int index);

    // ---- Requests -------------------------------------------------------------------------
    // Acts on one whole record from the entry at index (codes 0, 5, 10, 14, 17, 18, 24; every
    // other code is ignored).
    void HandleRecord(int index, const PacketInfo &record);
    // date,name,title/# for every user but the administrator with a notice title; whole entries
    // only, as many as fit the text field.
    QString BuildNoticeList();
    // Masks every word of the list in text with "*" (same length).
    void FilterText(QString &text, FilterList list) const;
    // Sends a private record to the first entry logged in as recipient (userName = sender) and
    // echoes it to the sender (userName = "," + recipient), even when the recipient is offline.
    void RelayPrivate(const QString &recipient, PacketInfo record, const QString &sender);

    // ---- The system notice ----------------------------------------------------------------
    QString SystemNotice() const { return m_strSystemNotice; }
    // Stores the administrator's own notice text (the system notice page's OK). Failures also
    // emit their message box ("打不开数据库！" / "数据库更新失败！").
    SaveNoticeResult SaveAdminNotice(const QString &text);
    // After the settings sheet's OK: re-reads the sheet's keys, recomputes the system notice and
    // sends code 23 to everybody when it changed, then saves changed filter lists.
    void ApplySheetResults();

    // ---- The administrator's operations ---------------------------------------------------
    // The administrator's message to everybody / to one user, filtered with the public / private
    // list. False (and the box "请先开启服务器！") when the server is not running. With no
    // connection at all it is only shown, with the header "你对所有人说".
    bool SpeakToAll(const QString &text, const ChatFont &font);
    bool SpeakTo(const QString &userName, const QString &text, const ChatFont &font);
    // Mutes or unmutes an online user: stores the account type (2 muted, 1 speaking) and, once
    // that is saved, sends code 19 to the user and emits userMuteChanged. False when the user is
    // not online or the database refused (nothing changes then).
    bool SetUserMuted(const QString &name, bool muted);
    bool ToggleUserMuted(const QString &name);
    // Sends code 20 to the user, then ends the connection (after that record is written) as a
    // departure. False when the user is not online.
    bool KickUser(const QString &name);
    // Deletes the accounts in one transaction; a connected user gets code 21 and is then ended as
    // a departure. The administrator's account is never deleted. False when the database cannot
    // be opened.
    bool DeleteUsers(const QStringList &names);
    // Clears the notices of these users in one transaction and sends the new notice list (code
    // 25) to everybody. False when the database cannot be opened.
    bool DeleteNotices(const QStringList &names);
    // Registration switch: writes IsCanRegister and takes it at once.
    void SetRegistrationAllowed(bool allowed);
    bool RegistrationAllowed() const { return m_settings.IsCanRegister(); }
    // Changes the administrator's password after checking the old one. The hashing runs on a
    // worker; done is called on this thread (not at all if the core is destroyed first).
    void ChangeAdminPassword(const QString &oldPassword, const QString &newPassword,
                             std::function<void(AdminPasswordResult)> done);

signals:
    // A system line of the transcript, in a colour, followed by the time.
    void systemLine(const QString &text, quint32 color);
    // A chat message: a header line (followed by the time) in headerColor, then the body in font.
    void chatMessage(const QString &header, quint32 headerColor, const QString &body,
                     const ChatFont &font);
    // A user logged in (row at the top of the online list).
    void userArrived(const QString &name, const QString &ip, bool muted);
    // A logged-in user left, was kicked or deleted (row and chat target removed).
    void userLeft(const QString &name);
    void userMuteChanged(const QString &name, bool muted);
    // The notices in the database changed (the notice management page reloads).
    void noticeListChanged();
    // The system notice text changed (the system notice page's user edit shows it).
    void systemNoticeChanged(const QString &text);
    // A message box to show: caption, text, icon.
    void messageBox(const QString &caption, const QString &text, ServerMessageIcon icon);
    // Start failures, as balloon tips at the start button: title and text.
    void startFailed(const QString &title, const QString &text);
    void runningChanged(bool running);

private:
    friend class CAccountRequests;
    friend class CChatRelay;
    friend class CModeration;
    friend class CNoticeRequests;

    void OnNewConnection(qintptr descriptor);
    void OnRecordsReady(quint64 connectionId);
    void OnConnectionLost(quint64 connectionId);
    // Runs the records of one connection until none is whole or the connection waits for a hash.
    void DrainRecords(quint64 connectionId);
    // Lets a connection whose request was answered go on with its next records.
    void ResumeConnection(quint64 connectionId);
    void HoldConnection(int index);
    int FindConnectionId(quint64 id) const;
    // Removes the entry; kicked and deleted users' connections close after their last record.
    void Depart(int index, bool closeAfterFlush);
    void ShowDatabaseOpenError();
    void SetSystemNotice(const QString &text);
    QString ReadNoticeDetail(const QString &name, bool *opened = nullptr);

    QString m_strAdminName;
    CServerSettings m_settings;
    QString m_strSystemNotice;

    std::unique_ptr<CConnectionTable> m_table;
    std::unique_ptr<CServerListener> m_listener;
    std::unique_ptr<CPasswordWorkers> m_workers;
    std::unique_ptr<CAccountRequests> m_accounts;
    std::unique_ptr<CNoticeRequests> m_notices;
    std::unique_ptr<CChatRelay> m_relay;
    std::unique_ptr<CModeration> m_moderation;
};
