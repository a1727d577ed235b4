/*
 * Shows a tooltip-style balloon with an optional standard icon, a bold title and text, its pointer
 * touching the bottom edge of an anchor widget. One static pointer tracks the current balloon, so
 * Show first hides any other. HideCurrent clears that pointer, hides the balloon and deletes it
 * later. The balloon also goes after ten seconds, on a click on it, on a key press in the anchor,
 * when the anchor's window moves or hides, and when the anchor is destroyed.
 */
#include "CBalloonTip.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kPointerHeight = 10;
constexpr int kPointerInset = 16;
constexpr int kCornerRadius = 6;
constexpr int kHideAfterMs = 10000;

QPointer<CBalloonTip> &CurrentTip()
{
    // A QPointer, so it reads null once the tip is deleted by any route.
    static QPointer<CBalloonTip> tip;
    return tip;
}

QStyle::StandardPixmap PixmapForIcon(int icon)
{
    switch (icon) {
    case CBalloonTip::kInfo: return QStyle::SP_MessageBoxInformation;
    case CBalloonTip::kWarning: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxCritical;
    }
}

} // namespace

CBalloonTip *CBalloonTip::Show(QWidget *anchor, const QString &title, const QString &text, int icon)
{
    HideCurrent();
    if (!anchor)
        return nullptr;
    auto *tip = new CBalloonTip(anchor, title, text, icon);
    CurrentTip() = tip;
    tip->PlaceAtAnchor();
    tip->show();
    return tip;
}

CBalloonTip *CBalloonTip::Current()
{
    return CurrentTip().data();
}

void CBalloonTip::HideCurrent()
{
    if (CBalloonTip *tip = CurrentTip().data()) {
        // Cleared before hiding so that a nested call finds no tip and does nothing.
        CurrentTip().clear();
        tip->hide();
        // Deferred because HideCurrent runs from the tip's own handlers, such as its timer and its
        // mouse press.
        tip->deleteLater();
    }
}

CBalloonTip::CBalloonTip(QWidget *anchor, const QString &title, const QString &text, int icon)
    : QFrame(anchor->window(), Qt::ToolTip | Qt::FramelessWindowHint)
    , m_anchor(anchor)
    , m_strTitle(title)
    , m_strText(text)
    , m_nIcon(icon)
    , m_hideTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("balloonTip"));
    // The anchor keeps focus and its window stays active while the balloon shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);

    auto *layout = new QGridLayout(this);
    // The top margin leaves room for the pointer strip drawn above the rounded body.
    layout->setContentsMargins(10, 8 + kPointerHeight, 12, 10);
    layout->setHorizontalSpacing(8);
    int textColumn = 0;
    if (icon == kInfo || icon == kWarning || icon == kError) {
        auto *iconLabel = new QLabel(this);
        const int side = style()->pixelMetric(QStyle::PM_SmallIconSize) * 2;
        iconLabel->setPixmap(style()->standardIcon(PixmapForIcon(icon)).pixmap(side, side));
        iconLabel->setAlignment(Qt::AlignTop);
        layout->addWidget(iconLabel, 0, 0, 2, 1);
        textColumn = 1;
    }
    auto *titleLabel = new QLabel(title, this);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    titleLabel->setTextFormat(Qt::PlainText);
    auto *textLabel = new QLabel(text, this);
    textLabel->setTextFormat(Qt::PlainText);
    textLabel->setWordWrap(text.size() > 40);
    layout->addWidget(titleLabel, 0, textColumn);
    layout->addWidget(textLabel, 1, textColumn);

    connect(anchor, &QObject::destroyed, this, [] { QTimer::singleShot(0, &CBalloonTip::HideCurrent); });
    // Filters go on after the current event: installing one while Qt walks the anchor's filter
    // list (a tip shown from another filter) would run that filter again, and again.
    QTimer::singleShot(0, this, [this] {
        if (!m_anchor)
            return;
        m_anchor->installEventFilter(this);
        m_anchor->window()->installEventFilter(this);
    });
    m_hideTimer->setSingleShot(true);
    connect(m_hideTimer, &QTimer::timeout, this, &CBalloonTip::HideCurrent);
    m_hideTimer->start(kHideAfterMs);
}

void CBalloonTip::PlaceAtAnchor()
{
    adjustSize();
    // The pointer touches the anchor's bottom edge near its left; a zero-size anchor is a point.
    const QPoint target = m_anchor->mapToGlobal(
        QPoint(qMin(m_anchor->width() / 2, kPointerInset), m_anchor->height()));
    // An anchor 200 px wide gives a target 16 px in from its left, so the tip's left edge lines up
    // with the anchor's. One 10 px wide gives a target 5 px in, so the tip starts 11 px left of
    // the anchor.
    QPoint topLeft(target.x() - kPointerInset, target.y());
    if (const QScreen *screen = m_anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // Only the horizontal position is kept on the screen. qMax keeps the upper bound from
        // falling below the lower one when the tip is wider than the area.
        topLeft.setX(qBound(area.left(), topLeft.x(), qMax(area.left(), area.right() - width())));
    }
    move(topLeft);
}

bool CBalloonTip::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_anchor) {
        QTimer::singleShot(0, &CBalloonTip::HideCurrent);
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == m_anchor)
            QTimer::singleShot(0, &CBalloonTip::HideCurrent);
        break;
    case QEvent::Hide:
    case QEvent::Move:
        if (watched == m_anchor->window() && watched != m_anchor)
            QTimer::singleShot(0, &CBalloonTip::HideCurrent);
        break;
    default:
        break;
    }
    // Never consumes the watched events; hiding is always queued until after the filter.
    return false;
}

void CBalloonTip::mousePressEvent(QMouseEvent *)
{
    HideCurrent();
}

void CBalloonTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half-pixel insets put the 1 px outline on pixel centres; the top kPointerHeight pixels are
    // left for the pointer.
    const QRectF body = QRectF(rect()).adjusted(0.5, kPointerHeight + 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, kCornerRadius, kCornerRadius);
    QPainterPath pointer;
    pointer.moveTo(kPointerInset - 8, body.top() + 1);
    pointer.lineTo(kPointerInset, 0.5);
    pointer.lineTo(kPointerInset + 2, body.top() + 1);
    pointer.closeSubpath();
    // United with the body so the pen draws one outline, with no line across the pointer's base.
    path = path.united(pointer);
    painter.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawPath(path);
}
