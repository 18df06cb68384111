#include <QtTest>
class TestThemeEditors : public QObject { Q_OBJECT private slots: void none() {} };
QTEST_MAIN(TestThemeEditors)
#include "TestThemeEditors.moc"
