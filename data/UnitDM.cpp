/*
 * Keeps one SQLite connection for the module, with a transaction kept open for the whole run. Each
 * storage routine runs its statements inside Guarded: Prepare and Exec throw EDatabaseError, and
 * Guarded catches it, rolls back when the routine writes and shows the database's text. Each write
 * ends with CommitRetaining, which commits and opens the next transaction at once. A loaded
 * position is applied to the game and passed to the hooks while FLoadingPosition is set, so the
 * storing that the evaluation triggers is refused. PlayDemo steps through the demo rows, waiting
 * in a nested event loop that StopDemo can quit.
 */
#include "UnitDM.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTimer>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitPaths.h"
#include "UnitPosition.h"
#include "UnitType.h"

TDataModuleDM* DataModuleDM = nullptr;

namespace {

// A failed statement, carrying the database's own text.
class EDatabaseError : public std::runtime_error {
 public:
  // The message is the driver's text, so Guarded shows it through what().
  explicit EDatabaseError(const QSqlError& Error) : std::runtime_error(Error.text().toStdString()) {}
};

void Prepare(QSqlQuery& Query, const char* Sql) {
  // Ending the previous result first lets the shared scratch query be prepared again while the old
  // statement still has rows pending.
  Query.finish();
  if (!Query.prepare(QString::fromUtf8(Sql))) throw EDatabaseError(Query.lastError());
}

void Exec(QSqlQuery& Query) {
  if (!Query.exec()) throw EDatabaseError(Query.lastError());
}

// The order gives the color index: Column("state_", 1) is "state_black".
constexpr const char* ColorColumns[4] = {"white", "black", "yellow", "brown"};

QString Column(const char* Prefix, int ColorIndex) {
  return QString::fromLatin1(Prefix) + QString::fromLatin1(ColorColumns[ColorIndex]);
}

// The columns of SQLQuerySaveText without "moves"; both the moves and the demo selects use it, so
// ReadPosition finds the same names in either table.
constexpr const char* PositionColumns =
    "status, state_white, state_black, state_yellow, state_brown, vexar_white, vexar_black, vexar_yellow, "
    "vexar_brown, pawn_white, pawn_black, pawn_yellow, pawn_brown, draw, level_1, level_2, level_3, level_4, "
    "level_5, level_6, level_7, level_8, level_9";

// One stored position as read from a row of "moves" or "demo".
TPositionRecord ReadPosition(const QSqlQuery& Query) {
  TPositionRecord p;
  // A column the row lacks reads as an invalid value, which converts to 0 or an empty text.
  p.Status = Query.value(QStringLiteral("status")).toInt();
  for (int i = 0; i < 4; ++i) {
    p.State[i] = Query.value(Column("state_", i)).toInt();
    p.VexarMovesLeft[i] = Query.value(Column("vexar_", i)).toInt();
    p.Pawn[i] = Query.value(Column("pawn_", i)).toInt();
  }
  p.Draw = Query.value(QStringLiteral("draw")).toInt();
  for (int l = 0; l < 9; ++l)
    p.Level[l] = Query.value(QStringLiteral("level_%1").arg(l + 1)).toString().toStdString();
  return p;
}

// Sets a flag for the lifetime of the guard.
class TFlagGuard {
 public:
  explicit TFlagGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
  // The flag is cleared here even when the guarded code leaves by an exception.
  ~TFlagGuard() { FFlag = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  bool& FFlag;
};

// Numbers the connection names so that a connection made again never takes the name of one still
// registered with QSqlDatabase.
int ConnectionCounter = 0;

}  // namespace

TDataModuleDM::TDataModuleDM(QObject* Parent) : QObject(Parent), Game(TGame::GetGame()) {}

// Does nothing when no connection was made, since ReleaseConnection returns early on an empty
// name.
TDataModuleDM::~TDataModuleDM() { ReleaseConnection(); }

// Runs one routine's database work. Any failure is shown with "Error!" and
// ends the routine; a routine that writes has its uncommitted work undone,
// so a failed write leaves the file as it was.
template <typename Work>
void TDataModuleDM::Guarded(bool Writes, Work&& Body) {
  // Only std::exception is caught; anything else passes through to the caller.
  try {
    Body();
  } catch (const std::exception& e) {
    if (Writes) Rollback();
    ShowError(QString::fromUtf8(e.what()));
  }
}

void TDataModuleDM::DataModuleCreate() {
  // The server settings are read once, at start, like every other setting.
  LoadServerConfig();
  const QString fileName = ProgramFilePath(QStringLiteral(".dat"));
  // The driver would create a missing file on open: look first.
  if (!QFileInfo::exists(fileName)) {
    ShowError(TypeText(msg_err_database));
    // The quit is queued on the application, so it takes effect once the event loop is running
    // instead of being called before it starts.
    FTerminateRequested = true;
    if (QCoreApplication* app = QCoreApplication::instance())
      QTimer::singleShot(0, app, &QCoreApplication::quit);
    return;
  }

  // Releasing first makes a second call replace the connection instead of leaving the old one
  // registered.
  ReleaseConnection();
  FConnectionName = QStringLiteral("SQLite3ConnectionDB-%1").arg(++ConnectionCounter);
  SQLite3ConnectionDB = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnectionName);
  SQLite3ConnectionDB.setDatabaseName(fileName);
  SQLQueryLoad = QSqlQuery(SQLite3ConnectionDB);
  SQLQuerySave = QSqlQuery(SQLite3ConnectionDB);
  SQLQueryMoves = QSqlQuery(SQLite3ConnectionDB);
  SQLQueryCountry = QSqlQuery(SQLite3ConnectionDB);
  SQLQueryHints = QSqlQuery(SQLite3ConnectionDB);
  SQLQueryPieces = QSqlQuery(SQLite3ConnectionDB);
  // The transaction begins right after open; CommitRetaining and Rollback both rely on one being
  // open.
  if (!SQLite3ConnectionDB.open() || !SQLite3ConnectionDB.transaction()) {
    ShowError(SQLite3ConnectionDB.lastError().text());
    return;
  }
  // The statements are compiled when first used: a file that is not a
  // database fails there, and each routine reports it.
  SQLQuerySave.prepare(QString::fromUtf8(SQLQuerySaveText));
  SQLQueryMoves.prepare(QString::fromUtf8(SQLQueryMovesText));
  SQLQueryCountry.prepare(QString::fromUtf8(SQLQueryCountryText));
  SQLQueryHints.prepare(QString::fromUtf8(SQLQueryHintsText));
  SQLQueryPieces.prepare(QString::fromUtf8(SQLQueryPiecesText));
}

