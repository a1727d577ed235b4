/*
 * The main chat window: builds its widgets through CKestwickDlgUi, wires them to the
 * CKestwickSession, and turns session signals into transcript lines, panel contents, taskbar and
 * tray alerts and message boxes. The constructor's order matters: the widgets, tray and settings
 * sheet exist before SetUp and the connections, and the session starts last, so no session signal
 * arrives before its handler is connected. The alert options live in the user's section of
 * ini/c_users.ini and are read again whenever the settings sheet is accepted. Closing either hides
 * to the tray or goes through ConfirmClose; m_bEnding makes the window end only once, through
 * EndWindow.
 */
#include "CKestwickDlg.h"

#include "CBalloonTip.h"
#include "CBmpPicker.h"
#include "CFormatBar.h"
#include "CKestwickAboutDlg.h"
#include "CKestwickDlgUi.h"
#include "CKestwickSession.h"
#include "CKestwickTray.h"
#include "CLoginState.h"
#include "CNoticeListPanel.h"
#include "COnlineUserPanel.h"
#include "CRichEditCtrlEx.h"
#include "ClientAlerts.h"
#include "KestwickArtwork.h"
#include "MessageBox.h"
#include "PacketInfo.h"
#include "SkinH.h"
#include "userpages/CKestwickSettingsSheet.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
const QString kUsersIniPath = QStringLiteral("ini/c_users.ini");
const QString kCloseExitKey = QStringLiteral("IsCloseExit");
const QString kFlashKey = QStringLiteral("IsFlash");
const QString kIconFlashKey = QStringLiteral("IsIconFlash");
} // namespace

