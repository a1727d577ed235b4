/*
 * Drives two or three real client windows against a server fixture to check a chat session end to
 * end. ChatClient logs in through CLoginExchange, then builds a session and a main window on the
 * shared login state and reaches the window's widgets by object name. Conversation starts the
 * server, copies emoticon files, adds three accounts and logs alice and bob in. Each test opens
 * its own Conversation and acts through widgets or the server core. It then polls transcripts,
 * lists, message boxes and login state until the expected result appears or kWaitMs runs out.
 * Transcripts are read block by block, and a header block is followed by its body block.
 */
#include "../client/ClientTestSupport.h"
#include "ServerFixture.h"

#include "CFormatBar.h"
#include "CKestwickDlg.h"
#include "CKestwickSession.h"
#include "CLoginExchange.h"
#include "CLoginState.h"
#include "CNoticeListPanel.h"
#include "COnlineUserPanel.h"
#include "CRichEditCtrlEx.h"
#include "CjkFonts.h"
#include "MessageBox.h"
#include "userpages/CKestwickSettingsSheet.h"
#include "userpages/CMyNoticeFormPage.h"
#include "userpages/CSetPswFormPage.h"
#include "userpages/CUserNoticeShow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>

namespace {
// Upper bound in milliseconds for each wait; a wait returns as soon as its condition holds.
constexpr int kWaitMs = 20000;
// Chat colours as QColorToChatColor returns them: green for one's own header, blue for a user in
// the online list, red for the administrator.
constexpr quint32 kGreen = 0x408000;
constexpr quint32 kBlue = 0xFE6E00;
constexpr quint32 kRed = 0x0000FF;

// One Kestwick as the program runs it: a real login, then the main window on its session.
struct ChatClient {
    // Members are declared in this order, so the window is destroyed first, then the session, then
    // the state both were built on.
    CLoginState state;
    std::unique_ptr<CKestwickSession> session;
    std::unique_ptr<CKestwickDlg> window;

    // Returns false when Start fails, when no finished signal arrives within kWaitMs, or when the
    // outcome is not Accepted. Only an accepted login gets a session and a shown window.
    bool Login(quint16 port, const QString &name, const QString &password)
    {
        CLoginExchange login(state);
        QSignalSpy finished(&login, &CLoginExchange::finished);
        if (!login.Start(0x7F000001, port, name, password) || !finished.wait(kWaitMs))
            return false;
        // first().first() is the first argument of the first finished emission, which is the
        // outcome.
        if (finished.first().first().value<CLoginExchange::Outcome>() != CLoginExchange::Outcome::Accepted)
            return false;
        session = std::make_unique<CKestwickSession>(state);
        window = std::make_unique<CKestwickDlg>(state, *session);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    template <typename T>
    T *Find(const char *name) const
    {
        return ::Find<T>(window.get(), name);
    }
    CRichEditCtrlEx *Input() const { return Find<CRichEditCtrlEx>("id1006"); }
    QTextDocument *Transcript() const { return Find<CRichEditCtrlEx>("id1019")->document(); }
    // Replaces the input text and moves the cursor to the end so pictures follow the text. It then
    // inserts one 8 by 8 picture per number and clicks the send button id1022.
    void Send(const QString &text, const QList<int> &pictures = {})
    {
        Input()->setPlainText(text);
        Input()->moveCursor(QTextCursor::End);
        for (int picture : pictures)
            Input()->InsertPicture(QImage(8, 8, QImage::Format_RGB32), picture);
        Find<QPushButton>("id1022")->click();
    }
    void ChooseTarget(const QString &name)
    {
        // Goes through the session's target list rather than the window's widgets.
        session->ChatTargets()->SelectOrAppend(name);
    }
    // The header line that begins with the text, or an invalid block.
    QTextBlock Header(const QString &text) const
    {
        // Scans from the first block and returns the first match, so an older header with the same
        // start wins.
        for (QTextBlock block = Transcript()->begin(); block.isValid(); block = block.next())
            if (block.text().startsWith(text))
                return block;
        return {};
    }
    bool WaitForHeader(const QString &text) const
    {
        // qWaitFor keeps processing events while it polls, which lets socket traffic arrive.
        return QTest::qWaitFor([&] { return Header(text).isValid(); }, kWaitMs);
    }
    bool Shows(const QString &text) const { return Transcript()->toPlainText().contains(text); }
};

quint32 ColorOf(const QTextBlock &block)
{
    // Reads the colour of the block's first fragment, so a header must begin with its coloured
    // text.
    return QColorToChatColor(block.begin().fragment().charFormat().foreground().color());
}

// A body block as it travelled: pictures as their codes.
QString Encoded(const QTextBlock &block)
{
    QString text;
    // A fragment can span several adjacent pictures with one format, so each of its characters
    // writes one code: a picture fragment of length 2 numbered 5 gives {5}{5}.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.charFormat().isImageFormat()) {
            const int number = fragment.charFormat().property(CRichEditCtrlEx::kPictureNumberProperty).toInt();
            for (int i = 0; i < fragment.length(); ++i)
                text += QStringLiteral("{%1}").arg(number);
        } else {
            text += fragment.text();
        }
    }
    return text;
}

