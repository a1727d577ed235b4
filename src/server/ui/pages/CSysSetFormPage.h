#pragma once

#include "CIniFile.h"

#include <QWidget>

class QCheckBox;
class QRadioButton;

namespace Dunmoor {

// System settings page of the administration sheet (dialog 144): what closing the main window
// does, and whether clients may register. Loads from the administrator's section when first shown
// in an opening; the sheet writes the two keys on OK (WriteSettings).
class CSysSetFormPage : public QWidget
{
    Q_OBJECT
public:
    CSysSetFormPage(const QString &iniPath, const QString &adminName, QWidget *parent = nullptr);

    // Reads IsCloseExit and IsCanRegister into the controls.
    void Load();
    // Writes the controls' choices as IsCloseExit and IsCanRegister.
    void WriteSettings();

    // 0: hide to the notification area, 1: end the program.
    int CloseChoice() const;
    bool IsRegistrationForbidden() const;

private:
    CIniFile m_ini;
    QString m_strAdminName;
    QRadioButton *m_hideRadio;
    QRadioButton *m_exitRadio;
    QCheckBox *m_forbidRegister;
};

} // namespace Dunmoor
