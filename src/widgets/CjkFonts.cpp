#include "CjkFonts.h"

#include <QColor>

namespace {

// Installed by fonts-wqy-zenhei / fonts-wqy-microhei; the others are taken when present.
const char *const kSongFallbacks[] = {"WenQuanYi Zen Hei Sharp", "AR PL UMing CN", "Noto Serif CJK SC",
                                      "WenQuanYi Zen Hei", "WenQuanYi Micro Hei", "Droid Sans Fallback"};
const char *const kKaiFallbacks[] = {"AR PL UKai CN", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei",
                                     "Droid Sans Fallback"};
const char *const kHeiFallbacks[] = {"WenQuanYi Zen Hei", "Noto Sans CJK SC", "WenQuanYi Micro Hei",
                                     "Droid Sans Fallback"};
const char *const kYaHeiFallbacks[] = {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "WenQuanYi Zen Hei",
                                       "Droid Sans Fallback"};

template <size_t N>
QStringList ToList(const char *const (&names)[N])
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    return list;
}

// A rich edit holds font heights up to 1638 points; a received size beyond that, or not positive,
// must not make the renderer build gigantic glyphs.
constexpr int kMaxPointSize = 1638;
constexpr int kMaxFaceNameLength = 31;

} // namespace

void InstallCjkFontSubstitutions()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QFont::insertSubstitutions(QStringLiteral("宋体"), ToList(kSongFallbacks));
    QFont::insertSubstitutions(QStringLiteral("楷体"), ToList(kKaiFallbacks));
    QFont::insertSubstitutions(QStringLiteral("黑体"), ToList(kHeiFallbacks));
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), ToList(kYaHeiFallbacks));
}

QStringList ChatFaceNames()
{
    return {QStringLiteral("宋体"), QStringLiteral("楷体"), QStringLiteral("黑体"),
            QStringLiteral("微软雅黑")};
}

QFont ChatFontToQFont(const ChatFont &font)
{
    InstallCjkFontSubstitutions();
    QFont qfont;
    // setFamilies keeps the name whole: a received name is never split or interpreted.
    qfont.setFamilies({font.faceName.left(kMaxFaceNameLength)});
    qfont.setPointSize(qBound(1, font.pointSize, kMaxPointSize));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    return qfont;
}

QColor ChatColorToQColor(quint32 bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

quint32 QColorToChatColor(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}
