#pragma once

#include "ChatFont.h"
#include "PacketInfo.h"
#include "ServerTypes.h"

#include <QString>

class CServerCore;

// Chat: the relay of public (code 17) and private (code 18) messages, the word filters, and the
// administrator's own messages.
class CChatRelay
{
public:
    explicit CChatRelay(CServerCore &core);

    void HandlePublic(int index, PacketInfo record);
    void HandlePrivate(int index, PacketInfo record);
    // Every word of the list (each ended by ";"; text after the last ";" is no word) is replaced
    // in text by as many "*" as it has characters: exact, case counts, left to right.
    static void FilterText(QString &text, const QString &list);
    void RelayPrivate(const QString &recipient, PacketInfo record, const QString &sender);

    bool SpeakToAll(const QString &text, const ChatFont &font);
    bool SpeakTo(const QString &userName, const QString &text, const ChatFont &font);

private:
    // The sender's name, or empty when the record must be dropped (not logged in, or muted).
    QString Speaker(int index) const;
    // False (with its box) when the server is not running.
    bool CheckRunning();
    static PacketInfo AdminRecord(qint32 code, const QString &adminName, const QString &text,
                                  const ChatFont &font);

    CServerCore &m_core;
};
