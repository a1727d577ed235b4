#pragma once

#include "CIniFile.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QRadioButton;

namespace Dunmoor {

// System notice page of the administration sheet (dialog 146): the system notice that every
// client shows is either the administrator's own notice (edited here, radio 1033) or the notice
// of a chosen user (radio 1043), whose name label 1045 shows after its fixed prefix.
class CSystemNoticeFormPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxAdminNoticeLength = 300;   // characters in the edit, and GBK bytes
    static QString ChosenUserPrefix() { return QStringLiteral("当前选择的用户："); }

    CSystemNoticeFormPage(const QString &iniPath, const QString &adminName,
                          QWidget *parent = nullptr);

    // Loads the choice from the administrator's section and the notices from the database.
    void Load();

    // Picks a user's notice as the system notice: label 1045 names the user and radio 1043 is
    // selected as by a click (edit 1047 is filled separately, SetChosenUserNotice).
    void ChooseUser(const QString &userName);
    // Edit 1047 shows a newer text of the chosen user's notice.
    void SetChosenUserNotice(const QString &noticeText);

    bool IsUserNoticeChosen() const;
    // Everything after the prefix of label 1045 (empty when no user was picked).
    QString ChosenUserName() const;
    QString AdminNoticeText() const;
    QString ChosenUserNoticeText() const;

signals:
    // Link 1044 "选择其他用户": the notice management page should become the active page.
    void chooseOtherUserRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowNoticeChoice(bool userNotice);
    void UpdateEnabling();
    void CheckAdminNoticeLength();
    void ResetControls();

    CIniFile m_ini;
    QString m_strAdminName;
    QRadioButton *m_adminRadio;
    QRadioButton *m_userRadio;
    QPlainTextEdit *m_adminNotice;
    QPlainTextEdit *m_userNotice;
    QLabel *m_chosenUser;
    QLabel *m_chooseOtherLink;
};

} // namespace Dunmoor
