// Relay and login benchmark of Dunmoor's network core.
//
//   bench_server_relay [--clients N] [--senders K] [--seconds S] [--window W] [--storm M] [--bare]
//
// The server runs in this process on Qt's event loop; a forked child drives it with N raw
// non-blocking sockets on epoll (cheap enough not to be the bottleneck) and prints the figures:
//   login:  N logins at once (hash verification on the worker pool), logins per second;
//   relay:  K of the N clients send public messages, each keeping W unanswered at most;
//           deliveries and megabytes per second, delivery latency p50/p99, and lost, duplicated
//           and misordered deliveries;
//   storm:  M further logins at once while one client keeps chatting; logins per second and the
//           relay latency the others see meanwhile.
// --bare replaces the server with a minimal epoll relay of the same records (login answered
// at once, public chat to everybody): the baseline the real relay is compared with.

#include "CServerCore.h"
#include "PacketInfo.h"
#include "RelayLoadGenerator.h"
#include "db/CDbSQLite.h"
#include "db/UserPasswords.h"
#include "db/UserStatements.h"

#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Every record on the wire has this fixed size, and the bare relay frames by that size alone.
constexpr int kRecord = PacketInfo::kSize;

// Adds only the bare switch to the load options; the switch is sliced away when the options are
// copied into the RelayLoadOptions handed to the generator.
struct Options : RelayLoadOptions {
    bool bare = false;
};

// All clients and storm logins open sockets from one process, so the soft descriptor limit is
// raised to the hard one; if that fails, the run keeps the old limit.
void RaiseFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// ---- The baseline: a bare epoll relay of the same records --------------------------------------

class BareRelay
{
public:
    // Serves until the child exits, checking waitpid with WNOHANG between epoll waits of at most
    // 100 ms. Returns the child's exit status, or 1 when bind or listen fails or the child did not
    // exit normally.
    int Run(quint16 port, pid_t child)
    {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || listen(listener, SOMAXCONN) != 0)
            return 1;
        // A non-blocking listener lets the accept loop below take every pending connection and
        // stop once accept4 fails with EAGAIN.
        fcntl(listener, F_SETFL, O_NONBLOCK);
        m_epoll = epoll_create1(0);
        Add(listener, EPOLLIN);
        epoll_event events[256];
        int status = 0;
        while (waitpid(child, &status, WNOHANG) == 0) {
            const int ready = epoll_wait(m_epoll, events, 256, 100);
            for (int e = 0; e < ready; ++e) {
                const int fd = events[e].data.fd;
                if (fd == listener) {
                    // Accepted sockets are non-blocking, and TCP_NODELAY stops small records from
                    // being held back to be coalesced.
                    for (int c; (c = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
                        setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                        m_conns[c] = Conn{};
                        Add(c, EPOLLIN);
                    }
                    continue;
                }
                // Writable sockets are only marked here; all flushing happens after the whole
                // batch, so records queued by this batch's reads go out in the same writev.
                if (events[e].events & EPOLLOUT)
                    m_dirty.push_back(fd);
                if (events[e].events & EPOLLIN)
                    ReadFrom(fd);
            }
            // An fd can appear twice in m_dirty; the second Flush finds an empty queue and only
            // rearms EPOLLIN.
            for (int fd : m_dirty)
                Flush(fd);
            m_dirty.clear();
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }

private:
    // in buffers bytes until whole records exist; out holds shared records, so one broadcast chat
    // is stored once for every peer; offset counts bytes of out.front() already written; open
    // marks a client that has logged in.
    struct Conn {
        std::string in;
        std::deque<std::shared_ptr<const std::string>> out;
        size_t offset = 0;
        bool open = false;
    };

    void Add(int fd, uint32_t events)
    {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event);
    }

