/*
 * Checks how the program starts and what exists at each step: the windows made by
 * CreateApplicationWindows, what waits for the first showing, the defaults with no settings file,
 * the layout of the game page, and that pictures, dialogs and heavy libraries are made only at
 * first use. Most tests build a TWindowFixture and call Start, which brings up the main window
 * reached through the global FormQuorvalint. One test instead runs the built program as a child
 * process to watch it end without its database. The dialog globals are holders whose Made reports
 * whether the dialog has been built yet.
 */
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QStackedWidget>
#include <QXmlStreamReader>
#include <QtTest>

#include "UnitBoard.h"
#include "UnitDM.h"
#include "UnitGame.h"
#include "UnitGames.h"
#include "UnitHints.h"
#include "UnitInfo.h"
#include "UnitLast.h"
#include "UnitLocal.h"
#include "UnitMessage.h"
#include "UnitMoves.h"
#include "UnitNew.h"
#include "UnitNotation.h"
#include "UnitPieces.h"
#include "UnitPlace.h"
#include "UnitRating.h"
#include "UnitRegistry.h"
#include "UnitTheme.h"
#include "UnitThemes.h"
#include "UnitTransform.h"
#include "UnitPlayer.h"
#include "UnitSettings.h"
#include "WindowFixture.h"
#include "ui_UnitQuorvalint.h"
#include "ui_UnitTooltip.h"

class TestStartup : public QObject {
  Q_OBJECT

 private slots:
  void windowsExistInOrderBeforeTheMainWindowShows() {
    TWindowFixture f;
    // Makes the main window, the settings window as its child, and the data module wired to the
    // main window's hooks and its game.
    CreateApplicationWindows();
    QVERIFY(FormQuorvalint && FormSettings && DataModuleDM);
    QCOMPARE(FormSettings->parentWidget(), FormQuorvalint);
    QCOMPARE(DataModuleDM->Hooks, static_cast<TMainWindowHooks*>(FormQuorvalint));
    QVERIFY(FormQuorvalint->Game != nullptr);
    QCOMPARE(DataModuleDM->Game, FormQuorvalint->Game);
    // Boards, panels, settings and the thread wait for the first showing.
    QVERIFY(!FormQuorvalint->Boards[0] && !FormQuorvalint->Players[0] && !FormQuorvalint->RefreshThread);
    // Showing the main window builds the boards and panels and starts the refresh thread.
    FormQuorvalint->show();
    QCOMPARE(FormQuorvalint->windowTitle(), QStringLiteral("Quorvalint"));
    QVERIFY(FormQuorvalint->RefreshThread && FormQuorvalint->RefreshThread->isRunning());
  }

