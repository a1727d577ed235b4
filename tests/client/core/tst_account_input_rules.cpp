/*
 * Table-driven checks of the account form rules. Each case passes a name, password or confirmation
 * to an AccountInputRules check and compares the FormTip it returns: the field it points at, its
 * text and, for refused register names, its title and icon. An empty expected tip means the input
 * was accepted. The rows sit on the edges of each length rule and also pin down the order in which
 * the checks run.
 */
#include "AccountInputRules.h"

#include <QTest>

using Target = FormTip::Target;

// QTest runs each _data slot first to build the rows; the slot of the same name then runs once per
// row.
class TestAccountInputRules : public QObject
{
    Q_OBJECT

private slots:
    void registerName_data();
    void registerName();
    void registerPassword_data();
    void registerPassword();
    void login_data();
    void login();
    void passwordChange_data();
    void passwordChange();
};

namespace {
// Tips shared by many register-name rows; QCOMPARE needs each to match the returned text exactly.
const QString kLengthTip = QStringLiteral("注册的用户名长度控制在4-12个字节以内！");
const QString kCharacterTip = QStringLiteral("您输入了限制注册的字符，请使用中文字母或数字注册！");
const QString kReservedTip = QStringLiteral("您输入了限制注册的名称，请重新输入其他名称！");
}

void TestAccountInputRules::registerName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip"); // empty: accepted

    QTest::newRow("empty") << "" << "请输入新注册的用户名！";
    // The name must be 4 to 12 bytes: "abc" is 3 bytes and is refused, 4 and 12 bytes pass, and 13
    // bytes is refused.
    QTest::newRow("3 bytes") << "abc" << kLengthTip;
    QTest::newRow("4 bytes") << "abcd" << "";
    QTest::newRow("12 bytes") << "abcdefghijkl" << "";
    QTest::newRow("13 bytes") << "abcdefghijklm" << kLengthTip;
    // In these rows a Chinese character counts as two bytes: 2 characters make 4, 6 make 12, 7
    // make 14 (too long), and 张a makes 2 + 1 = 3, below the minimum.
    QTest::newRow("2 Chinese = 4 bytes") << "张三" << "";
    QTest::newRow("6 Chinese = 12 bytes") << "张三李四王五" << "";
    QTest::newRow("7 Chinese = 14 bytes") << "张三李四王五赵" << kLengthTip;
    QTest::newRow("1 Chinese + 1 letter = 3 bytes") << "张a" << kLengthTip;
    // ASCII comma, slash and double quote are refused, as are the full-width comma and yen sign;
    // the grave accent and a blank pass.
    QTest::newRow("comma") << "alice,bob" << kCharacterTip;
    QTest::newRow("slash") << "ali/ce" << kCharacterTip;
    QTest::newRow("double quote") << "ali\"ce" << kCharacterTip;
    QTest::newRow("full-width comma") << "张三，李" << kCharacterTip;
    QTest::newRow("yen sign") << "abcd￥" << kCharacterTip;
    QTest::newRow("grave accent allowed") << "ali`ce" << "";
    QTest::newRow("blank allowed") << "al ice" << "";
    // "Admin" passes while "myadmin" is refused, so in these rows the reserved-word match is
    // case-sensitive and also finds a word inside a longer name.
    QTest::newRow("Admin, other case") << "Admin" << "";
    QTest::newRow("contains admin") << "myadmin" << kReservedTip;
    QTest::newRow("contains 系统") << "我的系统" << kReservedTip;
    QTest::newRow("contains 所有人") << "所有人a" << kReservedTip;
    QTest::newRow("contains 管理") << "管理员1" << kReservedTip;
    // The length rule comes before the character rules.
    QTest::newRow("long and forbidden") << "a,b,c,d,e,f,g" << kLengthTip;
}

void TestAccountInputRules::registerName()
{
    QFETCH(QString, name);
    QFETCH(QString, tip);
    const FormTip result = AccountInputRules::CheckRegisterName(name);
    QCOMPARE(result.text, tip);
    // Title, field and icon are compared only for refused names; an accepted result is checked by
    // its empty text alone.
    if (!tip.isEmpty()) {
        QCOMPARE(result.target, Target::NameField);
        QCOMPARE(result.title, QStringLiteral("用户名"));
        QCOMPARE(result.icon, AlertIcon::Warning);
    }
}

