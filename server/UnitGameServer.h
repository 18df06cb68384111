// The game server's answers: one request body in, one reply object out.
// Every request is authenticated by its enciphered e-mail address and
// password; anything malformed gets a reply code, never an exception.
#pragma once

class QSqlQuery;

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include "UnitServerConfig.h"

class TServerStore;
class TGame;

class TGameServer {
 public:
  // CaptchaHook: write every captcha's text into the data folder (tests only).
  TGameServer(TServerStore& Store, const TServerConfig& Config, const QString& DataFolder, bool CaptchaHook);
  ~TGameServer();

  static constexpr qsizetype MaxBodyBytes = 64 * 1024;
  // A player counts as online while they polled the game this recently.
  static constexpr qint64 OnlineMs = 15000;

  QByteArray Handle(const QByteArray& Body);
  // Drops stale online marks and captchas; run now and then.
  void Prune();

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
  QJsonObject MoveList(const TParams& P);
  QJsonObject SendMove(const TAccount& A, const TParams& P);
  QJsonObject MessageList(const TAccount& A);
  QJsonObject MessageText(const TAccount& A, const TParams& P);
  QJsonObject Rating();
  QJsonObject PlayerInfo(const TAccount& A);

  bool LoadGame(qint64 Id, TGameRow& Row, bool& Found);
  bool InsertGame(TGameRow& Row);
  bool StoreSeatsAndPosition(const TGameRow& Row);
  // Binds the seats and the position record in the order of the games columns.
  static void BindSeatsAndPosition(QSqlQuery& q, const TGameRow& Row);
  void StartWhenSeated(TGameRow& Row);
  bool ValidLevel(const QString& Text);
  void MarkOnline(qint64 GameId, qint64 AccountId);
  int Online(qint64 GameId, qint64 AccountId) const;
  void AddPosition(QJsonObject& Record, const TGameRow& Row) const;
  void AddOnline(QJsonObject& Record, const TGameRow& Row) const;

  TServerStore& FStore;
  TServerConfig FConfig;
  QString FDataFolder;
  bool FCaptchaHook;
  TGame* FScratch;  // a board for building and checking level strings

  // Accepted passwords, so that a poll does not pay for the slow hash: the
  // stored hash mapped to a keyed digest of the password that matched it.
  QByteArray FPepper;
  QHash<QString, QByteArray> FVerified;

  struct TCaptcha {
    QString Text;
    qint64 Expires = 0;
    int Tries = 0;
  };
  QHash<qint64, TCaptcha> FCaptchas;
  qint64 FNextCaptchaId = 1;

  QHash<quint64, qint64> FSeen;  // (game, account) -> time of the last poll
  QElapsedTimer FClock;
};
