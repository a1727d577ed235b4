// Prints how fast RecordReader frames a stream read in chunks of typical socket-read sizes.
#include "RecordReader.h"

#include <QElapsedTimer>

#include <cstdio>

// Each appended copy should be PacketInfo::kSize bytes, which is what the reserve below assumes,
// so a reader that frames every record counts taken equal to kRecords at every chunk size.
int main()
{
    constexpr int kRecords = 20000;
    PacketInfo sample;
    sample.setCode(kPublicChat);
    sample.setText(QStringLiteral("benchmark"));
    QByteArray stream;
    stream.reserve(qsizetype(kRecords) * PacketInfo::kSize);
    for (int i = 0; i < kRecords; ++i)
        stream += sample.bytes();

    // Each chunk size gets a fresh reader, so a partial record left over from one run never leaks
    // into the next.
    for (qsizetype chunk : {qsizetype(1500), qsizetype(16384), qsizetype(65536), qsizetype(1 << 20)}) {
        RecordReader reader;
        PacketInfo record;
        qint64 taken = 0;
        QElapsedTimer timer;
        timer.start();
        for (qsizetype pos = 0; pos < stream.size(); pos += chunk) {
            // The final chunk is clipped with qMin, and takeRecord is drained after every append
            // because one large chunk can complete many records at once.
            reader.append(stream.constData() + pos, qMin(chunk, stream.size() - pos));
            while (reader.takeRecord(&record))
                ++taken;
        }
        // The time covers both appending and taking; MB/s divides the whole stream size by the
        // seconds and by 1e6.
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("chunk %8lld bytes: %lld records in %.3f s, %.0f records/s, %.0f MB/s\n",
                    qlonglong(chunk), qlonglong(taken), seconds, taken / seconds,
                    stream.size() / seconds / 1e6);
    }
    return 0;
}
