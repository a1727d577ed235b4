#pragma once

#include <QString>

class CDbSQLite;

namespace Dunmoor {

// noticedetail of the row of the name, or "(null)" when there is no such row.
QString SelectNoticeDetail(CDbSQLite &db, const QString &userName);

} // namespace Dunmoor
