/*
 * Holds the server's SQLite store. Open creates the data folder, opens a connection under its own
 * name in WAL mode with full sync, and creates the tables and indexes if they are missing. Kept
 * caches one prepared query per SQL text, and Close drops those queries before it removes the
 * connection. Every write goes through TWriteTransaction, which takes the process-wide Writers
 * mutex and then BEGIN IMMEDIATE; inside an open TWriteBatch it becomes the savepoint "step"
 * instead. The batch holds the mutex for its whole life and shares its state with its nested
 * transactions through FInBatch and FBatchBroken on the store.
 */
#include "UnitServerStore.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include "UnitLimits.h"
#include "UnitPassword.h"

namespace {

// CreateSchema runs these in order on every Open; IF NOT EXISTS lets an existing file reopen
// without error. COLLATE NOCASE makes both the UNIQUE check and the lookup in EmailExists ignore
// ASCII case.
const char* const Schema[] = {
    "CREATE TABLE IF NOT EXISTS accounts ("
    " id INTEGER PRIMARY KEY,"
    " email TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " password TEXT NOT NULL,"
    " login TEXT NOT NULL,"
    " country TEXT NOT NULL,"
    " registered TEXT NOT NULL,"
    " blocked INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS games ("
    " id INTEGER PRIMARY KEY,"
    " owner INTEGER NOT NULL,"
    " created TEXT NOT NULL,"
    " title TEXT NOT NULL,"
    " param INTEGER NOT NULL,"
    " vexar_move INTEGER NOT NULL,"
    " first_move INTEGER NOT NULL,"
    " status INTEGER NOT NULL,"
    " seat_white INTEGER NOT NULL DEFAULT 0, seat_black INTEGER NOT NULL DEFAULT 0,"
    " seat_yellow INTEGER NOT NULL DEFAULT 0, seat_brown INTEGER NOT NULL DEFAULT 0,"
    " state_white INTEGER NOT NULL, state_black INTEGER NOT NULL,"
    " state_yellow INTEGER NOT NULL, state_brown INTEGER NOT NULL,"
    " vexar_white INTEGER NOT NULL, vexar_black INTEGER NOT NULL,"
    " vexar_yellow INTEGER NOT NULL, vexar_brown INTEGER NOT NULL,"
    " pawn_white INTEGER NOT NULL, pawn_black INTEGER NOT NULL,"
    " pawn_yellow INTEGER NOT NULL, pawn_brown INTEGER NOT NULL,"
    " draw INTEGER NOT NULL,"
    " level_1 TEXT NOT NULL, level_2 TEXT NOT NULL, level_3 TEXT NOT NULL,"
    " level_4 TEXT NOT NULL, level_5 TEXT NOT NULL, level_6 TEXT NOT NULL,"
    " level_7 TEXT NOT NULL, level_8 TEXT NOT NULL, level_9 TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS games_owner ON games(owner)",
    "CREATE INDEX IF NOT EXISTS games_status ON games(status)",
    "CREATE INDEX IF NOT EXISTS games_white ON games(seat_white)",
    "CREATE INDEX IF NOT EXISTS games_black ON games(seat_black)",
    "CREATE INDEX IF NOT EXISTS games_yellow ON games(seat_yellow)",
    "CREATE INDEX IF NOT EXISTS games_brown ON games(seat_brown)",
    "CREATE TABLE IF NOT EXISTS moves ("
    " id INTEGER PRIMARY KEY,"
    " game_id INTEGER NOT NULL,"
    " num INTEGER NOT NULL,"
    " color INTEGER NOT NULL,"
    " text TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS moves_game ON moves(game_id, id)",
    "CREATE TABLE IF NOT EXISTS messages ("
    " id INTEGER PRIMARY KEY,"
    " account_id INTEGER NOT NULL,"
    " posted TEXT NOT NULL,"
    " title TEXT NOT NULL,"
    " content TEXT NOT NULL,"
    " unread INTEGER NOT NULL DEFAULT 1)",
    "CREATE INDEX IF NOT EXISTS messages_account ON messages(account_id)",
};

}  // namespace

bool TServerStore::Open(const QString& DataFolder, QString& Error) {
  if (!QDir().mkpath(DataFolder)) {
    Error = QStringLiteral("Cannot create the data folder %1").arg(DataFolder);
    return false;
  }
  // A fresh UUID gives each store a connection name of its own. Close treats a non-empty name as
  // the sign that the store is open.
  FConnection = QUuid::createUuid().toString();
  FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
  FDb.setDatabaseName(QDir(DataFolder).filePath(QStringLiteral("quorvalint-server.sqlite")));
  // SQLite then waits up to 5000 ms for a lock held by another process, such as an administration
  // command, before it answers busy.
  FDb.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  if (!FDb.open()) {
    Error = FDb.lastError().text();
    return false;
  }
  QSqlQuery q(FDb);
  // In WAL mode, readers keep their snapshot while one writer holds the write lock.
  q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
  // A move is acknowledged only once its commit is on the disk: FULL syncs
  // the log at every commit, so that not even a power cut loses it.
  q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
  return CreateSchema(Error);
}