void TDataModuleDM::DataModuleDestroy() { ReleaseConnection(); }

void TDataModuleDM::ReleaseConnection() {
  if (FConnectionName.isEmpty()) return;
  // The queries and the database handle are dropped before removeDatabase, because Qt warns when a
  // connection is removed while something still refers to it.
  for (QSqlQuery* q : {&SQLQueryLoad, &SQLQuerySave, &SQLQueryMoves, &SQLQueryCountry, &SQLQueryHints,
                       &SQLQueryPieces})
    *q = QSqlQuery();
  if (SQLite3ConnectionDB.isOpen()) {
    // Every write was committed already; this ends the empty transaction.
    SQLite3ConnectionDB.commit();
    SQLite3ConnectionDB.close();
  }
  SQLite3ConnectionDB = QSqlDatabase();
  QSqlDatabase::removeDatabase(FConnectionName);
  FConnectionName.clear();
}

void TDataModuleDM::CommitRetaining() {
  // If the commit succeeds but the new transaction fails, the work is already stored and the
  // connection has no transaction open.
  if (!SQLite3ConnectionDB.commit()) throw EDatabaseError(SQLite3ConnectionDB.lastError());
  if (!SQLite3ConnectionDB.transaction()) throw EDatabaseError(SQLite3ConnectionDB.lastError());
}

void TDataModuleDM::Rollback() {
  // Both statements are finished so that no open result set holds up the rollback.
  SQLQueryLoad.finish();
  SQLQuerySave.finish();
  if (!SQLite3ConnectionDB.isOpen()) return;
  SQLite3ConnectionDB.rollback();
  // Opening a new transaction keeps the rule that the connection always has one; failures of these
  // two calls are ignored.
  SQLite3ConnectionDB.transaction();
}

void TDataModuleDM::SaveGameParams(const QString& Title, const QString& White, const QString& Black,
                                   const QString& Yellow, const QString& Brown, int VexarMoves, int FirstMove) {
  Guarded(true, [&] {
    // Guarded(true) means a failure in the delete or the commit also undoes this header update.
    WriteGameParams(Title, White, Black, Yellow, Brown, VexarMoves, FirstMove);
    // The new header and the emptied history are committed together.
    DeleteAllMoves();
    CommitRetaining();
  });
}

