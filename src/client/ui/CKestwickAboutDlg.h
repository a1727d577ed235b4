#pragma once

#include <QDialog>

// The about box (dialog 100): the program's picture, name and an OK button.
class CKestwickAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CKestwickAboutDlg(QWidget *parent = nullptr);
};
