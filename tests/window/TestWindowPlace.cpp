#include <QScreen>
#include <QSettings>
#include <QtTest>

#include "WindowFixture.h"

// Two screens side by side, and windows with a frame around them, as a
// desktop has them.
static const char ScreensConfig[] = R"({
  "synchronousWindowSystemEvents": true,
  "windowFrameMargins": true,
  "screens": [
    {"name": "left", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
    {"name": "right", "x": 1600, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
  ]
})";

class TestWindowPlace : public QObject {
  Q_OBJECT

  // Both top corners of the frame lie on a screen.
  static bool TitleBarOnAScreen(QRect Frame) {
    auto shown = [](QPoint P) {
      for (const QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().contains(P)) return true;
      return false;
    };
    return shown(Frame.topLeft()) && shown(Frame.topRight());
  }

 private slots:
  void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

  // A stored corner no screen shows is brought onto one; one that a screen
  // shows, also the second one, is kept.
  void storedPlaceComesBackOntoAScreen_data() {
    QTest::addColumn<QByteArray>("place");
    QTest::addColumn<QPoint>("kept");
    QTest::newRow("far above") << QByteArray("Left=100\nTop=-99999") << QPoint(-1, -1);
    QTest::newRow("far right") << QByteArray("Left=99999\nTop=100") << QPoint(-1, -1);
    QTest::newRow("title bar above the top") << QByteArray("Left=100\nTop=-40") << QPoint(-1, -1);
    QTest::newRow("on the second screen") << QByteArray("Left=1700\nTop=200") << QPoint(1700, 200);
    QTest::newRow("across both screens") << QByteArray("Left=1000\nTop=50") << QPoint(1000, 50);
  }
  void storedPlaceComesBackOntoAScreen() {
    QFETCH(QByteArray, place);
    QFETCH(QPoint, kept);
    TWindowFixture f;
    f.WriteIni("[Quorvalint]\n" + place + "\n");
    f.Start();
    const QRect frame = FormQuorvalint->frameGeometry();
    QVERIFY2(TitleBarOnAScreen(frame), qPrintable(QStringLiteral("%1, %2").arg(frame.x()).arg(frame.y())));
    if (kept != QPoint(-1, -1)) QCOMPARE(frame.topLeft(), kept);
  }

  // The frame stays where it was from one start to the next.
  void frameKeepsItsPlaceOverRestarts() {
    TWindowFixture f;
    f.WriteIni("[Quorvalint]\nLeft=300\nTop=200\n");
    for (int start = 0; start < 3; ++start) {
      f.Start();
      QCOMPARE(FormQuorvalint->frameGeometry().topLeft(), QPoint(300, 200));
      QVERIFY(FormQuorvalint->geometry().top() > 200);  // the frame is really there
      f.Stop();
      QSettings ini(f.IniPath(), QSettings::IniFormat);
      QCOMPARE(ini.value("Quorvalint/Top").toInt(), 200);
      QCOMPARE(ini.value("Quorvalint/Left").toInt(), 300);
    }
  }
};

int main(int argc, char** argv) {
  QTemporaryDir dir;
  QFile config(dir.filePath("screens.json"));
  if (!config.open(QIODevice::WriteOnly) || config.write(ScreensConfig) < 0) return 1;
  config.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
  QApplication app(argc, argv);
  TestWindowPlace test;
  return QTest::qExec(&test, argc, argv);
}

#include "TestWindowPlace.moc"