QTextCharFormat TextFormatOf(const QTextBlock &block)
{
    // Returns the format of the first fragment that is not a picture, or a default format when the
    // block holds only pictures.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (!it.fragment().charFormat().isImageFormat())
            return it.fragment().charFormat();
    return {};
}

// A server with alice, bob and carol, and alice and bob logged in.
struct Conversation {
    // Declared first, so the server is built before both clients and destroyed after them.
    ServerFixture server;
    // Records message boxes instead of showing them; tests read its requests.
    MessageBoxRecorder boxes;
    ChatClient alice;
    ChatClient bob;

    // The emoticon files beside the program, as run.sh puts them.
    bool CopyPictures()
    {
        // Copies 1.bmp to 20.bmp into scratch/img. QFile::copy fails if a source is missing or the
        // target already exists, and the first failure ends the copy with false.
        const QDir source(qEnvironmentVariable("BRELLOW_SOURCE_DIR") + QStringLiteral("/resources/img"));
        QDir(server.scratch.path()).mkpath(QStringLiteral("img"));
        for (int i = 1; i <= 20; ++i) {
            const QString name = QStringLiteral("%1.bmp").arg(i);
            if (!QFile::copy(source.filePath(name), server.scratch.filePath(QStringLiteral("img/") + name)))
                return false;
        }
        return true;
    }

    bool Open()
    {
        // The && chain stops at the first failing step. It ends by waiting until alice sees bob's
        // arrival line, so both are online before a test sends.
        return server.start() && CopyPictures() && server.addUser(QStringLiteral("alice"), QStringLiteral("alice-pw"))
            && server.addUser(QStringLiteral("bob"), QStringLiteral("bob-pw1"))
            && server.addUser(QStringLiteral("carol"), QStringLiteral("carol-pw"))
            && alice.Login(server.port(), QStringLiteral("alice"), QStringLiteral("alice-pw"))
            && bob.Login(server.port(), QStringLiteral("bob"), QStringLiteral("bob-pw1"))
            && alice.WaitForHeader(QStringLiteral("系统公告：用户「bob」进入聊天室"));
    }
};
} // namespace

class TestChatConversation : public QObject
{
    Q_OBJECT

private slots:
    void headersAndColoursOnBothSides_data();
    void headersAndColoursOnBothSides();
    void emoticonsAndFontSurviveTheRoundTrip();
    void mutedUserSendsNothing();
    void noticePublishUpdateDelete();
    void noticeDetailsOfOnlineOfflineAndOwn_data();
    void noticeDetailsOfOnlineOfflineAndOwn();
    void passwordChangeRefusedThenAccepted();
};

