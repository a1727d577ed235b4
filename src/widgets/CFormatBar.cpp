/*
 * Builds and drives the font row shared by the two programs' windows. FormatBarConfig supplies the
 * object ids, the colour caption, the automatic colour and the button size. Each control change
 * goes through UpdateInputFormat, which edits the input box's default character format and emits
 * fontChanged with the whole current font; the handler then writes its one key to the settings
 * section. LoadSettings sets the controls with the lists' and toggles' signals blocked and applies
 * everything in one step afterwards. SetInputBox and SetSettings decide whether the input box and
 * the file are reached at all.
 */
#include "CFormatBar.h"

#include "ControlIds.h"
#include "CRichEditCtrlEx.h"
#include "CSkinColorButton.h"
#include "CjkFonts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// The size list holds 8 to 22, one item each, so an item's index is its size minus 8;
// kFirstUseSizeIndex 2 is size 10.
constexpr int kSmallestSize = 8;
constexpr int kLargestSize = 22;
constexpr int kFirstUseSizeIndex = 2;  // "10"

} // namespace

FormatBarConfig FormatBarConfig::Server()
{
    FormatBarConfig config;
    config.fontListId = 1016;
    config.sizeListId = 1017;
    config.boldId = 1018;
    config.italicId = 1019;
    config.underlineId = 1020;
    config.colorId = 1021;
    config.colorText = QStringLiteral("C");
    config.automaticColor = 255;
    config.buttonSize = QSize(25, 23);
    return config;
}

FormatBarConfig FormatBarConfig::Client()
{
    FormatBarConfig config;
    config.fontListId = 1028;
    config.sizeListId = 1029;
    config.boldId = 1030;
    config.italicId = 1031;
    config.underlineId = 1032;
    config.colorId = 1033;
    config.colorText = QStringLiteral("颜色");
    // buttonSize stays invalid here, so the constructor sizes the buttons from their size hint
    // instead.
    config.automaticColor = 0;
    return config;
}

CFormatBar::CFormatBar(const FormatBarConfig &config, QWidget *parent)
    : QWidget(parent)
    , m_config(config)
    , m_row(new QHBoxLayout(this))
    , m_fontList(new QComboBox(this))
    , m_sizeList(new QComboBox(this))
    , m_bold(new QPushButton(QStringLiteral("B"), this))
    , m_italic(new QPushButton(QStringLiteral("I"), this))
    , m_underline(new QPushButton(QStringLiteral("U"), this))
    , m_color(new CSkinColorButton(this))
{
    InstallCjkFontSubstitutions();
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);

    m_fontList->setObjectName(ControlName(config.fontListId));
    m_fontList->addItems(ChatFaceNames());
    m_sizeList->setObjectName(ControlName(config.sizeListId));
    for (int size = kSmallestSize; size <= kLargestSize; ++size)
        m_sizeList->addItem(QString::number(size));

    // Each toggle carries its object id, the QFont setter that shows its effect on its own
    // caption, and the settings key it writes.
    struct Toggle {
        QPushButton *button;
        int id;
        void (QFont::*effect)(bool);
        const char *key;
    };
    const Toggle toggles[] = {{m_bold, config.boldId, &QFont::setBold, "IsBold"},
                              {m_italic, config.italicId, &QFont::setItalic, "IsItalic"},
                              {m_underline, config.underlineId, &QFont::setUnderline, "IsUnderline"}};
    for (const Toggle &toggle : toggles) {
        QPushButton *button = toggle.button;
        button->setObjectName(ControlName(toggle.id));
        button->setCheckable(true);
        QFont face = button->font();
        (face.*toggle.effect)(true);
        button->setFont(face);
        const QString key = QString::fromLatin1(toggle.key);
        // The key is copied into the lambda; the button pointer tells OnToggle which format
        // property to change.
        connect(button, &QPushButton::toggled, this, [this, button, key] { OnToggle(button, key); });
    }

    m_color->setObjectName(ControlName(config.colorId));
    m_color->setText(config.colorText);
    m_color->EnableAutomaticButton(QStringLiteral("默认值"), config.automaticColor);
    m_color->EnableOtherButton(QStringLiteral("其余颜色"));
    m_color->SetColumnsNumber(10);
    // Starts on the automatic marker; LoadSettings later sets the stored colour or the config's
    // automatic colour.
    m_color->SetColor(CSkinColorButton::kAutomatic);

    // Both windows show the same tips on the bar.
    m_fontList->setToolTip(QStringLiteral("字体名称"));
    m_sizeList->setToolTip(QStringLiteral("字体大小"));
    m_bold->setToolTip(QStringLiteral("加粗"));
    m_italic->setToolTip(QStringLiteral("倾斜"));
    m_underline->setToolTip(QStringLiteral("下划线"));
    m_color->setToolTip(QStringLiteral("颜色"));

    QWidget *const buttons[] = {m_bold, m_italic, m_underline, m_color};
    for (QWidget *button : buttons) {
        // Without a configured size only the width is fixed: the hint's height plus 4, at least
        // 28. A 23-pixel hint gives 28, a 30-pixel hint gives 34.
        if (config.buttonSize.isValid())
            button->setFixedSize(config.buttonSize);
        else
            button->setFixedWidth(qMax(28, button->sizeHint().height() + 4));
    }

    m_row->addWidget(m_fontList);
    m_row->addWidget(m_sizeList);
    m_row->addWidget(m_bold);
    m_row->addWidget(m_italic);
    m_row->addWidget(m_underline);
    m_row->addWidget(m_color);
    // The stretch packs the controls at the left; widgets appended later through RowLayout() land
    // after it unless inserted at an index.
    m_row->addStretch(1);

    // These fire on any index change, including ones made in code, which is why LoadSettings
    // blocks the lists.
    connect(m_fontList, &QComboBox::currentIndexChanged, this, &CFormatBar::OnFontNameChanged);
    connect(m_sizeList, &QComboBox::currentIndexChanged, this, &CFormatBar::OnFontSizeChanged);
    connect(m_color, &CSkinColorButton::colorChosen, this, &CFormatBar::OnColorChosen);
}