    // One read per event is enough because the socket is registered level-triggered, so unread
    // bytes report it ready again.
    void ReadFrom(int fd)
    {
        Conn &conn = m_conns[fd];
        char buffer[65536];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        conn.in.append(buffer, size_t(n));
        size_t at = 0;
        // Handles each whole record. For example, if in holds two and a half records, two are
        // handled, at stops at 2 * kRecord, and the half record stays for the next read.
        for (; conn.in.size() - at >= size_t(kRecord); at += kRecord) {
            auto record = std::make_shared<const std::string>(conn.in, at, kRecord);
            qint32 code;
            // The code is taken as the record's first four bytes in host byte order.
            std::memcpy(&code, record->data(), 4);
            // A login is answered by echoing the record with its code overwritten by
            // kLoginAccepted; no password is looked at.
            if (code == kLogin) {
                std::string reply = *record;
                const qint32 accepted = kLoginAccepted;
                std::memcpy(reply.data(), &accepted, 4);
                conn.open = true;
                Queue(fd, std::make_shared<const std::string>(std::move(reply)));
            } else if (code == kPublicChat) {
                // Public chat is queued to every logged-in connection, the sender included once it
                // has logged in, all sharing one buffer.
                for (auto &[other, otherConn] : m_conns) {
                    if (otherConn.open)
                        Queue(other, record);
                }
            }
        }
        // One erase after the loop keeps the trailing partial record without shifting the string
        // once per record.
        conn.in.erase(0, at);
    }

    // Only the step from an empty to a non-empty queue marks the fd, so a burst of queued records
    // costs a single Flush.
    void Queue(int fd, std::shared_ptr<const std::string> record)
    {
        Conn &conn = m_conns[fd];
        if (conn.out.empty())
            m_dirty.push_back(fd);
        conn.out.push_back(std::move(record));
    }

    // Writes up to 64 queued records per writev, the first one starting at offset. Afterwards
    // EPOLLOUT is requested only while records remain, so a full socket is woken when it drains
    // and an idle one raises no write events.
    void Flush(int fd)
    {
        Conn &conn = m_conns[fd];
        while (!conn.out.empty()) {
            iovec parts[64];
            int count = 0;
            for (auto it = conn.out.begin(); it != conn.out.end() && count < 64; ++it, ++count) {
                const size_t skip = count == 0 ? conn.offset : 0;
                parts[count].iov_base = const_cast<char *>((*it)->data() + skip);
                parts[count].iov_len = (*it)->size() - skip;
            }
            const ssize_t written = writev(fd, parts, count);
            // Zero or -1 (EAGAIN when the send buffer is full) stops the loop; what is left waits
            // for EPOLLOUT.
            if (written <= 0)
                break;
            // Spreads the written byte count over the queue. With offset 0 and 2.5 records
            // written, two records are popped and offset becomes half a record.
            size_t left = size_t(written);
            while (left > 0) {
                const size_t rest = conn.out.front()->size() - conn.offset;
                if (left >= rest) {
                    left -= rest;
                    conn.out.pop_front();
                    conn.offset = 0;
                } else {
                    conn.offset += left;
                    left = 0;
                }
            }
        }
        epoll_event event{};
        event.events = EPOLLIN | (conn.out.empty() ? 0u : uint32_t(EPOLLOUT));
        event.data.fd = fd;
        epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &event);
    }

    int m_epoll = -1;
    std::map<int, Conn> m_conns;
    std::vector<int> m_dirty;
};

// ---- Set-up --------------------------------------------------------------------------------------

bool PrepareDatabase(int users)
{
    // Creates the users table with the administrator plus users bench accounts, all sharing one
    // hash. Returns false if the database does not open or the commit fails.
    CDbSQLite db;
    if (!db.Open())
        return false;
    // One hash for every bench account: set-up should not take minutes of hashing.
    const QString hash = HashPassword(RelayLoadGenerator::BenchPassword());
    db.RunStatement(QString::fromLatin1(UserStatements::CreateUsersTable));
    db.RunStatement(QString::fromLatin1(UserStatements::InsertAdministrator),
                    {QStringLiteral("admin"), hash});
    // The inserts run in one transaction so the rows commit together; only the commit's result is
    // checked.
    db.BeginTransaction();
    for (int i = 0; i < users; ++i)
        db.RunStatement(QString::fromLatin1(UserStatements::InsertUser),
                        {RelayLoadGenerator::BenchUserName(i), hash});
    return db.CommitTransaction();
}

