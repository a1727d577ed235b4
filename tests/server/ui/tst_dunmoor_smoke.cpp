/*
 * An empty Qt Test case that passes if the test binary builds and starts.
 */
#include <QtTest>
class TestSmoke : public QObject { Q_OBJECT private slots: void nothing() {} };
QTEST_MAIN(TestSmoke)
#include "tst_dunmoor_smoke.moc"
