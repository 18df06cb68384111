/*
 * Exercises the data module's reads and writes of the moves and games tables, and how it reports
 * broken files. The fixture puts the database in a temporary directory, records each message box
 * in Boxes, and records the hook calls of the game side in Hooks. Most tests store rows through
 * StoreStart, change Game and then save, load or delete through Dm, checking the file with direct
 * SQL. The failure tests alter or replace the file before Open, so the module meets the damage
 * when it first opens the file.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "DataFixture.h"

namespace {

using Storage = DataFixture;

// Boards are compared level by level through their encoded text, so two games count as the same
// exactly when every level encodes alike.
bool SameBoard(const TGame& a, const TGame& b) {
  for (int l = 0; l < 9; ++l)
    if (a.EncodeLevel(l) != b.EncodeLevel(l)) return false;
  return true;
}

TEST_F(Storage, SavedRowKeepsEachColourInItsOwnColumn) {
  OpenCopy();
  // StoreStart writes a row first; the values below are then saved as a second, latest row.
  StoreStart(cnYellow, "Pw I:d2 - I:d3");
  // Every colour gets a different number, so a value written into another colour's column would
  // show.
  Game->VexarMovesLeft[ciWhite] = 9;
  Game->VexarMovesLeft[ciBlack] = 3;
  Game->VexarMovesLeft[ciYellow] = 8;
  Game->VexarMovesLeft[ciBrown] = 1;
  Game->State[ciBlack] = psMated;
  Game->State[ciBrown] = psNoCastling;
  Game->Pawn[ciBrown] = 11;
  Game->Draw = 0x40;
  Dm->SaveLocalMove();
  EXPECT_TRUE(Boxes.empty());
  const QString row = QString("from moves where _id = %1").arg(MaxId());
  EXPECT_EQ(Scalar("select vexar_white " + row).toInt(), 9);
  EXPECT_EQ(Scalar("select vexar_black " + row).toInt(), 3);
  EXPECT_EQ(Scalar("select vexar_yellow " + row).toInt(), 8);
  EXPECT_EQ(Scalar("select vexar_brown " + row).toInt(), 1);
  EXPECT_EQ(Scalar("select state_black " + row).toInt(), psMated);
  EXPECT_EQ(Scalar("select state_brown " + row).toInt(), psNoCastling);
  EXPECT_EQ(Scalar("select pawn_brown " + row).toInt(), 11);
  // Yellow's pawn record is not set here, so -1 is expected for it.
  EXPECT_EQ(Scalar("select pawn_yellow " + row).toInt(), -1);
  EXPECT_EQ(Scalar("select draw " + row).toInt(), 0x40);
  EXPECT_EQ(Scalar("select level_1 " + row).toString().toStdString(), Game->EncodeLevel(0));
  EXPECT_EQ(Scalar("select moves " + row).toString(), "Pw I:d2 - I:d3");
}

// An id of 0 loads the latest row; a positive id loads that row.
TEST_F(Storage, LoadsTheLatestRowOrTheRowAsked) {
  OpenCopy();
  StoreStart(cnWhite, "START");
  const int first = MaxId();
  Game->SetPiece(3, 2, 2, 4);  // a white bishop on IV:c7
  Game->Status = cnBlack;
  Game->VexarMovesLeft[ciBlack] = 5;
  Game->MoveText = "Bw I:c1 - IV:c7";
  Dm->SaveLocalMove();
  TGame expected;
  // The expected board is captured through encode and decode before the game is cleared below.
  for (int l = 0; l < 9; ++l) expected.DecodeLevel(l, Game->EncodeLevel(l));

  // The game is emptied so the checks after the load only pass if the load restored it.
  Game->ClearPieces();
  Game->Status = gsNoGame;
  Dm->LoadLocalGame(0);
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Game->Status, cnBlack);
  EXPECT_EQ(Game->VexarMovesLeft[ciBlack], 5);
  EXPECT_TRUE(SameBoard(*Game, expected));
  ASSERT_EQ(Hooks->Infos.size(), 1u);  // the header goes with the latest position only
  EXPECT_EQ(Hooks->Infos[0].Title, "Game");
  EXPECT_EQ(Hooks->Infos[0].Brown, "ESP");
  EXPECT_TRUE(Game->OptShowVexarMoves);
  EXPECT_TRUE(Game->OptFreeze);
  // The Vexar move allowance comes from the prepared game header, not from the saved row.
  EXPECT_EQ(Game->VexarMovesPerPlayer, 7);
  ASSERT_EQ(Hooks->AfterMoves.size(), 1u);
  EXPECT_FALSE(Hooks->AfterMoves[0].Send);
  EXPECT_FALSE(Hooks->AfterMoves[0].Pass);

  // Loading an older row calls the info hook no more; it adds one after-move call and writes no
  // row.
  Dm->LoadLocalGame(first);
  EXPECT_EQ(Game->Status, cnWhite);
  EXPECT_EQ(Game->GetPiece(3, 2, 2), pcEmpty);
  EXPECT_EQ(Hooks->Infos.size(), 1u);
  EXPECT_EQ(Hooks->AfterMoves.size(), 2u);
  EXPECT_EQ(Count("moves"), 2);
}

// A finished game found by a load with id 0 is started over: one repeat, and the history shrinks
// to a single white START row.
TEST_F(Storage, FinishedGameAtLoginStartsAgainWithOneStartRow) {
  OpenCopy();
  StoreStart(cnWhite, "START");
  StoreStart(cnBlack, "Pw I:d2 - I:d3");
  Game->State[ciBlack] = psMated;
  StoreStart(gsOver, "Qw I:d1 - I:d8");
  Dm->LoadLocalGame(0);
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Hooks->Repeats, 1);
  EXPECT_EQ(Count("moves"), 1);
  EXPECT_EQ(Scalar("select moves from moves").toString(), "START");
  EXPECT_EQ(Scalar("select status from moves").toInt(), cnWhite);
  EXPECT_EQ(Game->Status, cnWhite);
}

// A finished position picked from the move list is shown, never stored: not
// even by an evaluation that stores every finished position.
TEST_F(Storage, FinishedPositionByIdIsShownWithoutStoring) {
  // Each pass sets whether the hooks honour the loading flag, and clears their record of
  // after-move calls.
  OpenCopy();
  StoreStart(cnWhite, "START");
  StoreStart(gsOver, "Qw I:d1 - I:d8");
  const int last = MaxId();
  for (bool honour : {true, false}) {
    SCOPED_TRACE(honour ? "evaluation honours the flag" : "evaluation ignores the flag");
    Hooks->HonourLoadingFlag = honour;
    Hooks->AfterMoves.clear();
    Dm->LoadLocalGame(last);
    // The load must run no repeat, report a finished position marked as loading, and leave the row
    // count and highest id unchanged.
    EXPECT_EQ(Hooks->Repeats, 0);
    ASSERT_EQ(Hooks->AfterMoves.size(), 1u);
    EXPECT_TRUE(Hooks->AfterMoves[0].Loading);
    EXPECT_EQ(Hooks->AfterMoves[0].Status, gsOver);
    EXPECT_EQ(Count("moves"), 2);
    EXPECT_EQ(MaxId(), last);
  }
  // The loading state is cleared after each load, so the next save below adds a row.
  EXPECT_FALSE(Dm->LoadingPosition());
  // Storing works again once the load is over.
  Dm->SaveLocalMove();
  EXPECT_EQ(Count("moves"), 3);
  EXPECT_TRUE(Boxes.empty());
}

// With no stored row, the load ends the game: the status becomes gsNoGame and the start-position
// piece at (0, 5, 8) is gone.
TEST_F(Storage, NoRowLoadsAsNoGame) {
  OpenCopy();
  Game->Status = cnBrown;
  Game->SetupStartPosition();
  Dm->LoadLocalGame(0);  // the prepared file has no stored position
  EXPECT_EQ(Game->Status, gsNoGame);
  EXPECT_EQ(Game->GetPiece(0, 5, 8), pcEmpty);
  EXPECT_EQ(Hooks->Infos.size(), 1u);
  EXPECT_TRUE(Hooks->AfterMoves.empty());

  StoreStart(cnWhite, "START");
  // An id past the last row behaves the same way and resets each colour's state to
  // psBothCastlings.
  Dm->LoadLocalGame(MaxId() + 5);
  EXPECT_EQ(Game->Status, gsNoGame);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Game->State[i], psBothCastlings);
  EXPECT_TRUE(Hooks->AfterMoves.empty());
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Count("moves"), 1);
}

TEST_F(Storage, DeleteMovesAfterKeepsTheRowAndNumbersOnward) {
  OpenCopy();
  for (int i = 0; i < 4; ++i) StoreStart(cnWhite, "START");
  // With four rows, kept is the second-highest id but one, so deleting after it leaves two rows.
  const int kept = MaxId() - 2;
  Dm->DeleteMovesAfter(kept);
  EXPECT_EQ(MaxId(), kept);
  EXPECT_EQ(Count("moves"), 2);
  Dm->SaveLocalMove();
  // A new save takes an id above kept.
  EXPECT_GT(MaxId(), kept);
  EXPECT_EQ(Count("moves"), 3);
  EXPECT_TRUE(Boxes.empty());
}

// The stored title drops everything up to and including the first colon and its following space;
// later colons stay.
TEST_F(Storage, HeaderKeepsTheTitleAfterTheFirstColonAndAnyQuote) {
  OpenCopy();
  struct {
    QString Typed, Stored;
  } cases[] = {
      {"Tiile: Evening game", "Evening game"},
      {"Tiile: Round: two", "Round: two"},
      {"Plain title", "Plain title"},
      {"O'Brien's game'); delete from moves; --", "O'Brien's game'); delete from moves; --"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed.toStdString());
    StoreStart(cnWhite, "START");
    Game->OptFreeze = true;
    Game->OptCooperative = true;
    // The arguments are the title, four country codes, the move number and the first colour; the
    // two option fields come from Game.
    Dm->SaveGameParams(c.Typed, "CIV", "D'A", "NZL", "GBR", 9, cnYellow);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Scalar("select title from games where _id = 1").toString(), c.Stored);
    EXPECT_EQ(Scalar("select black from games where _id = 1").toString(), "D'A");
    EXPECT_EQ(Scalar("select cooperative from games where _id = 1").toInt(), 1);
    EXPECT_EQ(Scalar("select move from games where _id = 1").toInt(), 9);
    EXPECT_EQ(Scalar("select first from games where _id = 1").toInt(), cnYellow);
    EXPECT_EQ(Count("games"), 1);
    // Saving a header deletes every stored move, including the START row written just before.
    EXPECT_EQ(Count("moves"), 0);  // a new header empties the history
  }
}

// Each option comes back from its own column: one on and the other off, so
// that options written into each other's column would show.
TEST_F(Storage, HeaderOptionsComeBackEachFromItsOwnColumn) {
  OpenCopy();
  for (const bool freeze : {true, false}) {
    const bool cooperative = !freeze;
    SCOPED_TRACE(freeze ? "freeze only" : "Light against Dark only");
    Game->OptFreeze = freeze;
    Game->OptCooperative = cooperative;
    Dm->SaveGameParams("Options", "CIV", "DEU", "NZL", "GBR", 7, cnWhite);
    StoreStart(cnWhite, "START");
    EXPECT_EQ(Scalar("select freeze from games where _id = 1").toInt(), freeze ? 1 : 0);
    EXPECT_EQ(Scalar("select cooperative from games where _id = 1").toInt(), cooperative ? 1 : 0);
    // The options are swapped before loading, so they only match if the load reads them back from
    // the file.
    Game->OptFreeze = cooperative;
    Game->OptCooperative = freeze;
    Dm->LoadLocalGame(0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Game->OptFreeze, freeze);
    EXPECT_EQ(Game->OptCooperative, cooperative);
  }
}

// The demonstration stores nothing, also when its last row ends the game
// and the evaluation stores finished positions in local play.
TEST_F(Storage, DemonstrationLeavesTheMovesAsTheyWere) {
  OpenCopy();
  StoreStart(cnWhite, "START");
  StoreStart(cnBlack, "Pw I:d2 - I:d3");
  const int demoRows = Count("demo");
  ASSERT_GT(demoRows, 0);
  Dm->PlayDemo();
  EXPECT_TRUE(Boxes.empty());
  // The demonstration makes one after-move call per demo row, each marked as loading and neither
  // sent nor passed.
  ASSERT_EQ(static_cast<int>(Hooks->AfterMoves.size()), demoRows);
  EXPECT_EQ(Hooks->AfterMoves.back().Status, gsOver);
  for (const auto& call : Hooks->AfterMoves) {
    EXPECT_TRUE(call.Loading);
    EXPECT_FALSE(call.Send || call.Pass);
  }
  EXPECT_EQ(Count("moves"), 2);
  EXPECT_EQ(Scalar("select moves from moves order by _id desc").toString(), "Pw I:d2 - I:d3");
}

// Open without a copy: the module must report the missing file, create none and ask the program to
// end.
TEST_F(Storage, MissingFileIsReportedNothingCreatedAndTheProgramEnds) {
  Open();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Text, "Database file not found.");
  EXPECT_EQ(Boxes[0].Caption, "Error!");
  EXPECT_EQ(Boxes[0].Icon, TMsgIcon::Error);
  EXPECT_TRUE(Dm->TerminateRequested());
  EXPECT_FALSE(QFileInfo::exists(DbFile));
  // The quit is waiting for the event loop.
  QTimer failsafe;
  failsafe.setSingleShot(true);
  QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  failsafe.start(5000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(failsafe.isActive());
  EXPECT_FALSE(QFileInfo::exists(DbFile));
}

TEST_F(Storage, FileThatIsNoDatabaseIsReportedByEachRoutine) {
  // 200 copies of a text line stand in for a database file.
  const QByteArray junk = "This is not a database file, only text.\n";
  {
    QFile f(DbFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk.repeated(200));
  }
  Open();
  // The file opens without ending the program; its errors come with the first queries.
  EXPECT_FALSE(Dm->TerminateRequested());
  Boxes.clear();
  Dm->LoadLocalGame(0);
  StoreStart(cnWhite, "START");
  Dm->DeleteMovesAfter(1);
  Dm->PlayDemo();
  // Load, save, delete and demo each raise exactly one message box.
  ASSERT_EQ(Boxes.size(), 4u);
  for (const auto& b : Boxes) {
    EXPECT_EQ(b.Caption, "Error!");
    EXPECT_TRUE(b.Text.contains("not a database")) << b.Text.toStdString();
  }
  // After the module is destroyed, the file must hold the same bytes, so nothing was written into
  // it.
  Dm->DataModuleDestroy();
  QFile f(DbFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), junk.repeated(200));
}

TEST_F(Storage, BadLevelTextIsReportedAndTheGameKept) {
  OpenCopy();
  StoreStart(cnWhite, "START");
  // Level 3 holds an item that cannot be decoded; the box must name it.
  Write("update moves set level_3 = '-1|-1|x7|' , status = 3");
  TGame before;
  for (int l = 0; l < 9; ++l) before.DecodeLevel(l, Game->EncodeLevel(l));
  Game->Status = cnWhite;
  Dm->LoadLocalGame(0);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Caption, "Error!");
  EXPECT_TRUE(Boxes[0].Text.contains("x7")) << Boxes[0].Text.toStdString();
  // A load that fails keeps the current status and board and makes no after-move call.
  EXPECT_EQ(Game->Status, cnWhite);
  EXPECT_TRUE(SameBoard(*Game, before));
  EXPECT_TRUE(Hooks->AfterMoves.empty());
}

// A header update whose clearing of the moves fails leaves both as they were.
TEST_F(Storage, FailedWriteLeavesTheFileAsItWas) {
  CopyPrepared();
  // The trigger makes every delete from moves fail, and SaveGameParams needs such a delete to
  // empty the history.
  Alter("create trigger no_delete before delete on moves begin select raise(abort, 'moves are locked'); end");
  Open();
  StoreStart(cnWhite, "START");
  Dm->SaveGameParams("New title", "AUS", "AUT", "BEL", "BRA", 5, cnBlack);
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_TRUE(Boxes[0].Text.contains("moves are locked"));
  // The header update is rolled back with the failed delete, so the title and the one move row
  // stay.
  EXPECT_EQ(Scalar("select title from games").toString(), "Game");
  EXPECT_EQ(Count("moves"), 1);
  // The next write commits only its own work.
  Dm->SaveLocalMove();
  EXPECT_EQ(Scalar("select title from games").toString(), "Game");
  EXPECT_EQ(Count("moves"), 2);
}

TEST_F(Storage, MissingTableOrColumnIsReported) {
  CopyPrepared();
  // The demo table and the moves table's draw column are removed before the module opens the file.
  Alter("drop table demo");
  Alter("alter table moves drop column draw");
  Open();
  Dm->PlayDemo();
  StoreStart(cnWhite, "START");
  Dm->LoadLocalGame(0);
  // The demo reports the missing table, and both the save and the load report the missing column;
  // the failed save adds no row.
  ASSERT_EQ(Boxes.size(), 3u);
  EXPECT_TRUE(Boxes[0].Text.contains("demo")) << Boxes[0].Text.toStdString();
  EXPECT_TRUE(Boxes[1].Text.contains("draw")) << Boxes[1].Text.toStdString();
  EXPECT_TRUE(Boxes[2].Text.contains("draw")) << Boxes[2].Text.toStdString();
  EXPECT_EQ(Count("moves"), 0);
}

}  // namespace

namespace {

using Storage = DataFixture;

TEST_F(Storage, FileThatCannotBeOpenedIsReportedAndTheProgramGoesOn) {
  // A directory at the database's path can be opened by neither Qt nor SQLite.
  ASSERT_TRUE(QDir(Dir.path()).mkdir("quorvalint.dat"));
  Open();
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(Boxes[0].Caption, "Error!");
  EXPECT_FALSE(Boxes[0].Text.isEmpty());
  // Unlike a missing file, this failure lets the program go on, and each later routine adds its
  // own box: 1 + 2 = 3.
  EXPECT_FALSE(Dm->TerminateRequested());
  Dm->LoadLocalGame(0);
  Dm->SaveLocalMove();
  EXPECT_EQ(Boxes.size(), 3u);
}

// The move list may still be reading when a position is stored.
TEST_F(Storage, WritesCommitWhileAListIsOpen) {
  OpenCopy();
  StoreStart(cnWhite, "START");
  StoreStart(cnBlack, "Pw I:d2 - I:d3");
  // The moves query is left open on its first row while the next writes run.
  ASSERT_TRUE(Dm->SQLQueryMoves.exec());
  ASSERT_TRUE(Dm->SQLQueryMoves.next());
  // Deleting after the first row read removes one row and the save adds one, so the count stays at
  // 2.
  Dm->DeleteMovesAfter(Dm->SQLQueryMoves.value("_id").toInt());
  Dm->SaveLocalMove();
  // Boxes[0] is only streamed when the check fails.
  EXPECT_TRUE(Boxes.empty()) << Boxes[0].Text.toStdString();
  EXPECT_EQ(Count("moves"), 2);
  // Finishing the query ends the open read the test held.
  Dm->SQLQueryMoves.finish();
}

}  // namespace
