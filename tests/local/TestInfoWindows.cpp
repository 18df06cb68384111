/*
 * Drives the program's information windows: the theme chooser, the notation legend, the about
 * window, the help documents and the rules window. Each test gets a fresh TWindowFixture from
 * init, with the URL opener replaced so that every URL the program asks to open is recorded in
 * Opened and the call returns OpenerWorks. The interface is set to English at the start of each
 * test. Work inside a modal window is queued with WhenShown before the call that opens and blocks
 * on it.
 */
#include <QMenu>
#include <QtTest>

#include "LocalHelpers.h"
#include "PlayHelpers.h"
#include "UnitAbout.h"
#include "UnitLists.h"
#include "UnitLocalForms.h"
#include "UnitNotation.h"
#include "UnitSettings.h"
#include "UnitTheme.h"
#include "UnitTooltip.h"
#include "WindowFixture.h"
#include "ui_UnitAbout.h"
#include "ui_UnitNotation.h"
#include "ui_UnitQuorvalint.h"
#include "ui_UnitTheme.h"
#include "ui_UnitTooltip.h"

using namespace local;

class TestInfoWindows : public QObject {
  Q_OBJECT

  TWindowFixture* F = nullptr;
  // The URLs the program asked the system to open, in order.
  QList<QUrl> Opened;
  // What the replaced opener reports, so a test can simulate a system that cannot open a document.
  bool OpenerWorks = true;

