#pragma once

#include <QString>

// Controls with a numeric id are named "id<N>" and menu commands "cmd<N>", so tests and anyone
// driving the windows find them by the system's own numbers.
inline QString ControlName(int id)
{
    return QStringLiteral("id%1").arg(id);
}

inline QString CommandName(int id)
{
    return QStringLiteral("cmd%1").arg(id);
}
