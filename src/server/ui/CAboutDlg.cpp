/*
 * Builds the modal about box: the program picture above a default OK button that accepts the
 * dialog.
 */
#include "CAboutDlg.h"

#include "ServerArtwork.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("Brellow局域网聊天_服务器版"));

    auto *picture = new QLabel(this);
    picture->setPixmap(ServerArtwork::AboutPicture());

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("id1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // The fixed-size constraint sizes the dialog to the picture and button and keeps the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
