#pragma once

#include <QDialog>

// The about box (dialog 100): a picture and an OK button.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
