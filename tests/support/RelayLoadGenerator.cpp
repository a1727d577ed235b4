/*
 * Drives a chat server over loopback with many nonblocking TCP clients on a single epoll loop and
 * prints throughput, latency and delivery counts. Run connects and logs in every client, then
 * Relay has the first `senders` clients each keep up to `window` unechoed public chat records in
 * flight for a fixed time; Storm, when asked, logs in a batch of extra clients while client 0
 * keeps chatting. All traffic is fixed-size records, and RunUntil is the only place that waits for
 * socket events, handing them to Flush and ReadFrom. Each chat text carries its sequence number
 * and send time, from which receivers derive ordering and latency.
 */
#include "RelayLoadGenerator.h"

#include "PacketInfo.h"
#include "PasswordScramble.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {

// Every record on the wire has this size; ReadFrom cuts the incoming stream into pieces of exactly
// this many bytes.
constexpr int kRecord = PacketInfo::kSize;
// The user name field starts right after the 4-byte code that OnRecord reads first.
constexpr int kUserNameOffset = 4;
constexpr int kTextOffset = 744;

// Send stamps and receive times both come from this steady clock in the same process, so their
// difference is a valid latency.
qint64 NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString UserName(int i)
{
    return RelayLoadGenerator::BenchUserName(i);
}

// ASCII text of a UTF-16 field (our names and texts are ASCII).
std::string AsciiField(const char *field, int units)
{
    std::string text;
    for (int i = 0; i < units; ++i) {
        const char c = field[2 * i];
        if (c == 0 && field[2 * i + 1] == 0)
            break;
        text.push_back(c);
    }
    return text;
}

double Percentile(std::vector<qint64> &samples, double p)
{
    // No samples reports 0 rather than indexing an empty vector.
    if (samples.empty())
        return 0;
    // The index is p times the count, clamped to the last sample: with 10 samples p 0.5 gives
    // index 5 and p 1.0 gives index 9, the maximum. nth_element reorders the caller's vector, and
    // the result is in milliseconds.
    const size_t at = std::min(samples.size() - 1, size_t(p * double(samples.size())));
    std::nth_element(samples.begin(), samples.begin() + long(at), samples.end());
    return double(samples[at]) / 1e6;
}

// Per-connection state. `in` holds up to four records, filled by partial reads; `out` queues
// records not yet fully written, with `outOffset` bytes of the front one already sent; `wantWrite`
// mirrors whether EPOLLOUT is registered for this socket.
struct Client {
    int fd = -1;
    int index = 0;
    std::string name;
    std::vector<char> in;
    size_t inLength = 0;
    std::deque<std::shared_ptr<const QByteArray>> out;
    size_t outOffset = 0;
    bool loggedIn = false;
    bool wantWrite = false;
    std::vector<qint64> lastSeq;     // per sender, last sequence seen
    std::vector<qint64> received;    // per sender, deliveries
    qint64 outstanding = 0;          // own messages not yet echoed
    qint64 sent = 0;
};

} // namespace

class RelayLoadGenerator::Impl
{
public:
    Impl(const RelayLoadOptions &options, quint16 port) : m_options(options), m_port(port)
    {
        m_epoll = epoll_create1(0);
    }

