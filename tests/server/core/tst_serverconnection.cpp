// The listener and the byte stream: framing, bad input, slow readers, many connections.

#include "ServerFixture.h"

#include "CClientConnection.h"
#include "CIniFile.h"

#include <QSignalSpy>
#include <QtTest>

#include <climits>

class TestServerConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void portRule_data();
    void portRule();
    void startFailures_data();
    void startFailures();
    void startWritesTheAddressFile();
    void recordSplitAnywhereIsHandledOnce_data();
    void recordSplitAnywhereIsHandledOnce();
    void manyRecordsInOneWriteAreHandledInOrder();
    void codesThatAreNoRequestAreIgnored_data();
    void codesThatAreNoRequestAreIgnored();
    void fieldsWithoutTerminatorAreRead();
    void stalledReaderGetsEveryRecordInOrder();
    void readerThatNeverReadsIsDropped();
    void manyConnectionsAtOnce();

private:
    // A fresh server with the accounts alice and bob is made for each test in init and destroyed
    // in cleanup.
    std::unique_ptr<ServerFixture> m_fixture;
};

void TestServerConnection::init()
{
    m_fixture = std::make_unique<ServerFixture>();
    QVERIFY(m_fixture->start());
    QVERIFY(m_fixture->addUser(QStringLiteral("alice"), QStringLiteral("alice-pw")));
    QVERIFY(m_fixture->addUser(QStringLiteral("bob"), QStringLiteral("bob-pw1")));
}

void TestServerConnection::cleanup()
{
    m_fixture.reset();
}

void TestServerConnection::portRule_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("valid");
    // Valid ports are 1024 to 65535 inclusive; 0 and 1023 are rejected below the range and 65536
    // above it.
    QTest::newRow("1023") << 1023 << false;
    QTest::newRow("1024") << 1024 << true;
    QTest::newRow("65535") << 65535 << true;
    QTest::newRow("65536") << 65536 << false;
    QTest::newRow("0") << 0 << false;
}

void TestServerConnection::portRule()
{
    QFETCH(int, port);
    QFETCH(bool, valid);
    QCOMPARE(CServerCore::IsValidPort(port), valid);
    // 65536 is not passed to StartServer, since it does not fit in quint16 and would wrap to 0.
    if (!valid && port <= 65535) {
        // The fixture's running server is stopped first, so the refusal comes from the port check
        // alone.
        m_fixture->core->StopServer();
        QSignalSpy failed(m_fixture->core.get(), &CServerCore::startFailed);
        QCOMPARE(m_fixture->core->StartServer(QHostAddress::LocalHost, quint16(port)), StartResult::BadPort);
        QCOMPARE(failed.count(), 1);
        // The second startFailed argument is the message text; BadPort leaves the server stopped.
        QCOMPARE(failed[0][1].toString(), QStringLiteral("端口只能在1024~65535之间"));
        QVERIFY(!m_fixture->core->IsRunning());
    }
}

void TestServerConnection::startFailures_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("portInUse");
    QTest::newRow("address not on this machine") << "203.0.113.7" << false;
    QTest::newRow("port in use") << "127.0.0.1" << true;
}

void TestServerConnection::startFailures()
{
    QFETCH(QString, address);
    QFETCH(bool, portInUse);
    // The port is read before stopping so that the occupant can take exactly the port the server
    // had.
    const quint16 busyPort = m_fixture->port();
    m_fixture->core->StopServer();
    QTcpServer occupant;
    if (portInUse)
        QVERIFY(occupant.listen(QHostAddress::LocalHost, busyPort));
    QSignalSpy failed(m_fixture->core.get(), &CServerCore::startFailed);
    QSignalSpy running(m_fixture->core.get(), &CServerCore::runningChanged);
    // An address not on this host and a taken port both end in BindFailed, with no runningChanged
    // signal.
    QCOMPARE(m_fixture->core->StartServer(QHostAddress(address), busyPort), StartResult::BindFailed);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed[0][0].toString(), QStringLiteral("错误提示"));
    QCOMPARE(failed[0][1].toString(), QStringLiteral("连接服务器失败，请检查“网络设置”IP地址和端口！"));
    QCOMPARE(running.count(), 0);
    QVERIFY(!m_fixture->core->IsRunning());
    occupant.close();
    // A new attempt is possible at once.
    QCOMPARE(m_fixture->core->StartServer(QHostAddress::LocalHost, ServerFixture::freePort()),
             StartResult::Started);
}

