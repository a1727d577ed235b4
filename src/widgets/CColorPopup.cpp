/*
 * Builds the colour button's palette popup: an optional automatic entry, a grid of ColorCell
 * swatches from StandardColors, and an optional entry for the full QColorDialog. The automatic
 * entry and the cells end in Pick, which emits colorPicked and closes the popup, which then
 * deletes itself. The other-colours entry emits nothing: it hands over to a dialog parented to the
 * popup's parent and closes the popup.
 */
#include "CColorPopup.h"

#include "CSkinColorButton.h"
#include "CjkFonts.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kCellSide = 16;

// A square swatch that paints its colour (style sheets would be overridden by a skin).
class ColorCell : public QToolButton
{
public:
    // Converts from the 0x00BBGGRR chat form once; the tooltip shows the colour as QColor::name()
    // gives it, "#rrggbb".
    ColorCell(quint32 color, QWidget *parent) : QToolButton(parent), m_color(ChatColorToQColor(color))
    {
        setFixedSize(kCellSide + 4, kCellSide + 4);
        setAutoRaise(true);
        setToolTip(m_color.name());
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base paint draws the button frame first, and the swatch goes on top. It is inset 2
        // pixels at the left and top and 3 at the right and bottom, because drawRect with a
        // 1-pixel pen covers one pixel past the rectangle's width and height.
        QToolButton::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(m_color);
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }

private:
    QColor m_color;
};

} // namespace

QList<quint32> CColorPopup::StandardColors()
{
    // 40 values written as 0xRRGGBB and converted to the chat form in this order. With the default
    // 10 columns they fill 4 rows.
    static const QList<QRgb> rgb = {
        0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333, 0x800000, 0xFF6600,
        0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080, 0xFF0000, 0xFF9900, 0x99CC00, 0x339966,
        0x33CCCC, 0x3366FF, 0x800080, 0x969696, 0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF,
        0x993366, 0xC0C0C0, 0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF,
    };
    QList<quint32> colors;
    for (QRgb value : rgb)
        colors << QColorToChatColor(QColor(value));
    return colors;
}

CColorPopup::CColorPopup(const Options &options, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_options(options)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    if (!options.automaticLabel.isEmpty()) {
        auto *automatic = new QToolButton(this);
        automatic->setObjectName(QStringLiteral("automaticEntry"));
        automatic->setText(options.automaticLabel);
        automatic->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QPixmap swatch(12, 12);
        swatch.fill(ChatColorToQColor(options.automaticColor));
        automatic->setIcon(swatch);
        automatic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(automatic, &QToolButton::clicked, this, [this] { Pick(CSkinColorButton::kAutomatic); });
        layout->addWidget(automatic);
    }

    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    const QList<quint32> colors = StandardColors();
    // Keeps i / columns and i % columns defined when the option is 0 or negative; Columns() still
    // reports the stored option. With 8 columns, cell 17 goes to row 2, column 1.
    const int columns = qMax(1, options.columns);
    for (int i = 0; i < colors.size(); ++i) {
        auto *cell = new ColorCell(colors[i], this);
        cell->setObjectName(QStringLiteral("colorCell%1").arg(i));
        const quint32 color = colors[i];
        connect(cell, &QToolButton::clicked, this, [this, color] { Pick(color); });
        grid->addWidget(cell, i / columns, i % columns);
    }
    layout->addLayout(grid);

    if (!options.otherLabel.isEmpty()) {
        auto *other = new QToolButton(this);
        other->setObjectName(QStringLiteral("otherEntry"));
        other->setText(options.otherLabel);
        other->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(other, &QToolButton::clicked, this, &CColorPopup::OpenColorDialog);
        layout->addWidget(other);
    }
}

void CColorPopup::Pick(quint32 color)
{
    emit colorPicked(color);
    close();
}

void CColorPopup::OpenColorDialog()
{
    // The full dialog outlives the popup; it reports to the popup's parent button through the
    // signal connection made here before the popup goes away.
    QWidget *owner = parentWidget();
    auto *dialog = new QColorDialog(ChatColorToQColor(m_options.currentColor), owner);
    dialog->setObjectName(QStringLiteral("fullColorDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // qobject_cast gives null when the parent is not a CSkinColorButton; the dialog still opens
    // but reports nothing.
    auto *button = qobject_cast<CSkinColorButton *>(owner);
    // The QPointer turns null if the button is destroyed while the dialog is open, so the lambda
    // checks it before use.
    QPointer<CSkinColorButton> target(button);
    // The dialog is the context object, so the connection lasts as long as the dialog, not the
    // popup that is deleted after close().
    connect(dialog, &QColorDialog::colorSelected, dialog, [target](const QColor &color) {
        if (target)
            target->SetChosenColor(QColorToChatColor(color));
    });
    // After this close only locals are used, since the popup is about to delete itself.
    close();
    dialog->open();
}
