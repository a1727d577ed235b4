/*
 * Builds Dunmoor's main window and ties it to the server core. The constructor puts the menu bar
 * above the control area and loads the settings into the fields. It then creates the moderation
 * menu, tray icon and settings sheet, and connects the core's signals to slots that update the
 * transcript, online list and chat target. Menu actions carry their command number: the about
 * command opens the about box and the rest go to the sheet, whose OK makes the core apply the
 * results.
 */
#include "CDunmoorDlg.h"

#include "ControlIds.h"
#include "CAboutDlg.h"
#include "CIpAddressEdit.h"
#include "CModerationMenu.h"
#include "COnlineUserRows.h"
#include "CServerTrayIcon.h"
#include "ServerArtwork.h"
#include "ServerMessageBoxes.h"
#include "pages/CDunmoorSettingsSheet.h"

#include "CBalloonTip.h"
#include "CBmpPicker.h"
#include "CFormatBar.h"
#include "CNoVerticalListCtrl.h"
#include "CRichEditCtrlEx.h"
#include "SkinH.h"

#include "CServerCore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

CDunmoorDlg::CDunmoorDlg(CServerCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("CDunmoorDlg"));
    setWindowTitle(QStringLiteral("Brellow局域网聊天_服务器版"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    QFont font = this->font();
    // The dialog-unit rectangles of the controls are computed for a 9-point font, so the font is
    // set before they are built.
    font.setPointSize(9);
    setFont(font);
    // A second start of the program finds the running server by this mark.
    setProperty(WindowPropertyName(), 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    BuildMenu();
    // The menu bar sits above the control area rather than among the layout's widgets.
    outer->setMenuBar(m_menuBar);
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("clientArea"));
    m_ctl.Build(area);
    outer->addWidget(area);

    setWindowIcon(ServerArtwork::ProgramIcon());
    SkinH_SetTitleMenuBar(this, 1, 0, 0, 0);
    SkinH_Map(m_ctl.transcript, 1023);
    SkinH_Map(m_ctl.input, 1023);

    m_ctl.emoticons->AddStandardBitmaps();
    m_ctl.emoticons->SetInputBox(m_ctl.input);
    m_ctl.formatBar->SetInputBox(m_ctl.input);
    // Index 0 is the everyone entry that CDunmoorDlgControls::Build adds first.
    m_ctl.chatTarget->setCurrentIndex(0);

    LoadSettings();

    m_moderation = new CModerationMenu(m_core, m_ctl.onlineList, m_ctl.chatTarget, this);
    m_tray = new CServerTrayIcon(this);
    connect(m_tray, &CServerTrayIcon::startStopRequested, this, &CDunmoorDlg::OnStartStop);
    connect(m_tray, &CServerTrayIcon::showWindowRequested, this, &CDunmoorDlg::OnShowWindow);
    connect(m_tray, &CServerTrayIcon::exitRequested, this, &CDunmoorDlg::reject);
    m_tray->Show();

    m_sheet = new CDunmoorSettingsSheet(m_core, this);

    connect(m_ctl.startButton, &QPushButton::clicked, this, &CDunmoorDlg::OnStartStop);
    connect(m_ctl.port, &QLineEdit::textChanged, this, &CDunmoorDlg::OnPortEdited);
    connect(m_ctl.sendButton, &QPushButton::clicked, this, &CDunmoorDlg::OnSend);
    connect(m_ctl.closeButton, &QPushButton::clicked, this, &CDunmoorDlg::reject);
    m_ctl.input->installEventFilter(this);
    ConnectCore();
    // Called once by hand so the button, status text and tray match a core that may already be
    // running; the tray exists by this point.
    OnRunningChanged(m_core.IsRunning());

    // Opens at its base size, which is also the smallest it can be made.
    resize(minimumSizeHint());
    m_ctl.input->setFocus();
}

CDunmoorDlg::~CDunmoorDlg()
{
    // Clearing the mark means a later start of the program no longer finds this window.
    setProperty(WindowPropertyName(), QVariant());
}

void CDunmoorDlg::BuildMenu()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menu133"));
    struct Item {
        const char *text;
        int command;
    };
    // Each action is named by CommandName of its command. The command is copied into the lambda so
    // every action keeps its own number.
    auto addMenu = [this](const QString &title, std::initializer_list<Item> items) {
        QMenu *menu = m_menuBar->addMenu(title);
        for (const Item &item : items) {
            QAction *action = menu->addAction(QString::fromUtf8(item.text));
            action->setObjectName(CommandName(item.command));
            const int command = item.command;
            connect(action, &QAction::triggered, this, [this, command] {
                // Command 32774 is the about box. All other commands go to OnSheetCommand, which
                // ignores any that have no sheet page.
                if (command == 32774)
                    OnAbout();
                else
                    OnSheetCommand(command);
            });
        }
    };
    addMenu(QStringLiteral("公告(&G)"), {{"系统公告(&N)", 32800}, {"公告管理(&E)", 32776}});
    addMenu(QStringLiteral("用户(&U)"), {{"用户管理(&P)", 32778},
                                         {"信息过滤(&F)", 32798},
                                         {"密码修改(&X)", 32777},
                                         {"系统设置(&S)", 32796}});
    addMenu(QStringLiteral("帮助(&H)"), {{"关于(&A)", 32774}});
}