CKestwickDlg::CKestwickDlg(CLoginState &state, CKestwickSession &session, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
    , m_session(session)
    , m_ui(new CKestwickDlgUi)
    , m_userIni(kUsersIniPath)
    , m_sizeMinTrack(kBaseWidth, kBaseHeight)
    , m_tray(nullptr)
    , m_sheet(nullptr)
{
    setObjectName(QStringLiteral("dialog102"));
    // Must run first: every later step uses widgets that Build creates.
    m_ui->Build(this, m_session);
    m_tray = new CKestwickTray(this);
    m_sheet = new Kestwick::CKestwickSettingsSheet(m_session, kUsersIniPath, this);
    SetUp();
    ConnectControls();
    ConnectSession();
    m_session.Start();
}

CKestwickDlg::~CKestwickDlg()
{
    // The UI object is held by a raw pointer and freed here.
    delete m_ui;
}

void CKestwickDlg::SetUp()
{
    // Minimise, maximise and close buttons, but no help button.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowIcon(KestwickArtwork::Icon(KestwickArtwork::kProgramIcon));
    setMinimumSize(m_sizeMinTrack);
    resize(kBaseWidth, kBaseHeight);
    SkinH_SetTitleMenuBar(this, 1, 0, 0, 0);
    SkinH_Map(m_ui->input, 1023);
    SkinH_Map(m_ui->transcript, 1023);
    SkinH_Map(m_ui->onlinePanel->SystemNoticeView(), 1023);
    setWindowTitle(QStringLiteral("Brellow局域网聊天_「%1」在线").arg(m_state.m_strUserName));

    m_ui->picker->AddStandardBitmaps();
    m_ui->picker->SetInputBox(m_ui->input);
    m_ui->transcript->SetMode(CRichEditCtrlEx::kTranscriptMode);
    m_ui->input->SetTextLimit(kInputLimit);
    m_ui->input->installEventFilter(this);
    // No button is the default one: Enter never sends or closes.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    // The session's target and the combo box both start at the first entry.
    m_session.ChatTargets()->SetCurrentIndex(0);
    m_ui->targetList->setCurrentIndex(0);
    LoadUserSettings();
    m_ui->onlinePanel->SetSystemNotice(m_session.SystemNotice());
}

void CKestwickDlg::LoadUserSettings()
{
    const QString section = m_state.m_strUserName;
    m_ui->formatBar->SetInputBox(m_ui->input);
    m_ui->formatBar->SetSettings(m_userIni, section);
    // True means the user's section already holds settings, so the alert options are read from it.
    // Otherwise the current member values are written as the user's first-use options.
    if (m_ui->formatBar->LoadSettings()) {
        ReadAlertSettings();
        return;
    }
    m_userIni.WriteInt(section, kCloseExitKey, m_nIsCloseExit);
    m_userIni.WriteInt(section, kFlashKey, m_nIsFlash);
    m_userIni.WriteInt(section, kIconFlashKey, m_nIsIconFlash);
}

void CKestwickDlg::ReadAlertSettings()
{
    const QString section = m_state.m_strUserName;
    m_nIsCloseExit = m_userIni.ReadInt(section, kCloseExitKey);
    m_nIsFlash = m_userIni.ReadInt(section, kFlashKey);
    m_nIsIconFlash = m_userIni.ReadInt(section, kIconFlashKey);
}

void CKestwickDlg::ConnectControls()
{
    connect(m_ui->sendButton, &QPushButton::clicked, this, &CKestwickDlg::SendChatMessage);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &CKestwickDlg::ConfirmClose);
    // The number is the sheet page to open first: 0 my notice, 1 password, 2 system.
    connect(m_ui->myNoticeAction, &QAction::triggered, this, [this] { OpenSettings(0); });
    connect(m_ui->passwordAction, &QAction::triggered, this, [this] { OpenSettings(1); });
    connect(m_ui->systemAction, &QAction::triggered, this, [this] { OpenSettings(2); });
    connect(m_ui->noticeListAction, &QAction::triggered, this, &CKestwickDlg::ToggleNoticeList);
    connect(m_ui->aboutAction, &QAction::triggered, this, &CKestwickDlg::ShowAbout);

    CChatTargetList *targets = m_session.ChatTargets();
    connect(m_ui->targetList, &QComboBox::currentIndexChanged, targets, [targets](int index) {
        // An index of -1, sent when the combo box has no current item, is not passed on.
        if (index >= 0)
            targets->SetCurrentIndex(index);
    });
    connect(targets, &CChatTargetList::currentIndexChanged, m_ui->targetList,
            &QComboBox::setCurrentIndex);

    connect(m_ui->onlinePanel, &COnlineUserPanel::privateChatRequested, this,
            &CKestwickDlg::StartPrivateChat);
    connect(m_ui->noticePanel, &CNoticeListPanel::privateChatRequested, this,
            &CKestwickDlg::StartPrivateChat);

    connect(m_tray, &CKestwickTray::showRequested, this, &CKestwickDlg::ShowFromTray);
    connect(m_tray, &CKestwickTray::closeRequested, this, &CKestwickDlg::ConfirmClose);
    connect(m_sheet, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted)
            ReadAlertSettings();
    });
}

void CKestwickDlg::ConnectSession()
{
    CRichEditCtrlEx *transcript = m_ui->transcript;
    connect(&m_session, &CKestwickSession::stampedLine, transcript,
            &CRichEditCtrlEx::AppendStampedLine);
    connect(&m_session, &CKestwickSession::chatMessage, this,
            [this](const QString &header, quint32 headerColor, const QString &text,
                   const ChatFont &font) {
                // The coloured header line comes first, then the message body drawn with the
                // picker's pictures.
                m_ui->transcript->AppendStampedLine(header, headerColor);
                m_ui->transcript->AppendMessage(text, font, m_ui->picker->GetPictures());
            });
    connect(&m_session, &CKestwickSession::systemNoticeChanged, m_ui->onlinePanel,
            &COnlineUserPanel::SetSystemNotice);
    connect(&m_session, &CKestwickSession::privateMessageAlert, this,
            &CKestwickDlg::OnPrivateMessageAlert);
    connect(&m_session, &CKestwickSession::messageBox, this,
            [this](const QString &caption, const QString &text, AlertIcon icon) {
                PostMessageBox(this, text, caption, ToMessageIcon(icon));
            });
    connect(&m_session, &CKestwickSession::noticeContentReceived, this,
            &CKestwickDlg::OnNoticeContent);
    connect(&m_session, &CKestwickSession::connectionEnded, this,
            [this](const QString &caption, const QString &text, AlertIcon icon) {
                // The icon travels as an int and becomes a MessageIcon again in OnConnectionEnded.
                OnConnectionEnded(caption, text, int(ToMessageIcon(icon)));
            });
}

