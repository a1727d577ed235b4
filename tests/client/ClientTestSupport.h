#pragma once

// Shared by Kestwick's window tests and the end-to-end tests: message boxes answered without a
// window, controls found by object name, and the people's settings file.

#include "MessageBoxRecorder.h"

#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

inline const QString kIni = QStringLiteral("ini/c_users.ini");

template <typename T>
T *Find(const QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