bool TDataModuleDM::SaveServerCopy(const QString& Title, const QString& White, const QString& Black,
                                   const QString& Yellow, const QString& Brown, int VexarMoves, int FirstMove) {
  bool saved = false;
  Guarded(true, [&] {
    WriteGameParams(Title, White, Black, Yellow, Brown, VexarMoves, FirstMove);
    DeleteAllMoves();
    InsertMove();
    // One commit: the local game is either the copy or what it was.
    CommitRetaining();
    // This runs only when every step succeeded, so any exception leaves the result false.
    saved = true;
  });
  return saved;
}

void TDataModuleDM::WriteGameParams(const QString& Title, const QString& White, const QString& Black,
                                    const QString& Yellow, const QString& Brown, int VexarMoves, int FirstMove) {
  // The status bar's "Tiile: " + title comes back as the bare title.
  const qsizetype colon = Title.indexOf(QStringLiteral(": "));
  // Only the first ": " splits the title: "A: B: C" gives "B: C", and a title without ": " is kept
  // whole.
  const QString title = colon >= 0 ? Title.mid(colon + 2) : Title;

  // Only the row with _id 1 is updated, and vexars is always written as 1. If that row is missing,
  // nothing changes and no error is raised.
  Prepare(SQLQueryLoad,
          "update games set title = :title, white = :white, black = :black, yellow = :yellow, brown = :brown, "
          "vexars = 1, freeze = :freeze, cooperative = :cooperative, move = :move, first = :first where _id = 1");
  SQLQueryLoad.bindValue(QStringLiteral(":title"), title);
  SQLQueryLoad.bindValue(QStringLiteral(":white"), White);
  SQLQueryLoad.bindValue(QStringLiteral(":black"), Black);
  SQLQueryLoad.bindValue(QStringLiteral(":yellow"), Yellow);
  SQLQueryLoad.bindValue(QStringLiteral(":brown"), Brown);
  SQLQueryLoad.bindValue(QStringLiteral(":freeze"), Game->OptFreeze ? 1 : 0);
  SQLQueryLoad.bindValue(QStringLiteral(":cooperative"), Game->OptCooperative ? 1 : 0);
  SQLQueryLoad.bindValue(QStringLiteral(":move"), VexarMoves);
  SQLQueryLoad.bindValue(QStringLiteral(":first"), FirstMove);
  Exec(SQLQueryLoad);
  SQLQueryLoad.finish();
}

void TDataModuleDM::ClearMoves() {
  Guarded(true, [&] {
    DeleteAllMoves();
    CommitRetaining();
  });
}

void TDataModuleDM::DeleteAllMoves() {
  Prepare(SQLQueryLoad, "delete from moves");
  Exec(SQLQueryLoad);
  SQLQueryLoad.finish();
}

void TDataModuleDM::LoadLocalGame(int MoveId) {
  // Reads only, so a failure shows its error without a rollback.
  Guarded(false, [&] {
    Game->ClearMarks();
    Game->ClearFreeze();

    if (MoveId == 0) {
      Prepare(SQLQueryLoad,
              "select title, white, black, yellow, brown, vexars, freeze, cooperative, move, first from games "
              "where _id = 1 limit 1");
      Exec(SQLQueryLoad);
      if (SQLQueryLoad.next()) {
        const auto text = [&](const char* name) { return SQLQueryLoad.value(QString::fromLatin1(name)).toString(); };
        const auto number = [&](const char* name) { return SQLQueryLoad.value(QString::fromLatin1(name)).toInt(); };
        // Local play always shows the opponents' Vexar moves.
        Game->OptShowVexarMoves = true;
        Game->OptFreeze = number("freeze") == 1;
        Game->OptCooperative = number("cooperative") == 1;
        Game->VexarMovesPerPlayer = number("move");
        Game->FirstMove = number("first");
        const QString title = text("title"), white = text("white"), black = text("black"),
                      yellow = text("yellow"), brown = text("brown");
        // The result is ended before SetGameInfo runs, so no statement stays open while the window
        // works.
        SQLQueryLoad.finish();
        if (Hooks) Hooks->SetGameInfo(title, {}, white, {}, black, {}, yellow, {}, brown);
      }
      SQLQueryLoad.finish();
    }

    // With 0 the subquery picks the newest row; with an empty table max() is null, so no row
    // matches and the game is cleared.
    const QString where = MoveId == 0 ? QStringLiteral("(select max(m._id) from moves m)") : QStringLiteral(":id");
    const QString sql = QStringLiteral("select %1 from moves where _id = %2").arg(QLatin1String(PositionColumns), where);
    Prepare(SQLQueryLoad, sql.toUtf8().constData());
    if (MoveId != 0) SQLQueryLoad.bindValue(QStringLiteral(":id"), MoveId);
    Exec(SQLQueryLoad);
    if (!SQLQueryLoad.next()) {
      SQLQueryLoad.finish();
      Game->ClearGame();  // a position that is not there
      return;
    }
    const TPositionRecord p = ReadPosition(SQLQueryLoad);
    SQLQueryLoad.finish();

    // Only the status and the four states of a finished latest row are copied before RepeatGame; a
    // finished row chosen by its id is applied in full like any other.
    if (p.Status == gsOver && MoveId == 0) {
      // A finished game at login starts again.
      Game->Status = p.Status;
      for (int i = 0; i < 4; ++i) Game->State[i] = p.State[i];
      if (Hooks) Hooks->RepeatGame();
      return;
    }
    ApplyPosition(*Game, p);
    // The flag covers only the AfterMove call, which is where the evaluation would otherwise store
    // the position again.
    TFlagGuard loading(FLoadingPosition);
    if (Hooks) Hooks->AfterMove(false, false);
  });
}

