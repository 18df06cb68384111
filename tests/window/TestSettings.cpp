/*
 * Checks how the window reads and writes its settings file and how the password moves between the
 * file and the keyring. Each test builds its own TWindowFixture, may write settings text with
 * WriteIni before Start, changes values through the settings and main windows, and reads the file
 * back with QSettings or ReadIni after Stop, since the values are written on close. A second Start
 * on the same fixture reads what the first run wrote, which is how round trips are checked. The
 * fixture's in-memory keyring, or a counting store installed with SetPasswordStore, takes the
 * place of the system keyring, and its Missing flag makes it act as if no keyring were present.
 */
#include <QDir>
#include <QSettings>
#include <QtTest>

#include "UnitColors.h"
#include "UnitGame.h"
#include "UnitGames.h"
#include "UnitSettings.h"
#include "WindowFixture.h"
#include "ui_UnitQuorvalint.h"

class TestSettings : public QObject {
  Q_OBJECT

 private slots:
  // A section written before the start must survive the window's own write untouched.
  void roundTripKeepsEveryKeyAndOtherSections() {
    TWindowFixture f;
    f.WriteIni("[Server]\nHost=games.example\nPort=8080\n");
    f.Start();
    FormQuorvalint->move(40, 30);
    // Colour values have red in the low byte, so 0x0000FF is pure red and is written by its name
    // clRed; 0x123456 has no name and goes out as $ and eight hex digits.
    FormSettings->SetSelectColor(0x0000FF);
    FormSettings->SetAllowedColor(0x123456);
    FormSettings->SetBackgroundColor(0xFFFFFF);
    FormSettings->SetMove(false);
    FormSettings->SetPreview(false);
    FormSettings->SetFreeze(false);
    FormSettings->SetMark(false);
    FormSettings->SetHint(false);
    FormSettings->SetSound(false);
    FormSettings->SetEnglish(true);
    FormQuorvalint->ThemeId = 4;
    FormGames->SetView(3);
    FormQuorvalint->Game->GameId = 77;
    FormQuorvalint->Game->Email = "ann@example.org";
    // Spaces around the password are kept: it must come back exactly, not trimmed.
    FormQuorvalint->Game->Codeword = " secret ";
    f.Stop();

    QSettings ini(f.IniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("Server/Host").toString(), QStringLiteral("games.example"));
    QCOMPARE(ini.value("Server/Port").toString(), QStringLiteral("8080"));
    QCOMPARE(ini.value("Quorvalint/Select").toString(), QStringLiteral("clRed"));
    QCOMPARE(ini.value("Quorvalint/Allowed").toString(), QStringLiteral("$00123456"));
    QCOMPARE(ini.value("Quorvalint/Background").toString(), QStringLiteral("clWhite"));
    QCOMPARE(ini.value("Quorvalint/Tooltip").toString(), QStringLiteral("0"));
    QCOMPARE(ini.value("Quorvalint/Move").toString(), QStringLiteral("0"));
    // Password=1 records that saving the password is on; the password itself goes only to the
    // keyring, never to the file.
    QCOMPARE(ini.value("Quorvalint/Password").toString(), QStringLiteral("1"));
    QCOMPARE(ini.value("Quorvalint/English").toString(), QStringLiteral("1"));
    QVERIFY(!ini.contains("Quorvalint/Codeword"));
    QVERIFY(!f.ReadIni().contains("secret"));
    QCOMPARE(f.Keyring.Items.value("ann@example.org"), QStringLiteral(" secret "));

    f.Start();
    const TFormQuorvalint* w = FormQuorvalint;
    // The second run must restore every value written above, the window position included.
    QCOMPARE(w->pos(), QPoint(40, 30));
    QCOMPARE(FormSettings->GetSelectColor(), TColorValue(0x0000FF));
    QCOMPARE(FormSettings->GetAllowedColor(), TColorValue(0x123456));
    QCOMPARE(FormSettings->GetBackgroundColor(), TColorValue(0xFFFFFF));
    QVERIFY(!FormSettings->GetMove() && !FormSettings->GetPreview() && !FormSettings->GetFreeze() &&
            !FormSettings->GetMark() && !FormSettings->GetHint() && !FormSettings->GetSound());
    QVERIFY(FormSettings->GetSavePassword() && FormSettings->GetEnglish());
    QVERIFY(!w->ShowTooltip);
    QCOMPARE(w->ThemeId, 4);
    QCOMPARE(FormGames->GetView(), 3);
    QCOMPARE(w->Game->GameId, 77);
    QCOMPARE(w->Game->Email, std::string("ann@example.org"));
    QCOMPARE(w->Game->Codeword, std::string(" secret "));
    QCOMPARE(w->ui->EditPassword->text(), QStringLiteral(" secret "));
  }

