#pragma once

#include <QPointer>
#include <QPushButton>

class CColorPopup;

// The format bar's colour button: its whole face is the colour swatch (two thin frames, then
// the colour; no arrow). A click opens a palette with an automatic entry at the top, colour
// cells in columns and an entry that opens the full colour dialog. colorChosen() follows a choice.
// Colours are 0x00BBGGRR; kAutomatic stands for "the automatic colour".
class CSkinColorButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr quint32 kAutomatic = 0xFFFFFFFFu;

    explicit CSkinColorButton(QWidget *parent = nullptr);

    void EnableAutomaticButton(const QString &label, quint32 automaticColor, bool enable = true);
    void EnableOtherButton(const QString &label, bool enable = true);
    void SetColumnsNumber(int columns) { m_nColumns = qMax(1, columns); }
    int GetColumnsNumber() const { return m_nColumns; }

    // The current colour, or kAutomatic.
    void SetColor(quint32 color);
    quint32 GetColor() const { return m_nColor; }
    quint32 GetAutomaticColor() const { return m_nAutomaticColor; }
    QString GetAutomaticLabel() const { return m_strAutomaticLabel; }
    QString GetOtherLabel() const { return m_strOtherLabel; }
    // The colour in effect: the automatic colour while the automatic setting is chosen.
    quint32 GetEffectiveColor() const;

    // Opens the palette below the button (a click does the same); the palette of the current
    // opening, or null.
    CColorPopup *OpenPalette();
    CColorPopup *CurrentPalette() const;

    // A colour chosen by the person (palette, full dialog): sets it and emits colorChosen().
    void SetChosenColor(quint32 color);

signals:
    void colorChosen();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint32 m_nColor = kAutomatic;
    quint32 m_nAutomaticColor = 0;
    QString m_strAutomaticLabel;
    bool m_bAutomaticEnabled = false;
    QString m_strOtherLabel;
    bool m_bOtherEnabled = false;
    int m_nColumns = 10;
    QPointer<CColorPopup> m_popup;
};
