#include "CRegisterExchange.h"

#include "ExchangeTips.h"
#include "PasswordScramble.h"

#include <QTcpSocket>

CRegisterExchange::CRegisterExchange(QObject *parent)
    : QObject(parent)
{
    connect(&m_exchange, &CRecordExchange::replyReceived, this, &CRegisterExchange::OnReply);
    connect(&m_exchange, &CRecordExchange::failed, this, &CRegisterExchange::OnFailed);
}

bool CRegisterExchange::Start(quint32 serverAddress, quint16 port, const QString &name,
                              const QString &password)
{
    return m_exchange.Start(QHostAddress(serverAddress), port, BuildRequest(name, password));
}

PacketInfo CRegisterExchange::BuildRequest(const QString &name, const QString &password)
{
    PacketInfo request;
    request.setCode(kRegister);
    request.setUserName(name);
    request.setPassword(ScramblePassword(password));
    return request;
}

FormTip CRegisterExchange::TipFor(Outcome outcome)
{
    const QString nameTitle = QStringLiteral("用户名");
    switch (outcome) {
    case Outcome::NameTaken:
        return FormTip{FormTip::Target::NameField, nameTitle,
                       QStringLiteral("用户名已存在，请注册其他名称！"), AlertIcon::Error};
    case Outcome::Failed:
        return FormTip{FormTip::Target::NameField, nameTitle,
                       QStringLiteral("注册失败，请重试一遍！"), AlertIcon::Error};
    case Outcome::Closed:
        return FormTip{FormTip::Target::NameField, nameTitle,
                       QStringLiteral("当前系统禁止注册新用户！"), AlertIcon::Error};
    case Outcome::ConnectFailed:
        return ExchangeFailureTip(CRecordExchange::Failure::ConnectFailed);
    case Outcome::SendFailed:
        return ExchangeFailureTip(CRecordExchange::Failure::SendFailed);
    case Outcome::ReceiveFailed:
        return ExchangeFailureTip(CRecordExchange::Failure::ReceiveFailed);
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
    default:
        emit finished(Outcome::OtherReply);
        return;
    }
}

void CRegisterExchange::OnFailed(CRecordExchange::Failure failure)
{
    switch (failure) {
    case CRecordExchange::Failure::ConnectFailed:
        emit finished(Outcome::ConnectFailed);
        break;
    case CRecordExchange::Failure::SendFailed:
        emit finished(Outcome::SendFailed);
        break;
    case CRecordExchange::Failure::ReceiveFailed:
        emit finished(Outcome::ReceiveFailed);
        break;
    }
}
