#pragma once

#include "CIniFile.h"
#include "ChatFont.h"

#include <QSize>
#include <QTextCharFormat>
#include <QWidget>

#include <functional>

class CRichEditCtrlEx;
class CSkinColorButton;
class QComboBox;
class QHBoxLayout;
class QPushButton;

// What differs between the two programs' format bars.
struct FormatBarConfig {
    int fontListId = 0;
    int sizeListId = 0;
    int boldId = 0;
    int italicId = 0;
    int underlineId = 0;
    int colorId = 0;
    QString colorText;          // the colour button's caption (its face shows only the colour)
    quint32 automaticColor = 0; // 0x00BBGGRR
    QSize buttonSize;           // B, I, U and colour; invalid = the style's size

    static FormatBarConfig Server();  // ids 1016..1021, automatic red (255), 25 x 23 buttons
    static FormatBarConfig Client();  // ids 1028..1033, automatic black (0)
};

// The row that chooses the font of outgoing messages: font list, size list, B/I/U toggles and
// the colour button. Every change goes at once to the input box's default format and to the
// person's section of the users settings file (FontName, FontSize, IsBold, IsItalic,
// IsUnderline, FontColor). The controls get the object names id<N> of the config.
// The window may add its own controls to the row through RowLayout() (the emoticon button at
// the left, the recipient list at the right).
class CFormatBar : public QWidget
{
    Q_OBJECT
public:
    explicit CFormatBar(const FormatBarConfig &config, QWidget *parent = nullptr);

    void SetInputBox(CRichEditCtrlEx *input) { m_input = input; }
    // Where changes are written: the person's section of the users file. Until set, nowhere.
    void SetSettings(const CIniFile &ini, const QString &section);

    // Start-up: with the section present, selects the stored face and size by prefix search and
    // sets the toggles and the colour; otherwise selects 宋体 and 10, the automatic colour, and
    // writes the six keys. Then applies everything to the input box.
    // Returns whether the section was present (the caller decides its own keys on that).
    bool LoadSettings();

    // Selects the first entry beginning with `prefix` (case-insensitive), searching from the
    // second entry round to the first; leaves the list unchanged when nothing matches.
    static bool SelectByPrefix(QComboBox *list, const QString &prefix);

    // The six values for a chat record.
    ChatFont CurrentFont() const;
    // Writes the whole current font into the input box's default format.
    void ApplyToInputBox();

    QComboBox *FontList() const { return m_fontList; }
    QComboBox *SizeList() const { return m_sizeList; }
    QPushButton *BoldButton() const { return m_bold; }
    QPushButton *ItalicButton() const { return m_italic; }
    QPushButton *UnderlineButton() const { return m_underline; }
    CSkinColorButton *ColorButton() const { return m_color; }
    QHBoxLayout *RowLayout() const { return m_row; }

signals:
    void fontChanged(const ChatFont &font);

private:
    void OnFontNameChanged();
    void OnFontSizeChanged();
    void OnToggle(QPushButton *button, const QString &key);
    void OnColorChosen();
    void UpdateInputFormat(const std::function<void(QTextCharFormat &)> &change);
    void WriteString(const QString &key, const QString &value);
    void WriteInt(const QString &key, int value);

    FormatBarConfig m_config;
    QHBoxLayout *m_row;
    QComboBox *m_fontList;
    QComboBox *m_sizeList;
    QPushButton *m_bold;
    QPushButton *m_italic;
    QPushButton *m_underline;
    CSkinColorButton *m_color;
    CRichEditCtrlEx *m_input = nullptr;
    CIniFile m_ini;
    QString m_strSection;
};