void TDataModuleDM::SaveLocalMove() {
  // Checked before Guarded, so a refused save writes nothing and shows nothing.
  if (FLoadingPosition) return;  // a loaded position is shown, never stored again
  Guarded(true, [&] {
    InsertMove();
    CommitRetaining();
  });
}

void TDataModuleDM::InsertMove() {
  // Prepared again on every call; each parameter name is the column name with a leading colon.
  Prepare(SQLQuerySave, SQLQuerySaveText);
  SQLQuerySave.bindValue(QStringLiteral(":status"), Game->Status);
  for (int i = 0; i < 4; ++i) {
    SQLQuerySave.bindValue(':' + Column("state_", i), Game->State[i]);
    SQLQuerySave.bindValue(':' + Column("vexar_", i), Game->VexarMovesLeft[i]);
    SQLQuerySave.bindValue(':' + Column("pawn_", i), Game->Pawn[i]);
  }
  SQLQuerySave.bindValue(QStringLiteral(":draw"), Game->Draw);
  for (int l = 0; l < 9; ++l)
    SQLQuerySave.bindValue(QStringLiteral(":level_%1").arg(l + 1), QString::fromStdString(Game->EncodeLevel(l)));
  SQLQuerySave.bindValue(QStringLiteral(":moves"), QString::fromStdString(Game->MoveText));
  Exec(SQLQuerySave);
  SQLQuerySave.finish();
}

void TDataModuleDM::DeleteMovesAfter(int MoveId) {
  Guarded(true, [&] {
    // Rows up to and including MoveId stay: with 5, rows 1 to 5 are kept and every later one is
    // deleted.
    Prepare(SQLQueryLoad, "delete from moves where _id > :id");
    SQLQueryLoad.bindValue(QStringLiteral(":id"), MoveId);
    Exec(SQLQueryLoad);
    SQLQueryLoad.finish();
    CommitRetaining();
  });
}