void CKestwickDlg::SendChatMessage()
{
    const QString text = m_ui->input->GetEncodedText();
    // Muted, Empty and TooLong keep the typed text; SendFailed and Sent clear the input box below.
    switch (m_session.SendChatMessage(text, m_ui->formatBar->CurrentFont())) {
    case CKestwickSession::SendResult::Muted:
        // The session has written the red line; the input stays as it is.
        return;
    case CKestwickSession::SendResult::Empty:
        CBalloonTip::Show(m_ui->sendTipAnchor, QStringLiteral("提示"),
                          QStringLiteral("发送内容不能为空，请重新输入。"), CBalloonTip::kInfo);
        return;
    case CKestwickSession::SendResult::TooLong:
        // Cutting would send a different message than the one typed.
        ShowMessageBox(this,
                       QStringLiteral("消息太长，无法发送！\n\n一条消息最多%1个字符（每个表情占3～4个字符），请删减后再发送。")
                           .arg(PacketInfo::kTextUnits - 1),
                       QStringLiteral("提示信息"), MessageIcon::Warning);
        return;
    case CKestwickSession::SendResult::SendFailed:
        ShowMessageBox(this, QStringLiteral("给服务器发送数据失败，服务器已关闭！"),
                       QStringLiteral("错误提示"), MessageIcon::Error);
        // After a failed send the input is still cleared, as after a sent message.
        break;
    case CKestwickSession::SendResult::Sent:
        break;
    }
    m_ui->input->clear();
    m_ui->input->setFocus();
}

