#pragma once

#include <QSize>

class CAnchorLayout;
class CBmpPicker;
class CFormatBar;
class CIpAddressEdit;
class CNoVerticalListCtrl;
class CRichEditCtrlEx;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The main window's controls (dialog 102) with their ids as object names, texts, tooltips and
// their places in the anchor table that moves and stretches them as the window grows.
struct CDunmoorDlgControls
{
    // The area the controls fill when the window opens; it cannot be made smaller.
    static QSize BaseClientSize();

    // Creates every control as a child of area and gives area the anchor layout.
    void Build(QWidget *area);

    CAnchorLayout *layout = nullptr;
    QGroupBox *chatGroup = nullptr;           // 1040
    CRichEditCtrlEx *transcript = nullptr;    // 1010
    CBmpPicker *emoticons = nullptr;          // 1015
    CFormatBar *formatBar = nullptr;          // 1016 .. 1021
    QComboBox *chatTarget = nullptr;          // 1014
    CRichEditCtrlEx *input = nullptr;         // 1011
    QLabel *status = nullptr;                 // 1035
    QPushButton *closeButton = nullptr;       // 1013
    QPushButton *sendButton = nullptr;        // 1012
    QLineEdit *sendTipAnchor = nullptr;       // 1001
    QGroupBox *statusGroup = nullptr;         // 1036
    CIpAddressEdit *address = nullptr;        // 1003
    QLineEdit *port = nullptr;                // 1000
    QPushButton *startButton = nullptr;       // 1029
    QLineEdit *startTipAnchor = nullptr;      // 1004
    QGroupBox *onlineGroup = nullptr;         // 1039
    CNoVerticalListCtrl *onlineList = nullptr; // 1009
};
