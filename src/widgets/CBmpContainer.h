#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

class CBmpPicker;
class CInnerButton;

// The emoticon grid: a borderless popup of 10 columns, one CInnerButton per picture, cells the
// size of the first picture plus 4 pixels, placed directly above the picker button and
// left-aligned with it. A cell click reports its picture number to the picker; losing the focus
// (a click elsewhere, Escape) reports CBmpPicker::kNothingChosen. It deletes itself on closing.
class CBmpContainer : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    static constexpr int kFirstCellId = 10000;

    CBmpContainer();

    // Builds the grid for the picker whose top-left screen corner is given; false (building
    // nothing) for an empty list. Does not show it.
    virtual bool CreatePopup(const QPoint &pickerTopLeft, CBmpPicker *picker,
                             const QList<QImage> &pictures);

    int Rows() const { return m_nRows; }
    int Columns() const { return kColumns; }
    QSize CellSize() const { return {m_nCellWidth, m_nCellHeight}; }
    const QList<CInnerButton *> &Cells() const { return m_cells; }

    // Reports the result to the picker once, then closes.
    void CloseWithResult(int result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QPointer<CBmpPicker> m_picker;
    int m_nCellWidth = 0;
    int m_nCellHeight = 0;
    int m_nRows = 0;
    QList<CInnerButton *> m_cells;
    bool m_bReported = false;
};