bool CKestwickDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->input && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only Ctrl+Enter sends; returning true keeps the key from reaching the input box, while
        // plain Enter goes to the box as usual.
        if (enter && (key->modifiers() & Qt::ControlModifier)) {
            SendChatMessage();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CKestwickDlg::keyPressEvent(QKeyEvent *event)
{
    // Enter outside the input box does nothing; Escape asks as "关闭" does (reject).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CKestwickDlg::StartPrivateChat(const QString &name)
{
    // SelectOrAppend gives the row of the name, whether it was already a target or has just been
    // added.
    const int row = m_session.ChatTargets()->SelectOrAppend(name);
    m_ui->targetList->setCurrentIndex(row);
    m_ui->input->setFocus();
}

void CKestwickDlg::OnNoticeContent(const QString &, const QString &content)
{
    // Only the content is shown; the first argument is not used here.
    m_ui->noticePanel->ShowDetails(content);
}

void CKestwickDlg::OnPrivateMessageAlert()
{
    // The taskbar is flashed only when the option is on and the window is not active, since an
    // active window shows the message already.
    if (m_nIsFlash && !isActiveWindow()) {
        QApplication::alert(this);
        emit taskbarAlerted();
    }
    // The tray icon is animated only while the window is hidden to the tray; ShowFromTray stops
    // it.
    if (m_nIsIconFlash && m_bHidden)
        m_tray->StartAnimation();
}

// Swaps the online panel for the notice panel, widening the window by kNoticePanelExtraWidth and
// back. Example with width 1800, extra 300 and screen 1920: 2100 exceeds 1920, so a normal window
// first shrinks to 1620 and then grows to 1920; a maximised window keeps its size.
void CKestwickDlg::ToggleNoticeList()
{
    const int height = this->height();
    int width = this->width();
    const bool maximised = isMaximized();
    if (!m_bNoticeList) {
        const int screenWidth = screen() ? screen()->geometry().width() : width;
        if (width + kNoticePanelExtraWidth > screenWidth) {
            // For a maximised window only the width to restore is reduced, as it cannot be
            // resized.
            width = (maximised ? width : screenWidth) - kNoticePanelExtraWidth;
            if (!maximised)
                resize(width, height);
        }
        // The minimum grows with the panel, so the window cannot be dragged narrower than the
        // notice panel needs.
        m_sizeMinTrack = QSize(kBaseWidth + kNoticePanelExtraWidth, kBaseHeight);
        m_ui->onlinePanel->hide();
        m_ui->noticePanel->show();
        setMinimumSize(m_sizeMinTrack);
        if (!maximised)
            resize(width + kNoticePanelExtraWidth, height);
        m_bNoticeList = true;
    } else {
        m_sizeMinTrack = QSize(kBaseWidth, kBaseHeight);
        m_ui->noticePanel->hide();
        m_ui->onlinePanel->show();
        // The minimum is lowered before the shrinking resize; otherwise the resize would stop at
        // the wider minimum.
        setMinimumSize(m_sizeMinTrack);
        if (!maximised)
            resize(width - kNoticePanelExtraWidth, height);
        m_bNoticeList = false;
    }
    // Keeps the menu action's check mark in step with the panel shown.
    m_ui->noticeListAction->setChecked(m_bNoticeList);
}

void CKestwickDlg::OpenSettings(int page)
{
    m_sheet->SetStartPage(page);
    // Not exec(): records keep arriving while the sheet is open and its pages hear the answers.
    m_sheet->open();
}

void CKestwickDlg::ShowAbout()
{
    auto *about = new CKestwickAboutDlg(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

void CKestwickDlg::ConfirmClose()
{
    // While the window is ending no further question is asked.
    if (m_bEnding)
        return;
    const auto answer = ShowMessageBox(this,
                                       QStringLiteral("如果关闭窗口，将中断与服务器连接！\n\n是否确定关闭？"),
                                       QStringLiteral("警告信息"), MessageIcon::Warning,
                                       QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return;
    // The connection is closed before the window ends.
    m_session.Disconnect();
    EndWindow();
}

void CKestwickDlg::reject()
{
    // Escape and any other reject ask for confirmation instead of closing at once.
    ConfirmClose();
}

void CKestwickDlg::closeEvent(QCloseEvent *event)
{
    // Set by EndWindow, so the close done() may cause is let through.
    if (m_bEnding) {
        event->accept();
        return;
    }
    // Every other close is refused here; the close option decides between asking to end and hiding
    // to the tray.
    event->ignore();
    if (m_nIsCloseExit)
        ConfirmClose();
    else
        HideToTray();
}

void CKestwickDlg::HideToTray()
{
    if (!CKestwickTray::IsAvailable()) {
        // Nothing to bring it back from: keep it on the taskbar.
        showMinimized();
        return;
    }
    hide();
    m_bHidden = true;
}

void CKestwickDlg::ShowFromTray()
{
    showNormal();
    raise();
    activateWindow();
    m_bHidden = false;
    m_tray->StopAnimation();
}

void CKestwickDlg::OnConnectionEnded(const QString &caption, const QString &text, int icon)
{
    if (m_bEnding)
        return;
    // Set before the box is posted, so further ends or close requests while it is open are
    // ignored; the window ends only when the box is dismissed.
    m_bEnding = true;
    PostMessageBox(this, text, caption, MessageIcon(icon),
                   [this](QMessageBox::StandardButton) { EndWindow(); });
}

void CKestwickDlg::EndWindow()
{
    m_bEnding = true;
    m_tray->StopAnimation();
    // Hides the tray icon, so none is left behind after the window ends.
    m_tray->TrayIcon()->hide();
    // Ends the dialog with Rejected, which emits QDialog::finished.
    done(QDialog::Rejected);
}
