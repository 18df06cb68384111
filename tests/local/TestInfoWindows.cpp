#include <QtTest>
class TestInfoWindows : public QObject { Q_OBJECT private slots: void none() {} };
QTEST_MAIN(TestInfoWindows)
#include "TestInfoWindows.moc"
