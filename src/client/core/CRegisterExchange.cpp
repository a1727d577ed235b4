/*
 * Registers a new user on top of CAccountExchange: Start builds the register request from the name
 * and password and hands it to StartRequest. The base then calls OnReply or OnFailed, which turn
 * the answer into exactly one Outcome emitted through finished. TipFor maps each outcome to what
 * the registration window shows.
 */
#include "CRegisterExchange.h"

#include <QTcpSocket>

CRegisterExchange::CRegisterExchange(QObject *parent)
    : CAccountExchange(parent)
{
}

bool CRegisterExchange::Start(quint32 serverAddress, quint16 port, const QString &name,
                              const QString &password)
{
    return StartRequest(serverAddress, port, BuildRequest(name, password));
}

PacketInfo CRegisterExchange::BuildRequest(const QString &name, const QString &password)
{
    return BuildAccountRequest(kRegister, name, password);
}

FormTip CRegisterExchange::TipFor(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NameTaken:
        return NameFieldError(QStringLiteral("用户名已存在，请注册其他名称！"));
    case Outcome::Failed:
        return NameFieldError(QStringLiteral("注册失败，请重试一遍！"));
    case Outcome::Closed:
        return NameFieldError(QStringLiteral("当前系统禁止注册新用户！"));
    case Outcome::ConnectFailed:
    case Outcome::SendFailed:
    case Outcome::ReceiveFailed:
        // Connection, send and receive failures share the tips of the login window through
        // FailureTipFor.
        return FailureTipFor(outcome);
    case Outcome::Registered:
    case Outcome::OtherReply:
        break;
    }
    return FormTip::none();
}

void CRegisterExchange::OnReply(const PacketInfo &reply)
{
    // The connection lives for this one request: closed before anyone hears the outcome.
    if (QTcpSocket *sock = m_exchange.TakeSocket()) {
        sock->abort();
        sock->deleteLater();
    }
    switch (reply.code()) {
    case kRegisterOk:
        emit finished(Outcome::Registered);
        return;
    case kRegisterNameTaken:
        emit finished(Outcome::NameTaken);
        return;
    case kRegisterFailed:
        emit finished(Outcome::Failed);
        return;
    case kRegisterClosed:
        emit finished(Outcome::Closed);
        return;
    // An unknown reply code gives OtherReply, for which TipFor shows nothing.
    default:
        emit finished(Outcome::OtherReply);
        return;
    }
}

void CRegisterExchange::OnFailed(CRecordExchange::Failure failure)
{
    // Transport failures map onto the three failure outcomes through OutcomeOf.
    emit finished(OutcomeOf<Outcome>(failure));
}
