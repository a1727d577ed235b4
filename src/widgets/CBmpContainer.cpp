/*
 * Builds and runs the emoticon grid popup. CreatePopup sizes the window from the first picture and
 * makes one CInnerButton per picture, and each button calls CloseWithResult with its index. A cell
 * click, a press outside, and a hide after losing the focus all end in CloseWithResult. There the
 * m_bReported flag lets the picker's OnPopupResult run at most once per popup before the popup
 * closes and deletes itself.
 */
#include "CBmpContainer.h"

#include "ControlIds.h"
#include "CBmpPicker.h"
#include "CInnerButton.h"

#include <QMouseEvent>
#include <QPainter>

CBmpContainer::CBmpContainer()
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("emoticonPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
}

bool CBmpContainer::CreatePopup(const QPoint &pickerTopLeft, CBmpPicker *picker,
                                const QList<QImage> &pictures)
{
    if (pictures.isEmpty())
        return false;
    m_picker = picker;
    // The cell size comes from the first picture only, with 2 pixels of margin on each side.
    m_nCellWidth = pictures.first().width() + 4;
    m_nCellHeight = pictures.first().height() + 4;
    // Ceiling division: 23 pictures give (23 + 9) / 10 = 3 rows.
    m_nRows = int((pictures.size() + kColumns - 1) / kColumns);

    // Directly above the picker, left-aligned with it; not moved to stay on the screen.
    const int width = kColumns * m_nCellWidth;
    // The height is 2 pixels more than the rows, and the y offset puts the popup's bottom edge on
    // the picker's top edge.
    const int height = m_nRows * m_nCellHeight + 2;
    setGeometry(pickerTopLeft.x(), pickerTopLeft.y() - height, width, height);

    for (int i = 0; i < pictures.size(); ++i) {
        const int row = i / kColumns;
        const int column = i % kColumns;
        auto *cell = new CInnerButton(this);
        cell->setObjectName(ControlName(kFirstCellId + i));
        cell->setGeometry(column * m_nCellWidth + 2, row * m_nCellHeight + 2, m_nCellWidth - 4,
                          m_nCellHeight - 4);
        cell->SetBitmap(pictures.at(i));
        // The captured index is the position in the list passed in, which is the picker's own
        // list, so it is the picture number.
        connect(cell, &CInnerButton::clicked, this, [this, i] { CloseWithResult(i); });
        m_cells.append(cell);
    }
    return true;
}

void CBmpContainer::CloseWithResult(int result)
{
    // hide() below runs hideEvent, which calls here again; the flag stops a second report and a
    // second close.
    if (m_bReported)
        return;
    m_bReported = true;
    hide();
    if (m_picker)
        m_picker->OnPopupResult(result);
    close();
}

void CBmpContainer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Closed by losing the focus (a click elsewhere, Escape, another window): nothing chosen.
    if (!m_bReported)
        CloseWithResult(CBmpPicker::kNothingChosen);
}

void CBmpContainer::mousePressEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (!rect().contains(event->position().toPoint())) {
        // A press on the picker itself closes the grid and must not open a new one.
        if (m_picker && m_picker->rect().contains(m_picker->mapFromGlobal(global)))
            setAttribute(Qt::WA_NoMouseReplay);
        CloseWithResult(CBmpPicker::kNothingChosen);
        return;
    }
    QWidget::mousePressEvent(event);
}

void CBmpContainer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(79, 107, 160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(222, 222, 222));
    for (int i = 1; i < m_nRows; ++i)
        painter.drawLine(2, i * m_nCellHeight, width() - 3, i * m_nCellHeight);
    painter.setPen(QColor(165, 182, 222));
    for (int i = 1; i < kColumns; ++i)
        painter.drawLine(i * m_nCellWidth, 2, i * m_nCellWidth, m_nRows * m_nCellHeight - 2);
}