  // A run that never opens the games window keeps the list it shows first.
  void gamesViewOutlivesARunWithoutTheGamesWindow() {
    TWindowFixture f;
    // The games window is never opened in this run, yet View must be written back as it was read.
    f.WriteIni("[Quorvalint]\nView=2\n");
    f.Start();
    f.Stop();
    QSettings ini(f.IniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("Quorvalint/View").toString(), QStringLiteral("2"));
  }

  void passwordLeavesTheKeyringWhenNotSaved() {
    TWindowFixture f;
    // A saved password from before this run, read at start because the file names the email.
    f.Keyring.Items["ann@example.org"] = "old";
    f.WriteIni("[Quorvalint]\nEmail=ann@example.org\n");
    f.Start();
    QCOMPARE(FormQuorvalint->Game->Codeword, std::string("old"));
    FormSettings->SetSavePassword(false);
    FormQuorvalint->Game->Codeword = "typed";
    // With saving off, the close removes the entry for the email from the keyring and writes the
    // typed password nowhere.
    f.Stop();
    QVERIFY(!f.Keyring.Items.contains("ann@example.org"));
    QVERIFY(!f.ReadIni().contains("typed"));
    // Not saved from the start: the next close finds nothing to remove.
    f.Start();
    // The second run finds no password, as the keyring entry is gone.
    QVERIFY(FormQuorvalint->Game->Codeword.empty());
    f.Stop();
    QVERIFY(f.Keyring.Items.isEmpty());
  }

