// The game server's answers: one request body in, one reply object out.
// Every request is authenticated by its enciphered e-mail address and
// password; anything malformed gets a reply code, never an exception.
#pragma once

class QSqlQuery;

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

#include "UnitServerConfig.h"

class TServerStore;
class TServerShared;
class TGame;

// The slow work a request needs, on threads of its own.
enum class TSlowWork {
  None,
  Hash,  // a password check or a registration
  Draw,  // a captcha picture
  Write, // a change of the database, made by the writer's thread
};

class TGameServer;
// What a write does under the write lock, prepared where the request was
// read and judged: it checks again what may have changed meanwhile, writes,
// and gives the reply; Keep false takes back whatever it wrote.
struct TWritten {
  QJsonObject Reply;
  bool Keep = false;
};
using TWriteStep = std::function<TWritten(TGameServer& Writer)>;

// One per serving thread: it owns that thread's scratch board and uses that
// thread's database connection; what the threads share is in TServerShared.
class TGameServer {
 public:
  TGameServer(TServerStore& Store, TServerShared& Shared);
  ~TGameServer();
  TGameServer(const TGameServer&) = delete;
  TGameServer& operator=(const TGameServer&) = delete;

  static constexpr qsizetype MaxBodyBytes = 64 * 1024;

  // Answers one request from the client at address Peer. Without MaySlow a
  // request that needs a slow password hash or a captcha picture is not
  // answered: the result is false and it is to be handed to a thread that may
  // take the time.
  bool Handle(const QByteArray& Body, const QString& Peer, bool MaySlow, QByteArray& Reply);
  // After Handle gave false: the work the request waits for.
  TSlowWork NeededWork() const { return FNeeds; }
  // With Hash: what tells two checks of one password for one account apart
  // (empty for a registration), so that the one check answers both.
  const QByteArray& CheckKey() const { return FCheckKey; }
  // With Write: the write, to be run by Write on the writer's thread.
  TWriteStep TakeWrite() { return std::move(FWrite); }

  // Runs a write in a transaction of its own, or in a savepoint of the
  // batch open on this server's connection; the reply.
  QByteArray Write(const TWriteStep& Step);

 private:
  struct TAccount {
    qint64 Id = 0;
    QString Login;
    QString Country;
    QString Registered;
  };
  struct TGameRow;
  class TParams;

  QJsonObject Dispatch(int Code, const TParams& P);
  // Sets the write aside for the writer's thread.
  QJsonObject Defer(TWriteStep Step);
  int Authenticate(const TParams& P, TAccount& Account);

  QJsonObject Login(const TAccount& A);
  QJsonObject Logout(const TAccount& A);
  QJsonObject Captcha(const TParams& P);
  QJsonObject Registration(const TParams& P);
  QJsonObject OpenGame(const TAccount& A, const TParams& P);
  QJsonObject RepeatGame(const TAccount& A, const TParams& P);
  QJsonObject GameList(const TAccount& A, const TParams& P);
  QJsonObject CreateGame(const TAccount& A, const TParams& P);
  QJsonObject JoinGame(const TAccount& A, const TParams& P);
  QJsonObject PollGame(const TAccount& A, const TParams& P);
  QJsonObject MoveList(const TAccount& A, const TParams& P);
  QJsonObject SendMove(const TAccount& A, const TParams& P);
  QJsonObject MessageList(const TAccount& A);
  QJsonObject MessageText(const TAccount& A, const TParams& P);
  QJsonObject Rating();
  QJsonObject PlayerInfo(const TAccount& A);

  bool LoadGame(qint64 Id, TGameRow& Row, bool& Found);
  // A game that the account plays in or created; any other reads as missing.
  bool LoadOwnGame(const TAccount& A, qint64 Id, TGameRow& Row, bool& Found);
  bool InsertGame(TGameRow& Row);
  QJsonObject DeferInsert(const TGameRow& Row);
  bool StoreSeatsAndPosition(const TGameRow& Row);
  // Binds the seats and the position record in the order of the games columns.
  // From the positional index From on; gives the index after the last.
  static int BindSeatsAndPosition(QSqlQuery& q, int From, const TGameRow& Row);
  void StartWhenSeated(TGameRow& Row);
  bool ValidLevel(const QString& Text);
  void AddPosition(QJsonObject& Record, const TGameRow& Row) const;
  void AddOnline(QJsonObject& Record, const TGameRow& Row) const;

  TServerStore& FStore;
  TServerShared& FShared;
  const TServerConfig& FConfig;
  std::unique_ptr<TGame> FScratch;  // a board for building and checking level strings

  // Per request: the client's address, and whether slow work may be done.
  QString FPeer;
  bool FMaySlow = true;
  TSlowWork FNeeds = TSlowWork::None;
  QByteArray FCheckKey;
  TWriteStep FWrite;
};
