#pragma once

#include "CChatTargetList.h"
#include "CNoticeListModel.h"
#include "COnlineUserModel.h"
#include "ChatFont.h"
#include "AlertIcon.h"
#include "RecordReader.h"

#include <QHash>
#include <QObject>

class CLoginState;
class PacketInfo;

// The logged-in client's session: handles every record from the server on the connection of the
// login state, keeps the online list, the notice list and the chat targets as models, and tells
// the main window what to show through signals. It also builds and sends every request, so no
// window builds records. No widgets here.
//
// Use: construct after an accepted login (the online list is built at once from m_strUserList),
// connect the signals, then call Start(); records waiting since the login are handled then.
class CKestwickSession : public QObject
{
    Q_OBJECT

public:
    // Header colours, 0x00BBGGRR.
    static constexpr quint32 kOwnColor = 0x408000;     // own messages (green)
    static constexpr quint32 kOnlineColor = 0xFE6E00;  // senders in the online list (blue)
    static constexpr quint32 kSystemColor = 0x0000FF;  // unknown senders, announcements (red)

    enum class SendResult {
        Sent,
        Muted,       // chat while muted: the red line was emitted, nothing sent
        Empty,       // empty chat text: nothing sent
        TooLong,     // does not fit its record field: nothing sent, nothing cut
        SendFailed,  // no connection or the write failed
    };
    Q_ENUM(SendResult)

    explicit CKestwickSession(CLoginState &state, QObject *parent = nullptr);
    ~CKestwickSession() override;

    // Begins handling records (from the next event-loop turn, so the caller's set-up finishes
    // first). Records that arrived before are handled then, in order; a connection that has
    // already closed ends the session right after them.
    void Start();

    CLoginState &State() { return m_state; }
    COnlineUserModel *OnlineUsers() { return &m_onlineUsers; }
    CNoticeListModel *Notices() { return &m_notices; }
    CChatTargetList *ChatTargets() { return &m_chatTargets; }
    QString SystemNotice() const { return m_strSystemNotice; }
    bool IsConnected() const;

    // Chat to the current chat target: code 17 for "所有人", else 18 to that name. The text is
    // the input box's encoded text (emoticons as picture codes), at most 4999 characters.
    // The own message is shown when the server returns it, not here.
    SendResult SendChatMessage(const QString &encodedText, const ChatFont &font);
    // Code 24: asks for the notice content of a user (the answer: noticeContentReceived).
    SendResult RequestNoticeContent(const QString &userName);
    // Code 10 with both passwords scrambled; TooLong when one does not fit the record.
    SendResult SendPasswordChange(const QString &oldPassword, const QString &newPassword);
    // Code 14; both empty deletes the notice. When the server accepts (code 15) the own notice
    // in the login state takes these values.
    SendResult SendNoticeUpdate(const QString &title, const QString &content);

    // The user closes the window: the connection is closed without any signal.
    void Disconnect();

signals:
    // A transcript header line (AppendStampedLine).
    void stampedLine(const QString &text, quint32 color);
    // A chat message: its header line, then the body in the sender's font (AppendMessage).
    void chatMessage(const QString &header, quint32 headerColor, const QString &text,
                     const ChatFont &font);
    // A private message from another user was shown: the window may flash.
    void privateMessageAlert();
    // Code 23: the whole text of the system notice panel.
    void systemNoticeChanged(const QString &text);
    // A message box owned by the main window (answers to the password and notice requests).
    void messageBox(const QString &caption, const QString &text, AlertIcon icon);
    // Code 11, just before its message box: the password page empties its three fields.
    void passwordChanged();
    // Code 15, just before its message box: the notice page takes its fields as the own notice
    // and enables its submit button again.
    void noticeUpdated();
    // Code 24: the notice content of a user; the window pairs it with the selected notice row.
    void noticeContentReceived(const QString &userName, const QString &content);
    // The own notice in the login state changed (notice list or accepted update).
    void ownNoticeChanged();
    // Code 19 changed the mute state.
    void muteChanged(bool muted);
    // The connection is gone (kicked, deleted, or closed by the server); the socket is already
    // closed. The window shows the box and then ends the program.
    void connectionEnded(const QString &caption, const QString &text, AlertIcon icon);

private:
    using Handler = void (CKestwickSession::*)(const PacketInfo &);
    static const QHash<qint32, Handler> &DispatchTable();

    void OnReadyRead();
    void OnDisconnected();
    void HandlePendingRecords();
    void EndConnection(const QString &caption, const QString &text, AlertIcon icon);
    bool Send(const PacketInfo &record);

    void OnUserEntered(const PacketInfo &record);       // 1
    void OnPasswordChanged(const PacketInfo &record);   // 11
    void OnPasswordOldWrong(const PacketInfo &record);  // 12
    void OnPasswordNotSaved(const PacketInfo &record);  // 13
    void OnNoticeUpdated(const PacketInfo &record);     // 15
    void OnNoticeNotUpdated(const PacketInfo &record);  // 16
    void OnPublicChat(const PacketInfo &record);        // 17
    void OnPrivateChat(const PacketInfo &record);       // 18
    void OnMuteChanged(const PacketInfo &record);       // 19
    void OnKicked(const PacketInfo &record);            // 20
    void OnAccountDeleted(const PacketInfo &record);    // 21
    void OnSystemNotice(const PacketInfo &record);      // 23
    void OnNoticeContent(const PacketInfo &record);     // 24
    void OnNoticeList(const PacketInfo &record);        // 25
    void OnUserLeft(const PacketInfo &record);          // 26

    // The header colour of a message from another user, or false when it is to be dropped.
    bool SenderColor(const QString &sender, quint32 *color) const;

    CLoginState &m_state;
    COnlineUserModel m_onlineUsers;
    CNoticeListModel m_notices;
    CChatTargetList m_chatTargets;
    RecordReader m_reader;
    QString m_strSystemNotice;
    QString m_strPendingNoticeTitle;
    QString m_strPendingNoticeContent;
    bool m_bStarted = false;
    bool m_bEnded = false;
};