  // The program itself, started without its database beside it: one box,
  // then the process ends by itself without showing the login page.
  void missingDatabaseEndsTheProgramAfterOneMessage() {
    // The program is copied alone into an empty folder so no database file sits beside it.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("quorvalint"));
    QVERIFY(QFile::copy(QStringLiteral(QV_PROGRAM_PATH), program));
    const QString boxes = dir.filePath(QStringLiteral("boxes.txt"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets it run without a display; QUORVALINT_BOX_LOG makes the program
    // write each message box to that file as caption, tab and text.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVALINT_BOX_LOG"), boxes);
    child.setProcessEnvironment(env);
    child.start(program, {});
    QVERIFY(child.waitForStarted(5000));
    // If it still runs after ten seconds it is killed, so no process outlives the test, and the
    // check below fails.
    const bool ended = child.waitForFinished(10000);
    if (!ended) {
      child.kill();
      child.waitForFinished(5000);
    }
    QVERIFY2(ended, "the program went on without its database");
    QFile log(boxes);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(log.readAll()), QStringLiteral("Error!\tDatabase file not found.\n"));
    // No database file is created in place of the missing one.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("quorvalint.dat"))));
  }

  void defaultsWithoutSettingsFile() {
    TWindowFixture f;
    f.Start();
    TFormQuorvalint* w = FormQuorvalint;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred with integer division: on a 1920 by 1080 screen the window sits at (283, 210).
    QCOMPARE(w->pos(), QPoint((screen.width() - 1354) / 2, (screen.height() - 660) / 2));
    QCOMPARE(w->size(), QSize(1354, 660));
    QCOMPARE(FormSettings->GetSelectColor(), TColorValue(0x808000));
    QCOMPARE(FormSettings->GetAllowedColor(), TColorValue(0x000080));
    QCOMPARE(FormSettings->GetBackgroundColor(), TColorValue(0xFCFCFC));
    QVERIFY(FormSettings->GetMove() && FormSettings->GetPreview() && FormSettings->GetFreeze() &&
            FormSettings->GetMark() && FormSettings->GetHint() && FormSettings->GetSavePassword() &&
            FormSettings->GetSound());
    // English is on by default exactly when the locale is not a Russian-speaking one.
    QCOMPARE(FormSettings->GetEnglish(), !TFormQuorvalint::IsRussianSpeakingLocale());
    QVERIFY(w->ShowTooltip);
    QCOMPARE(w->ThemeId, 1);
    QCOMPARE(w->Game->GameId, 0);
    QCOMPARE(FormGames->GetView(), 1);
    QVERIFY(w->ui->EditEmail->text().isEmpty() && w->ui->EditPassword->text().isEmpty());
    QVERIFY(!w->Busy && !w->PieceSelected);
    QCOMPARE(w->Game->Mode, gmNone);
    // The login page, its panel centred.
    QCOMPARE(w->ui->NotebookQuorvalint->currentWidget(), w->ui->PageLogin);
    // The 300 by 300 login panel sits at (1354 - 300) / 2 = 527 across and (660 - 300) / 2 = 180
    // down.
    QCOMPARE(w->ui->PanelLogin->geometry(), QRect(527, 180, 300, 300));
    // The version label fills the bottom 20 rows of the window.
    QCOMPARE(w->ui->LabelVer->geometry(), QRect(0, 640, 1354, 20));
    QVERIFY(f.Messages.isEmpty());
  }

  void gamePageLayout() {
    TWindowFixture f;
    f.Start();
    TFormQuorvalint* w = FormQuorvalint;
    // Levels 2 to 6 fill the top row left to right from y 45, and levels 7, 8, 0 and 1 fill the
    // lower row from right to left, each 270 square with 1 pixel between; x 542 on the lower row
    // is left to the player panels.
    const QPoint boards[9] = {{271, 316}, {0, 316},   {0, 45},     {271, 45}, {542, 45},
                              {813, 45},  {1084, 45}, {1084, 316}, {813, 316}};
    for (int level = 0; level < 9; ++level) {
      QCOMPARE(w->Boards[level]->Level, level);
      QCOMPARE(w->Boards[level]->geometry(), QRect(boards[level], QSize(270, 270)));
    }
    // Panels stack upward from white at y 520 in steps of 68, each 66 high with 2 pixels between.
    const int tops[4] = {520, 452, 384, 316};
    const int kings[4] = {1, 8, 15, 22};
    for (int c = 0; c < 4; ++c) {
      QCOMPARE(w->Players[c]->geometry(), QRect(542, tops[c], 270, 66));
      QCOMPARE(w->Players[c]->KingCode, kings[c]);
      QCOMPARE(w->Players[c]->PanelColor, ColorTones[c]);
    }
    QCOMPARE(w->ui->ToolBarQuorvalint->geometry(), QRect(0, 1, 1354, 40));
    QCOMPARE(w->ui->ScrollBoxHint->geometry(), QRect(5, 593, 1344, 40));
    QCOMPARE(w->ui->StatusBarQuorvalint->geometry(), QRect(0, 637, 1354, 23));
    QCOMPARE(w->ImageListFigure.Count(), 28);
    QVERIFY(w->ImageListQuorvalint.Count() >= 25);
  }

  // The login page shows no piece and no rules: the start draws none of
  // their pictures; the first look at them draws them.
  void picturesAreDrawnWhenFirstShown() {
    TWindowFixture f;
    f.Start();
    TFormQuorvalint* w = FormQuorvalint;
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->ImageListFigure.Drawn(), 0);
    QCOMPARE(w->ImageListQuorvalint.Drawn(), 0);
    QCOMPARE(FormGames->ImageListGames.Drawn(), 0);
    QVERIFY(FormTooltip->ui->ImageTooltip->pixmap().isNull());
    // CloseAtOnce makes the fixture's rules window close as soon as it opens, so the action
    // returns.
    f.RulesWindow.CloseAtOnce = true;
    w->ActionTooltipExecute();
    QCOMPARE(FormTooltip->ui->ImageTooltip->pixmap().size(), QSize(949, 380));
    w->Game->Status = cnWhite;
    // A start position on the game page is the first look at the pieces; UpdateStatus makes it
    // draw them.
    w->Game->SetupStartPosition();
    w->ui->NotebookQuorvalint->setCurrentWidget(w->ui->PageQuorvalint);
    w->UpdateStatus();
    QVERIFY(w->ImageListFigure.Drawn() > 0);
    QCOMPARE(w->ImageListFigure.Count(), 28);
    QVERIFY(!w->ImageListFigure.Picture(27).isNull());
    // The tool bar's icons are drawn by its first painting, greyed where
    // the command is off.
    (void)w->ui->ToolBarQuorvalint->grab();
    QVERIFY(w->ImageListQuorvalint.Drawn() > 0);
    const QImage exit = w->ui->ActionExit->icon().pixmap(24).toImage();
    // The Exit action's icon is the first picture of the list.
    QCOMPARE(exit, w->ImageListQuorvalint.Picture(0).toImage());
    QVERIFY(!w->ui->ActionRepeat->isEnabled());
    const QIcon repeat = w->ui->ActionRepeat->icon();
    QVERIFY(repeat.pixmap(24, QIcon::Disabled).toImage() != repeat.pixmap(24).toImage());
  }