void CDunmoorDlg::LoadSettings()
{
    // The core's settings must be loaded before the address and port below are read from them.
    m_core.LoadSettings();
    m_ctl.formatBar->SetSettings(CIniFile(QStringLiteral("ini/s_users.ini")), m_core.AdminName());
    m_ctl.formatBar->LoadSettings();
    m_ctl.address->SetAddress(m_core.Settings().ListenAddress());
    m_ctl.port->setText(QString::number(m_core.Settings().ListenPort()));
}

void CDunmoorDlg::ConnectCore()
{
    // System lines go straight to the transcript with no window code in between.
    connect(&m_core, &CServerCore::systemLine, m_ctl.transcript, &CRichEditCtrlEx::AppendStampedLine);
    connect(&m_core, &CServerCore::chatMessage, this, &CDunmoorDlg::OnChatMessage);
    connect(&m_core, &CServerCore::userArrived, this,
            [this](const QString &name, const QString &ip, bool muted) {
                COnlineUserRows::InsertAtTop(m_ctl.onlineList, name, ip, muted);
            });
    connect(&m_core, &CServerCore::userLeft, this, &CDunmoorDlg::OnUserLeft);
    connect(&m_core, &CServerCore::userMuteChanged, this, &CDunmoorDlg::OnUserMuteChanged);
    connect(&m_core, &CServerCore::messageBox, this, &CDunmoorDlg::OnCoreMessageBox);
    // The balloon points at the hidden zero-size anchor under the start button.
    connect(&m_core, &CServerCore::startFailed, this, [this](const QString &title, const QString &text) {
        CBalloonTip::Show(m_ctl.startTipAnchor, title, text, CBalloonTip::kError);
    });
    connect(&m_core, &CServerCore::runningChanged, this, &CDunmoorDlg::OnRunningChanged);
}

void CDunmoorDlg::OnChatMessage(const QString &header, quint32 headerColor, const QString &body,
                                const ChatFont &font)
{
    m_ctl.transcript->AppendStampedLine(header, headerColor);
    m_ctl.transcript->AppendMessage(body, font, m_ctl.emoticons->GetPictures());
}

void CDunmoorDlg::OnUserLeft(const QString &name)
{
    COnlineUserRows::Remove(m_ctl.onlineList, name);
    QComboBox *target = m_ctl.chatTarget;
    // Starting at 1 skips the everyone entry. Only the first entry with the name is removed, and
    // if it was selected the target falls back to everyone.
    for (int i = 1; i < target->count(); ++i) {
        if (target->itemText(i) != name)
            continue;
        const bool wasSelected = target->currentIndex() == i;
        target->removeItem(i);
        if (wasSelected)
            target->setCurrentIndex(0);
        break;
    }
}

void CDunmoorDlg::OnUserMuteChanged(const QString &name, bool muted)
{
    // A name with no row in the online list is ignored.
    if (QTreeWidgetItem *row = COnlineUserRows::Find(m_ctl.onlineList, name))
        COnlineUserRows::SetMuted(row, muted);
}

void CDunmoorDlg::OnRunningChanged(bool running)
{
    m_ctl.startButton->setText(running ? QStringLiteral("关闭服务器") : QStringLiteral("开启服务器"));
    m_ctl.status->setText(running ? QStringLiteral("服务器已启动！") : QStringLiteral("服务器未开启！"));
    // The null check lets this run before the tray exists.
    if (m_tray)
        m_tray->SetServerRunning(running);
    if (!running)
        m_ctl.onlineList->clear();
}

void CDunmoorDlg::OnCoreMessageBox(const QString &caption, const QString &text, ServerMessageIcon icon)
{
    // The core's icon enum is converted to the message-box icon before the box is posted.
    ServerMessageBoxes::PostOnce(this, text, caption, ServerMessageBoxes::ToMessageIcon(icon));
}

void CDunmoorDlg::OnSheetCommand(int command)
{
    const int page = CDunmoorSettingsSheet::PageForCommand(command);
    if (page < 0)
        return;
    // Run returns true when the sheet closed with OK; only then does the core re-read and
    // recompute.
    if (m_sheet->Run(page))
        ApplySheetResults();
}

void CDunmoorDlg::ApplySheetResults()
{
    // The core re-reads the keys, recomputes the system notice (sending it when it changed) and
    // stores changed filter lists; the window reads IsCloseExit from it when it is closed.
    m_core.ApplySheetResults();
}

void CDunmoorDlg::OnAbout()
{
    // Modal: exec returns only when the box is closed.
    CAboutDlg about(this);
    about.exec();
}
