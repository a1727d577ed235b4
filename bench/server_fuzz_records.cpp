// Bytes from connections, through the framing, into the request handling of Dunmoor's core.
//
// Built normally (bench_server_fuzz_records [inputs]) it feeds pseudo-random inputs (records with
// codes around the protocol's, random fields, random splits) and prints how many it handled.
// Built with libFuzzer it is a fuzz target:
//   clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -DBRELLOW_LIBFUZZER ...
// (docs/server-core.md has the full command).
//
// Each input is a sequence of chunks: one byte picks one of three connections (the first one
// logged in), two bytes give a length, then that many bytes go to that connection's socket.
// Connections the server closes are opened again; whatever the server sends is read and dropped.

#include "CServerCore.h"
#include "PacketInfo.h"
#include "PasswordScramble.h"
#include "db/CDbSQLite.h"
#include "db/UserPasswords.h"
#include "db/UserStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kConnections = 3;

class Harness
{
public:
    Harness()
    {
        int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        m_app = std::make_unique<QCoreApplication>(argc, argv);
        QDir(m_dir.path()).mkpath(QStringLiteral("ini"));
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        QDir::setCurrent(m_dir.path());
        CDbSQLite db;
        db.Open();
        db.RunStatement(QString::fromLatin1(UserStatements::CreateUsersTable));
        db.RunStatement(QString::fromLatin1(UserStatements::InsertAdministrator),
                        {QStringLiteral("admin"), HashPassword(QStringLiteral("admin-pw"))});
        db.RunStatement(QString::fromLatin1(UserStatements::InsertUser),
                        {QStringLiteral("fuzzer"), HashPassword(QStringLiteral("fuzz-pw"))});
        db.Close();
        m_core = std::make_unique<CServerCore>(QStringLiteral("admin"));
        m_core->LoadSettings();
        while (m_core->StartServer(QHostAddress::LocalHost, FreePort()) != StartResult::Started) {
        }
        for (int &fd : m_fds)
            fd = -1;
    }

    void Feed(const uint8_t *data, size_t size)
    {
        size_t at = 0;
        while (at + 3 <= size) {
            const int which = data[at] % kConnections;
            const size_t length = std::min<size_t>(size - at - 3, data[at + 1] | (data[at + 2] << 8));
            at += 3;
            Write(which, data + at, length);
            at += length;
            Pump();
        }
        Pump();
    }

private:
    static quint16 FreePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    int Connection(int which)
    {
        if (m_fds[which] >= 0)
            return m_fds[which];
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_core->ServerPort());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        m_fds[which] = fd;
        if (which == 0) {
            PacketInfo login;
            login.setCode(kLogin);
            login.setUserName(QStringLiteral("fuzzer"));
            login.setPassword(ScramblePassword(QStringLiteral("fuzz-pw")));
            Write(0, reinterpret_cast<const uint8_t *>(login.bytes().constData()), PacketInfo::kSize);
        }
        return fd;
    }

    void Write(int which, const uint8_t *data, size_t length)
    {
        size_t done = 0;
        while (done < length) {
            const ssize_t n = ::send(Connection(which), data + done, length - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += size_t(n);
            } else if (n < 0 && errno == EAGAIN) {
                Pump();
            } else {
                ::close(m_fds[which]);
                m_fds[which] = -1;
                return;
            }
        }
    }

    // Lets the server handle what was sent and drops whatever it answered.
    void Pump()
    {
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            // No exec() runs here, so objects given up with deleteLater go now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (int &fd : m_fds) {
                if (fd < 0)
                    continue;
                char buffer[65536];
                for (;;) {
                    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                    if (n > 0)
                        continue;
                    if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                        ::close(fd);
                        fd = -1;
                    }
                    break;
                }
            }
        }
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QCoreApplication> m_app;
    std::unique_ptr<CServerCore> m_core;
    int m_fds[kConnections];
};

Harness &TheHarness()
{
    static Harness harness;
    return harness;
}

// A record with a code near the protocol's and fields of random length and content.
QByteArray RandomRecord(QRandomGenerator &random)
{
    PacketInfo record;
    record.setCode(random.bounded(-2, 30));
    auto text = [&](int maxLength) {
        QString value;
        const int length = random.bounded(maxLength + 1);
        for (int i = 0; i < length; ++i) {
            static const QString alphabet = QStringLiteral("ab ,;/#'\"%_\\x0管理员所有人😀\t");
            value.append(alphabet[random.bounded(int(alphabet.size()))]);
        }
        return value;
    };
    record.setUserName(text(24));
    record.setPassword(text(24));
    record.setTitle(text(40));
    record.setText(text(80));
    QByteArray bytes = record.bytes();
    if (random.bounded(8) == 0)
        bytes[random.bounded(PacketInfo::kSize)] = char(random.bounded(256));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TheHarness().Feed(data, size);
    return 0;
}

#ifndef BRELLOW_LIBFUZZER
int main(int argc, char **argv)
{
    const int inputs = argc > 1 ? std::atoi(argv[1]) : 2000;
    QRandomGenerator random(2256);
    TheHarness();
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    for (int n = 0; n < inputs; ++n) {
        // A few records for random connections, cut at random places.
        QByteArray input;
        for (int r = random.bounded(1, 4); r > 0; --r) {
            const QByteArray record = RandomRecord(random);
            const int which = random.bounded(kConnections);
            for (qsizetype at = 0; at < record.size();) {
                const qsizetype piece = std::min<qsizetype>(record.size() - at, random.bounded(1, 12000));
                input.append(char(which));
                input.append(char(piece & 0xFF));
                input.append(char((piece >> 8) & 0xFF));
                input.append(record.mid(at, piece));
                at += piece;
            }
        }
        bytes += input.size();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    }
    const double seconds = timer.elapsed() / 1000.0;
    std::printf("%d inputs (%lld bytes) in %.1f s = %.0f inputs/s, no crash\n", inputs,
                static_cast<long long>(bytes), seconds, inputs / seconds);
    return 0;
}
#endif