// The query is found by its exact SQL text; only the first call prepares it. Two live guards for
// the same text share one QSqlQuery, and each guard calls finish when it goes.
TKeptQuery TServerStore::Kept(const QString& Sql) {
  auto it = FKept.find(Sql);
  if (it == FKept.end()) {
    it = FKept.insert(Sql, QSqlQuery(FDb));
    it->prepare(Sql);
  }
  return TKeptQuery(*it);
}

// A second Close does nothing. The queries and the QSqlDatabase handle are released before
// removeDatabase, which expects no object still using the connection.
void TServerStore::Close() {
  if (FConnection.isEmpty()) return;
  FKept.clear();
  FDb.close();
  FDb = QSqlDatabase();
  QSqlDatabase::removeDatabase(FConnection);
  FConnection.clear();
}

bool TServerStore::CreateSchema(QString& Error) {
  QSqlQuery q(FDb);
  // No transaction wraps these statements, so those run before a failing one stay in the file.
  for (const char* statement : Schema)
    if (!q.exec(QString::fromLatin1(statement))) {
      Error = q.lastError().text();
      return false;
    }
  return true;
}

// Returns false only when the query fails; Exists is meaningful only after a true return.
bool TServerStore::EmailExists(const QString& Email, bool& Exists) {
  QSqlQuery q(FDb);
  q.prepare(QStringLiteral("SELECT 1 FROM accounts WHERE email = ?"));
  q.addBindValue(Email);
  if (!q.exec()) return false;
  Exists = q.next();
  return true;
}

bool TServerStore::AddAccount(const QString& Email, const QByteArray& Password, const QString& Login,
                              const QString& Country, qint64& Id, QString& Error, bool* Exists) {
  bool exists = false;
  if (Exists) *Exists = false;
  // A taken address is told first, whatever else is wrong, and before the
  // hash: most registrations that fail, fail here.
  if (!EmailExists(Email, exists)) {
    Error = FDb.lastError().text();
    return false;
  }
  if (exists) {
    if (Exists) *Exists = true;
    Error = QStringLiteral("An account with this e-mail address exists.");
    return false;
  }
  // Validation comes after the existence check. A taken address with an invalid password therefore
  // reports "exists", not "invalid".
  if (!limits::EmailOk(Email) || !limits::PasswordOk(Password) || !limits::LoginOk(Login) ||
      !limits::CountryOk(Country)) {
    Error = QStringLiteral("Invalid e-mail address, password, login name or country code.");
    return false;
  }
  // Hashed before the write lock is taken: it takes far longer than a move.
  const QString hash = HashPassword(Password);
  if (hash.isEmpty()) {
    Error = QStringLiteral("Hashing the password failed.");
    return false;
  }
  // Checked again under the write lock: another may have taken the address
  // meanwhile.
  if (!InsertAccount(Email, hash, Login, Country, Id, exists)) {
    if (Exists) *Exists = exists;
    Error = exists ? QStringLiteral("An account with this e-mail address exists.") : FDb.lastError().text();
    return false;
  }
  return true;
}

bool TServerStore::InsertAccount(const QString& Email, const QString& Hash, const QString& Login,
                                 const QString& Country, qint64& Id, bool& Exists) {
  // Cleared first, so a failure to begin reads as "not taken" and the caller reports the database
  // error.
  Exists = false;
  TWriteTransaction t(*this);
  // The address is checked again after BEGIN IMMEDIATE. No other writer can insert it between this
  // check and the insert.
  if (!t.Begun() || !EmailExists(Email, Exists) || Exists) return false;
  QSqlQuery q(FDb);
  q.prepare(QStringLiteral("INSERT INTO accounts(email, password, login, country, registered) VALUES(?, ?, ?, ?, ?)"));
  q.addBindValue(Email);
  q.addBindValue(Hash);
  // Only the login is trimmed; the e-mail and the country are stored as given.
  q.addBindValue(Login.trimmed());
  q.addBindValue(Country);
  // The local date in ISO form, YYYY-MM-DD.
  q.addBindValue(QDate::currentDate().toString(Qt::ISODate));
  if (!q.exec()) return false;
  Id = q.lastInsertId().toLongLong();
  return t.Commit();
}

