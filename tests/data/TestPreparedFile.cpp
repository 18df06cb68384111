/*
 * Checks that the prepared database copy holds the tables, columns and content the program reads,
 * using the data module's own reads where it has them and direct SQL elsewhere. Each test first
 * opens a fresh copy through OpenCopy. The board tests rebuild positions with TGame and compare
 * its freeze and evaluation results against the stored hint texts and demonstration rows. A test
 * passes only if no message box was raised where Boxes is checked.
 */
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include "DataFixture.h"
#include "UnitJudge.h"

namespace {

using PreparedFile = DataFixture;

QStringList Columns(QSqlDatabase& db, const QString& Table) {
  QStringList names;
  QSqlQuery q(db);
  EXPECT_TRUE(q.exec("pragma table_info(" + Table + ")"));
  while (q.next()) names << q.value("name").toString();
  return names;
}

// Builds the notation the hints use, with the row counted from the far side: CellName(3, 2, 2)
// gives "IV:c7", as the bishop comment in the storage tests shows.
QString CellName(int l, int c, int r) {
  return QString("%1:%2%3").arg(LevelNames[l]).arg(QChar(ColumnLetters[c])).arg(9 - r);
}

TEST_F(PreparedFile, HasTheTablesAndColumnsTheProgramReads) {
  OpenCopy();
  const QStringList position = {"status", "state_white", "state_black", "state_yellow", "state_brown",
                                "vexar_white", "vexar_black", "vexar_yellow", "vexar_brown", "pawn_white",
                                "pawn_black", "pawn_yellow", "pawn_brown", "draw", "level_1", "level_2",
                                "level_3", "level_4", "level_5", "level_6", "level_7", "level_8", "level_9"};
  const struct {
    QString Table;
    QStringList Columns;
  } tables[] = {
      {"games", {"_id", "title", "white", "black", "yellow", "brown", "vexars", "freeze", "cooperative", "move", "first"}},
      {"moves", QStringList{"_id"} + position + QStringList{"moves"}},
      {"demo", QStringList{"_id"} + position},
      {"themes", {"_id", "rus", "eng"}},
      {"pieces", {"_id", "themes", "pieces", "rus", "eng"}},
      {"hints", {"_id", "themes", "level", "col", "row", "rus", "eng"}},
      {"country", {"_id", "flag"}},
  };
  // Lists must match exactly, so an extra, missing or reordered column fails, and the streamed
  // table name tells which table.
  for (const auto& t : tables) EXPECT_EQ(Columns(Dm->SQLite3ConnectionDB, t.Table), t.Columns) << t.Table.toStdString();
  EXPECT_EQ(Count("games"), 1);
  EXPECT_EQ(Count("moves"), 0);
  // The join yields one row per country whose code matches any of the four player columns, so 4
  // needs four distinct codes, all present in country.
  EXPECT_EQ(Scalar("select count(*) from games g join country c on c._id in (g.white, g.black, g.yellow, g.brown)")
                .toInt(),
            4);
}

TEST_F(PreparedFile, EveryCountryHasAFlagPicture) {
  OpenCopy();
  QSqlQuery q(Dm->SQLite3ConnectionDB);
  ASSERT_TRUE(q.exec(SQLQueryCountryText));
  int rows = 0;
  while (q.next()) {
    ++rows;
    const QString code = q.value("_id").toString();
    // Country codes are exactly three capital letters.
    EXPECT_TRUE(QRegularExpression("^[A-Z]{3}$").match(code).hasMatch()) << code.toStdString();
    QImage flag;
    EXPECT_TRUE(flag.loadFromData(q.value("flag").toByteArray())) << code.toStdString();
    EXPECT_EQ(flag.size(), QSize(46, 34)) << code.toStdString();
  }
  EXPECT_GE(rows, 244);

  // Positions are counted from 1 in the query's order, so 0 and one past the last row both give an
  // empty code.
  EXPECT_EQ(Dm->CountryCodeAt(1), "ABW");
  EXPECT_FALSE(Dm->CountryCodeAt(244).isEmpty());
  EXPECT_TRUE(Dm->CountryCodeAt(0).isEmpty());
  EXPECT_TRUE(Dm->CountryCodeAt(rows + 1).isEmpty());
  QByteArray picture;
  EXPECT_TRUE(Dm->CountryFlag("FRA", picture));
  EXPECT_FALSE(QImage::fromData(picture).isNull());
  // A code holding a quote finds no flag and reports false.
  EXPECT_FALSE(Dm->CountryFlag("F'R", picture));
}

TEST_F(PreparedFile, DefaultThemeHasPieceTextsAndAHintForEveryCell) {
  OpenCopy();
  QString name;
  EXPECT_TRUE(Dm->ThemeName(1, true, name));
  EXPECT_EQ(name, "Geometry of the cube");
  EXPECT_TRUE(Dm->ThemeName(1, false, name));
  EXPECT_EQ(name, "Геометрия куба");
  // An unknown theme is not a failure: it returns true with an empty name.
  EXPECT_TRUE(Dm->ThemeName(99, true, name));
  EXPECT_TRUE(name.isEmpty());

  EXPECT_EQ(Scalar("select count(distinct pieces) from pieces where themes = 1 and rus <> '' and eng <> ''").toInt(), 7);
  // 729 = 9 × 9 × 9, one hint per cell of the default theme.
  EXPECT_EQ(Scalar("select count(*) from hints where themes = 1").toInt(), 729);
  // Counting distinct in-range triples that have both texts gives 729 as well, which rules out
  // duplicates, gaps and empty translations.
  EXPECT_EQ(Scalar("select count(*) from (select distinct level, col, row from hints where themes = 1 and "
                   "level between 0 and 8 and col between 0 and 8 and row between 0 and 8 and rus <> '' and "
                   "eng <> '')")
                .toInt(),
            729);

  QString piece, hint;
  // Level index 2 and row index 2 show in the hint as "level III" and "row 7".
  EXPECT_TRUE(Dm->CellHint(1, pkKnight, 2, 4, 2, true, piece, hint));
  EXPECT_TRUE(piece.startsWith("Knight"));
  EXPECT_TRUE(hint.contains("freezes row 7 of level III")) << hint.toStdString();
  EXPECT_TRUE(Dm->CellHint(1, pkKnight, 2, 4, 2, false, piece, hint));
  EXPECT_TRUE(piece.startsWith("Конь"));
  EXPECT_TRUE(hint.contains("горизонталь 7 уровня III")) << hint.toStdString();
  // A missing theme gives true with both texts empty, and no message box is raised.
  EXPECT_TRUE(Dm->CellHint(2, pkKnight, 2, 4, 2, true, piece, hint));  // no such theme
  EXPECT_TRUE(piece.isEmpty() && hint.isEmpty());
  EXPECT_TRUE(Boxes.empty());
}

// The hint of a cell off the middle planes names exactly the Vexar cells
// that freeze it, or says that it lies in a home block where none does.
TEST_F(PreparedFile, CellHintsAgreeWithTheFreezingRules) {
  // The white status lets the freeze computation run for white pieces.
  OpenCopy();
  TGame board;
  board.Status = cnWhite;
  // Puts piece code 0 alone on an empty board and asks whether it freezes the target cell, so each
  // of the three directions is tested without interference.
  auto freezes = [&](int vl, int vc, int vr, int l, int c, int r) {
    board.ClearPieces();
    board.SetPiece(vl, vc, vr, 0);
    board.ComputeFreeze();
    return board.IsFrozenByWhite(l, c, r);
  };
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        // Index 4 is the middle plane, where the Vexar candidates themselves stand; only cells off
        // all three middle planes are checked.
        if (l == 4 || c == 4 || r == 4) continue;
        QString piece, hint;
        ASSERT_TRUE(Dm->CellHint(1, pkPawn, l, c, r, true, piece, hint));
        const bool byRow = freezes(l, 4, r, l, c, r), byCol = freezes(l, c, 4, l, c, r),
                   byLevel = freezes(4, c, r, l, c, r);
        SCOPED_TRACE(CellName(l, c, r).toStdString() + " " + hint.toStdString());
        if (!byRow && !byCol && !byLevel) {
          EXPECT_TRUE(hint.startsWith("Home block"));
        } else {
          // Freezing comes all at once or not at all: a cell reached along one direction is
          // reached along all three, and the hint names all three cells in row, column, level
          // order.
          EXPECT_TRUE(byRow && byCol && byLevel);
          EXPECT_TRUE(hint.contains("A Vexar on " + CellName(l, 4, r) + " (along the row), " + CellName(l, c, 4) +
                                    " (along the column) or " + CellName(4, c, r) + " (through the levels)"));
        }
        // The hint mentions White's pawns only on level index 8 or on the cell at level 0, row 0.
        const bool whitePromotes = l == 8 || (l == 0 && r == 0);
        EXPECT_EQ(QRegularExpression("Pawns of White\\b").match(hint).hasMatch(), whitePromotes);
      }
}