void TestChatConversation::headersAndColoursOnBothSides_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("ownHeader");
    QTest::addColumn<QString>("otherHeader");

    // Each row gives the chosen target and the headers expected at the sender and at the receiver.
    QTest::newRow("public") << "所有人" << "你对所有人说" << "「alice」对所有人说";
    QTest::newRow("private") << "bob" << "你悄悄的对「bob」说" << "「alice」悄悄的对你说";
}

void TestChatConversation::headersAndColoursOnBothSides()
{
    QFETCH(QString, target);
    QFETCH(QString, ownHeader);
    QFETCH(QString, otherHeader);

    Conversation c;
    QVERIFY(c.Open());
    c.alice.ChooseTarget(target);
    c.alice.Send(QStringLiteral("晚上好"));
    // The sender's own header also appears in its transcript, and it is awaited separately.
    QVERIFY(c.bob.WaitForHeader(otherHeader));
    QVERIFY(c.alice.WaitForHeader(ownHeader));
    QCOMPARE(ColorOf(c.alice.Header(ownHeader)), kGreen);
    QCOMPARE(ColorOf(c.bob.Header(otherHeader)), kBlue);
    // The body is the block right after the header.
    QCOMPARE(Encoded(c.bob.Header(otherHeader).next()), QStringLiteral("晚上好"));

    // The administrator is in nobody's online list: red.
    QVERIFY(c.server.core->SpeakToAll(QStringLiteral("通知"), ChatFont()));
    // Only bob is checked for the administrator's message.
    QVERIFY(c.bob.WaitForHeader(QStringLiteral("「admin」对所有人说")));
    QCOMPARE(ColorOf(c.bob.Header(QStringLiteral("「admin」对所有人说"))), kRed);
}

void TestChatConversation::emoticonsAndFontSurviveTheRoundTrip()
{
    Conversation c;
    QVERIFY(c.Open());
    // Font, size and italic are set on the format bar before sending, so the message carries them.
    CFormatBar *bar = c.alice.window->findChild<CFormatBar *>();
    bar->FontList()->setCurrentText(QStringLiteral("微软雅黑"));
    bar->SizeList()->setCurrentText(QStringLiteral("16"));
    bar->ItalicButton()->click();
    // Pictures inserted and a code typed as text travel alike; a brace pair around one stays.
    c.alice.Send(QStringLiteral("笑{2}{{1}}"), {0, 12, 19});
    const QString header = QStringLiteral("「alice」对所有人说");
    QVERIFY(c.bob.WaitForHeader(header));
    const QTextBlock body = c.bob.Header(header).next();
    // The typed text keeps its place, and the three inserted pictures follow as {0}{12}{19}.
    QCOMPARE(Encoded(body), QStringLiteral("笑{2}{{1}}{0}{12}{19}"));
    int pictures = 0;
    for (auto it = body.begin(); !it.atEnd(); ++it)
        pictures += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    // This counts fragments rather than characters, so five means each of the five codes,
    // including the typed {2} and {1}, arrived as its own picture.
    QCOMPARE(pictures, 5);
    const QTextCharFormat format = TextFormatOf(body);
    QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("微软雅黑"));
    QCOMPARE(qRound(format.fontPointSize()), 16);
    QVERIFY(format.fontItalic());
    // Only italic was switched on, so bold must stay off.
    QVERIFY(!format.font().bold());
}

