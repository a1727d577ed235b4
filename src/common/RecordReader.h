#pragma once

#include "PacketInfo.h"

#include <QByteArray>

// Gathers a byte stream into whole records, whatever the split of the stream.
class RecordReader
{
public:
    void append(const char *data, qsizetype size);
    void append(const QByteArray &data) { append(data.constData(), data.size()); }
    // Takes the next whole record (out may be null to drop it); false when fewer than
    // PacketInfo::kSize bytes are pending. Consumed bytes are released at the next append.
    bool takeRecord(PacketInfo *out);
    qsizetype pendingBytes() const;
    void clear();

private:
    QByteArray m_buffer;
    qsizetype m_offset = 0;
};