// Listening on port 0 makes the system pick a free loopback port, which is released when probe is
// destroyed. Another process may take it before the server binds.
quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

Options ParseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // next consumes the following argument as a number; a missing or non-numeric argument
        // gives 0.
        auto next = [&] { return i + 1 < argc ? std::atof(argv[++i]) : 0.0; };
        if (arg == "--clients")
            options.clients = int(next());
        else if (arg == "--senders")
            options.senders = int(next());
        else if (arg == "--seconds")
            options.seconds = next();
        else if (arg == "--window")
            options.window = int(next());
        else if (arg == "--storm")
            options.storm = int(next());
        else if (arg == "--bare")
            options.bare = true;
    }
    // Senders are a subset of the clients, so their count is capped at the client count.
    options.senders = std::min(options.senders, options.clients);
    return options;
}

} // namespace

int main(int argc, char **argv)
{
    const Options options = ParseOptions(argc, argv);
    RaiseFileLimit();
    QTemporaryDir scratch;
    QDir(scratch.path()).mkpath(QStringLiteral("ini"));
    QDir(scratch.path()).mkpath(QStringLiteral("data"));
    // The temporary folder, with ini and data created first, becomes the working directory, so
    // relative paths resolve inside it and are removed along with scratch.
    QDir::setCurrent(scratch.path());
    // Accounts cover every client and every storm login; the bare relay checks no passwords and
    // needs none.
    if (!options.bare && !PrepareDatabase(options.clients + options.storm)) {
        std::fprintf(stderr, "cannot prepare the database\n");
        return 1;
    }
    quint16 port = 0;
    // Free ports are drawn until IsValidPort accepts one.
    do
        port = FreePort();
    while (!CServerCore::IsValidPort(port));
    std::printf("%s server, port %u\n", options.bare ? "bare epoll" : "Dunmoor core", port);
    std::fflush(stdout);

    // The pipe holds the child back until the server is listening; the child blocks on one byte
    // and exits with 1 if the pipe closes without it.
    int ready[2];
    if (pipe(ready) != 0)
        return 1;
    // The fork happens before any Qt application object exists. The child ends with _exit, so
    // destructors such as scratch's do not run in it and delete the folder the parent still uses.
    const pid_t child = fork();
    if (child == 0) {
        close(ready[1]);
        char go;
        if (read(ready[0], &go, 1) != 1)
            _exit(1);
        RelayLoadOptions load = options;
        if (options.bare)
            load.storm = 0;   // nothing to hash: a storm would measure nothing
        RelayLoadGenerator generator(load, port);
        const int result = generator.Run();
        std::fflush(stdout);
        _exit(result);
    }
    close(ready[0]);
    if (options.bare) {
        BareRelay relay;
        if (write(ready[1], "g", 1) != 1)
            return 1;
        return relay.Run(port, child);
    }

    QCoreApplication app(argc, argv);
    CServerCore core(QStringLiteral("admin"));
    core.LoadSettings();
    // If the server cannot start, the child is terminated while it is still blocked on the pipe.
    if (core.StartServer(QHostAddress::LocalHost, port) != StartResult::Started) {
        kill(child, SIGTERM);
        return 1;
    }
    if (write(ready[1], "g", 1) != 1)
        return 1;
    int status = 0;
    // The event loop has no other way to learn that the child finished, so a 50 ms timer polls
    // waitpid, quits the loop, and the child's status becomes the exit code.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (waitpid(child, &status, WNOHANG) == child)
            app.quit();
    });
    poll.start(50);
    app.exec();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
