/*
 * Draws a push button whose face is a colour swatch and opens a CColorPopup below it when clicked.
 * The automatic and other entries, the column count and the current colour are stored on the
 * button and passed in as options each time a palette is created. A colour picked in the palette
 * comes back through SetChosenColor, which stores it, repaints and emits colorChosen. The swatch
 * shows GetEffectiveColor, so the kAutomatic setting shows the automatic colour.
 */
#include "CSkinColorButton.h"

#include "CColorPopup.h"
#include "CjkFonts.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

CSkinColorButton::CSkinColorButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &CSkinColorButton::OpenPalette);
}

void CSkinColorButton::EnableAutomaticButton(const QString &label, quint32 automaticColor, bool enable)
{
    m_strAutomaticLabel = label;
    m_nAutomaticColor = automaticColor;
    m_bAutomaticEnabled = enable;
    // A repaint is needed because the automatic colour may be the one the swatch shows.
    update();
}

void CSkinColorButton::EnableOtherButton(const QString &label, bool enable)
{
    m_strOtherLabel = label;
    m_bOtherEnabled = enable;
}

void CSkinColorButton::SetColor(quint32 color)
{
    m_nColor = color;
    update();
}

quint32 CSkinColorButton::GetEffectiveColor() const
{
    // kAutomatic is replaced by the stored automatic colour, which is 0 until
    // EnableAutomaticButton sets one.
    return m_nColor == kAutomatic ? m_nAutomaticColor : m_nColor;
}

CColorPopup *CSkinColorButton::CurrentPalette() const
{
    return m_popup.data();
}

CColorPopup *CSkinColorButton::OpenPalette()
{
    // The QPointer is cleared when the palette is destroyed, so an open palette is reused and a
    // closed one is built again.
    if (m_popup)
        return m_popup;
    CColorPopup::Options options;
    // Entries that are not enabled are left out of the options.
    if (m_bAutomaticEnabled) {
        options.automaticLabel = m_strAutomaticLabel;
        options.automaticColor = m_nAutomaticColor;
    }
    if (m_bOtherEnabled)
        options.otherLabel = m_strOtherLabel;
    options.columns = m_nColumns;
    options.currentColor = GetEffectiveColor();
    m_popup = new CColorPopup(options, this);
    connect(m_popup, &CColorPopup::colorPicked, this, &CSkinColorButton::SetChosenColor);
    m_popup->adjustSize();
    // The palette's top-left corner is placed at the button's bottom-left corner in screen
    // coordinates.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    return m_popup;
}

void CSkinColorButton::SetChosenColor(quint32 color)
{
    SetColor(color);
    emit colorChosen();
}

void CSkinColorButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are removed so that only the button's bevel is drawn under the swatch.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // The whole face is the swatch: a highlight frame, a shadow frame, then the colour.
    const QRect outer = rect().adjusted(2, 2, -3, -3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(outer);
    // For a 40x20 button the outer frame starts at (2,2) and is 35x15, the inner one at (3,3) and
    // 33x13, and the fill at (4,4) and 32x12.
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(inner);
    // A disabled button shows the two frames with no colour inside.
    if (isEnabled())
        painter.fillRect(inner.adjusted(1, 1, 0, 0), ChatColorToQColor(GetEffectiveColor()));

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect();
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
