#pragma once

#include <QString>
#include <QtGlobal>

class CClientConnection;

// One open connection of the connection table, in the order of acceptance.
struct UserInfo {
    // The name this connection logged in with; empty from the accept until a successful login.
    QString name;
    // The peer's IPv4 address as dotted text, taken at accept.
    QString ip;
    // The connection's socket descriptor (what FindSocket looks for).
    qintptr sock = -1;
    // Serial number unique for the life of the process: unlike a descriptor, never reused, so a
    // late answer (a password hash done on a worker) can tell whether its connection still exists.
    quint64 id = 0;
    // Muted users' chat is dropped; set at login from the account type, changed by SetUserMuted.
    bool muted = false;
    // Owns the socket, the partly received record and the unsent records; owned by the table.
    CClientConnection *connection = nullptr;
};
