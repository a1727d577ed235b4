/*
 * Shared plumbing of the login and registration exchanges: the constructor routes the
 * CRecordExchange's reply and failure signals to the subclass overrides, and the helpers build the
 * request and the name-field tip.
 */
#include "CAccountExchange.h"

#include "PasswordScramble.h"

CAccountExchange::CAccountExchange(QObject *parent)
    : QObject(parent)
{
    // Virtual targets: the reply and failure handling belong to the concrete exchange.
    connect(&m_exchange, &CRecordExchange::replyReceived, this, &CAccountExchange::OnReply);
    connect(&m_exchange, &CRecordExchange::failed, this, &CAccountExchange::OnFailed);
}

bool CAccountExchange::StartRequest(quint32 serverAddress, quint16 port,
                                    const PacketInfo &request)
{
    // The 32-bit address is turned into a QHostAddress; a false return comes straight from
    // CRecordExchange::Start.
    return m_exchange.Start(QHostAddress(serverAddress), port, request);
}

PacketInfo CAccountExchange::BuildAccountRequest(MessageCode code, const QString &name,
                                                 const QString &password)
{
    PacketInfo request;
    request.setCode(code);
    request.setUserName(name);
    // Only the password is scrambled; the name travels as given.
    request.setPassword(ScramblePassword(password));
    return request;
}

FormTip CAccountExchange::NameFieldError(const QString &text)
{
    return FormTip{FormTip::Target::NameField, QStringLiteral("用户名"), text, AlertIcon::Error};
}
