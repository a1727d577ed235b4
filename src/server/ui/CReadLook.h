#pragma once

#include <QDialog>

class QPlainTextEdit;

// The usage agreement (dialog 138). Its text cannot be edited: any change is undone at once.
class CReadLook : public QDialog
{
    Q_OBJECT
public:
    explicit CReadLook(QWidget *parent = nullptr);

    static QString AgreementText();

private:
    void RestoreText();

    QPlainTextEdit *m_agreement;   // id1000
};
