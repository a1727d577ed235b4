/*
 * Builds the about dialog: the program picture beside two lines of text, with one OK button below
 * that accepts the dialog. The dialog and its button get fixed object names.
 */
#include "CKestwickAboutDlg.h"

#include "KestwickArtwork.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CKestwickAboutDlg::CKestwickAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dialog100"));
    setWindowTitle(QStringLiteral("Brellow局域网聊天_客户端版"));
    // Removes the title bar's help button, which would have nothing to show.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *picture = new QLabel;
    picture->setPixmap(KestwickArtwork::AboutPicture());
    auto *text = new QLabel(QStringLiteral("Kestwick 1.0\nBrellow局域网聊天客户端"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("id1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    // Stretch 1 gives the spare width to the text, so the picture keeps its own size.
    top->addWidget(text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}
