#pragma once

#include "ChatFont.h"

#include <QColor>
#include <QFont>
#include <QStringList>

// The chat's face names (宋体, 楷体, 黑体, 微软雅黑) stay as they are on the wire and in the
// settings files; on screen they render with the CJK fonts installed here. Installing the
// substitutions once per process is enough; every call after the first does nothing.
void InstallCjkFontSubstitutions();

// The four face names of the format bar's font list, in list order.
QStringList ChatFaceNames();

// A QFont for a chat font: the face name taken literally, size in points, the three effects.
// The colour is not part of QFont; see ChatColorToQColor.
QFont ChatFontToQFont(const ChatFont &font);

// Colours travel as 0x00BBGGRR.
QColor ChatColorToQColor(quint32 bgr);
quint32 QColorToChatColor(const QColor &color);