void TestServerConnection::startWritesTheAddressFile()
{
    // The start done in init writes the listening address and port under the IPADDRESS section of
    // ini/s_ip.ini.
    CIniFile ini(QStringLiteral("ini/s_ip.ini"));
    QCOMPARE(ini.ReadString(QStringLiteral("IPADDRESS"), QStringLiteral("ip")), QStringLiteral("127.0.0.1"));
    QCOMPARE(ini.ReadInt(QStringLiteral("IPADDRESS"), QStringLiteral("port")), int(m_fixture->port()));
}

void TestServerConnection::recordSplitAnywhereIsHandledOnce_data()
{
    QTest::addColumn<QList<int>>("cuts");
    QTest::newRow("after the first byte") << QList<int>{1};
    QTest::newRow("inside the code") << QList<int>{2};
    QTest::newRow("middle") << QList<int>{5372};
    QTest::newRow("before the last byte") << QList<int>{PacketInfo::kSize - 1};
    QTest::newRow("three pieces") << QList<int>{100, 9000};
}

void TestServerConnection::recordSplitAnywhereIsHandledOnce()
{
    QFETCH(QList<int>, cuts);
    auto other = m_fixture->connectClient();   // an unrelated connection in between
    auto client = m_fixture->connectClient();
    const QByteArray bytes = TestClient::loginRecord(QStringLiteral("alice"), QStringLiteral("alice-pw")).bytes();
    int from = 0;
    for (int cut : cuts) {
        // Each round sends the bytes from the previous cut up to this one; with cuts {100, 9000}
        // the pieces are 0–99, 100–8999 and then the rest from 9000 on.
        client->sendRaw(bytes.mid(from, cut - from));
        // Seven zero bytes, less than a whole record, go to the other connection between pieces,
        // so the two connections' partial data must be kept apart.
        other->sendRaw(QByteArray(7, '\0'));
        QTest::qWait(30);   // lets the server see the piece on its own (not a condition)
        from = cut;
    }
    client->sendRaw(bytes.mid(from));
    QVERIFY(client->waitForCount(3));
    QCOMPARE(client->inboxCodes(), (QList<qint32>{kLoginAccepted, kNoticeList, kSystemNotice}));
    // A notice request acts as a barrier: its kNoticeContent being the fourth record shows that
    // the split login was not handled twice.
    client->send(TestClient::noticeRequestRecord(QStringLiteral("barrier")));
    QVERIFY(client->waitForCount(4));
    QCOMPARE(client->inbox().last().code(), qint32(kNoticeContent));   // nothing more came before
    // The other connection never completed a record, so it gets nothing.
    QVERIFY(other->inbox().isEmpty());
}

void TestServerConnection::manyRecordsInOneWriteAreHandledInOrder()
{
    auto client = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    QVERIFY(client);
    QByteArray burst;
    // Twenty notice requests share one write; each reply echoes its request's name, so n0 to n19
    // must come back in order.
    for (int i = 0; i < 20; ++i)
        burst += TestClient::noticeRequestRecord(QStringLiteral("n%1").arg(i)).bytes();
    client->sendRaw(burst);
    QVERIFY(client->waitForCount(20));
    for (int i = 0; i < 20; ++i)
        QCOMPARE(client->inbox()[i].userName(), QStringLiteral("n%1").arg(i));
}

void TestServerConnection::codesThatAreNoRequestAreIgnored_data()
{
    QTest::addColumn<int>("code");
    // The values mix out-of-range numbers with codes the server does not take as requests, some of
    // them codes it only sends, such as 23 and 25.
    for (int code : {-1, INT_MIN, INT_MAX, 1, 2, 11, 22, 23, 25, 26, 27, 1000})
        QTest::newRow(qPrintable(QString::number(code))) << code;
}

void TestServerConnection::codesThatAreNoRequestAreIgnored()
{
    QFETCH(int, code);
    auto alice = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    auto client = m_fixture->connectClient();
    PacketInfo record = TestClient::publicChatRecord(QStringLiteral("alice"), QStringLiteral("x"));
    record.setCode(code);
    // The same record goes to a connection that is not logged in and to one that is, and neither
    // gets an answer.
    client->send(record);
    alice->send(record);
    QVERIFY(client->sync());
    QVERIFY(client->inbox().isEmpty());
    QVERIFY(alice->sync());
    QVERIFY(alice->inbox().isEmpty());
    // Both connections are still open: an unknown code does not end a connection.
    QCOMPARE(m_fixture->core->ConnectionCount(), 2);
}

