#include "CLoginState.h"

#include <QTcpSocket>

CLoginState::~CLoginState()
{
    delete m_sock;
}

void CLoginState::AdoptSocket(QTcpSocket *sock)
{
    if (sock == m_sock)
        return;
    CloseSocket();
    m_sock = sock;
    if (m_sock)
        m_sock->setParent(nullptr);
}

void CLoginState::CloseSocket()
{
    if (!m_sock)
        return;
    QTcpSocket *sock = m_sock;
    m_sock = nullptr;
    // Nobody hears from the socket again, not even about its own abort.
    sock->disconnect();
    sock->abort();
    sock->deleteLater();
}

bool CLoginState::IsConnected() const
{
    return m_sock && m_sock->state() == QAbstractSocket::ConnectedState;
}
