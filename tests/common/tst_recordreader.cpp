/*
 * Checks that RecordReader rebuilds fixed-size PacketInfo records from a byte stream however that
 * stream is split into reads. Two reference records, a short public one and a long private one,
 * are serialised back to back. The feed helper replays that stream in chosen pieces, drains every
 * complete record after each piece and checks how many bytes stay buffered. The tests compare the
 * drained records byte for byte. They also run a burst of many records ending in half a record,
 * and check that a partial record is neither returned nor kept after clear.
 */
#include "RecordReader.h"

#include <QtTest>

// Builds a record with a fixed user name, so records in these tests differ only by code and text.
static PacketInfo record(qint32 code, const QString &text)
{
    PacketInfo p;
    p.setCode(code);
    p.setUserName(QStringLiteral("alice"));
    p.setText(text);
    return p;
}

// Feeds the stream in the given pieces and collects every record, in order.
static QList<PacketInfo> feed(const QByteArray &stream, const QList<qsizetype> &cuts)
{
    // Cut points are absolute stream offsets and must ascend; the stream size is appended as the
    // last end. After each piece every complete record is drained, so at most part of one record
    // should stay buffered.
    RecordReader reader;
    QList<PacketInfo> taken;
    qsizetype from = 0;
    QList<qsizetype> ends = cuts;
    ends.append(stream.size());
    for (qsizetype end : ends) {
        reader.append(stream.constData() + from, end - from);
        from = end;
        PacketInfo p;
        while (reader.takeRecord(&p))
            taken.append(p);
        // Worked example: with kSize n, after the piece ending at n + 3 one record has been taken
        // and 3 bytes must remain. On a mismatch an empty list is returned, which makes every
        // caller's count check fail.
        if (reader.pendingBytes() != from % PacketInfo::kSize)
            return {}; // the rest of a partial record must be kept, nothing more
    }
    return taken;
}

class TestRecordReader : public QObject
{
    Q_OBJECT

private:
    const PacketInfo m_first = record(kPublicChat, QStringLiteral("first"));
    // A text of 4999 identical characters makes the second record's content much longer than the
    // first's, so the byte comparison covers far more of the record.
    const PacketInfo m_second = record(kPrivateChat, QString(4999, QChar(0x4E2D)));
    const QByteArray m_stream = m_first.bytes() + m_second.bytes();

    void checkTwo(const QList<PacketInfo> &taken)
    {
        QCOMPARE(taken.size(), 2);
        QCOMPARE(taken.at(0).bytes(), m_first.bytes());
        QCOMPARE(taken.at(1).bytes(), m_second.bytes());
    }

private slots:
    void everySplitOfTwoRecords()
    {
        // Cut runs from 0 to the stream size inclusive, so an empty first or last piece is covered
        // too.
        for (qsizetype cut = 0; cut <= m_stream.size(); ++cut) {
            const QList<PacketInfo> taken = feed(m_stream, {cut});
            if (taken.size() != 2 || taken.at(0).bytes() != m_first.bytes()
                || taken.at(1).bytes() != m_second.bytes())
                QFAIL(qPrintable(QStringLiteral("wrong records when split at %1").arg(cut)));
        }
    }

    void threePieces_data()
    {
        QTest::addColumn<qsizetype>("a");
        QTest::addColumn<qsizetype>("b");
        const qsizetype n = PacketInfo::kSize;
        // Boundaries around empty, one byte, one record and two records; only pairs with a <= b
        // are added, since feed needs ascending cuts.
        const QList<qsizetype> points = {0, 1, 2, n - 1, n, n + 1, n + 5000, 2 * n - 1, 2 * n};
        for (qsizetype a : points)
            for (qsizetype b : points)
                if (a <= b)
                    QTest::addRow("%lld/%lld", qlonglong(a), qlonglong(b)) << a << b;
    }
    void threePieces()
    {
        QFETCH(qsizetype, a);
        QFETCH(qsizetype, b);
        checkTwo(feed(m_stream, {a, b}));
    }

    void oneByteAtATime()
    {
        QList<qsizetype> cuts;
        // A cut at every offset from 1 upward, so each piece is a single byte.
        for (qsizetype i = 1; i < m_stream.size(); ++i)
            cuts.append(i);
        checkTwo(feed(m_stream, cuts));
    }

    // The server's hot path: many records in one read, then a record split across reads.
    void manyRecordsInOneRead()
    {
        QByteArray burst;
        for (int i = 0; i < 200; ++i)
            burst += record(kPublicChat, QString::number(i)).bytes();
        const qsizetype half = PacketInfo::kSize / 2;
        const QByteArray tail = record(kUserLeft, QStringLiteral("last")).bytes();

        RecordReader reader;
        // All 200 records plus the first half of one more record arrive in a single append.
        reader.append(burst + tail.left(half));
        PacketInfo p;
        for (int i = 0; i < 200; ++i) {
            QVERIFY(reader.takeRecord(&p));
            QCOMPARE(p.text(), QString::number(i));
        }
        QVERIFY(!reader.takeRecord(&p));
        // Half a record stays buffered until the rest arrives.
        QCOMPARE(reader.pendingBytes(), half);
        reader.append(tail.mid(half));
        QVERIFY(reader.takeRecord(&p));
        QCOMPARE(p.code(), qint32(kUserLeft));
        QCOMPARE(p.text(), QStringLiteral("last"));
        QCOMPARE(reader.pendingBytes(), 0);
    }

    void partialRecordIsNotTakenAndClearDropsIt()
    {
        RecordReader reader;
        reader.append(m_first.bytes().left(PacketInfo::kSize - 1));
        PacketInfo p;
        // A marker code shows whether a failed take wrote into the output record.
        p.setCode(99);
        QVERIFY(!reader.takeRecord(&p));
        QCOMPARE(p.code(), 99); // untouched
        QCOMPARE(reader.pendingBytes(), PacketInfo::kSize - 1);
        // Without clear, the stale bytes would precede the next record and misalign it.
        reader.clear();
        QCOMPARE(reader.pendingBytes(), 0);
        reader.append(m_second.bytes());
        QVERIFY(reader.takeRecord(&p));
        QCOMPARE(p.bytes(), m_second.bytes());
    }
};

QTEST_APPLESS_MAIN(TestRecordReader)
#include "tst_recordreader.moc"