void TestServerConnection::fieldsWithoutTerminatorAreRead()
{
    auto client = m_fixture->connectClient();
    QByteArray bytes(PacketInfo::kSize, 'A');   // every text field full, no NUL anywhere
    // Only the code is zeroed; every text field stays filled with 'A' and has no terminator.
    bytes[0] = 0; bytes[1] = 0; bytes[2] = 0; bytes[3] = 0;   // code 0: login
    client->sendRaw(bytes);
    PacketInfo reply;
    QVERIFY(client->nextRecord(&reply));
    QCOMPARE(reply.code(), qint32(kLoginNoSuchUser));
    // The name is cut to the field's capacity less one unit, and the all-'A' name is simply
    // unknown.
    QCOMPARE(reply.userName().size(), PacketInfo::kUserNameUnits - 1);
}

void TestServerConnection::stalledReaderGetsEveryRecordInOrder()
{
    auto alice = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    QVERIFY(alice);
    auto bob = m_fixture->loginClient(QStringLiteral("bob"), QStringLiteral("bob-pw1"));
    QVERIFY(bob);
    QVERIFY(alice->sync());
    // Alice's inbox is cleared so that the count of 600 below counts only the relayed chat lines.
    alice->clearInbox();
    // bob stalls while about 6 MB pile up, more than the kernel buffers hold: the server writes
    // part records, waits for the socket, and goes on where it stopped.
    bob->socket().setReadBufferSize(1);
    constexpr int kMessages = 600;
    QByteArray burst;
    for (int i = 1; i <= kMessages; ++i)
        burst += TestClient::publicChatRecord(QStringLiteral("alice"), QString::number(i)).bytes();
    alice->sendRaw(burst);
    // Alice receiving all 600 of her own lines shows that the server has relayed every one of
    // them.
    QVERIFY(alice->waitForCount(kMessages));
    // A read buffer size of 0 lifts Qt's limit, so bob starts draining what was queued for him.
    bob->socket().setReadBufferSize(0);
    QVERIFY(bob->waitForCount(kMessages));
    for (int i = 0; i < kMessages; ++i) {
        QCOMPARE(bob->inbox()[i].code(), qint32(kPublicChat));
        QCOMPARE(bob->inbox()[i].text(), QString::number(i + 1));
    }
    // A reader that is slow but does eventually read stays online.
    QVERIFY(m_fixture->core->IsOnline(QStringLiteral("bob")));
}

void TestServerConnection::readerThatNeverReadsIsDropped()
{
    auto alice = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    QVERIFY(alice);
    auto bob = m_fixture->loginClient(QStringLiteral("bob"), QStringLiteral("bob-pw1"));
    QVERIFY(bob);
    // bob stops reading: Qt keeps at most one byte, the kernel buffers fill, the server's queue grows.
    bob->socket().setReadBufferSize(1);
    QSignalSpy left(m_fixture->core.get(), &CServerCore::userLeft);
    const QByteArray message =
        TestClient::publicChatRecord(QStringLiteral("alice"), QString(4000, QLatin1Char('m'))).bytes();
    // The loop sends at most three times the unsent-bytes cap, counted in records, and stops early
    // once userLeft fires.
    const int limit = int(3 * CClientConnection::kMaxUnsentBytes / PacketInfo::kSize);
    for (int sent = 0; sent < limit && left.isEmpty(); sent += 50) {
        QByteArray burst;
        for (int i = 0; i < 50; ++i)
            burst += message;
        alice->sendRaw(burst);
        // Alice's own relayed copies are discarded each round so that her inbox does not grow.
        alice->clearInbox();
        // The short wait lets the event loop run between bursts.
        QTest::qWait(1);
    }
    QTRY_COMPARE_WITH_TIMEOUT(left.count(), 1, 30000);
    QCOMPARE(left[0][0].toString(), QStringLiteral("bob"));
    PacketInfo gone;
    // The other users are told with kUserLeft, and the sender who caused the flood stays online.
    QVERIFY(alice->waitForCode(kUserLeft, &gone));
    QCOMPARE(gone.userName(), QStringLiteral("bob"));
    QVERIFY(m_fixture->core->IsOnline(QStringLiteral("alice")));
}

void TestServerConnection::manyConnectionsAtOnce()
{
    constexpr int kCount = 2000;   // the server must hold at least this many at once
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < kCount; ++i) {
        // These raw sockets connect but never log in, so they add to ConnectionCount but not to
        // the online list.
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, m_fixture->port());
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->core->ConnectionCount(), kCount, 60000);
    auto alice = m_fixture->loginClient(QStringLiteral("alice"), QStringLiteral("alice-pw"));
    QVERIFY(alice);
    // Only logged-in users appear in the online list, however many connections are open.
    QCOMPARE(m_fixture->core->BuildOnlineList(), QStringLiteral("alice,"));
    // Destroying the sockets closes them, so the count falls back to alice's single connection.
    sockets.clear();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->core->ConnectionCount(), 1, 60000);
}

QTEST_GUILESS_MAIN(TestServerConnection)
#include "tst_serverconnection.moc"
