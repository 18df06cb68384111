// The server's database: one SQLite file in the data folder, with the
// accounts, games, moves and messages. Shared by the server and the
// administration commands, which may run while the server does.
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <mutex>

// A statement prepared once on its connection and kept; the guard resets it
// when the request is done with it, so that no read stays open on an old
// snapshot of the database.
class TKeptQuery {
 public:
  explicit TKeptQuery(QSqlQuery& Query) : FQuery(Query) {}
  ~TKeptQuery() { FQuery.finish(); }
  TKeptQuery(const TKeptQuery&) = delete;
  TKeptQuery& operator=(const TKeptQuery&) = delete;
  QSqlQuery* operator->() { return &FQuery; }
  QSqlQuery& operator*() { return FQuery; }

 private:
  QSqlQuery& FQuery;
};

class TServerStore {
 public:
  // Opens (and on first use creates) DataFolder/quorvalint-server.sqlite.
  bool Open(const QString& DataFolder, QString& Error);
  void Close();
  QSqlDatabase& Db() { return FDb; }
  // The statement for Sql, prepared on first use; positional values are
  // bound by index each time.
  TKeptQuery Kept(const QString& Sql);

  // The administration: each returns false with a text for the operator.
  // AddAccount also tells in Exists, when given, whether it failed because
  // the e-mail address is taken (addresses compare without regard to case).
  bool AddAccount(const QString& Email, const QByteArray& Password, const QString& Login, const QString& Country,
                  qint64& Id, QString& Error, bool* Exists = nullptr);
  bool BlockAccount(const QString& Email, QString& Error);
  bool PostMessage(const QString& Email, const QString& Title, const QString& Text, QString& Error);

 private:
  bool EmailExists(const QString& Email, bool& Exists);
  // The account with a password already hashed, unless the address is taken
  // (Exists): checked and inserted in one write transaction.
  bool InsertAccount(const QString& Email, const QString& Hash, const QString& Login, const QString& Country,
                     qint64& Id, bool& Exists);
  bool CreateSchema(QString& Error);
  QSqlDatabase FDb;
  QString FConnection;
  QHash<QString, QSqlQuery> FKept;
  // A batch is open on this connection; whether it is still whole.
  friend class TWriteTransaction;
  friend class TWriteBatch;
  bool FInBatch = false;
  bool FBatchBroken = false;
};

// Every write goes through one of these. On its own it takes the write lock
// at its start (BEGIN IMMEDIATE), waiting for it within the busy time-out, so
// that what it reads first is still so when it writes, and a write never
// meets the busy answer of a transaction that began on an older snapshot.
// The writers of this process queue on a lock of their own first, so that
// they wait in turn instead of polling the database; the busy time-out is
// then left for other processes (the administration commands). Inside a
// batch (TWriteBatch) it is a savepoint of the batch instead, so that one
// failing write takes back only its own changes. Rolled back unless
// committed.
class TWriteTransaction {
 public:
  explicit TWriteTransaction(TServerStore& Store);
  ~TWriteTransaction();
  TWriteTransaction(const TWriteTransaction&) = delete;
  TWriteTransaction& operator=(const TWriteTransaction&) = delete;

  // Whether the lock was taken; nothing is to be written otherwise.
  bool Begun() const { return FBegun; }
  bool Commit();

 private:
  TServerStore& FStore;
  std::unique_lock<std::mutex> FTurn;
  bool FBegun = false;
};

// Many writes in one transaction: one write lock, one commit and one sync of
// the disk for all of them. Each write in it is a TWriteTransaction of its
// own (a savepoint). Rolled back unless committed.
class TWriteBatch {
 public:
  explicit TWriteBatch(TServerStore& Store);
  ~TWriteBatch();
  TWriteBatch(const TWriteBatch&) = delete;
  TWriteBatch& operator=(const TWriteBatch&) = delete;

  // False when the database gave up the whole transaction (a failed write
  // whose savepoint could not be rolled back): nothing of it will be kept.
  bool Sound() const;
  bool Commit();

 private:
  TServerStore& FStore;
  std::unique_lock<std::mutex> FTurn;
  bool FBegun = false;
};