  // Writes a placeholder document into the fixture directory, where the help actions look for it.
  void WriteHelpFile(const char* Name) {
    QFile f(F->Dir.path() + QLatin1Char('/') + QLatin1String(Name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
  }
  // The chooser with the given way of closing, after Pick ran inside it.
  int Choose(int Current, std::function<void()> Close, std::function<void()> Pick = {}) {
    // The action must be queued before Execute, because Execute blocks until the chooser closes.
    WhenShown(FormTheme, [Pick, Close] {
      if (Pick) Pick();
      Close();
    });
    return FormTheme->Execute(Current);
  }
  // Reads the first column of each list row, top to bottom.
  QStringList ThemeNames() {
    QStringList names;
    for (int r = 0; r < FormTheme->ui->ListViewThemes->rowCount(); ++r)
      names << FormTheme->ui->ListViewThemes->item(r, 0)->text();
    return names;
  }

 private slots:
  void init() {
    F = new TWindowFixture;
    Opened.clear();
    OpenerWorks = true;
    // The opener is replaced before Start, so no call made during start-up reaches the system.
    SetUrlOpener([this](const QUrl& Url) {
      Opened << Url;
      return OpenerWorks;
    });
    F->Start();
    FormSettings->SetEnglish(true);
  }
  void cleanup() {
    delete F;
    F = nullptr;
    // An empty function takes the test opener out again.
    SetUrlOpener({});
  }

  void chooserReturnsTheSelectedThemeWhateverTheClose() {
    // The English names sort opposite to the Russian ones, so the list order shows which language
    // it is sorted by.
    Exec(QStringLiteral("insert into themes (rus, eng) values ('Альфа', 'Zulu')"));
    Exec(QStringLiteral("insert into themes (rus, eng) values ('Яхта', 'Alpha')"));
    const int zulu = Count(QStringLiteral("select _id from themes where eng = 'Zulu'"));
    auto esc = [] { QTest::keyClick(FormTheme->ui->ListViewThemes, Qt::Key_Escape); };
    auto closeBox = [] { FormTheme->close(); };
    auto ok = [] { QTest::mouseClick(FormTheme->ui->BitBtnOk, Qt::LeftButton); };
    auto pickZulu = [] { SelectReportRow(FormTheme->ui->ListViewThemes, 0); };
    // English names, in the order of the Russian ones.
    QCOMPARE(Choose(1, esc), 1);
    // The English names appear in the order of their Russian names: Альфа, Геометрия, Яхта.
    QCOMPARE(ThemeNames(), (QStringList{"Zulu", "Geometry of the cube", "Alpha"}));
    // Closing the window, pressing OK and pressing Escape all return the row that is selected.
    QCOMPARE(Choose(1, closeBox, pickZulu), zulu);
    QCOMPARE(Choose(zulu, ok), zulu);
    QCOMPARE(Choose(1, esc, pickZulu), zulu);
    // Enter does not close it.
    QCOMPARE(Choose(zulu, esc, [] {
               QTest::keyClick(FormTheme->ui->ListViewThemes, Qt::Key_Return);
               QVERIFY(FormTheme->isVisible());
             }),
             zulu);
    // An unknown theme leaves the list without a selection: 1.
    QCOMPARE(Choose(999, esc, [] { QVERIFY(FormTheme->ui->ListViewThemes->selectedItems().isEmpty()); }), 1);
    FormSettings->SetEnglish(false);
    Choose(1, esc);
    QCOMPARE(ThemeNames().first(), QStringLiteral("Альфа"));

    // F10 takes the choice and shows it in the status bar.
    WhenShown(FormTheme, [] {
      SelectReportRow(FormTheme->ui->ListViewThemes, 2);
      FormTheme->close();
    });
    // Row 2 is Яхта, and the chosen theme's Russian name shows in the third status panel.
    FormQuorvalint->ActionThemeExecute();
    QCOMPARE(FormQuorvalint->StatusPanel(2), QStringLiteral("Theme: Яхта"));
    QVERIFY(F->Messages.isEmpty());
  }

  void notationLegendHasElevenLines() {
    QCOMPARE(FormNotation->ui->LabelNotation->text().split(QLatin1Char('\n')),
             (QStringList{"\"Vw\" Vexar white", "\"Kw\" King white", "\"Qw\" Queen white", "\"Rw\" Rook white",
                          "\"Bw\" Bishop white", "\"Nw\" Knight white", "\"Pw\" Pawn white", "\"x\" Capture",
                          "\"0-0-0\" Left Castling", "\"0-0\" Right Castling", "\"-\" No player"}));
    WhenShown(FormNotation, [] { QTest::keyClick(FormNotation->ui->BitBtnOk, Qt::Key_Escape); });
    // Escape ends the legend with Rejected.
    QCOMPARE(FormNotation->exec(), int(QDialog::Rejected));
  }

  void aboutShowsTheCompiledVersionAndOpensItsLinks() {
    QCOMPARE(FormAbout->ui->LabelVersion->text(), QStringLiteral("Ver"));
    struct TCase {
      const char* Compiled;
      const char* Shown;
    };
    // Versions are padded to four numbers; an empty text, a part that is not a number and more
    // than four parts all give the error text.
    const TCase cases[] = {{"1.0.0", "1.0.0.0"}, {"2.0.0.0", "2.0.0.0"}, {"3", "3.0.0.0"},
                           {"", "Version detection error!"}, {"1.x", "Version detection error!"},
                           {"1.2.3.4.5", "Version detection error!"}};
    for (const TCase& c : cases) QCOMPARE(TFormAbout::FormatVersion(QLatin1String(c.Compiled)), QLatin1String(c.Shown));
    // The site link follows the interface language at the moment of the click, so the first and
    // second clicks open different pages.
    WhenShown(FormAbout, [] {
      QTest::mouseClick(FormAbout->ui->LabelSite, Qt::LeftButton);
      FormSettings->SetEnglish(false);
      QTest::mouseClick(FormAbout->ui->LabelSite, Qt::LeftButton);
      QTest::mouseClick(FormAbout->ui->LabelFacebook, Qt::LeftButton);
      QTest::keyClick(FormAbout->ui->BitBtnOk, Qt::Key_Return);
    });
    FormQuorvalint->ActionAboutExecute();
    QVERIFY(!FormAbout->isVisible());
    // Showing the window replaces the placeholder with the formatted compiled version.
    QCOMPARE(FormAbout->ui->LabelVersion->text(), QStringLiteral("v. 1.0.0.0"));
    QCOMPARE(Opened, (QList<QUrl>{QUrl("https://quorvalint.example/english/index.html"),
                                  QUrl("https://quorvalint.example/index.html"),
                                  QUrl("https://social.example/quorvalint")}));
    // The login page carries the about window's notice.
    QCOMPARE(FormQuorvalint->ui->LabelVer->text(), FormAbout->ui->LabelCopyright->text());
    QVERIFY(!FormQuorvalint->ui->LabelVer->text().isEmpty());
    QCOMPARE(FormQuorvalint->PopupMenuEdit->actions().size(), 3);
  }

  void helpOpensTheDocumentOfTheInterfaceLanguage() {
    WriteHelpFile("quorvalint.html");
    WriteHelpFile("quorvalint_ru.html");
    FormQuorvalint->ActionHelpExecute();
    FormSettings->SetEnglish(false);
    QTest::mouseClick(FormQuorvalint->ui->LabelHelp, Qt::LeftButton);
    // Each language opens its own document from the fixture directory.
    QCOMPARE(Opened, (QList<QUrl>{QUrl::fromLocalFile(F->Dir.path() + "/quorvalint.html"),
                                  QUrl::fromLocalFile(F->Dir.path() + "/quorvalint_ru.html")}));
    QVERIFY(F->Messages.isEmpty());
    // The system cannot open it, or the file is missing: the one message.
    OpenerWorks = false;
    FormQuorvalint->ActionHelpExecute();
    OpenerWorks = true;
    QFile::remove(F->Dir.path() + "/quorvalint_ru.html");
    FormQuorvalint->ActionHelpExecute();
    QCOMPARE(F->Messages.size(), 2);
    for (const TMsgRequest& m : F->Messages) {
      QCOMPARE(m.Text, QStringLiteral("Error open CHM-file."));
      QCOMPARE(m.Caption, QStringLiteral("Error!"));
      QCOMPARE(m.Icon, TMsgIcon::Error);
    }
  }

  void rulesWindowAfterTheFirstLoginAndItsHelp() {
    play::LoginLocal();
    // The rules window appears after the first login only; logging out and in again does not show
    // it again.
    QCOMPARE(F->RulesWindow.Shown, 1);
    FormQuorvalint->ActionLoginExecute();
    play::LoginLocal();
    QCOMPARE(F->RulesWindow.Shown, 1);
    QCOMPARE(TFormTooltip::DrawRulesPicture().size(), QSize(949, 380));
    QCOMPARE(FormTooltip->ui->StaticTextTooltip->text().split(QLatin1Char('\n')).size(), 5);
    WriteHelpFile("quorvalint.html");
    F->RulesWindow.CloseAtOnce = false;
    WhenShown(FormTooltip, [] {
      QTest::mouseClick(FormTooltip->ui->SpeedButtonHelp, Qt::LeftButton);
      // The help button opens a document but leaves the window open.
      QVERIFY(FormTooltip->isVisible());
      QTest::keyClick(FormTooltip->ui->BitBtnOk, Qt::Key_Escape);
    });
    FormQuorvalint->ActionTooltipExecute();
    QVERIFY(!FormTooltip->isVisible());
    QCOMPARE(Opened.size(), 1);
  }

  void noRulesWindowWhenTheSettingIsOff() {
    // The settings file must be written before Start reads it, so the fixture of init is replaced.
    delete F;
    F = new TWindowFixture;
    F->WriteIni("[Quorvalint]\nTooltip=false\n");
    F->Start();
    play::LoginLocal();
    QCOMPARE(F->RulesWindow.Shown, 0);
  }
};

// Creates the application object and runs each private slot between init and cleanup.
QTEST_MAIN(TestInfoWindows)
#include "TestInfoWindows.moc"