    int Run()
    {
        const int total = m_options.clients;
        // Clients get indexes 0 to total-1, which are also their positions in m_clients.
        if (!ConnectClients(0, total))
            return 1;
        const qint64 loginStart = NowNs();
        for (int i = 0; i < total; ++i)
            Login(i);
        // All logins are sent at once; each client counts as logged in only when its own
        // acceptance arrives, and the whole wait is limited to 120 s.
        if (!RunUntil([&] { return m_loggedIn == total; }, 120.0)) {
            std::printf("login: only %d of %d logged in\n", m_loggedIn, total);
            return 1;
        }
        const double loginSeconds = double(NowNs() - loginStart) / 1e9;
        std::printf("login:  %d clients in %.2f s = %.0f logins/s\n", total, loginSeconds,
                    total / loginSeconds);
        Relay();
        if (m_options.storm > 0)
            Storm();
        return 0;
    }

private:
    bool ConnectClients(int first, int count)
    {
        for (int i = first; i < first + count; ++i) {
            Client client;
            client.index = i;
            client.name = UserName(i).toStdString();
            client.in.resize(4 * kRecord);
            // The connect blocks; the socket becomes nonblocking only afterwards, so each
            // connection completes before the next one starts.
            client.fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(m_port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (connect(client.fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                std::perror("connect");
                return false;
            }
            const int one = 1;
            // TCP_NODELAY sends each small record at once instead of waiting to combine it with
            // later ones.
            setsockopt(client.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            fcntl(client.fd, F_SETFL, fcntl(client.fd, F_GETFL) | O_NONBLOCK);
            m_clients.push_back(std::move(client));
            epoll_event event{};
            event.events = EPOLLIN;
            // The epoll data is the client's index; RunUntil uses it to find the client in
            // m_clients, which holds because indexes start at the current size (Storm passes that
            // as `first`).
            event.data.u32 = uint32_t(i);
            epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_clients.back().fd, &event);
        }
        // Sizes the per-sender counters for every client, including those connected by an earlier
        // call, which are set back to zero.
        for (Client &client : m_clients) {
            client.lastSeq.assign(size_t(m_options.senders), 0);
            client.received.assign(size_t(m_options.senders), 0);
        }
        return true;
    }

    void Login(int i)
    {
        PacketInfo record;
        record.setCode(kLogin);
        record.setUserName(UserName(i));
        // The login record carries the password scrambled, not the plain bench password.
        record.setPassword(ScramblePassword(RelayLoadGenerator::BenchPassword()));
        Send(m_clients[size_t(i)], std::make_shared<const QByteArray>(record.bytes()));
    }

    std::shared_ptr<const QByteArray> ChatRecord(int sender, qint64 seq)
    {
        PacketInfo record;
        record.setCode(kPublicChat);
        record.setUserName(UserName(sender));
        record.setFontName(QStringLiteral("宋体"));
        record.setFontSize(10);
        // The text begins "seq:sendTimeNs:", and OnRecord reads both numbers back from the echoed
        // copy.
        record.setText(QStringLiteral("%1:%2:bench message text").arg(seq).arg(NowNs()));
        return std::make_shared<const QByteArray>(record.bytes());
    }

    void Send(Client &client, std::shared_ptr<const QByteArray> record)
    {
        client.out.push_back(std::move(record));
        // Writing at once keeps records flowing; whatever the socket does not take stays queued
        // until EPOLLOUT is reported.
        Flush(client);
    }

    void Flush(Client &client)
    {
        while (!client.out.empty()) {
            iovec parts[64];
            int count = 0;
            // Gathers up to 64 queued records into one writev; only the first skips the bytes
            // already sent.
            for (auto it = client.out.begin(); it != client.out.end() && count < 64; ++it, ++count) {
                const size_t skip = count == 0 ? client.outOffset : 0;
                parts[count].iov_base = const_cast<char *>((*it)->constData() + skip);
                parts[count].iov_len = size_t((*it)->size()) - skip;
            }
            const ssize_t written = writev(client.fd, parts, count);
            // Zero or an error, such as a full socket buffer on this nonblocking descriptor, stops
            // the attempt; the rest waits for EPOLLOUT.
            if (written <= 0)
                break;
            size_t left = size_t(written);
            // Consumes the written count record by record: with outOffset 0, two queued records
            // and kRecord + 10 bytes written, the first is popped and outOffset becomes 10.
            while (left > 0) {
                const size_t rest = size_t(client.out.front()->size()) - client.outOffset;
                if (left >= rest) {
                    left -= rest;
                    client.out.pop_front();
                    client.outOffset = 0;
                } else {
                    client.outOffset += left;
                    left = 0;
                }
            }
        }
        const bool want = !client.out.empty();
        // epoll_ctl is called only when the need to write changes, not on every flush.
        if (want != client.wantWrite) {
            client.wantWrite = want;
            epoll_event event{};
            event.events = EPOLLIN | (want ? uint32_t(EPOLLOUT) : 0u);
            event.data.u32 = uint32_t(client.index);
            epoll_ctl(m_epoll, EPOLL_CTL_MOD, client.fd, &event);
        }
    }

    template <typename Done>
    bool RunUntil(Done done, double seconds, const std::function<void()> &tick = {})
    {
        // Returns false once the deadline passes before `done` holds; the 1 ms epoll timeout below
        // lets `tick` run about every millisecond even with no traffic.
        const qint64 deadline = NowNs() + qint64(seconds * 1e9);
        epoll_event events[256];
        while (!done()) {
            if (NowNs() > deadline)
                return false;
            const int ready = epoll_wait(m_epoll, events, 256, 1);
            for (int e = 0; e < ready; ++e) {
                Client &client = m_clients[events[e].data.u32];
                // Pending output is flushed before reading, so a socket that is both writable and
                // readable empties its queue first.
                if (events[e].events & EPOLLOUT)
                    Flush(client);
                if (events[e].events & (EPOLLIN | EPOLLHUP | EPOLLERR))
                    ReadFrom(client);
            }
            if (tick)
                tick();
        }
        return true;
    }

    void ReadFrom(Client &client)
    {
        for (;;) {
            const ssize_t n = read(client.fd, client.in.data() + client.inLength,
                                   client.in.size() - client.inLength);
            if (n <= 0) {
                // End of stream drops the socket from epoll and clears the name, so the disconnect
                // is counted once and later reads on it count nothing.
                if (n == 0 && !client.name.empty()) {
                    std::printf("client %s was disconnected\n", client.name.c_str());
                    epoll_ctl(m_epoll, EPOLL_CTL_DEL, client.fd, nullptr);
                    ++m_disconnected;
                    client.name.clear();
                }
                return;
            }
            client.inLength += size_t(n);
            size_t offset = 0;
            // Handles every whole record, then moves the leftover bytes to the front: with 2.5
            // records buffered, two are handled and half a record remains at offset 0.
            while (client.inLength - offset >= size_t(kRecord)) {
                OnRecord(client, client.in.data() + offset);
                offset += kRecord;
            }
            std::memmove(client.in.data(), client.in.data() + offset, client.inLength - offset);
            client.inLength -= offset;
        }
    }

    void OnRecord(Client &client, const char *record)
    {
        qint32 code;
        std::memcpy(&code, record, 4);
        if (code == kLoginAccepted) {
            // Only the first acceptance that carries this client's own name counts, so m_loggedIn
            // rises at most once per client.
            if (!client.loggedIn && AsciiField(record + kUserNameOffset, 20) == client.name) {
                client.loggedIn = true;
                ++m_loggedIn;
            }
            return;
        }
        if (code != kPublicChat)
            return;
        const std::string sender = AsciiField(record + kUserNameOffset, 20);
        // The sender's index is the number parsed after the first character of its name.
        const int senderIndex = std::atoi(sender.c_str() + 1);
        const std::string text = AsciiField(record + kTextOffset, 64);
        const qint64 seq = std::atoll(text.c_str());
        // The send time is parsed from just after the first ':' in the text.
        const qint64 sentAt = std::atoll(text.c_str() + text.find(':') + 1);
        m_latencies.push_back(NowNs() - sentAt);
        ++m_deliveries;
        // Records from clients outside the sender range still add to latency and delivery counts
        // but have no per-sender counters.
        if (senderIndex >= m_options.senders)
            return;
        qint64 &last = client.lastSeq[size_t(senderIndex)];
        // The next expected number counts as in order, an old or repeated one as duplicated, and a
        // gap as misordered: with last 3, seq 5 is misordered and last becomes 5.
        if (seq == last + 1)
            ++client.received[size_t(senderIndex)];
        else if (seq <= last)
            ++m_duplicated;
        else
            ++m_misordered;
        last = std::max(last, seq);
        // The echo of a client's own message frees one slot of its window.
        if (senderIndex == client.index)
            --client.outstanding;
    }

    void Relay()
    {
        // Senders are capped by the number of connected clients.
        const int senders = std::min(m_options.senders, int(m_clients.size()));
        m_latencies.clear();
        m_deliveries = 0;
        const qint64 start = NowNs();
        const qint64 stopSending = start + qint64(m_options.seconds * 1e9);
        // Called on every loop pass: until sending stops, each sender is topped up to `window`
        // outstanding messages, so with window 4 and one echo received exactly one new message is
        // sent.
        auto feed = [&] {
            if (NowNs() >= stopSending)
                return;
            for (int s = 0; s < senders; ++s) {
                Client &client = m_clients[size_t(s)];
                while (client.outstanding < m_options.window) {
                    ++client.outstanding;
                    Send(client, ChatRecord(s, ++client.sent));
                }
            }
        };
        qint64 expected = 0;
        // The deadline is one second beyond the sending time, so this wait ends when sending
        // stops.
        RunUntil([&] { return NowNs() >= stopSending; }, m_options.seconds + 1, feed);
        for (int s = 0; s < senders; ++s)
            expected += m_clients[size_t(s)].sent * qint64(m_clients.size());
        // Gives up to 30 s more for messages still in flight to arrive.
        RunUntil([&] { return m_deliveries >= expected; }, 30.0);
        const double elapsed = double(NowNs() - start) / 1e9;
        qint64 inOrder = 0;
        for (const Client &client : m_clients) {
            for (int s = 0; s < senders; ++s)
                inOrder += client.received[size_t(s)];
        }
        std::printf("relay:  %d clients, %d senders, window %d: %lld deliveries in %.2f s = "
                    "%.0f deliveries/s, %.1f MB/s\n",
                    int(m_clients.size()), senders, m_options.window,
                    static_cast<long long>(m_deliveries), elapsed, m_deliveries / elapsed,
                    m_deliveries * double(kRecord) / elapsed / 1e6);
        std::printf("        latency p50 %.2f ms, p99 %.2f ms; lost %lld, duplicated %lld, "
                    "misordered %lld, disconnected %d\n",
                    Percentile(m_latencies, 0.50), Percentile(m_latencies, 0.99),
                    static_cast<long long>(expected - inOrder - m_duplicated - m_misordered),
                    static_cast<long long>(m_duplicated), static_cast<long long>(m_misordered),
                    m_disconnected);
    }

    void Storm()
    {
        // New clients take indexes after the existing ones, keeping index and position in
        // m_clients equal.
        const int first = int(m_clients.size());
        const int count = m_options.storm;
        if (!ConnectClients(first, count))
            return;
        // Cleared so the latencies reported are only those measured while the logins run.
        m_latencies.clear();
        const int before = m_loggedIn;
        const qint64 start = NowNs();
        for (int i = first; i < first + count; ++i)
            Login(i);
        // One client keeps chatting, a message every 50 ms, while the logins are verified.
        qint64 nextChat = start;
        Client &chatter = m_clients[0];
        auto chat = [&] {
            // nextChat advances by 50 ms per message sent, and each loop pass sends at most one.
            if (NowNs() >= nextChat) {
                Send(chatter, ChatRecord(0, ++chatter.sent));
                nextChat += 50'000'000;
            }
        };
        // Waits up to 300 s for every new client's own acceptance; the result only marks the
        // report as incomplete.
        const bool done = RunUntil([&] { return m_loggedIn == before + count; }, 300.0, chat);
        const double elapsed = double(NowNs() - start) / 1e9;
        // Copied because Percentile reorders the vector; p 1.0 then gives the largest latency.
        std::vector<qint64> during = m_latencies;
        std::printf("storm:  %d logins%s in %.2f s = %.0f logins/s while %d users were online\n",
                    m_loggedIn - before, done ? "" : " (incomplete)", elapsed,
                    (m_loggedIn - before) / elapsed, before);
        std::printf("        chat latency meanwhile: p50 %.2f ms, p99 %.2f ms, max %.2f ms "
                    "(%zu deliveries)\n",
                    Percentile(during, 0.50), Percentile(during, 0.99), Percentile(during, 1.0),
                    during.size());
    }

    RelayLoadOptions m_options;
    quint16 m_port;
    int m_epoll = -1;
    std::vector<Client> m_clients;
    // Counts logins accepted over both phases; Storm compares it against the value before its
    // batch.
    int m_loggedIn = 0;
    int m_disconnected = 0;
    qint64 m_deliveries = 0;
    qint64 m_duplicated = 0;
    qint64 m_misordered = 0;
    // Nanoseconds from send stamp to receipt, one entry per chat delivery.
    std::vector<qint64> m_latencies;
};

RelayLoadGenerator::RelayLoadGenerator(const RelayLoadOptions &options, quint16 port)
    : m_impl(std::make_unique<Impl>(options, port))
{
}

RelayLoadGenerator::~RelayLoadGenerator() = default;

int RelayLoadGenerator::Run()
{
    // All state lives in Impl, built with the options and port passed to the constructor.
    return m_impl->Run();
}