void CFormatBar::SetSettings(const CIniFile &ini, const QString &section)
{
    m_ini = ini;
    m_strSection = section;
}

bool CFormatBar::SelectByPrefix(QComboBox *list, const QString &prefix)
{
    const int count = list->count();
    // Checks count entries starting at index 1 and wrapping to 0: with 4 entries the order is 1,
    // 2, 3, 0. An empty list skips the loop, and an empty prefix matches the first entry checked.
    for (int step = 0; step < count; ++step) {
        const int index = (1 + step) % count;
        if (list->itemText(index).startsWith(prefix, Qt::CaseInsensitive)) {
            list->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

bool CFormatBar::LoadSettings()
{
    // The section counts as present only when a name was set and the file has that section.
    const bool present = !m_strSection.isEmpty() && m_ini.SectionExists(m_strSection);
    {
        // Without these blockers each set value would run its handler, writing its key and
        // emitting fontChanged with a half-restored font.
        const QSignalBlocker blockFont(m_fontList), blockSize(m_sizeList);
        const QSignalBlocker blockBold(m_bold), blockItalic(m_italic), blockUnderline(m_underline);
        if (present) {
            SelectByPrefix(m_fontList, m_ini.ReadString(m_strSection, QStringLiteral("FontName")));
            // Sizes are matched by prefix too, so a stored "1" selects "10", the first item after
            // "9" that begins with it.
            SelectByPrefix(m_sizeList, m_ini.ReadString(m_strSection, QStringLiteral("FontSize")));
            m_bold->setChecked(m_ini.ReadInt(m_strSection, QStringLiteral("IsBold")) != 0);
            m_italic->setChecked(m_ini.ReadInt(m_strSection, QStringLiteral("IsItalic")) != 0);
            m_underline->setChecked(m_ini.ReadInt(m_strSection, QStringLiteral("IsUnderline")) != 0);
            // FontColor is stored as an int; the conversion back to quint32 keeps the same bits.
            m_color->SetColor(quint32(m_ini.ReadInt(m_strSection, QStringLiteral("FontColor"))));
        } else {
            m_fontList->setCurrentIndex(0);
            m_sizeList->setCurrentIndex(kFirstUseSizeIndex);
            m_color->SetColor(m_config.automaticColor);
            // Seeds all six keys from the first-use state; the toggles keep their current state,
            // which is unchecked on a new bar.
            WriteString(QStringLiteral("FontName"), m_fontList->currentText());
            WriteString(QStringLiteral("FontSize"), m_sizeList->currentText());
            WriteInt(QStringLiteral("IsBold"), m_bold->isChecked() ? 1 : 0);
            WriteInt(QStringLiteral("IsItalic"), m_italic->isChecked() ? 1 : 0);
            WriteInt(QStringLiteral("IsUnderline"), m_underline->isChecked() ? 1 : 0);
            WriteInt(QStringLiteral("FontColor"), int(m_config.automaticColor));
        }
    }
    // Runs after the blockers go out of scope. It sets the full font and colour on the input box
    // and emits fontChanged once.
    ApplyToInputBox();
    return present;
}

ChatFont CFormatBar::CurrentFont() const
{
    ChatFont font;
    font.faceName = m_fontList->currentText();
    // The list holds only numbers, so this is 8 to 22.
    font.pointSize = m_sizeList->currentText().toInt();
    font.bold = m_bold->isChecked();
    font.italic = m_italic->isChecked();
    font.underline = m_underline->isChecked();
    font.color = m_color->GetEffectiveColor();
    return font;
}

void CFormatBar::ApplyToInputBox()
{
    const ChatFont font = CurrentFont();
    UpdateInputFormat([&font](QTextCharFormat &format) {
        // FontPropertiesSpecifiedOnly copies only the properties set on the QFont and leaves the
        // format's other font properties as they were.
        format.setFont(ChatFontToQFont(font), QTextCharFormat::FontPropertiesSpecifiedOnly);
        format.setForeground(ChatColorToQColor(font.color));
    });
}

void CFormatBar::UpdateInputFormat(const std::function<void(QTextCharFormat &)> &change)
{
    // Without an input box the format step is skipped, but fontChanged is still emitted.
    if (m_input) {
        QTextCharFormat format = m_input->GetDefaultCharFormat();
        change(format);
        m_input->SetDefaultCharFormat(format);
    }
    emit fontChanged(CurrentFont());
}

void CFormatBar::OnFontNameChanged()
{
    const QString face = m_fontList->currentText();
    // The family list is replaced by the one chosen face.
    UpdateInputFormat([&face](QTextCharFormat &format) { format.setFontFamilies({face}); });
    WriteString(QStringLiteral("FontName"), face);
}

void CFormatBar::OnFontSizeChanged()
{
    const QString size = m_sizeList->currentText();
    UpdateInputFormat([&size](QTextCharFormat &format) { format.setFontPointSize(size.toInt()); });
    WriteString(QStringLiteral("FontSize"), size);
}

void CFormatBar::OnToggle(QPushButton *button, const QString &key)
{
    const bool on = button->isChecked();
    UpdateInputFormat([button, on, this](QTextCharFormat &format) {
        // Bold is set as a weight: QFont::Bold when on, QFont::Normal when off, replacing any
        // other weight.
        if (button == m_bold)
            format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (button == m_italic)
            format.setFontItalic(on);
        else
            format.setFontUnderline(on);
    });
    // The key captured at construction: IsBold, IsItalic or IsUnderline.
    WriteInt(key, on ? 1 : 0);
}

void CFormatBar::OnColorChosen()
{
    const quint32 color = m_color->GetEffectiveColor();
    UpdateInputFormat([color](QTextCharFormat &format) { format.setForeground(ChatColorToQColor(color)); });
    WriteInt(QStringLiteral("FontColor"), int(color));
}

void CFormatBar::WriteString(const QString &key, const QString &value)
{
    // With no section set, writes are dropped, so changes made before SetSettings are not stored.
    if (!m_strSection.isEmpty())
        m_ini.WriteString(m_strSection, key, value);
}

void CFormatBar::WriteInt(const QString &key, int value)
{
    if (!m_strSection.isEmpty())
        m_ini.WriteInt(m_strSection, key, value);
}
