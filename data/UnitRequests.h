// The sixteen game-server requests: one builder of each request fragment and
// one reader of each reply, and the reply reader they share. The windows call
// these and never format or parse the wire form themselves.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdint>

#include "UnitPosition.h"

class TGame;

enum TRequestCode : int {
  rcLogin = 11,
  rcLogout = 12,
  rcCaptcha = 14,
  rcRegistration = 15,
  rcOpenGame = 24,
  rcRepeatGame = 25,
  rcGameList = 26,
  rcCreateGame = 27,
  rcJoinGame = 28,
  rcPollGame = 31,
  rcMoveList = 33,
  rcSendMove = 34,
  rcMessageList = 41,
  rcMessageText = 42,
  rcRating = 51,
  rcPlayerInfo = 61,
};

// The reply codes the server answers with in "re".
enum TReplyCode : int {
  reNoPlayer = 0,
  reExistPlayer = -1,
  reBlockedPlayer = -2,
  reSeatTaken = -3,
  reExecutionError = -4,
  reMessagesError = -5,
  reCaptchaError = -6,
  reWrongCaptcha = -7,
};

// A parsed reply. Members read by the rules the whole client relies on: a
// missing integer is 0, a missing text empty, a text holding a whole decimal
// number reads as that number; integers are 64-bit and their low 32 bits used.
class TReply {
 public:
  TReply() = default;
  // An empty text, a text that does not parse, or JSON that is not an object
  // gives a reply that is no object.
  static TReply Parse(const QString& Text);
  explicit TReply(const QJsonObject& Object) : FObject(Object), FIsObject(true) {}

  bool IsObject() const { return FIsObject; }
  bool Has(QByteArrayView Name) const;
  int32_t Int(QByteArrayView Name) const;
  QString Text(QByteArrayView Name) const;
  // A list reply: every member value that is an object, in the order the
  // object yields them.
  QList<TReply> Records() const;

 private:
  QJsonObject FObject;
  bool FIsObject = false;
};

// A text as it may stand inside a JSON string.
QString JsonEscape(const QString& Text);

// ---- Fragments ----------------------------------------------------------
QString BuildLogin();
QString BuildLogout();
// TokenCipher: the captcha token, reversed and enciphered.
QString BuildCaptcha(const QString& TokenCipher);
QString BuildRegistration(const QString& Login, const QString& Country, int32_t CaptchaId, const QString& Typed);
QString BuildOpenGame(int32_t GameId, int32_t PlayerId);
QString BuildRepeatGame(int32_t GameId);
QString BuildGameList(int32_t View, bool English);
QString BuildCreateGame(const QString& Title, bool White, bool Black, bool Yellow, bool Brown, int32_t Params,
                        int32_t VexarMoves, int32_t FirstMove);
QString BuildJoinGame(int32_t GameId, int32_t Color);
QString BuildPollGame(int32_t GameId);
QString BuildMoveList(int32_t GameId);
// The whole position of the game object with its last mover, move text and
// first mover.
QString BuildSendMove(const TGame& Game);
QString BuildMessageList();
QString BuildMessageText(int32_t MessageId);
QString BuildRating();
QString BuildPlayerInfo();

// ---- Replies ------------------------------------------------------------
// Code-only replies: the reply code, after the check has accepted it.
int32_t ReadLogout(const TReply& Reply);
int32_t ReadRegistration(const TReply& Reply);
int32_t ReadRepeatGame(const TReply& Reply);
int32_t ReadCreateGame(const TReply& Reply);
int32_t ReadJoinGame(const TReply& Reply);
int32_t ReadSendMove(const TReply& Reply);

struct TLoginReply {
  int32_t PlayerId = 0;
  QString Login;
  bool NewMessages = false;
};
TLoginReply ReadLogin(const TReply& Reply);

struct TCaptchaReply {
  int32_t Id = 0;
  QByteArray Picture;  // the PNG file
};
TCaptchaReply ReadCaptcha(const TReply& Reply);

// The position record as the server sends it, with who is online; a level
// the reply leaves out is not present.
struct TServerPosition : TPositionRecord {
  int32_t Online[4] = {0, 0, 0, 0};
};

struct TOpenGameRecord {
  TServerPosition Position;
  int32_t Color = 0;
  int32_t Param = 0;
  int32_t VexarMove = 0;
  int32_t FirstMove = 0;
  QString Title;
  QString Login[4];
  QString Country[4];
};
QList<TOpenGameRecord> ReadOpenGame(const TReply& Reply);
QList<TServerPosition> ReadPollGame(const TReply& Reply);

struct TGameListRecord {
  int32_t Id = 0;
  int32_t Status = 0;
  int32_t Seat[4] = {0, 0, 0, 0};
  int32_t State[4] = {0, 0, 0, 0};
  QString Title;
  QString Date;
  int32_t Param = 0;
  int32_t FirstMove = 0;
  QString Login[4];
  int32_t Online[4] = {0, 0, 0, 0};
};
QList<TGameListRecord> ReadGameList(const TReply& Reply);

struct TMoveListRecord {
  QString Num;
  QString Text[4];
};
QList<TMoveListRecord> ReadMoveList(const TReply& Reply);

struct TMessageRecord {
  QString Date;
  QString Title;
  int32_t Id = 0;
};
QList<TMessageRecord> ReadMessageList(const TReply& Reply);
QString ReadMessageText(const TReply& Reply);

struct TRatingRecord {
  int32_t Win = 0;
  int32_t Draw = 0;
  int32_t Games = 0;
  QString Country;
  QString Login;
};
QList<TRatingRecord> ReadRating(const TReply& Reply);

struct TPlayerInfo {
  int32_t Win = 0;
  int32_t Draw = 0;
  int32_t Games = 0;
  QString Login;
  QString Registered;
  QString Country;
};
TPlayerInfo ReadPlayerInfo(const TReply& Reply);
