/*
 * Validates the client's login, registration and password-change forms before anything is sent.
 * Each Check function tests its rules in a fixed order and returns a FormTip carrying the target
 * field, title, text and icon of the first rule broken, or FormTip::none() when all pass. Two
 * length measures are used: fitting the record compares the QString length after TrimWhiteSpace
 * with kMaxFieldCharacters, while registration names and new passwords use the byte count from
 * GbkByteLength. CheckRegisterName builds on the public HasForbiddenCharacter and HasReservedWord.
 * No state is kept beyond constants and function-local statics.
 */
#include "AccountInputRules.h"

#include "TextHelpers.h"

#include <QStringList>

namespace AccountInputRules {
namespace {

const QString kNameTitle = QStringLiteral("用户名");
const QString kPasswordTitle = QStringLiteral("密码");
const QString kConfirmTitle = QStringLiteral("确认密码");
const QString kPasswordLengthText = QStringLiteral("密码长度最小为6，最大为16！");
const QString kMismatchText = QStringLiteral("两次输入的密码不一致，请重新输入！");

// Warning is the default icon; only the confirmation mismatches pass Error.
FormTip Tip(FormTip::Target target, const QString &title, const QString &text,
            AlertIcon icon = AlertIcon::Warning)
{
    return FormTip{target, title, text, icon};
}

// Passwords are measured in GBK bytes rather than characters, from 6 to 16 inclusive.
bool IsPasswordLengthAllowed(const QString &password)
{
    const int bytes = GbkByteLength(password);
    return bytes >= 6 && bytes <= 16;
}

} // namespace

// Trimming first means surrounding white space does not count against the 19 limit. size() counts
// UTF-16 units, so a character outside the BMP counts as two.
bool PasswordFitsRecord(const QString &password)
{
    return TrimWhiteSpace(password).size() <= kMaxFieldCharacters;
}

FormTip CheckLogin(const QString &name, const QString &password)
{
    // The order decides which tip appears: with both fields empty, only the name is reported.
    if (name.isEmpty())
        return Tip(FormTip::Target::NameField, kNameTitle, QStringLiteral("请输入用户名！"));
    if (password.isEmpty())
        return Tip(FormTip::Target::PasswordField, kPasswordTitle, QStringLiteral("请输入密码！"));
    // The name is measured untrimmed and in QString units, unlike the password.
    if (name.size() > kMaxFieldCharacters)
        return Tip(FormTip::Target::NameField, kNameTitle,
                   QStringLiteral("用户名不能超过19个字符！"));
    if (!PasswordFitsRecord(password))
        return Tip(FormTip::Target::PasswordField, kPasswordTitle,
                   QStringLiteral("密码不能超过19个字符！"));
    return FormTip::none();
}

bool HasForbiddenCharacter(const QString &name)
{
    // Printable ASCII punctuation but the grave accent, and common full-width punctuation.
    static const QString forbidden = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_{|}~")
        + QStringLiteral("—‘’“”…、。《》【】！（），：；？￥");
    // Each QChar is one UTF-16 unit; every listed character lies in the BMP, so comparing unit by
    // unit finds them all.
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return true;
    }
    return false;
}

bool HasReservedWord(const QString &name)
{
    static const QStringList reserved = {QStringLiteral("admin"), QStringLiteral("管理"),
                                         QStringLiteral("系统"), QStringLiteral("所有人")};
    for (const QString &word : reserved) {
        // This is a substring match, so a name such as "myadmin1" is refused, while "Admin" passes
        // because the test is case-sensitive.
        if (name.contains(word, Qt::CaseSensitive))
            return true;
    }
    return false;
}

FormTip CheckRegisterName(const QString &name)
{
    if (name.isEmpty())
        return Tip(FormTip::Target::NameField, kNameTitle, QStringLiteral("请输入新注册的用户名！"));
    // The byte range, 4 to 12 inclusive, is checked before the character rules, so a too-short
    // name with punctuation gets the length tip.
    const int bytes = GbkByteLength(name);
    if (bytes < 4 || bytes > 12)
        return Tip(FormTip::Target::NameField, kNameTitle,
                   QStringLiteral("注册的用户名长度控制在4-12个字节以内！"));
    if (HasForbiddenCharacter(name))
        return Tip(FormTip::Target::NameField, kNameTitle,
                   QStringLiteral("您输入了限制注册的字符，请使用中文字母或数字注册！"));
    if (HasReservedWord(name))
        return Tip(FormTip::Target::NameField, kNameTitle,
                   QStringLiteral("您输入了限制注册的名称，请重新输入其他名称！"));
    return FormTip::none();
}

FormTip CheckRegisterPassword(const QString &password, const QString &confirmation)
{
    if (password.isEmpty())
        return Tip(FormTip::Target::PasswordField, kPasswordTitle,
                   QStringLiteral("请输入新注册用户的密码！"));
    // Length comes before the confirmation, so a short password is reported even when the
    // confirmation is still empty.
    if (!IsPasswordLengthAllowed(password))
        return Tip(FormTip::Target::PasswordField, kPasswordTitle, kPasswordLengthText);
    if (confirmation.isEmpty())
        return Tip(FormTip::Target::ConfirmField, kConfirmTitle,
                   QStringLiteral("请再输入一遍新注册用户的密码！"));
    // An exact, case-sensitive comparison of the untrimmed strings.
    if (confirmation != password)
        return Tip(FormTip::Target::ConfirmField, kConfirmTitle, kMismatchText, AlertIcon::Error);
    return FormTip::none();
}

FormTip CheckPasswordChange(const QString &oldPassword, const QString &newPassword,
                            const QString &confirmation)
{
    // Only the old password has to fit the 19-character field; the new one has the GBK byte range
    // instead.
    const QString oldTitle = QStringLiteral("旧密码");
    if (oldPassword.isEmpty())
        return Tip(FormTip::Target::OldPasswordField, oldTitle, QStringLiteral("请输入用户旧密码！"));
    if (!PasswordFitsRecord(oldPassword))
        return Tip(FormTip::Target::OldPasswordField, oldTitle,
                   QStringLiteral("旧密码不能超过19个字符！"));
    if (newPassword.isEmpty())
        return Tip(FormTip::Target::PasswordField, QStringLiteral("新密码"),
                   QStringLiteral("请输入用户新密码！"));
    // The length tip for the new password reuses the general password title, unlike the
    // empty-field tip above it.
    if (!IsPasswordLengthAllowed(newPassword))
        return Tip(FormTip::Target::PasswordField, kPasswordTitle, kPasswordLengthText);
    if (confirmation.isEmpty())
        return Tip(FormTip::Target::ConfirmField, kConfirmTitle,
                   QStringLiteral("请再输入一遍用户新密码！"));
    if (confirmation != newPassword)
        return Tip(FormTip::Target::ConfirmField, kConfirmTitle, kMismatchText, AlertIcon::Error);
    return FormTip::none();
}

} // namespace AccountInputRules
