/*
 * Creates every control of the main window inside the given area. Each control is registered with
 * a CAnchorLayout at its base rectangle, converted from dialog units, together with an anchor. The
 * anchors make the chat area grow both ways, the status column slide right, the bottom row slide
 * down, and the online list slide right and grow taller. Each control is stored in a
 * CDunmoorDlgControls field and named by its control id, and Build must run before the window uses
 * them.
 */
#include "CDunmoorDlgControls.h"

#include "ControlIds.h"
#include "CAnchorLayout.h"
#include "CIpAddressEdit.h"

#include "CBmpPicker.h"
#include "CFormatBar.h"
#include "CNoVerticalListCtrl.h"
#include "CRichEditCtrlEx.h"
#include "CSkinColorButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// Dialog units of the window's 9-point font in pixels: 7/4 across, 27/16 down.
QRect Dlu(int x, int y, int w, int h)
{
    // Integer division truncates: Dlu(7, 3, 230, 270) gives x 12, y 5, width 402, height 455.
    return QRect(x * 7 / 4, y * 27 / 16, w * 7 / 4, h * 27 / 16);
}

using Anchor = CAnchorLayout::Anchor;
// Fields are moveRight, moveDown, growWider, growTaller, each a percent of the growth.
const Anchor kStay{0, 0, 0, 0};
const Anchor kRightColumn{100, 0, 0, 0};
const Anchor kRightColumnTaller{100, 0, 0, 100};
const Anchor kChatArea{0, 0, 100, 100};
const Anchor kBottomRow{0, 100, 0, 0};
const Anchor kBottomRight{100, 100, 0, 0};
const Anchor kInputBox{0, 100, 100, 0};

// The square buttons of the format row.
const QSize kFormatButtonSize(25, 23);

template <typename Widget>
Widget *Named(Widget *widget, int id)
{
    widget->setObjectName(ControlName(id));
    return widget;
}

QLabel *Label(QWidget *area, const QString &text, int id)
{
    auto *label = Named(new QLabel(text, area), id);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A hidden edit of no size at a button's lower edge: the balloon tips of that button's command
// point there.
QLineEdit *TipAnchor(QWidget *area, int id)
{
    auto *edit = Named(new QLineEdit(area), id);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setVisible(false);
    return edit;
}

QRect AtLowerMiddle(const QRect &button)
{
    return QRect(button.center().x(), button.bottom() + 1, 0, 0);
}

}

// 733 by 472 pixels, which is the layout's size hint and minimum size.
QSize CDunmoorDlgControls::BaseClientSize()
{
    // Everything of the template (right edge 412, bottom 273) plus its 7-unit margin.
    return QSize(419 * 7 / 4, 280 * 27 / 16);
}