TEST_F(PreparedFile, DeletingAThemeDeletesItsTexts) {
  OpenCopy();
  // The file itself must remove a theme's piece texts and hints when the theme row is deleted.
  Write("delete from themes where _id = 1");
  EXPECT_EQ(Count("pieces"), 0);
  EXPECT_EQ(Count("hints"), 0);
}

// Every row is a position as the evaluation leaves it after a move: judging
// it again changes nothing, so the replay shows what was played; and every
// row is what one move a player could make gives of the row before.
TEST_F(PreparedFile, DemonstrationIsAWholeGameThatEnds) {
  OpenCopy();
  QSqlQuery q(Dm->SQLite3ConnectionDB);
  ASSERT_TRUE(q.exec("select * from demo order by _id"));
  static const char* colors[4] = {"white", "black", "yellow", "brown"};
  std::vector<int> statuses;
  // The start values are above any real count, so the first row always passes the non-increasing
  // checks.
  int lastPieces = 1000, lastVexar[4] = {99, 99, 99, 99};
  TPositionRecord before;
  while (q.next()) {
    SCOPED_TRACE("row " + std::to_string(statuses.size() + 1));
    TPositionRecord row;
    row.Status = q.value("status").toInt();
    for (int i = 0; i < 4; ++i) {
      row.State[i] = q.value(QString("state_") + colors[i]).toInt();
      row.VexarMovesLeft[i] = q.value(QString("vexar_") + colors[i]).toInt();
      row.Pawn[i] = q.value(QString("pawn_") + colors[i]).toInt();
    }
    row.Draw = q.value("draw").toInt();
    for (int l = 0; l < 9; ++l) row.Level[l] = q.value(QString("level_%1").arg(l + 1)).toString().toStdString();
    if (!statuses.empty()) {
      // Each row after the first must be judged a plain move from the row before, with the Vexar
      // and freeze options on.
      EXPECT_EQ(JudgeSend(gpShowVexarMoves | gpFreeze, before, row).Action, TAction::Move);
    }
    before = row;
    TGame g;
    g.OptShowVexarMoves = g.OptFreeze = true;
    g.Status = row.Status;
    statuses.push_back(g.Status);
    for (int i = 0; i < 4; ++i) {
      g.State[i] = row.State[i];
      const int vexar = row.VexarMovesLeft[i];
      // Vexar moves left never go below zero and never increase from row to row.
      EXPECT_TRUE(vexar >= 0 && vexar <= lastVexar[i]);
      lastVexar[i] = vexar;
    }
    for (int l = 0; l < 9; ++l) EXPECT_NO_THROW(g.DecodeLevel(l, row.Level[l]));
    int pieces = 0;
    for (int l = 0; l < 9; ++l)
      for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 9; ++r) pieces += g.GetPiece(l, c, r) >= 0;
    // Captures can only lower the piece count.
    EXPECT_LE(pieces, lastPieces);
    lastPieces = pieces;
    g.ComputeFreeze();
    g.EvaluatePlayers();
    // Evaluating the decoded board again must reproduce the stored states exactly.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g.State[i], row.State[i]);
  }
  // The replay must be at least 60 rows and at most 300.
  ASSERT_GE(statuses.size(), 60u);
  EXPECT_LE(statuses.size(), 300u);
  EXPECT_EQ(statuses.back(), gsOver);
  // White and black take turns until the end.
  for (size_t i = 0; i + 1 < statuses.size(); ++i) EXPECT_EQ(statuses[i], i % 2 == 0 ? cnWhite : cnBlack);
}

}  // namespace
