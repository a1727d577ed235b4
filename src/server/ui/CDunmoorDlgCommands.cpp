// CDunmoorDlg: the administrator's commands (start and stop, send) and the rules for closing
// and hiding the window.
#include "CDunmoorDlg.h"

#include "CIpAddressEdit.h"
#include "CServerTrayIcon.h"

#include "CBalloonTip.h"
#include "CFormatBar.h"
#include "CRichEditCtrlEx.h"
#include "MessageBox.h"

#include "CServerCore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// Both the upper limit of the port check and the value the field is reset to after a refused port.
constexpr quint64 kHighestPort = 65535;
}

void CDunmoorDlg::ShowPortTip()
{
    CBalloonTip::Show(m_ctl.port, QStringLiteral("端口"), QStringLiteral("端口只能在1024~65535之间"),
                      CBalloonTip::kWarning);
    // Setting the text fires textChanged again; 65535 passes OnPortEdited, so no second tip
    // follows.
    m_ctl.port->setText(QString::number(kHighestPort));
}

bool CDunmoorDlg::CheckPort(quint16 *port)
{
    bool ok = false;
    const quint64 value = m_ctl.port->text().toULongLong(&ok);
    // toULongLong fails on empty text. Larger values are clamped to 65536 before the int
    // conversion, so a ten-digit entry such as 9999999999 is refused rather than wrapping.
    if (!ok || !CServerCore::IsValidPort(int(qMin<quint64>(value, kHighestPort + 1)))) {
        ShowPortTip();
        return false;
    }
    *port = quint16(value);
    return true;
}

void CDunmoorDlg::OnPortEdited()
{
    // Only too large a number is caught while typing; too small a one when the server starts.
    const QString text = m_ctl.port->text();
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    // Empty text shows no tip, so the field can be cleared. For example, 70000 shows the tip and
    // becomes 65535, while 80 is let through until the server starts.
    if (!text.isEmpty() && (!ok || value > kHighestPort))
        ShowPortTip();
}

void CDunmoorDlg::OnStartStop()
{
    quint16 port = 0;
    // The port is checked before either branch, so stopping also needs a valid field.
    if (!CheckPort(&port))
        return;
    if (!m_core.IsRunning()) {
        // Failures come back as startFailed (a balloon tip at the start button).
        m_core.StartServer(m_ctl.address->Address(), port);
        return;
    }
    if (ShowMessageBox(this,
                       QStringLiteral("服务器正在运行，关闭服务器，将断开所有客户端的连接！\n\n是否确定关闭？"),
                       QStringLiteral("提示信息"), MessageIcon::Question,
                       QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    m_core.StopServer();
}

void CDunmoorDlg::OnSend()
{
    if (!m_core.IsRunning()) {
        ShowMessageBox(this, QStringLiteral("请先开启服务器！"), QStringLiteral("错误信息"),
                       MessageIcon::Error);
        return;
    }
    const QString text = m_ctl.input->GetEncodedText();
    if (text.isEmpty()) {
        CBalloonTip::Show(m_ctl.sendTipAnchor, QStringLiteral("提示"),
                          QStringLiteral("发送内容不能为空，请重新输入。"), CBalloonTip::kInfo);
        return;
    }
    const ChatFont font = m_ctl.formatBar->CurrentFont();
    // The core shows the message in the transcript (chatMessage) and, with nobody connected,
    // only there.
    if (m_ctl.chatTarget->currentIndex() <= 0)
        m_core.SpeakToAll(text, font);
    else
        m_core.SpeakTo(m_ctl.chatTarget->currentText(), text, font);
    m_ctl.input->clear();
    m_ctl.input->setFocus();
}

void CDunmoorDlg::OnShowWindow()
{
    // showNormal also brings back a window that was hidden or minimized.
    showNormal();
    raise();
    activateWindow();
}

void CDunmoorDlg::HideToTray()
{
    // Without a notification area a hidden window could not be brought back.
    if (m_tray->IsAvailable())
        hide();
    else
        showMinimized();
}

void CDunmoorDlg::OnCaptionClose()
{
    if (m_core.Settings().IsCloseExit() == 0)
        HideToTray();
    else
        reject();
}

void CDunmoorDlg::closeEvent(QCloseEvent *event)
{
    // The event is always ignored; closing happens, if at all, through reject inside
    // OnCaptionClose.
    event->ignore();
    OnCaptionClose();
}

// Empty, so Enter, which a dialog turns into accept, never closes the window.
void CDunmoorDlg::accept()
{
}

void CDunmoorDlg::reject()
{
    if (m_core.IsRunning()) {
        if (ShowMessageBox(this, QStringLiteral("服务器开启中，若是关闭将中断所有连接！\n\n是否确定要关闭？"),
                           QStringLiteral("警告信息"), MessageIcon::Warning,
                           QMessageBox::Ok | QMessageBox::Cancel)
            != QMessageBox::Ok)
            return;
        m_core.StopServer();
    }
    // The tray icon goes away before the dialog finishes, which the application ties to quitting.
    m_tray->Hide();
    QDialog::reject();
}

bool CDunmoorDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ctl.input && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && key->modifiers().testFlag(Qt::ControlModifier)) {
            OnSend();
            // Returning true consumes the key, so the input box never sees this Ctrl+Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
