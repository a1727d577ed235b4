#pragma once

#include <QString>

// Date text for noticedate and logindate: the server's local date as "%Y-%m-%d".
QString CurrentDbDate();
