#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>

#include "UnitSettings.h"
#include "WindowFixture.h"
#include "ui_UnitQuorvalint.h"

namespace {

// Every caption of Root whose text is wider or taller than the room its
// control gives it, as "name: text (needs w x h, has w x h)".
QStringList ClippedCaptions(QWidget* Root) {
  QStringList clipped;
  auto report = [&](const QWidget* W, const QString& Text, QSize Need, QSize Have) {
    if (Need.width() > Have.width() || Need.height() > Have.height())
      clipped << QStringLiteral("%1: %2 (needs %3 x %4, has %5 x %6)")
                     .arg(W->objectName(), Text)
                     .arg(Need.width())
                     .arg(Need.height())
                     .arg(Have.width())
                     .arg(Have.height());
  };
  for (QWidget* w : Root->findChildren<QWidget*>()) {
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText) continue;
      const int indent = label->indent() > 0 ? label->indent() : 0;
      report(label, label->text(), QSize(fm.horizontalAdvance(label->text()), fm.height()),
             label->contentsRect().size() - QSize(2 * label->margin() + indent, 2 * label->margin()));
    } else if (auto* box = qobject_cast<QCheckBox*>(w); box || qobject_cast<QRadioButton*>(w)) {
      auto* button = static_cast<QAbstractButton*>(w);
      if (button->text().isEmpty()) continue;
      // The indicator's margins may overhang the height; the text may not.
      report(button, button->text(), QSize(button->sizeHint().width(), fm.height()), button->size());
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
      if (push->text().isEmpty()) continue;
      QStyleOptionButton option;
      option.initFrom(push);
      option.text = push->text();
      const QSize text(fm.horizontalAdvance(push->text()) + 2 * push->style()->pixelMetric(QStyle::PM_ButtonMargin),
                       fm.height());
      report(push, push->text(), text, push->size());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (group->title().isEmpty()) continue;
      report(group, group->title(), QSize(fm.horizontalAdvance(group->title()) + 8, fm.height()),
             group->size());
    }
  }
  return clipped;
}

// The captions a player reads on the login page, in the settings window and
// in the pop-up menu of the notice line, by control.
QMap<QString, QString> Captions() {
  QMap<QString, QString> texts;
  QList<QWidget*> widgets = FormQuorvalint->ui->PageLogin->findChildren<QWidget*>();
  widgets += FormSettings->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (auto* label = qobject_cast<QLabel*>(w)) texts[w->objectName()] = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts[w->objectName()] = button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) texts[w->objectName()] = group->title();
  }
  const QList<QAction*> items = FormQuorvalint->PopupMenuEdit->actions();
  for (int i = 0; i < items.size(); ++i) texts[QStringLiteral("PopupMenuEdit %1").arg(i)] = items[i]->text();
  texts.remove(QString());
  return texts;
}

}  // namespace

class TestLook : public QObject {
  Q_OBJECT

  static void StartIn(TWindowFixture& F, bool English) {
    const QString bin = QCoreApplication::applicationDirPath();
    QFile::copy(bin + "/quorvalint_ru.qm", F.Dir.path() + "/quorvalint_ru.qm");
    QFile::copy(bin + "/quorvalint_en.qm", F.Dir.path() + "/quorvalint_en.qm");
    F.WriteIni(English ? "[Quorvalint]\nEnglish=1\n" : "[Quorvalint]\nEnglish=0\n");
    F.Start();
  }

  // Pictures for a look by eye when QV_SCREENSHOT_DIR is set.
  static void Save(const QImage& Image, const QString& Name) {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QVERIFY(Image.save(dir + '/' + Name + ".png"));
  }

 private slots:
  void captionsFitInBothLanguages_data() {
    QTest::addColumn<bool>("english");
    QTest::newRow("English") << true;
    QTest::newRow("Russian") << false;
  }
  void captionsFitInBothLanguages() {
    QFETCH(bool, english);
    TWindowFixture f;
    StartIn(f, english);
    const QString language = english ? "en" : "ru";
    FormSettings->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormSettings));
    Save(FormQuorvalint->grab().toImage(), "login-page-" + language);
    Save(FormSettings->grab().toImage(), "settings-" + language);
    const QStringList clipped = ClippedCaptions(FormQuorvalint->ui->PageLogin) + ClippedCaptions(FormSettings);
    FormSettings->hide();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
  }

  // Only the mode names and "OK" read the same in both languages.
  void captionsFollowTheLanguage() {
    QMap<QString, QString> english, russian;
    for (bool inEnglish : {true, false}) {
      TWindowFixture f;
      StartIn(f, inEnglish);
      (inEnglish ? english : russian) = Captions();
    }
    QVERIFY(english.contains("LabelVer") && english.contains("PopupMenuEdit 2"));
    QStringList same;
    for (auto it = english.cbegin(); it != english.cend(); ++it)
      if (!it.value().isEmpty() && russian.value(it.key()) == it.value() &&
          !QStringList{"Orbilanti", "Solvo", "OK", "RadioButtonServer", "RadioButtonLocal"}.contains(it.value()))
        same << it.key() + ": " + it.value();
    QVERIFY2(same.isEmpty(), qPrintable(same.join('\n')));
    QCOMPARE(russian.value("LabelRegistry"), QString::fromUtf8("Регистрация"));
  }
};

QTEST_MAIN(TestLook)
#include "TestLook.moc"
