#pragma once

// A logged-in session against the fake server: the login state holds a real loopback connection
// and the session's signals are recorded. Header-only for the session tests.

#include "CKestwickSession.h"
#include "CLoginState.h"
#include "FakeServer.h"

#include <QSignalSpy>
#include <QTcpSocket>

#include <memory>

struct SessionFixture
{
    FakeServer server;
    CLoginState state;
    std::unique_ptr<CKestwickSession> session;
    std::unique_ptr<QSignalSpy> lines;   // stampedLine(text, colour)
    std::unique_ptr<QSignalSpy> chats;   // chatMessage(header, colour, text, font)
    std::unique_ptr<QSignalSpy> boxes;   // messageBox(caption, text, icon)
    std::unique_ptr<QSignalSpy> alerts;  // privateMessageAlert()
    std::unique_ptr<QSignalSpy> ended;   // connectionEnded(caption, text, icon)
    int barriers = 0;

    // Connects, fills the login state as an accepted login does and builds the session.
    // start false leaves Start() to the test.
    bool Open(const QString &ownName, const QString &userList, int muted = 0, bool start = true)
    {
        if (!server.Listen())
            return false;
        auto *sock = new QTcpSocket;
        sock->connectToHost(QHostAddress::LocalHost, server.Port());
        if (!sock->waitForConnected(FakeServer::kWaitMs) || !server.WaitForClient()) {
            delete sock;
            return false;
        }
        state.m_strUserName = ownName;
        state.m_strUserList = userList;
        state.m_nMuted = muted;
        state.AdoptSocket(sock);
        session = std::make_unique<CKestwickSession>(state);
        CKestwickSession *s = session.get();
        lines = std::make_unique<QSignalSpy>(s, &CKestwickSession::stampedLine);
        chats = std::make_unique<QSignalSpy>(s, &CKestwickSession::chatMessage);
        boxes = std::make_unique<QSignalSpy>(s, &CKestwickSession::messageBox);
        alerts = std::make_unique<QSignalSpy>(s, &CKestwickSession::privateMessageAlert);
        ended = std::make_unique<QSignalSpy>(s, &CKestwickSession::connectionEnded);
        if (start)
            session->Start();
        return true;
    }

    // Sends the records in one write, followed by a system notice as a barrier, and waits until
    // the session has handled the barrier (records are handled in order).
    bool Deliver(const QList<PacketInfo> &records)
    {
        QByteArray bytes;
        for (const PacketInfo &record : records)
            bytes += record.bytes();
        PacketInfo barrier;
        barrier.setCode(kSystemNotice);
        const QString mark = QStringLiteral("barrier %1").arg(++barriers);
        barrier.setTitle(mark);
        server.SendRaw(bytes + barrier.bytes());
        return QTest::qWaitFor([&]() { return session->SystemNotice() == mark; },
                               FakeServer::kWaitMs);
    }
    bool Deliver(const PacketInfo &record) { return Deliver(QList<PacketInfo>{record}); }

    static PacketInfo Chat(qint32 code, const QString &userName, const QString &text)
    {
        PacketInfo record = FakeServer::Record(code, userName, text);
        ChatFont font;
        font.faceName = QStringLiteral("楷体");
        font.pointSize = 14;
        font.bold = true;
        font.color = 0x00FF00;
        record.setChatFont(font);
        return record;
    }
};
