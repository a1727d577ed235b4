#include "CLoginExchange.h"

#include "CLoginState.h"
#include "ExchangeTips.h"
#include "PasswordScramble.h"

#include <QTcpSocket>

CLoginExchange::CLoginExchange(CLoginState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
    connect(&m_exchange, &CRecordExchange::replyReceived, this, &CLoginExchange::OnReply);
    connect(&m_exchange, &CRecordExchange::failed, this, &CLoginExchange::OnFailed);
}

bool CLoginExchange::Start(quint32 serverAddress, quint16 port, const QString &name,
                           const QString &password)
{
    if (IsRunning())
        return false;
    m_strName = name;
    return m_exchange.Start(QHostAddress(serverAddress), port, BuildRequest(name, password));
}

PacketInfo CLoginExchange::BuildRequest(const QString &name, const QString &password)
{
    PacketInfo request;
    request.setCode(kLogin);
    request.setUserName(name);
    request.setPassword(ScramblePassword(password));
    return request;
}

FormTip CLoginExchange::TipFor(Outcome outcome)
{
    const QString nameTitle = QStringLiteral("用户名");
    switch (outcome) {
    case Outcome::AlreadyOnline:
        return FormTip{FormTip::Target::NameField, nameTitle,
                       QStringLiteral("用户已登录，不能重复登录！"), AlertIcon::Error};
    case Outcome::NoSuchUser:
        return FormTip{FormTip::Target::NameField, nameTitle,
                       QStringLiteral("用户不存在，请重新输入！"), AlertIcon::Error};
    case Outcome::WrongPassword:
        return FormTip{FormTip::Target::PasswordField, QStringLiteral("密码"),
                       QStringLiteral("用户密码错误，请重新输入！"), AlertIcon::Error};
    case Outcome::ConnectFailed:
        return ExchangeFailureTip(CRecordExchange::Failure::ConnectFailed);
    case Outcome::SendFailed:
        return ExchangeFailureTip(CRecordExchange::Failure::SendFailed);
    case Outcome::ReceiveFailed:
        return ExchangeFailureTip(CRecordExchange::Failure::ReceiveFailed);
    case Outcome::Accepted:
    case Outcome::OtherReply:
        break;
    }
    return FormTip::none();
}

void CLoginExchange::OnReply(const PacketInfo &reply)
{
    switch (reply.code()) {
    case kLoginAccepted: {
        const QString mute = reply.password();
        m_state.m_strUserName = m_strName;
        m_state.m_strNoticeContent = reply.title();
        m_state.m_strUserList = reply.text();
        // The type digit minus '1': "1" may speak (0); anything else, even nothing, is muted.
        m_state.m_nMuted = (mute.isEmpty() ? 0 : mute.at(0).unicode()) - u'1';
        m_state.AdoptSocket(m_exchange.TakeSocket());
        emit finished(Outcome::Accepted);
        return;
    }
    case kLoginAlreadyOnline:
        emit finished(Outcome::AlreadyOnline);
        return;
    case kLoginNoSuchUser:
        emit finished(Outcome::NoSuchUser);
        return;
    case kLoginWrongPassword:
        emit finished(Outcome::WrongPassword);
        return;
    default:
        emit finished(Outcome::OtherReply);
        return;
    }
}

void CLoginExchange::OnFailed(CRecordExchange::Failure failure)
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