void TestAccountInputRules::registerPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("tip");

    // The password must be 6 to 16 bytes, counted the same way as names.
    const QString lengthTip = QStringLiteral("密码长度最小为6，最大为16！");
    // Targets go into the table as int, so the rows need no metatype for the enum; results are
    // cast to int before comparing.
    const int none = int(Target::None);
    const int pw = int(Target::PasswordField);
    const int confirm = int(Target::ConfirmField);
    // An empty password is reported on the password field before the confirmation is looked at.
    QTest::newRow("empty") << "" << "" << pw << "请输入新注册用户的密码！";
    QTest::newRow("5 bytes") << "12345" << "12345" << pw << lengthTip;
    QTest::newRow("6 bytes") << "123456" << "123456" << none << "";
    QTest::newRow("16 bytes") << "1234567890abcdef" << "1234567890abcdef" << none << "";
    QTest::newRow("17 bytes") << "1234567890abcdefg" << "1234567890abcdefg" << pw << lengthTip;
    // 9 Chinese characters make 18 bytes, over the 16-byte maximum.
    QTest::newRow("9 Chinese = 18 bytes") << "一二三四五六七八九" << "一二三四五六七八九" << pw
                                          << lengthTip;
    // Leading blanks count toward the length here: "  1234" is 6 bytes and passes.
    QTest::newRow("blanks count") << "  1234" << "  1234" << none << "";
    // The confirmation is checked only once the password is valid. An empty one asks for it again,
    // and one that differs, even by a trailing blank, gives the mismatch tip; both point at
    // ConfirmField.
    QTest::newRow("no confirmation") << "123456" << "" << confirm << "请再输入一遍新注册用户的密码！";
    QTest::newRow("confirmation differs") << "123456" << "123457" << confirm
                                          << "两次输入的密码不一致，请重新输入！";
    QTest::newRow("confirmation differs by a blank") << "123456" << "123456 " << confirm
                                                     << "两次输入的密码不一致，请重新输入！";
}

void TestAccountInputRules::registerPassword()
{
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(int, target);
    QFETCH(QString, tip);
    const FormTip result = AccountInputRules::CheckRegisterPassword(password, confirmation);
    QCOMPARE(int(result.target), target);
    QCOMPARE(result.text, tip);
}

void TestAccountInputRules::login_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("tip");

    const int none = int(Target::None);
    // 19 characters is the login limit for both fields: n19 and p19 fit, and one more character is
    // refused.
    const QString n19(19, QLatin1Char('n'));
    const QString p19(19, QLatin1Char('p'));
    QTest::newRow("empty name") << "" << "pw" << int(Target::NameField) << "请输入用户名！";
    QTest::newRow("empty password") << "alice" << "" << int(Target::PasswordField)
                                    << "请输入密码！";
    // The emptiness check does not trim the name, so a name of only blanks counts as given.
    QTest::newRow("blanks only is a name") << "   " << "pw" << none << "";
    QTest::newRow("19 characters fit") << n19 << p19 << none << "";
    QTest::newRow("20-character name") << n19 + "n" << "pw" << int(Target::NameField)
                                       << "用户名不能超过19个字符！";
    QTest::newRow("20-character password") << "alice" << p19 + "p" << int(Target::PasswordField)
                                           << "密码不能超过19个字符！";
    // The scramble removes blanks at both ends first, so those do not count.
    QTest::newRow("19 characters and blanks") << "alice" << "  " + p19 + "  " << none << "";
}

void TestAccountInputRules::login()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, target);
    QFETCH(QString, tip);
    const FormTip result = AccountInputRules::CheckLogin(name, password);
    QCOMPARE(int(result.target), target);
    QCOMPARE(result.text, tip);
}

void TestAccountInputRules::passwordChange_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<int>("target");

    // Only the field is compared. The rows show the old password checked first (empty, or 20
    // characters when 19 is the limit), then the new one against the register byte limits (5 and
    // 18 bytes are refused), then the confirmation.
    QTest::newRow("all fine") << "old-pw" << "new-pw" << "new-pw" << int(Target::None);
    QTest::newRow("old empty") << "" << "new-pw" << "new-pw" << int(Target::OldPasswordField);
    QTest::newRow("old too long") << QString(20, QLatin1Char('o')) << "new-pw" << "new-pw"
                                  << int(Target::OldPasswordField);
    QTest::newRow("new 5 bytes") << "old-pw" << "12345" << "12345" << int(Target::PasswordField);
    QTest::newRow("new 18 bytes") << "old-pw" << "一二三四五六七八九" << "一二三四五六七八九"
                                  << int(Target::PasswordField);
    QTest::newRow("mismatch") << "old-pw" << "new-pw" << "new-px" << int(Target::ConfirmField);
}

void TestAccountInputRules::passwordChange()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(int, target);
    // Only the target field is compared for password changes.
    QCOMPARE(int(AccountInputRules::CheckPasswordChange(oldPassword, newPassword, confirmation)
                     .target),
             target);
}

// Builds main around a QCoreApplication, since these checks create no widgets.
QTEST_GUILESS_MAIN(TestAccountInputRules)
#include "tst_account_input_rules.moc"
