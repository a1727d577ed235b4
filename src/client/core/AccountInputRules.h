#pragma once

#include "FormTip.h"

#include <QString>

// The checks the login, registration and password windows apply before anything is sent.
// Each returns the tip of the first rule broken, or FormTip::none() when all pass.
namespace AccountInputRules {

// The record's name and password fields hold 19 characters; longer input is refused, never cut.
constexpr int kMaxFieldCharacters = 19;

// Login: name and password not empty (taken as typed), and both fit the record (the password
// after the white space that the scramble removes).
FormTip CheckLogin(const QString &name, const QString &password);

// Registration name: not empty; 4 to 12 GBK bytes; none of the forbidden characters; none of the
// reserved words "admin", "管理", "系统", "所有人" (case-sensitive substrings).
FormTip CheckRegisterName(const QString &name);
// The forbidden-character and reserved-word rules alone.
bool HasForbiddenCharacter(const QString &name);
bool HasReservedWord(const QString &name);

// Registration password (6 to 16 GBK bytes) and its confirmation.
FormTip CheckRegisterPassword(const QString &password, const QString &confirmation);

// The password page: old password not empty and fitting the record, new password 6 to 16 GBK
// bytes, confirmation equal. Targets: OldPasswordField, PasswordField (the new password),
// ConfirmField.
FormTip CheckPasswordChange(const QString &oldPassword, const QString &newPassword,
                            const QString &confirmation);

// True when the password fits the record's field once the scramble has trimmed it.
bool PasswordFitsRecord(const QString &password);

} // namespace AccountInputRules
