#pragma once

#include <QDialog>
#include <QList>
#include <QSet>

#include <functional>

class QListWidget;
class QStackedWidget;

// The settings sheet frame of both programs: the page names listed on the left (80 px wide), the
// active page on the right, OK and Cancel below (no Help, no Apply). The caller adds its pages
// once (the sheet owns them, so they and their members live as long as the sheet), sets the start
// page before each opening and runs it. The close button counts as Cancel.
//
// Pages are plain QWidgets. A page loads itself when pageFirstShown(index) is emitted: once per
// opening, the first time it becomes the active page. Only pages shown during an opening may
// write their settings on OK; WasPageShown() tells which.
//
// Object names: OK "id1", Cancel "id2", the page list "sheetPageList".
class CAdvancedPropertySheet : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kNavigationWidth = 80;

    explicit CAdvancedPropertySheet(const QString &caption, QWidget *parent = nullptr);

    // Appends a page under its name; returns its index.
    int AddPage(QWidget *page, const QString &name);
    int GetPageCount() const;
    QWidget *GetPage(int index) const;
    QString GetPageName(int index) const;

    // The page an opening starts at (0 when out of range).
    void SetStartPage(int index) { m_nStartPage = index; }
    int GetStartPage() const { return m_nStartPage; }

    // Runs the sheet modally; returns QDialog::Accepted (OK) or QDialog::Rejected.
    // (open() and show() work as well: each opening starts at the start page.)
    int DoModal() { return exec(); }

    // Makes another page the active one while the sheet is open.
    void SetActivePage(int index);
    int GetActiveIndex() const;

    // Pages shown during the current opening (or the last one, once closed).
    bool WasPageShown(int index) const { return m_shownPages.contains(index); }
    QList<int> ShownPages() const;

    // Decides on OK: return false to keep the sheet open (after telling the person why).
    // Without a handler OK always closes.
    using OkHandler = std::function<bool()>;
    void SetOkHandler(OkHandler handler) { m_okHandler = std::move(handler); }

signals:
    // A page becomes active for the first time in this opening: load it now.
    void pageFirstShown(int index);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ActivatePage(int index);

    QListWidget *m_pageList;
    QStackedWidget *m_pageStack;
    int m_nStartPage = 0;
    QSet<int> m_shownPages;
    OkHandler m_okHandler;
};
