#pragma once

#include <QString>
#include <QtGlobal>

// The font a chat message travels with. Colour is 0x00BBGGRR (red in the low byte), as on the
// wire and in the settings files; convert to QColor only at the widget edge.
struct ChatFont {
    QString faceName = QStringLiteral("宋体");
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    quint32 color = 0;

    bool operator==(const ChatFont &o) const
    {
        return faceName == o.faceName && pointSize == o.pointSize && bold == o.bold
            && italic == o.italic && underline == o.underline && color == o.color;
    }
    bool operator!=(const ChatFont &o) const { return !(*this == o); }
};