  // A keyring call may take seconds; closing asks the keyring only to change
  // what it holds, so that a close with nothing to change never waits on it.
  void closingAsksTheKeyringOnlyForAChange_data() {
    // Rows give the settings text, the password the run ends with, the save switch at close and
    // the number of keyring calls the close may make; only a changed password or a switch turned
    // off needs one.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("typed");  // the password this run ends with; "-" keeps it
    QTest::addColumn<bool>("saveSwitch");
    QTest::addColumn<int>("calls");
    QTest::newRow("saved, unchanged") << QByteArray("Email=ann@example.org") << "-" << true << 0;
    // Password=0 means saving was already off, so the keyring holds nothing for the email and
    // there is nothing to remove.
    QTest::newRow("not saved, nothing held") << QByteArray("Email=ann@example.org\nPassword=0") << "-" << false << 0;
    QTest::newRow("no account") << QByteArray("") << "-" << true << 0;
    QTest::newRow("saved, changed") << QByteArray("Email=ann@example.org") << "new" << true << 1;
    QTest::newRow("switched off") << QByteArray("Email=ann@example.org") << "-" << false << 1;
  }
  void closingAsksTheKeyringOnlyForAChange() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, typed);
    QFETCH(bool, saveSwitch);
    QFETCH(int, calls);
    // Counts every call that reaches the keyring.
    struct TCountingStore : TMemoryPasswordStore {
      int Calls = 0;
      bool Read(const QString& E, QString& P) override { return ++Calls, TMemoryPasswordStore::Read(E, P); }
      bool Write(const QString& E, const QString& P) override { return ++Calls, TMemoryPasswordStore::Write(E, P); }
      void Remove(const QString& E) override { ++Calls, TMemoryPasswordStore::Remove(E); }
    } keyring;
    // A switch off at the start: an earlier close has emptied the keyring.
    if (!ini.contains("Password=0")) keyring.Items["ann@example.org"] = "secret";
    TWindowFixture f;
    // Installed before Start, so the start's keyring reads go through the counter too.
    SetPasswordStore(&keyring);
    f.WriteIni("[Quorvalint]\n" + ini + "\n");
    f.Start();
    if (typed != "-") FormQuorvalint->Game->Codeword = typed.toStdString();
    FormSettings->SetSavePassword(saveSwitch);
    // Calls made while starting and while setting the switch are dropped, so only the close is
    // counted.
    keyring.Calls = 0;
    FormQuorvalint->close();
    QCOMPARE(keyring.Calls, calls);
    // With saving on the entry must hold the kept password; with it off the entry must be gone,
    // and a missing entry reads as an empty QString.
    const QString kept = typed == "-" ? QStringLiteral("secret") : typed;
    QCOMPARE(keyring.Items.value("ann@example.org"), saveSwitch ? kept : QString());
  }

  void codewordInTheFileMovesToTheKeyring() {
    TWindowFixture f;
    // A Codeword key in the file is read, moved to the keyring at start, and dropped from the file
    // before any close.
    f.WriteIni("[Quorvalint]\nEmail=ann@example.org\nCodeword=plain\n");
    f.Start();
    QCOMPARE(FormQuorvalint->Game->Codeword, std::string("plain"));
    QCOMPARE(f.Keyring.Items.value("ann@example.org"), QStringLiteral("plain"));
    QVERIFY(!f.ReadIni().contains("Codeword"));
  }

  // Each row writes one line and reads one value back. A Boolean reads true for 1abc but false for
  // true, an empty or bad value gives the default, colours read as $ and hex digits or by name in
  // any case, and a value above 0xFFFFFF gives the default.
  void readingRules_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("expected");
    QTest::newRow("true is false") << QByteArray("Move=true") << "Move" << 0;
    QTest::newRow("1abc is true") << QByteArray("Mark=1abc") << "Mark" << 1;
    QTest::newRow("0 is false") << QByteArray("Hint=0") << "Hint" << 0;
    QTest::newRow("empty Boolean: default") << QByteArray("Freeze=") << "Freeze" << 1;
    QTest::newRow("bad integer: default") << QByteArray("Themes=12x") << "Themes" << 1;
    QTest::newRow("negative integer") << QByteArray("GameId=-5") << "GameId" << -5;
    // The default Select colour is 0x808000, which is clTeal.
    QTest::newRow("bad colour: default") << QByteArray("Select=clNothing") << "Select" << 0x808000;
    QTest::newRow("colour by number") << QByteArray("Select=$000000FF") << "Select" << 0x0000FF;
    // clAqua is 0xFFFF00 with red in the low byte: green and blue full, red zero.
    QTest::newRow("colour by name, any case") << QByteArray("Select=CLAQUA") << "Select" << 0xFFFF00;
    QTest::newRow("colour beyond RGB: default") << QByteArray("Select=$FF000000") << "Select" << 0x808000;
  }
  void readingRules() {
    QFETCH(QByteArray, line);
    QFETCH(QString, what);
    QFETCH(int, expected);
    TWindowFixture f;
    f.WriteIni("[Quorvalint]\n" + line + "\n");
    f.Start();
    // -999 is no expected value, so a name matched by no branch fails the compare.
    int actual = -999;
    if (what == "Move") actual = FormSettings->GetMove();
    if (what == "Mark") actual = FormSettings->GetMark();
    if (what == "Hint") actual = FormSettings->GetHint();
    if (what == "Freeze") actual = FormSettings->GetFreeze();
    if (what == "Themes") actual = FormQuorvalint->ThemeId;
    if (what == "GameId") actual = FormQuorvalint->Game->GameId;
    if (what == "Select") actual = static_cast<int>(FormSettings->GetSelectColor());
    QCOMPARE(actual, expected);
  }

  void garbageFileStartsWithDefaults() {
    TWindowFixture f;
    // Every key has a value that cannot be read, plus a line without an equals sign, control bytes
    // and an unclosed section header; the start must fall back to each default.
    f.WriteIni("[Quorvalint]\nLeft=abc\nTop=1,2\nTooltip=\nSelect=$\nBackground=-1\nThemes=\n"
               "View=x\n\x01\x02garbage line without equals\n[broken\n");
    f.Start();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The default position centres the default 1354 by 660 window on the primary screen.
    QCOMPARE(FormQuorvalint->pos(), QPoint((screen.width() - 1354) / 2, (screen.height() - 660) / 2));
    QVERIFY(FormQuorvalint->ShowTooltip);
    QCOMPARE(FormSettings->GetSelectColor(), TColorValue(0x808000));
    QCOMPARE(FormSettings->GetBackgroundColor(), TColorValue(0xFCFCFC));
    QCOMPARE(FormQuorvalint->ThemeId, 1);
    QCOMPARE(FormGames->GetView(), 1);
  }

  void unwritableFileIsReportedOnceAndTheProgramCloses() {
    TWindowFixture f;
    // A folder with the settings file's name makes writing the file fail at close.
    QVERIFY(QDir(f.Dir.path()).mkdir("quorvalint.ini"));  // a folder where the file should be
    f.Start();
    f.Stop();
    // The program still closes after the error, leaving no main window.
    QVERIFY(!FormQuorvalint);
    QCOMPARE(f.Messages.size(), 1);
    QCOMPARE(f.Messages[0].Icon, TMsgIcon::Error);
    QCOMPARE(f.Messages[0].Caption, QStringLiteral("Error!"));
  }

  // Named colours are written as one of sixteen cl names, any other value as $ and eight hex
  // digits.
  void colourTexts() {
    QCOMPARE(ColorToString(0x808000), QStringLiteral("clTeal"));
    QCOMPARE(ColorToString(0x000080), QStringLiteral("clMaroon"));
    QCOMPARE(ColorToString(0xFCFCFC), QStringLiteral("$00FCFCFC"));
    const char* names[] = {"clBlack", "clMaroon", "clGreen", "clOlive", "clNavy",    "clPurple", "clTeal", "clGray",
                           "clSilver", "clRed",   "clLime",  "clYellow", "clBlue", "clFuchsia", "clAqua", "clWhite"};
    for (const char* n : names) {
      // v starts from an unrelated value, so a parse that does not write it shows up in the round
      // trip.
      TColorValue v = 0xABCDEF;
      QVERIFY2(StringToColor(n, v), n);
      QCOMPARE(ColorToString(v), QString::fromLatin1(n));
    }
    TColorValue v = 1;
    QVERIFY(StringToColor("$00fcfcfc", v) && v == 0xFCFCFC);
    // Plain decimal is accepted: 255 gives 0xFF.
    QVERIFY(StringToColor("255", v) && v == 0xFF);
    // Refused: empty, a bare $, a name without the cl prefix, a hex value above 0xFFFFFF, a hex
    // text of ten digits, a negative number and # notation.
    for (const char* bad : {"", "$", "teal", "$1000000", "$0000000001", "-1", "#ff0000"}) QVERIFY2(!StringToColor(bad, v), bad);
    // Red in the low byte, blue in the high one.
    QCOMPARE(ColorFromValue(0x0080FF), QColor(255, 128, 0));
    QCOMPARE(ValueFromColor(QColor(0x12, 0x34, 0x56)), TColorValue(0x563412));
  }

  // Changing the language from code while the window is hidden gives no notice; each click while
  // it shows gives one notice.
  void englishSwitchNoticeOnlyWhileTheWindowShows() {
    TWindowFixture f;
    f.Start();
    FormSettings->SetEnglish(!FormSettings->GetEnglish());
    QVERIFY(f.Messages.isEmpty());
    FormSettings->show();
    FormSettings->findChild<QCheckBox*>("CheckBoxEnglish")->click();
    FormSettings->findChild<QCheckBox*>("CheckBoxEnglish")->click();
    QCOMPARE(f.Messages.size(), 2);
    QCOMPARE(f.Messages[0].Text, QString::fromUtf8("Пожалуйста, перезагрузите программу."));
    QCOMPARE(f.Messages[0].Caption, QStringLiteral("Attention!"));
    // Esc does not close the window.
    QTest::keyClick(FormSettings, Qt::Key_Escape);
    QVERIFY(FormSettings->isVisible());
    FormSettings->hide();
  }

  // Without a keyring the password left in the file cannot move: the player
  // is told once, the switch goes off and stays off, the file never holds it.
  void noKeyringIsToldOnceAndTurnsSavingOff() {
    TWindowFixture f;
    f.Keyring.Missing = true;
    f.WriteIni("[Quorvalint]\nEmail=ann@example.org\nCodeword=plain\n");
    f.Start();
    // The notice comes at start, when moving the file's password to the keyring fails.
    QCOMPARE(f.Messages.size(), 1);
    QVERIFY(f.Messages[0].Text.contains("keyring"));
    QVERIFY(!FormSettings->GetSavePassword());
    // This run still knows it.
    QCOMPARE(FormQuorvalint->Game->Codeword, std::string("plain"));
    f.Stop();
    QCOMPARE(f.Messages.size(), 1);
    QSettings ini(f.IniPath(), QSettings::IniFormat);
    // The file records the switch off, so the next start does not try the keyring again.
    QCOMPARE(ini.value("Quorvalint/Password").toString(), QStringLiteral("0"));
    QVERIFY(!f.ReadIni().contains("plain"));

    // A third start and close with the switch off must add no keyring write and no new notice.
    const int writes = f.Keyring.Writes;
    f.Start();
    f.Stop();
    QCOMPARE(f.Messages.size(), 1);
    QCOMPARE(f.Keyring.Writes, writes);
  }

  // The switch decides whether the move sound plays; a missing file plays
  // nothing, and a file given with a folder is taken as it is.
  void soundPlaysOnlyWhileSwitchedOn() {
    TWindowFixture f;
    QStringList played;
    // The recorder captures played by reference, so it is cleared at the end before played goes
    // out of scope.
    TFormSettings::SetSoundPlayer([&](const QString& Path) { played << Path; });
    f.Start();
    FormSettings->PlaySound("Move.wav");  // no such file beside the program
    QVERIFY(played.isEmpty());
    // A bare name resolves in the fixture folder: once the file is there, the player gets its full
    // path.
    const QString wav = f.Dir.path() + "/Move.wav";
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/Move.wav", wav));
    FormSettings->PlaySound("Move.wav");
    QCOMPARE(played, QStringList{wav});
    FormSettings->SetSound(false);
    FormSettings->PlaySound("Move.wav");
    // With the switch off, neither a bare name nor a full path plays.
    FormSettings->PlaySound(wav);
    QCOMPARE(played.size(), 1);
    FormSettings->SetSound(true);
    FormSettings->PlaySound(wav);
    QCOMPARE(played.size(), 2);
    TFormSettings::SetSoundPlayer({});
    QVERIFY(f.Messages.isEmpty());
  }

  // The sound library and its sound-server client are loaded on the first
  // sound played, not with the windows: they cost a good part of the start.
  void soundLibraryLoadsOnFirstSound() {
    // The process memory map lists each loaded shared library, so the library name appearing in it
    // means the library is loaded; this works only on Linux.
    const auto soundLibraryLoaded = [] {
      QFile maps(QStringLiteral("/proc/self/maps"));
      return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
    };
    TWindowFixture f;
    f.Start();
    QVERIFY(!soundLibraryLoaded());
    const QString wav = f.Dir.path() + "/Move.wav";
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/Move.wav", wav));
    FormSettings->SetSound(false);
    // A sound asked for with the switch off must not load the library either.
    FormSettings->PlaySound(wav);
    QVERIFY(!soundLibraryLoaded());
    // The module's output, made by the first sound, is the window's child.
    const auto children = [] { return FormSettings->findChildren<QObject*>(Qt::FindDirectChildrenOnly).size(); };
    const qsizetype before = children();
    FormSettings->SetSound(true);
    FormSettings->PlaySound(wav);
    QVERIFY(soundLibraryLoaded());
    QCOMPARE(children(), before + 1);
    // Once loaded, the next sound reuses it; closing goes as before.
    FormSettings->PlaySound(wav);
    QCOMPARE(children(), before + 1);
    f.Stop();
    QVERIFY(f.Messages.isEmpty());
  }
};

QTEST_MAIN(TestSettings)
#include "TestSettings.moc"
