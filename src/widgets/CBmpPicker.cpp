/*
 * Implements the emoticon button. It collects pictures, opens one CBmpContainer grid per left
 * press, and gets the grid's result back through OnPopupResult. m_bOpen and the pressed look are
 * set before the grid exists and are reset on every path that ends an opening, so the next press
 * can open a new grid.
 */
#include "CBmpPicker.h"

#include "CBmpContainer.h"
#include "CRichEditCtrlEx.h"

#include <QKeyEvent>
#include <QMouseEvent>

CBmpPicker::CBmpPicker(QWidget *parent)
    : QPushButton(QStringLiteral(":)"), parent)
{
}

void CBmpPicker::AddBitmapFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // A file that fails to load gives a null QImage, which AddBitmap drops.
    AddBitmap(QImage(path));
}

void CBmpPicker::AddBitmap(const QImage &bitmap)
{
    if (!bitmap.isNull())
        m_pictures.append(bitmap);
}

void CBmpPicker::AddStandardBitmaps()
{
    for (int i = 1; i <= 20; ++i)
        AddBitmapFile(QStringLiteral("img/%1.bmp").arg(i));
}

CBmpContainer *CBmpPicker::CurrentPopup() const
{
    return m_popup.data();
}

bool CBmpPicker::OpenPopup()
{
    if (m_bOpen)
        return false;
    m_bOpen = true;
    setDown(true);
    auto *popup = new CBmpContainer;
    // False here means the list is empty; the unused popup is deleted and the button restored.
    if (!popup->CreatePopup(mapToGlobal(QPoint(0, 0)), this, m_pictures)) {
        delete popup;
        m_bOpen = false;
        setDown(false);
        return false;
    }
    m_popup = popup;
    popup->show();
    popup->setFocus(Qt::PopupFocusReason);
    return true;
}

void CBmpPicker::OnPopupResult(int result)
{
    // The grid closes itself right after this call, so the pointer is dropped now.
    m_popup.clear();
    // kNothingChosen (-3) fails this range test, so only the button state is reset.
    if (result >= 0 && result < m_pictures.size()) {
        m_nSelected = result;
        // The box gets the focus only when the insertion succeeds.
        if (m_input && m_input->InsertPicture(m_pictures.at(result), result))
            m_input->setFocus(Qt::OtherFocusReason);
        emit pictureChosen(result);
    }
    setDown(false);
    update();
    m_bOpen = false;
}

void CBmpPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OpenPopup();
    event->accept();
}

void CBmpPicker::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();  // the press opened the grid; the release must not "click" the button
}

void CBmpPicker::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void CBmpPicker::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void CBmpPicker::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}

void CBmpPicker::SetInputBox(CRichEditCtrlEx *input)
{
    m_input = input;
}
