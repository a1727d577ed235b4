#pragma once

#include <QAbstractButton>
#include <QImage>

// A picture cell of the emoticon grid. Plain it shows its picture; while the mouse rests on it,
// a light fill, the picture darkened by the mask "img/InnerButtonMark.bmp" (combined with AND)
// and an outline. A cell smaller than its picture shows it stretched.
class CInnerButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CInnerButton(QWidget *parent = nullptr);

    // The picture to show (not owned in spirit: a shared copy of the picker's image).
    void SetBitmap(const QImage &bitmap);
    QImage Bitmap() const { return m_bitmap; }
    bool IsHovering() const { return m_bHover; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage m_bitmap;
    bool m_bHover = false;
};
