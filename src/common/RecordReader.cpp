#include "RecordReader.h"

void RecordReader::append(const char *data, qsizetype size)
{
    if (size <= 0)
        return;
    // Drop what has been taken before growing: the move costs at most the unread rest, never the
    // whole history, and taking records in between costs no move at all.
    if (m_offset > 0) {
        m_buffer.remove(0, m_offset);
        m_offset = 0;
    }
    m_buffer.append(data, size);
}

bool RecordReader::takeRecord(PacketInfo *out)
{
    if (pendingBytes() < PacketInfo::kSize)
        return false;
    QByteArray record(m_buffer.constData() + m_offset, PacketInfo::kSize);
    m_offset += PacketInfo::kSize;
    if (m_offset == m_buffer.size()) {
        m_buffer.resize(0); // keeps the allocation for the next read
        m_offset = 0;
    }
    if (out)
        PacketInfo::fromBytes(record, out);
    return true;
}

qsizetype RecordReader::pendingBytes() const
{
    return m_buffer.size() - m_offset;
}

void RecordReader::clear()
{
    m_buffer.clear();
    m_offset = 0;
}