void TestChatConversation::mutedUserSendsNothing()
{
    Conversation c;
    QVERIFY(c.Open());
    QVERIFY(c.server.core->SetUserMuted(QStringLiteral("alice"), true));
    // Waiting for the mute line means the client has applied the mute before it tries to send.
    QVERIFY(c.alice.WaitForHeader(QStringLiteral("很抱歉，您已被禁止发言！")));

    c.alice.Send(QStringLiteral("let me talk"));
    // A refused send leaves the input text in place.
    QCOMPARE(c.alice.Input()->toPlainText(), QStringLiteral("let me talk"));
    int redLines = 0;
    for (QTextBlock b = c.alice.Transcript()->begin(); b.isValid(); b = b.next())
        redLines += b.text().startsWith(QStringLiteral("很抱歉，您已被禁止发言！")) ? 1 : 0;
    // Two red lines: the mute notice and the refusal of this send.
    QCOMPARE(redLines, 2);

    // Unmuted, the kept text goes out.
    QVERIFY(c.server.core->SetUserMuted(QStringLiteral("alice"), false));
    QVERIFY(c.alice.WaitForHeader(QStringLiteral("您已被允许发言，请遵守网络文明用语！")));
    // The input was not cleared, so clicking send again sends the kept text.
    c.alice.Find<QPushButton>("id1022")->click();
    QVERIFY(c.bob.WaitForHeader(QStringLiteral("「alice」对所有人说")));
    QVERIFY(c.bob.Shows(QStringLiteral("let me talk")));
}

void TestChatConversation::noticePublishUpdateDelete()
{
    Conversation c;
    QVERIFY(c.Open());
    // bob's notice list shows alice's notice as the server passes it on.
    auto *bobList = c.bob.Find<QTreeWidget>("id1024");
    c.alice.window->OpenSettings(0);
    QWidget *page = c.alice.window->SettingsSheet()->NoticePage();
    auto *title = page->findChild<QLineEdit *>(QStringLiteral("id1039"));
    auto *content = page->findChild<QPlainTextEdit *>(QStringLiteral("id1002"));
    auto *submit = page->findChild<QPushButton *>(QStringLiteral("id1040"));

    // The steps publish a notice, update it, then submit an empty title and content, after which
    // bob's list holds no row.
    const struct {
        QString title;
        QString content;
        int rows;
    } steps[] = {
        {QStringLiteral("周末聚餐"), QStringLiteral("周六晚上七点，老地方"), 1},
        {QStringLiteral("改期"), QStringLiteral("改到周日"), 1},
        {QString(), QString(), 0},
    };
    int answers = 0;
    for (const auto &step : steps) {
        title->setText(step.title);
        content->setPlainText(step.content);
        submit->click();
        ++answers;
        // Each submit is answered by one message box; answers counts them, so the wait is for this
        // step's box.
        QVERIFY(QTest::qWaitFor([&] { return c.boxes.requests.size() == answers; }, kWaitMs));
        QCOMPARE(c.boxes.requests.last().text, QStringLiteral("您的个人公告更新成功!"));
        QTRY_COMPARE_WITH_TIMEOUT(bobList->topLevelItemCount(), step.rows, kWaitMs);
        if (step.rows)
            QTRY_COMPARE_WITH_TIMEOUT(bobList->topLevelItem(0)->text(2), step.title, kWaitMs);
        QCOMPARE(c.alice.state.m_strNoticeTitle, step.title);
        QCOMPARE(c.alice.state.m_strNoticeContent, step.content);
        // The submit button is enabled again once the answer is in, ready for the next step.
        QVERIFY(submit->isEnabled());
    }
    c.alice.window->SettingsSheet()->accept();
}

void TestChatConversation::noticeDetailsOfOnlineOfflineAndOwn_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("linkShown");

    // linkShown holds only for another user who is online.
    QTest::newRow("online user") << "bob" << "当前用户状态：在线" << true;
    QTest::newRow("offline user") << "carol" << "当前用户状态：离线" << false;
    QTest::newRow("oneself") << "alice" << "当前用户状态：在线" << false;
}

