#pragma once

#include "CRecordExchange.h"
#include "ExchangeTips.h"
#include "FormTip.h"

#include <QObject>

// What the login and registration exchanges share: one request carrying a name and the scrambled
// password over a fresh connection, and the three transport failures that end it. Each outcome
// enum names those failures ConnectFailed, SendFailed and ReceiveFailed.
class CAccountExchange : public QObject
{
    Q_OBJECT

public:
    void SetConnectTimeout(int ms) { m_exchange.SetConnectTimeout(ms); }
    bool IsRunning() const { return m_exchange.IsRunning(); }
    void Cancel() { m_exchange.Cancel(); }

protected:
    explicit CAccountExchange(QObject *parent = nullptr);

    // False when an attempt is already running.
    bool StartRequest(quint32 serverAddress, quint16 port, const PacketInfo &request);
    static PacketInfo BuildAccountRequest(MessageCode code, const QString &name,
                                          const QString &password);
    // A tip on the name field, as most refusals show.
    static FormTip NameFieldError(const QString &text);

    template <typename Outcome>
    static Outcome OutcomeOf(CRecordExchange::Failure failure)
    {
        switch (failure) {
        case CRecordExchange::Failure::ConnectFailed:
            return Outcome::ConnectFailed;
        case CRecordExchange::Failure::SendFailed:
            return Outcome::SendFailed;
        case CRecordExchange::Failure::ReceiveFailed:
            break;
        }
        return Outcome::ReceiveFailed;
    }

    // The failure tip for one of the three failure outcomes; none for any other outcome.
    template <typename Outcome>
    static FormTip FailureTipFor(Outcome outcome)
    {
        switch (outcome) {
        case Outcome::ConnectFailed:
            return ExchangeFailureTip(CRecordExchange::Failure::ConnectFailed);
        case Outcome::SendFailed:
            return ExchangeFailureTip(CRecordExchange::Failure::SendFailed);
        case Outcome::ReceiveFailed:
            return ExchangeFailureTip(CRecordExchange::Failure::ReceiveFailed);
        default:
            return FormTip::none();
        }
    }

    virtual void OnReply(const PacketInfo &reply) = 0;
    virtual void OnFailed(CRecordExchange::Failure failure) = 0;

    CRecordExchange m_exchange;
};
