#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QPushButton>

class CBmpContainer;
class CRichEditCtrlEx;

// The emoticon button ":)". It owns the picture list (a picture's index is its picture number)
// and, on a left press, opens a CBmpContainer grid just above itself. A press while the grid is
// open does nothing. Keys and double clicks on the button do nothing.
// When a picture is chosen, pictureChosen(number) is emitted and, if an input box is set, the
// picture is inserted at its caret (replacing the selection) and the box gets the focus.
class CBmpPicker : public QPushButton
{
    Q_OBJECT
public:
    // The popup's result when nothing was chosen.
    static constexpr int kNothingChosen = -3;

    explicit CBmpPicker(QWidget *parent = nullptr);

    // Appends the picture of a bitmap file; a path that is empty or does not load adds nothing,
    // so the pictures after a missing file move down one number.
    void AddBitmapFile(const QString &path);
    void AddBitmap(const QImage &bitmap);
    // "img/1.bmp" ... "img/20.bmp", relative to the working directory.
    void AddStandardBitmaps();

    const QList<QImage> &GetPictures() const { return m_pictures; }
    int GetPictureCount() const { return int(m_pictures.size()); }
    int GetSelected() const { return m_nSelected; }
    bool IsOpen() const { return m_bOpen; }
    // The grid of the current opening, or null.
    CBmpContainer *CurrentPopup() const;

    void SetInputBox(CRichEditCtrlEx *input);

    // Opens the grid as a left press does; false when already open or there are no pictures.
    bool OpenPopup();
    // The grid's report: a picture number, or kNothingChosen.
    void OnPopupResult(int result);

signals:
    void pictureChosen(int pictureNumber);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QList<QImage> m_pictures;
    int m_nSelected = 0;
    bool m_bOpen = false;
    QPointer<CBmpContainer> m_popup;
    QPointer<CRichEditCtrlEx> m_input;
};
