// The server's database: one SQLite file in the data folder, with the
// accounts, games, moves and messages. Shared by the server and the
// administration commands, which may run while the server does.
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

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
  bool AddAccount(const QString& Email, const QByteArray& Password, const QString& Login, const QString& Country,
                  qint64& Id, QString& Error);
  bool BlockAccount(const QString& Email, QString& Error);
  bool PostMessage(const QString& Email, const QString& Title, const QString& Text, QString& Error);

  // E-mail addresses compare without regard to case.
  bool EmailExists(const QString& Email, bool& Exists);

 private:
  bool CreateSchema(QString& Error);
  QSqlDatabase FDb;
  QString FConnection;
  QHash<QString, QSqlQuery> FKept;
};