void CDunmoorDlgControls::Build(QWidget *area)
{
    layout = new CAnchorLayout(BaseClientSize(), area);

    // Chat area.
    chatGroup = Named(new QGroupBox(QStringLiteral("聊天区："), area), 1040);
    layout->AddWidget(chatGroup, Dlu(7, 3, 230, 270), kChatArea);
    transcript = Named(new CRichEditCtrlEx(area), 1010);
    transcript->SetMode(CRichEditCtrlEx::kTranscriptMode);
    layout->AddWidget(transcript, Dlu(13, 16, 216, 177), kChatArea);

    // Only the top-left of this rectangle is used: x 22, y 330, where the emoticon button starts
    // the format row.
    const QRect row = Dlu(13, 196, 0, 0);
    emoticons = Named(new CBmpPicker(area), 1015);
    emoticons->setText(QStringLiteral(":)"));
    emoticons->setToolTip(QStringLiteral("选择表情"));
    layout->AddWidget(emoticons, QRect(row.topLeft(), kFormatButtonSize), kBottomRow);

    formatBar = new CFormatBar(FormatBarConfig::Server(), area);
    formatBar->setObjectName(QStringLiteral("formatBar"));
    const QRect fontList = Dlu(30, 196, 0, 0);
    const QRect targetList = Dlu(181, 196, 48, 14);
    // The format bar runs from the font list's x to 4 pixels left of the target list: 316 - 4 - 52
    // = 260 pixels wide, one button high.
    layout->AddWidget(formatBar,
                      QRect(fontList.left(), row.top(), targetList.left() - 4 - fontList.left(),
                            kFormatButtonSize.height()),
                      kBottomRow);

    chatTarget = Named(new QComboBox(area), 1014);
    chatTarget->addItem(QStringLiteral("所有人"));
    chatTarget->setToolTip(QStringLiteral("选择聊天对象"));
    layout->AddWidget(chatTarget, QRect(targetList.left(), row.top(), targetList.width(),
                                        kFormatButtonSize.height()),
                      kBottomRight);

    input = Named(new CRichEditCtrlEx(area), 1011);
    input->SetMode(CRichEditCtrlEx::kInputMode);
    input->SetTextLimit(2500);
    const QRect inputRect = Dlu(13, 210, 216, 42);
    // The input starts 3 pixels under the format row (330 + 23 + 3 = 356) and is 68 pixels high,
    // so its bottom edge stays at the template's 423.
    layout->AddWidget(input, QRect(inputRect.left(), row.top() + kFormatButtonSize.height() + 3,
                                   inputRect.width(), inputRect.bottom() - row.top()
                                                          - kFormatButtonSize.height() - 2),
                      kInputBox);

    status = Label(area, QStringLiteral("服务器未开启！"), 1035);
    layout->AddWidget(status, Dlu(15, 255, 90, 12), kBottomRow);
    closeButton = Named(new QPushButton(QStringLiteral("关闭"), area), 1013);
    // Not auto-default, so Enter does not press this button when it has focus.
    closeButton->setAutoDefault(false);
    layout->AddWidget(closeButton, Dlu(122, 254, 50, 14), kBottomRight);
    sendButton = Named(new QPushButton(QStringLiteral("发送"), area), 1012);
    sendButton->setAutoDefault(false);
    const QRect sendRect = Dlu(178, 254, 50, 14);
    layout->AddWidget(sendButton, sendRect, kBottomRight);
    sendTipAnchor = TipAnchor(area, 1001);
    // The tip anchor shares the button's anchor and moves with it. For sendRect (311, 428, 87, 23)
    // it sits at (354, 451) with no size.
    layout->AddWidget(sendTipAnchor, AtLowerMiddle(sendRect), kBottomRight);

    // Server status.
    statusGroup = Named(new QGroupBox(QStringLiteral("服务器状态："), area), 1036);
    layout->AddWidget(statusGroup, Dlu(243, 3, 169, 54), kRightColumn);
    layout->AddWidget(Label(area, QStringLiteral("服务器地址："), 1037), Dlu(250, 18, 46, 14),
                      kRightColumn);
    address = Named(new CIpAddressEdit(area), 1003);
    layout->AddWidget(address, Dlu(296, 17, 100, 15), kRightColumn);
    layout->AddWidget(Label(area, QStringLiteral("端口："), 1038), Dlu(272, 37, 24, 14),
                      kRightColumn);
    port = Named(new QLineEdit(area), 1000);
    // The validator only limits the field to at most ten digits; the range is checked by the
    // window.
    port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), port));
    layout->AddWidget(port, Dlu(296, 37, 40, 14), kRightColumn);
    startButton = Named(new QPushButton(QStringLiteral("开启服务器"), area), 1029);
    startButton->setAutoDefault(false);
    const QRect startRect = Dlu(346, 37, 50, 14);
    layout->AddWidget(startButton, startRect, kRightColumn);
    startTipAnchor = TipAnchor(area, 1004);
    layout->AddWidget(startTipAnchor, AtLowerMiddle(startRect), kRightColumn);

    // Online users.
    onlineGroup = Named(new QGroupBox(QStringLiteral("在线用户："), area), 1039);
    layout->AddWidget(onlineGroup, Dlu(243, 66, 169, 207), kRightColumnTaller);
    onlineList = Named(new CNoVerticalListCtrl(area), 1009);
    onlineList->InsertColumn(QStringLiteral("用户名"), 140);
    onlineList->InsertColumn(QStringLiteral("登录IP地址"), 128);
    onlineList->setSelectionMode(QAbstractItemView::SingleSelection);
    // A right click then emits customContextMenuRequested instead of showing a default menu.
    onlineList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->AddWidget(onlineList, Dlu(249, 81, 156, 186), kRightColumnTaller);

    // Group boxes are frames behind the controls they hold.
    for (QGroupBox *group : {chatGroup, statusGroup, onlineGroup})
        group->lower();
}
