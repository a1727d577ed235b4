#pragma once

#include "CIniFile.h"

#include <QWidget>

class QCheckBox;
class QRadioButton;

namespace Kestwick {

// The user's system settings (dialog 147, "系统设置"): what closing the main window does and the
// two alerts for private messages. Each click is written to the user's section at once; the main
// window reads the values back only after the sheet closes with OK.
class CSysSetFormPage : public QWidget
{
    Q_OBJECT
public:
    CSysSetFormPage(const QString &iniPath, const QString &userName, QWidget *parent = nullptr);

    // Shows the stored values (any value but 1 leaves a box clear / picks "hide").
    void Load();

private:
    void WriteCloseChoice();
    void WriteFlag(QCheckBox *box, const QString &key);

    CIniFile m_ini;
    QString m_strUserName;
    QRadioButton *m_hideRadio;
    QRadioButton *m_exitRadio;
    QCheckBox *m_flashBox;
    QCheckBox *m_iconFlashBox;
};

} // namespace Kestwick
