#pragma once

#include "CAccountExchange.h"

// The registration exchange: a short-lived connection that sends code 5 with the new name and the
// scrambled password and reads the reply 6 to 9. The connection is closed before finished().
class CRegisterExchange : public CAccountExchange
{
    Q_OBJECT

public:
    enum class Outcome {
        Registered,  // code 6
        NameTaken,   // code 7
        Failed,      // code 8
        Closed,      // code 9: registration switched off
        OtherReply,  // nothing to show
        ConnectFailed,
        SendFailed,
        ReceiveFailed,
    };
    Q_ENUM(Outcome)

    explicit CRegisterExchange(QObject *parent = nullptr);

    bool Start(quint32 serverAddress, quint16 port, const QString &name, const QString &password);

    static PacketInfo BuildRequest(const QString &name, const QString &password);
    // What the registration window shows (Registered and OtherReply show nothing here).
    static FormTip TipFor(Outcome outcome);

signals:
    void finished(CRegisterExchange::Outcome outcome);

private:
    void OnReply(const PacketInfo &reply) override;
    void OnFailed(CRecordExchange::Failure failure) override;
};
