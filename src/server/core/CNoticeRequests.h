#pragma once

#include "PacketInfo.h"

#include <QString>

class CServerCore;

// Personal notices: the update of one's own notice (code 14), the request for a user's notice
// content (code 24), and the notice list every client receives (code 25).
class CNoticeRequests
{
public:
    explicit CNoticeRequests(CServerCore &core);

    void HandleNoticeUpdate(int index, PacketInfo record);
    void HandleNoticeContent(int index, PacketInfo record);
    QString BuildNoticeList();

private:
    CServerCore &m_core;
};
