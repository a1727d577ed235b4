#pragma once

#include <QString>

class QTcpSocket;

// The login state of the client: filled once by an accepted login, then used by the main window,
// the session core and the settings pages. Members keep the names the whole client uses.
class CLoginState
{
public:
    CLoginState() = default;
    ~CLoginState();
    CLoginState(const CLoginState &) = delete;
    CLoginState &operator=(const CLoginState &) = delete;

    // Name of the logged-in user, exactly as typed in the login window.
    QString m_strUserName;
    // The one connection to the server, owned by this object; null when there is none.
    QTcpSocket *m_sock = nullptr;
    // Online names of the login reply, each followed by ","; consumed when the online list is built.
    QString m_strUserList;
    // The user's own notice; the title stays empty until the first notice list arrives.
    QString m_strNoticeContent;
    QString m_strNoticeTitle;
    // 0: the user may speak; any other value: muted.
    int m_nMuted = 0;

    // Takes ownership of an open connection (closing any previous one).
    void AdoptSocket(QTcpSocket *sock);
    // Closes the connection, if any. Safe inside the socket's own signal handlers: the socket is
    // disconnected from every receiver at once and deleted later.
    void CloseSocket();
    bool IsConnected() const;
    bool IsMuted() const { return m_nMuted != 0; }
};
