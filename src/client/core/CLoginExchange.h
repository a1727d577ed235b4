#pragma once

#include "CAccountExchange.h"

class CLoginState;

// The login exchange: sends code 0 with the name and the scrambled password, reads the one reply.
// On code 1 it fills the login state (name, notice content, online list, mute) and hands it the
// open connection; every other ending closes the connection.
class CLoginExchange : public CAccountExchange
{
    Q_OBJECT

public:
    enum class Outcome {
        Accepted,       // code 1: the state is filled and owns the connection
        AlreadyOnline,  // code 2
        NoSuchUser,     // code 3
        WrongPassword,  // code 4
        OtherReply,     // any other code: nothing to show
        ConnectFailed,
        SendFailed,
        ReceiveFailed,
    };
    Q_ENUM(Outcome)

    explicit CLoginExchange(CLoginState &state, QObject *parent = nullptr);

    // Name and password as typed (check them with AccountInputRules::CheckLogin first).
    // False when an attempt is already running.
    bool Start(quint32 serverAddress, quint16 port, const QString &name, const QString &password);

    // The record sent for a login (also used by tests to see what travels).
    static PacketInfo BuildRequest(const QString &name, const QString &password);
    // What the login window shows for an outcome (Accepted and OtherReply show nothing).
    static FormTip TipFor(Outcome outcome);

signals:
    void finished(CLoginExchange::Outcome outcome);

private:
    void OnReply(const PacketInfo &reply) override;
    void OnFailed(CRecordExchange::Failure failure) override;

    CLoginState &m_state;
    QString m_strName;
};
