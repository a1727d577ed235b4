/*
 * A Qt-only version of the three skin calls. Attach switches the application to the Fusion style
 * with a light blue palette, SetTitleMenuBar gives every menu bar under a window a style sheet,
 * and Map sets one control's Base colour to white. Each returns 0 and changes nothing when the
 * environment switch is set or its target is missing.
 */
#include "SkinH.h"

#include <QApplication>
#include <QMenuBar>
#include <QPalette>
#include <QStyleFactory>

namespace {

bool SkinDisabled()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only a
    // non-zero integer turns the skin off.
    return qEnvironmentVariableIntValue("BRELLOW_NO_SKIN") != 0;
}

} // namespace

int SkinH_Attach()
{
    if (SkinDisabled() || !qApp)
        return 0;
    // If the Fusion style cannot be created, the current style stays and only the palette changes.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(233, 238, 246));
    palette.setColor(QPalette::Button, QColor(223, 230, 243));
    palette.setColor(QPalette::Highlight, QColor(79, 107, 160));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(QPalette::ToolTipText, QColor(40, 40, 40));
    QApplication::setPalette(palette);
    return 0;
}

int SkinH_SetTitleMenuBar(QWidget *mainWindow, int, int, int, int)
{
    if (SkinDisabled() || !mainWindow)
        return 0;
    for (QMenuBar *bar : mainWindow->findChildren<QMenuBar *>()) {
        bar->setStyleSheet(QStringLiteral(
            "QMenuBar { background: #dfe6f3; } QMenuBar::item:selected { background: #4f6ba0; color: white; }"));
    }
    return 0;
}

int SkinH_Map(QWidget *control, int)
{
    if (SkinDisabled() || !control)
        return 0;
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, Qt::white);
    control->setPalette(palette);
    return 0;
}