namespace {
// Runs a statement that must touch the row of one account, and commits it.
bool CommitOnAccount(TWriteTransaction& t, QSqlQuery& q, QString& Error) {
  // When no transaction began, the lock could not be had within the wait, so the text reports busy
  // instead of a query error.
  if (!t.Begun() || !q.exec()) {
    Error = t.Begun() ? q.lastError().text() : QStringLiteral("The database stayed busy.");
    return false;
  }
  // The UPDATE matched no row, or the INSERT ... SELECT found no account and inserted nothing. The
  // transaction is then rolled back by its destructor.
  if (q.numRowsAffected() < 1) {
    Error = QStringLiteral("No account with this e-mail address.");
    return false;
  }
  if (!t.Commit()) {
    Error = QStringLiteral("The database stayed busy.");
    return false;
  }
  return true;
}
}  // namespace

// SQLite counts a matched row even when blocked is already 1, so blocking an account twice
// succeeds both times.
bool TServerStore::BlockAccount(const QString& Email, QString& Error) {
  TWriteTransaction t(*this);
  QSqlQuery q(FDb);
  q.prepare(QStringLiteral("UPDATE accounts SET blocked = 1 WHERE email = ?"));
  q.addBindValue(Email);
  return CommitOnAccount(t, q, Error);
}

bool TServerStore::PostMessage(const QString& Email, const QString& Title, const QString& Text, QString& Error) {
  TWriteTransaction t(*this);
  QSqlQuery q(FDb);
  q.prepare(QStringLiteral("INSERT INTO messages(account_id, posted, title, content) "
                           "SELECT id, ?, ?, ? FROM accounts WHERE email = ?"));
  // The local date and time in ISO form, bound to the first placeholder.
  q.addBindValue(QDateTime::currentDateTime().toString(Qt::ISODate));
  q.addBindValue(Title);
  q.addBindValue(Text);
  q.addBindValue(Email);
  return CommitOnAccount(t, q, Error);
}

namespace {
// The writers of this process, one at a time.
std::mutex Writers;
}  // namespace

TWriteTransaction::TWriteTransaction(TServerStore& Store) : FStore(Store) {
  // The batch already holds Writers, so the mutex is not taken here. A broken batch refuses every
  // further step.
  if (FStore.FInBatch) {
    FBegun = !FStore.FBatchBroken && FStore.Kept(QStringLiteral("SAVEPOINT step"))->exec();
    return;
  }
  // The mutex is taken before BEGIN and stays held even if BEGIN fails; it is released when FTurn
  // is destroyed.
  FTurn = std::unique_lock(Writers);
  FBegun = FStore.Kept(QStringLiteral("BEGIN IMMEDIATE"))->exec();
}

TWriteTransaction::~TWriteTransaction() {
  if (!FBegun) return;
  // Reached only when Commit did not succeed, so everything since BEGIN is undone.
  if (!FStore.FInBatch) {
    FStore.Kept(QStringLiteral("ROLLBACK"))->exec();
    return;
  }
  // Some failures end the whole transaction at once; then there is no
  // savepoint left to go back to, and the batch is lost.
  if (!FStore.Kept(QStringLiteral("ROLLBACK TO step"))->exec() ||
      !FStore.Kept(QStringLiteral("RELEASE step"))->exec())
    FStore.FBatchBroken = true;
}

bool TWriteTransaction::Commit() {
  if (!FBegun) return false;
  if (FStore.FInBatch) {
    // Releasing merges the step into the batch; nothing is durable until the batch commits.
    if (!FStore.Kept(QStringLiteral("RELEASE step"))->exec()) return false;
    FBegun = false;
    return true;
  }
  // On failure FBegun stays true, so the destructor rolls back.
  if (!FStore.Kept(QStringLiteral("COMMIT"))->exec()) return false;
  FBegun = false;
  // The next writer need not wait while this one builds its reply.
  FTurn.unlock();
  return true;
}

// FTurn locks Writers in the initializer, before BEGIN IMMEDIATE runs.
TWriteBatch::TWriteBatch(TServerStore& Store) : FStore(Store), FTurn(Writers) {
  FBegun = FStore.Kept(QStringLiteral("BEGIN IMMEDIATE"))->exec();
  // Transactions run in batch mode only after BEGIN succeeded. The broken flag starts clear for
  // each batch.
  FStore.FInBatch = FBegun;
  FStore.FBatchBroken = false;
}

TWriteBatch::~TWriteBatch() {
  if (FBegun) FStore.Kept(QStringLiteral("ROLLBACK"))->exec();
  // Cleared so later transactions on this store begin their own transactions again.
  FStore.FInBatch = false;
}

bool TWriteBatch::Sound() const { return FBegun && !FStore.FBatchBroken; }

bool TWriteBatch::Commit() {
  // A broken batch never commits; its destructor rolls back whatever is left.
  if (!Sound() || !FStore.Kept(QStringLiteral("COMMIT"))->exec()) return false;
  FBegun = false;
  FStore.FInBatch = false;
  // Other writers need not wait while the batch is answered.
  FTurn.unlock();
  return true;
}
