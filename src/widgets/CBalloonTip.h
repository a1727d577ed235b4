#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QTimer;

// A balloon with a title, a text and an icon, pointing at a widget. Showing it neither moves the
// focus nor touches the widget's text. One balloon at a time: showing a new one closes the old.
// The anchor may be a hidden zero-size edit placed at a button; the balloon then points at that spot.
// It closes on a click, when the anchor gets a key press or is destroyed, or after a while.
class CBalloonTip : public QFrame
{
    Q_OBJECT
public:
    // The icon numbers of the edit balloon: 4 information, 5 warning, 6 error (0 or others: none).
    enum Icon { kNone = 0, kInfo = 4, kWarning = 5, kError = 6 };

    static CBalloonTip *Show(QWidget *anchor, const QString &title, const QString &text, int icon);
    // The balloon showing now, or null.
    static CBalloonTip *Current();
    static void HideCurrent();

    QString Title() const { return m_strTitle; }
    QString Text() const { return m_strText; }
    int IconNumber() const { return m_nIcon; }
    QWidget *Anchor() const { return m_anchor; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    CBalloonTip(QWidget *anchor, const QString &title, const QString &text, int icon);
    void PlaceAtAnchor();

    QPointer<QWidget> m_anchor;
    QString m_strTitle;
    QString m_strText;
    int m_nIcon;
    QTimer *m_hideTimer;
};
