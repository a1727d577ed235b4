#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// A load generator for the server's relay and login benchmarks: N raw non-blocking loopback
// sockets on epoll, cheap enough not to be the bottleneck, that log in (accounts "u0", "u1", ...
// with the password of BenchPassword), chat and measure. It blocks until done and prints its
// figures to standard output, so run it in a process of its own (the server needs the other).
struct RelayLoadOptions {
    int clients = 200;      // logged in first, all at once
    int senders = 10;       // of the clients, the first ones send public chat
    double seconds = 5.0;   // of sending
    int window = 8;         // messages a sender may have unanswered
    int storm = 300;        // further logins at once afterwards (0: none)
};

class RelayLoadGenerator
{
public:
    static QString BenchUserName(int index) { return QStringLiteral("u%1").arg(index); }
    static QString BenchPassword() { return QStringLiteral("bench-pw"); }

    RelayLoadGenerator(const RelayLoadOptions &options, quint16 port);
    ~RelayLoadGenerator();
    // Login, relay and (when storm > 0) login storm; 0 when every phase completed.
    int Run();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};