  // The login page needs none of the dialogs: a start that opens no rules
  // window builds none of them; the first use of one builds it, and it stays
  // for the next.
  void dialogsAreBuiltAtTheirFirstUse() {
    TWindowFixture f;
    f.WriteIni("[Quorvalint]\nTooltip=0\n");
    f.Start();
    QVERIFY(QTest::qWaitForWindowExposed(FormQuorvalint));
    // Made reports whether a holder has built its dialog; the start must have built none of these.
    const std::pair<const char*, bool> made[] = {
        {"Info", FormInfo.Made()},       {"Registry", FormRegistry.Made()}, {"New", FormNew.Made()},
        {"Tooltip", FormTooltip.Made()}, {"Transform", FormTransform.Made()}, {"Message", FormMessage.Made()},
        {"Rating", FormRating.Made()},   {"Local", FormLocal.Made()},       {"Last", FormLast.Made()},
        {"Moves", FormMoves.Made()},     {"Themes", FormThemes.Made()},     {"Pieces", FormPieces.Made()},
        {"Place", FormPlace.Made()},     {"Hints", FormHints.Made()},       {"Theme", FormTheme.Made()},
        {"Notation", FormNotation.Made()}, {"Games", FormGames.Made()}};
    // Each failure carries the name of the dialog built too early.
    for (const auto& [name, built] : made) QVERIFY2(!built, name);
    f.RulesWindow.CloseAtOnce = true;
    FormQuorvalint->ActionTooltipExecute();
    QVERIFY(FormTooltip.Made());
    TFormTooltip* first = FormTooltip;
    QCOMPARE(first->parentWidget(), FormQuorvalint);
    FormQuorvalint->ActionTooltipExecute();
    // The second use gets the same dialog, not a new one.
    QCOMPARE(static_cast<TFormTooltip*>(FormTooltip), first);
    // Building one dialog builds no other.
    QVERIFY(!FormHints.Made());
  }

  // The login page neither plays nor posts: the sound library and the
  // transfer library, each with a long chain of its own, wait for their
  // first use instead of slowing every start.
  void firstWindowLoadsNeitherSoundNorTransferLibrary() {
    TWindowFixture f;
    f.Start();
    QVERIFY(QTest::qWaitForWindowExposed(FormQuorvalint));
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    for (const char* library : {"libQt6Multimedia", "libcurl"}) QVERIFY2(!loaded.contains(library), library);
  }

  void localeNamesCompareWholeAndWithCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("russian");
    QTest::newRow("Russian") << "Russian" << true;
    QTest::newRow("Belarusian") << "Belarusian" << true;
    QTest::newRow("Ukrainian") << "Ukrainian" << true;
    // Only whole names with exact case count: a lower-case or longer name is not Russian-speaking.
    QTest::newRow("lower case") << "russian" << false;
    QTest::newRow("longer") << "Russian Federation" << false;
    QTest::newRow("English") << "English" << false;
    QTest::newRow("empty") << "" << false;
  }
  void localeNamesCompareWholeAndWithCase() {
    QFETCH(QString, name);
    QFETCH(bool, russian);
    QCOMPARE(TFormQuorvalint::IsRussianSpeakingLanguage(name), russian);
  }

  // The thread is waiting on its first hand-over when the window closes at
  // once: closing serves it instead of waiting forever.
  void closingRightAfterStartEndsThePollingThread() {
    TWindowFixture f;
    f.Start();
    // A short sleep lets the refresh thread start and reach its wait before the close.
    QThread::msleep(50);
    f.Stop();
    QVERIFY(!FormQuorvalint);
  }

  void settingSaysRussianLoadsTheRussianTexts() {
    TWindowFixture f;
    const QString bin = QCoreApplication::applicationDirPath();
    // The Russian texts are looked up in the fixture folder, so the .qm file is copied there
    // first.
    QVERIFY(QFile::copy(bin + "/quorvalint_ru.qm", f.Dir.path() + "/quorvalint_ru.qm"));
    f.WriteIni("[Quorvalint]\nEnglish=0\n");
    f.Start();
    QCOMPARE(TypeText(capt_mate_player), QStringLiteral("Мат"));
    QCOMPARE(FormQuorvalint->ui->ActionExit->text(), QStringLiteral("Выход"));
    QCOMPARE(FormSettings->windowTitle(), QStringLiteral("Настройки"));
    f.Stop();
    // After Stop the shared texts are back in English, so a later test starts in English.
    QCOMPARE(TypeText(capt_mate_player), QStringLiteral("Mate"));
  }

  void gameInfoFillsStatusBarAndPanels() {
    TWindowFixture f;
    f.Start();
    TFormQuorvalint* w = FormQuorvalint;
    w->ui->LabelHint->setText("old");
    const struct {
      bool vex, fre, lvsd;
      const char* text;
    } cases[] = {{true, true, false, "Parameter: Vex, Fre"},
                 {false, false, true, "Parameter: LvsD"},
                 {false, false, false, "Parameter: "},
                 {true, true, true, "Parameter: Vex, Fre, LvsD"}};
    // Each case sets the three options; the parameter panel lists the set ones in a fixed order,
    // with nothing after the colon when none is set.
    for (const auto& c : cases) {
      w->Game->OptShowVexarMoves = c.vex;
      w->Game->OptFreeze = c.fre;
      w->Game->OptCooperative = c.lvsd;
      // The title comes first, then a name and country for each colour in turn; the second colour
      // has no country.
      w->SetGameInfo("Cube", "ann", "RU", "bob", "", "cy", "DE", "dan", "FR");
      QCOMPARE(w->StatusPanel(1), QString::fromLatin1(c.text));
    }
    QCOMPARE(w->StatusPanel(0), QStringLiteral("Tiile: Cube"));
    // SetGameInfo empties the hint.
    QVERIFY(w->ui->LabelHint->text().isEmpty());
    QCOMPARE(w->Players[ciWhite]->Title, QStringLiteral("ann"));
    QCOMPARE(w->Players[ciWhite]->GetCountry(), QStringLiteral("RU"));
    QCOMPARE(w->Players[ciWhite]->toolTip(), QStringLiteral("RU"));
    QCOMPARE(w->Players[ciBrown]->GetCountry(), QStringLiteral("FR"));
  }

  // Every text of the windows and of the shared table has its Russian text.
  void russianTranslationIsComplete() {
    // Reads the translation source and requires every translation element to have text and no type
    // attribute, such as the one Qt uses to mark a translation unfinished.
    QFile ts(QStringLiteral(QV_SOURCE_DIR "/resources/translations/quorvalint_ru.ts"));
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QString context, source;
    int messages = 0, unittype = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      // The last name element read is the context of the messages that follow it.
      if (xml.name() == QLatin1String("name")) context = xml.readElementText();
      if (xml.name() == QLatin1String("source")) source = xml.readElementText();
      if (xml.name() == QLatin1String("translation")) {
        QVERIFY2(xml.attributes().value("type").isEmpty(), qPrintable(source));
        QVERIFY2(!xml.readElementText().isEmpty(), qPrintable(source));
        ++messages;
        // The bool adds 1 for each message in the unittype context; exactly 66 of those must be
        // translated.
        unittype += context == QLatin1String("unittype");
      }
    }
    QVERIFY(!xml.hasError());
    QCOMPARE(unittype, 66);
    QVERIFY(messages > 100);
  }
};

QTEST_MAIN(TestStartup)
#include "TestStartup.moc"