void TDataModuleDM::PlayDemo() {
  Guarded(false, [&] {
    Game->ClearMarks();
    Game->ClearFreeze();
    const QString sql = QStringLiteral("select %1 from demo order by _id").arg(QLatin1String(PositionColumns));
    Prepare(SQLQueryLoad, sql.toUtf8().constData());
    Exec(SQLQueryLoad);
    // Read first, so that no statement stays open while the main window
    // evaluates and paints.
    std::vector<TPositionRecord> rows;
    while (SQLQueryLoad.next()) rows.push_back(ReadPosition(SQLQueryLoad));
    SQLQueryLoad.finish();

    for (const TPositionRecord& p : rows) {
      ApplyPosition(*Game, p);
      {
        TFlagGuard loading(FLoadingPosition);
        if (Hooks) Hooks->AfterMove(false, false);
      }
      // The pause serves the events, so that the position is painted and a
      // stop (Esc, the close box) takes effect at once; the window keeps the
      // other input away meanwhile.
      if (DemoPauseMs > 0) {
        QEventLoop pause;
        FDemoPause = &pause;
        QTimer::singleShot(DemoPauseMs, &pause, &QEventLoop::quit);
        // If the demo was stopped before the wait began, the loop is not entered at all.
        if (!FDemoStopped) pause.exec();
        FDemoPause = nullptr;
      } else {
        // Without a pause the events are still served, except user input, so painting and a stop
        // can still happen.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      }
      if (FDemoStopped) break;
    }
  });
  // Cleared after Guarded, even after an error, so the next demo does not start already stopped.
  FDemoStopped = false;
}

void TDataModuleDM::StopDemo() {
  FDemoStopped = true;
  if (FDemoPause) FDemoPause->quit();
}

QString TDataModuleDM::CountryCodeAt(int RecordNo) {
  // A local query is used instead of the scratch one, and there is no Guarded: every failure just
  // returns empty, without a box. RecordNo 1 maps to offset 0.
  if (RecordNo < 1 || !SQLite3ConnectionDB.isOpen()) return {};
  QSqlQuery q(SQLite3ConnectionDB);
  if (!q.prepare(QStringLiteral("select _id from country order by _id limit 1 offset :n"))) return {};
  q.bindValue(QStringLiteral(":n"), RecordNo - 1);
  if (!q.exec() || !q.next()) return {};
  return q.value(0).toString();
}

bool TDataModuleDM::CountryFlag(const QString& Code, QByteArray& Picture) {
  Picture.clear();
  if (!SQLite3ConnectionDB.isOpen()) return false;
  QSqlQuery q(SQLite3ConnectionDB);
  if (!q.prepare(QStringLiteral("select flag from country where _id = :code"))) return false;
  q.bindValue(QStringLiteral(":code"), Code);
  if (!q.exec() || !q.next()) return false;
  Picture = q.value(0).toByteArray();
  // A row whose flag is empty counts as no picture.
  return !Picture.isEmpty();
}

bool TDataModuleDM::ThemeName(int ThemeId, bool English, QString& Name) {
  bool ok = false;
  Guarded(false, [&] {
    Prepare(SQLQueryLoad, "select rus, eng from themes where _id = :id limit 1");
    SQLQueryLoad.bindValue(QStringLiteral(":id"), ThemeId);
    Exec(SQLQueryLoad);
    // Column 1 holds the English name and column 0 the Russian one; a missing theme gives an empty
    // name and still returns true.
    Name = SQLQueryLoad.next() ? SQLQueryLoad.value(English ? 1 : 0).toString() : QString();
    SQLQueryLoad.finish();
    ok = true;
  });
  return ok;
}

bool TDataModuleDM::CellHint(int ThemeId, int PieceKind, int Level, int Col, int Row, bool English,
                             QString& PieceText, QString& HintText) {
  bool ok = false;
  Guarded(false, [&] {
    Prepare(SQLQueryHints, SQLQueryHintsText);
    SQLQueryHints.bindValue(QStringLiteral(":THEMES"), ThemeId);
    SQLQueryHints.bindValue(QStringLiteral(":PIECES"), PieceKind);
    SQLQueryHints.bindValue(QStringLiteral(":LEVEL"), Level);
    SQLQueryHints.bindValue(QStringLiteral(":COL"), Col);
    SQLQueryHints.bindValue(QStringLiteral(":ROW"), Row);
    Exec(SQLQueryHints);
    // Cleared before reading, so a cell without a row returns both texts empty.
    PieceText.clear();
    HintText.clear();
    if (SQLQueryHints.next()) {
      PieceText = SQLQueryHints.value(English ? QStringLiteral("eng_piece") : QStringLiteral("rus_piece")).toString();
      HintText = SQLQueryHints.value(English ? QStringLiteral("eng_hint") : QStringLiteral("rus_hint")).toString();
    }
    SQLQueryHints.finish();
    ok = true;
  });
  return ok;
}

namespace {
void ApplyUpdates(QSqlTableModel& Query) {
  // This throws std::runtime_error and nothing here catches it, so the editor that posted receives
  // the database's text.
  if (!Query.submitAll()) throw std::runtime_error(Query.lastError().text().toStdString());
}
}  // namespace

void TDataModuleDM::SQLQueryThemesEditAfterPost(QSqlTableModel& Query) {
  ApplyUpdates(Query);
  // The editors' changes are committed at once, and a new transaction is opened for the next
  // write.
  CommitRetaining();
}

void TDataModuleDM::SQLQueryPiecesEditAfterPost(QSqlTableModel& Query) {
  ApplyUpdates(Query);
  CommitRetaining();
}

void TDataModuleDM::SQLQueryHintsEditAfterPost(QSqlTableModel& Query) {
  ApplyUpdates(Query);
  CommitRetaining();
}

void TDataModuleDM::SQLQueryPiecesEditAfterInsert(QSqlRecord& Record) {
  // Uses 0 when the editor has not wired PieceIndex. Marking the field generated includes it in
  // the insert statement.
  Record.setValue(QStringLiteral("pieces"), PieceIndex ? PieceIndex() : 0);
  Record.setGenerated(QStringLiteral("pieces"), true);
}

void TDataModuleDM::DataSourceThemesEditDataChange() {
  // Does nothing when the hints editor has not wired ThemeChanged.
  if (ThemeChanged) ThemeChanged();
}
