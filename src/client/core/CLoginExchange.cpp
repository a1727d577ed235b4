/*
 * Runs one login attempt over the shared account exchange: Start remembers the typed name and
 * sends the request, and OnReply or OnFailed turns the single result into an Outcome emitted
 * through finished. Only an accepted reply writes to the login state and moves the connection into
 * it.
 */
#include "CLoginExchange.h"

#include "CLoginState.h"

#include <QTcpSocket>

CLoginExchange::CLoginExchange(CLoginState &state, QObject *parent)
    : CAccountExchange(parent)
    , m_state(state)
{
}

bool CLoginExchange::Start(quint32 serverAddress, quint16 port, const QString &name,
                           const QString &password)
{
    if (IsRunning())
        return false;
    // Kept so the accepted login stores the name as typed rather than any name in the reply.
    m_strName = name;
    return StartRequest(serverAddress, port, BuildRequest(name, password));
}

PacketInfo CLoginExchange::BuildRequest(const QString &name, const QString &password)
{
    return BuildAccountRequest(kLogin, name, password);
}

FormTip CLoginExchange::TipFor(Outcome outcome)
{
    switch (outcome) {
    case Outcome::AlreadyOnline:
        return NameFieldError(QStringLiteral("用户已登录，不能重复登录！"));
    case Outcome::NoSuchUser:
        return NameFieldError(QStringLiteral("用户不存在，请重新输入！"));
    case Outcome::WrongPassword:
        return FormTip{FormTip::Target::PasswordField, QStringLiteral("密码"),
                       QStringLiteral("用户密码错误，请重新输入！"), AlertIcon::Error};
    case Outcome::ConnectFailed:
    case Outcome::SendFailed:
    case Outcome::ReceiveFailed:
        // Connection, send and receive failures share the tips of the other account exchange.
        return FailureTipFor(outcome);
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
        // On acceptance the reply's title field carries the notice content and its text field the
        // online list.
        m_state.m_strNoticeContent = reply.title();
        m_state.m_strUserList = reply.text();
        // The type digit minus '1': "1" may speak (0); anything else, even nothing, is muted.
        m_state.m_nMuted = (mute.isEmpty() ? 0 : mute.at(0).unicode()) - u'1';
        // The open socket moves to the state before finished is emitted, so a session created on
        // Accepted finds it there.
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
    // Maps the transport failure onto the outcome of the same name.
    emit finished(OutcomeOf<Outcome>(failure));
}
