#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace Dunmoor {

// Message filter page of the administration sheet (dialog 145): the public (1041) and the private
// (1043) chat filter lists, each a text of words each followed by ";". The page shows the lists in
// use; a text becomes the pending list when it leaves its edit. The server applies pending lists
// only after the sheet's OK.
class CMsgFilterFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit CMsgFilterFormPage(QWidget *parent = nullptr);

    // Shows the lists in use.
    void Load(const QString &publicList, const QString &privateList);

    QString PublicText() const;
    QString PrivateText() const;

signals:
    // A text left its edit.
    void publicListEdited(const QString &text);
    void privateListEdited(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_publicList;
    QPlainTextEdit *m_privateList;
};

} // namespace Dunmoor
