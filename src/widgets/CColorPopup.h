#pragma once

#include <QFrame>

class QGridLayout;

// The colour button's palette: an automatic entry at the top, colour cells in rows of a given
// number of columns, and an entry that opens the full colour dialog. Emits colorPicked with a
// 0x00BBGGRR colour or CSkinColorButton::kAutomatic, then closes (it deletes itself).
// Cells have the object names "colorCell<i>", the entries "automaticEntry" and "otherEntry".
class CColorPopup : public QFrame
{
    Q_OBJECT
public:
    struct Options {
        QString automaticLabel;   // empty: no automatic entry
        quint32 automaticColor = 0;
        QString otherLabel;       // empty: no other-colours entry
        int columns = 10;
        quint32 currentColor = 0;
    };

    CColorPopup(const Options &options, QWidget *parent);

    // The palette's colours, 0x00BBGGRR, in cell order.
    static QList<quint32> StandardColors();
    int Columns() const { return m_options.columns; }

signals:
    void colorPicked(quint32 color);

private:
    void Pick(quint32 color);
    void OpenColorDialog();

    Options m_options;
};