void TestChatConversation::noticeDetailsOfOnlineOfflineAndOwn()
{
    QFETCH(QString, owner);
    QFETCH(QString, state);
    QFETCH(bool, linkShown);

    Conversation c;
    QVERIFY(c.Open());
    // Everybody publishes through the window; carol then leaves.
    ChatClient carol;
    QVERIFY(carol.Login(c.server.port(), QStringLiteral("carol"), QStringLiteral("carol-pw")));
    // Each client publishes a title and content built from its own name, so each detail can be
    // checked by owner.
    for (ChatClient *client : {&c.alice, &c.bob, &carol}) {
        client->session->SendNoticeUpdate(client->state.m_strUserName + QStringLiteral("的公告"),
                                          QStringLiteral("内容：") + client->state.m_strUserName);
    }
    QVERIFY(c.boxes.WaitFor(QStringLiteral("您的个人公告更新成功!")));
    // carol closes her window; her notice stays listed while her state reads offline.
    carol.window->ConfirmClose();
    QVERIFY(c.alice.WaitForHeader(QStringLiteral("系统公告：用户「carol」退出聊天室")));

    auto *list = c.alice.Find<QTreeWidget>("id1024");
    // Three rows, carol's included after she has left.
    QTRY_COMPARE_WITH_TIMEOUT(list->topLevelItemCount(), 3, kWaitMs);
    c.alice.Find<QAction>("cmd32775")->trigger();
    QTreeWidgetItem *row = nullptr;
    // Picks the row whose column 1 matches the owner.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(1) == owner)
            row = list->topLevelItem(i);
    QVERIFY(row);
    // A double click asks for it, as "显示公告详情(&D)" does.
    list->setCurrentItem(row);
    // The signal is emitted directly, as a double click would emit it.
    emit list->itemDoubleClicked(row, 0);

    auto *detail = c.alice.window->findChild<CNoticeListPanel *>()->DetailWindow();
    // The detail window appears asynchronously, so its visibility is polled.
    QTRY_VERIFY_WITH_TIMEOUT(detail->isVisible(), kWaitMs);
    QCOMPARE(detail->findChild<QPlainTextEdit *>(QStringLiteral("id1056"))->toPlainText(),
             QStringLiteral("内容：") + owner);
    QCOMPARE(detail->findChild<QLineEdit *>(QStringLiteral("id1055"))->text(), owner + QStringLiteral("的公告"));
    QCOMPARE(detail->findChild<QLabel *>(QStringLiteral("id1057"))->text(), state);
    QCOMPARE(detail->findChild<QLabel *>(QStringLiteral("id1053"))->isVisible(), linkShown);
    detail->reject();
}

void TestChatConversation::passwordChangeRefusedThenAccepted()
{
    Conversation c;
    QVERIFY(c.Open());
    c.alice.window->OpenSettings(1);
    QWidget *page = c.alice.window->SettingsSheet()->PasswordPage();
    auto field = [page](const char *name) { return page->findChild<QLineEdit *>(QLatin1String(name)); };
    auto *apply = page->findChild<QPushButton *>(QStringLiteral("id1040"));

    // Wrong old password, with the new password typed twice.
    field("id1002")->setText(QStringLiteral("wrong-pw"));
    field("id1008")->setText(QStringLiteral("新的密码12"));
    field("id1044")->setText(QStringLiteral("新的密码12"));
    apply->click();
    QVERIFY(c.boxes.WaitFor(QStringLiteral("您输入的旧密码错误！")));
    // After a refusal, the new password fields keep their text.
    QCOMPARE(field("id1008")->text(), QStringLiteral("新的密码12"));

    field("id1002")->setText(QStringLiteral("alice-pw"));
    apply->click();
    QVERIFY(c.boxes.WaitFor(QStringLiteral("您的密码修改成功！")));
    // After success, the password fields are cleared.
    QCOMPARE(field("id1002")->text(), QString());
    QCOMPARE(field("id1008")->text(), QString());
    c.alice.window->SettingsSheet()->reject();

    // The new password is the one that logs in now.
    c.alice.window->ConfirmClose();
    // Waits until the server has dropped alice, since a login while she is still online is
    // refused.
    QVERIFY(QTest::qWaitFor([&] { return !c.server.core->IsOnline(QStringLiteral("alice")); }, kWaitMs));
    ChatClient again;
    // Logging in with the new password shows that the server stored it.
    QVERIFY(again.Login(c.server.port(), QStringLiteral("alice"), QStringLiteral("新的密码12")));
}

QTEST_MAIN(TestChatConversation)
#include "tst_chat_conversation.moc"
