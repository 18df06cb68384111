/*
 * Answers the game client's JSON requests: Handle parses a body, reads the request code from p1,
 * and Dispatch routes it, authenticating every request but captcha and registration first. Work
 * that is slow (drawing a captcha, hashing a password) or that writes is not finished on a fast
 * pass: Handle then returns false with FNeeds telling which kind, and a write step waits in FWrite
 * for Write, which runs it inside a write transaction. Several write steps load the game again
 * under the lock, since their first read had none. Game rows travel as TGameRow, whose column
 * order GameColumns, Read, BindSeatsAndPosition and the INSERT and UPDATE statements must all keep
 * alike; FScratch is a reused TGame for encoding and checking levels.
 */
#include "UnitGameServer.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <map>

#include "UnitCaptcha.h"
#include "UnitCipher.h"
#include "UnitGame.h"
#include "UnitJudge.h"
#include "UnitLimits.h"
#include "UnitPassword.h"
#include "UnitRequests.h"
#include "UnitServerShared.h"
#include "UnitServerStore.h"

namespace {

// Index 0 to 3 is a colour minus cnWhite; the lower-case names build column names, the upper-case
// ones reply member names.
const char* const Colors[4] = {"white", "black", "yellow", "brown"};
const char* const ColorMembers[4] = {"WHITE", "BLACK", "YELLOW", "BROWN"};

// Row cap for every list reply: rating, messages and games.
constexpr int ListLimit = 100;
// Authenticate's answer when only a slow password check can tell.
constexpr int NeedsSlowCheck = std::numeric_limits<int>::min();

// A bare reply is just {"re": code}; new record ids are sent back the same way.
QJsonObject Code(int Re) { return QJsonObject{{QStringLiteral("re"), Re}}; }

// A whole decimal number: an optional minus sign and digits, nothing else.
bool StrictInt(const QString& Text, qint64& Value) {
  const qsizetype digitsFrom = Text.startsWith(u'-') ? 1 : 0;
  // Refuses "" and a lone "-", and more than 18 digits, which keeps any accepted value inside
  // qint64; "+5", " 5" and "5.0" fail the digit loop below.
  if (Text.size() == digitsFrom || Text.size() > digitsFrom + 18) return false;
  for (qsizetype i = digitsFrom; i < Text.size(); ++i)
    if (Text[i] < u'0' || Text[i] > u'9') return false;
  bool ok = false;
  Value = Text.toLongLong(&ok);
  return ok;
}

// E.g. Member("STATE_", 1) gives "STATE_BLACK", Member("", 2, "_ONLINE") gives "YELLOW_ONLINE".
QString Member(const char* Prefix, int ColorIndex, const char* Suffix = "") {
  return QLatin1String(Prefix) + QLatin1String(ColorMembers[ColorIndex]) + QLatin1String(Suffix);
}

// Names built once: a poll reads and writes dozens of members.
struct TNames {
  // Covers every p member a request uses; SendMove reads as far as p30.
  QString Param[31];  // p0 to p30
  QString State[4], Vexar[4], Pawn[4], Online[4], Level[9];
  TNames() {
    for (int n = 0; n < 31; ++n) Param[n] = QStringLiteral("p%1").arg(n);
    for (int c = 0; c < 4; ++c) {
      State[c] = Member("STATE_", c);
      Vexar[c] = Member("VEXAR_", c);
      Pawn[c] = Member("PAWN_", c);
      Online[c] = Member("", c, "_ONLINE");
    }
    for (int l = 0; l < 9; ++l) Level[l] = QStringLiteral("LEVEL_%1").arg(l + 1);
  }
};
// A function-local static, built on first use and then shared by every caller.
const TNames& Names() {
  static const TNames names;
  return names;
}

// List replies: the member names carry nothing, but keep the order.
QString RecordName(int Index) { return QStringLiteral("r%1").arg(Index, 5, 10, QLatin1Char('0')); }

// Only the leading yyyy-MM-dd part is read, so a stored timestamp loses its time; a value that is
// no date gives an empty string.
QString ShowDate(const QString& Iso) {
  const QDate d = QDate::fromString(Iso.left(10), Qt::ISODate);
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The prefix serves joined selects, e.g. "g." gives "g.id, g.owner, ...".
QString GameColumns(const QString& Prefix = QString()) {
  QStringList c;
  for (const char* n : {"id", "owner", "created", "title", "param", "vexar_move", "first_move", "status"})
    c << Prefix + QLatin1String(n);
  // Seats, then states, then vexar counts, then pawns, each in Colors order.
  for (const char* kind : {"seat_", "state_", "vexar_", "pawn_"})
    for (const char* color : Colors) c << Prefix + QLatin1String(kind) + QLatin1String(color);
  c << Prefix + QStringLiteral("draw");
  for (int l = 1; l <= 9; ++l) c << Prefix + QStringLiteral("level_%1").arg(l);
  return c.join(QStringLiteral(", "));
}
// 8 header columns, 4 times 4 per-colour columns, draw and 9 levels make 34; GameList reads its
// joined logins from index 34 on.
constexpr int GameColumnCount = 8 + 16 + 1 + 9;

// The finished games' seats, one select per colour (%1 the colour) joined.
QString UnionOverColors(const char* Select) {
  QStringList parts;
  // arg fills every %1, so both the seat and the state column get the same colour.
  for (const char* c : Colors) parts << QString::fromLatin1(Select).arg(QLatin1String(c));
  return parts.join(QStringLiteral(" UNION ALL "));
}

}  // namespace

// A row of "games": the game's header and seats, and its position.
struct TGameServer::TGameRow : TPositionRecord {
  // 0 until InsertGame sets the id the database gave.
  qint64 Id = 0;
  qint64 Owner = 0;
  QString Created;
  QString Title;
  int Param = 0;
  int VexarMove = 0;
  int FirstMove = 0;
  // One account id per colour; 0 is a free seat, as StartWhenSeated and JoinGame read it.
  qint64 Seat[4] = {0, 0, 0, 0};

  // Reads the 34 columns in GameColumns order from column From on; Status, State, VexarMovesLeft,
  // Pawn, Draw and Level belong to TPositionRecord.
  void Read(const QSqlQuery& q, int From = 0) {
    int i = From;
    Id = q.value(i++).toLongLong();
    Owner = q.value(i++).toLongLong();
    Created = q.value(i++).toString();
    Title = q.value(i++).toString();
    Param = q.value(i++).toInt();
    VexarMove = q.value(i++).toInt();
    FirstMove = q.value(i++).toInt();
    Status = q.value(i++).toInt();
    for (auto& s : Seat) s = q.value(i++).toLongLong();
    for (auto& s : State) s = q.value(i++).toInt();
    for (auto& s : VexarMovesLeft) s = q.value(i++).toInt();
    for (auto& s : Pawn) s = q.value(i++).toInt();
    Draw = q.value(i++).toInt();
    for (auto& l : Level) l = q.value(i++).toString().toStdString();
  }
  // The position alone, as JudgeSend takes it and as SendMove compares it under the lock.
  const TPositionRecord& Judged() const { return *this; }
  // The colour index 0 to 3 the account sits at, or -1 when it has no seat.
  int SeatOf(qint64 Account) const {
    for (int c = 0; c < 4; ++c)
      if (Seat[c] == Account) return c;
    return -1;
  }
};

// The members p4 onwards of a request body, all strings.
class TGameServer::TParams {
 public:
  // Holds a copy of the request body for the whole dispatch.
  explicit TParams(const QJsonObject& Body) : FBody(Body) {}
  // A missing or non-string member gives an empty string.
  QString Text(int N) const { return FBody.value(Names().Param[N]).toString(); }
  bool Int(int N, qint64 Min, qint64 Max, qint64& Value) const {
    const QJsonValue v = FBody.value(Names().Param[N]);
    // Only a JSON string holding a strict integer passes; a JSON number such as 5 is refused, as
    // is "7" when Max is 5.
    return v.isString() && StrictInt(v.toString(), Value) && Value >= Min && Value <= Max;
  }
  // Narrows after the range check, so callers must pass bounds that fit an int.
  bool Int(int N, qint64 Min, qint64 Max, int& Value) const {
    qint64 v = 0;
    if (!Int(N, Min, Max, v)) return false;
    Value = static_cast<int>(v);
    return true;
  }

 private:
  QJsonObject FBody;
};

// Handle keeps per-request state in members, and FScratch is reused, so an instance serves one
// request at a time.
TGameServer::TGameServer(TServerStore& Store, TServerShared& Shared)
    : FStore(Store), FShared(Shared), FConfig(Shared.Config), FScratch(std::make_unique<TGame>()) {}

TGameServer::~TGameServer() = default;

bool TGameServer::Handle(const QByteArray& Body, const QString& Peer, bool MaySlow, QByteArray& Reply) {
  // Per-request state is reset first, so nothing from the last request leaks into this one.
  FPeer = Peer;
  FMaySlow = MaySlow;
  FNeeds = TSlowWork::None;
  FCheckKey.clear();
  FWrite = nullptr;
  QJsonObject reply;
  // An oversized body is refused without parsing.
  if (Body.size() > MaxBodyBytes) {
    reply = Code(reExecutionError);
  } else {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(Body, &error);
    // object() of a document that is not an object is empty; the isObject test below refuses it.
    const QJsonObject body = doc.object();
    qint64 code = 0;
    // The code must be a JSON string from "1" to "99".
    const bool ok = doc.isObject() && body.value(QStringLiteral("p1")).isString() &&
                    StrictInt(body.value(QStringLiteral("p1")).toString(), code) && code > 0 && code < 100;
    reply = ok ? Dispatch(static_cast<int>(code), TParams(body)) : Code(reExecutionError);
  }
  // Slow work was asked for: no reply is made and Reply is left as it was.
  if (FNeeds != TSlowWork::None) return false;
  Reply = QJsonDocument(reply).toJson(QJsonDocument::Compact);
  return true;
}

// The empty object returned is thrown away by Handle, since FNeeds is now set.
QJsonObject TGameServer::Defer(TWriteStep Step) {
  FNeeds = TSlowWork::Write;
  FWrite = std::move(Step);
  return {};
}

// Runs a step Defer stored, under the store's write transaction.
QByteArray TGameServer::Write(const TWriteStep& Step) {
  QJsonObject reply = Code(reExecutionError);
  {
    TWriteTransaction t(FStore);
    // If the transaction cannot begin, the step never runs and the reply is the execution error.
    if (t.Begun()) {
      TWritten w = Step(*this);
      // A step that refuses (Keep false) is answered as it is without a commit; a failed commit
      // turns even an accepted step into the execution error.
      if (!w.Keep || t.Commit()) reply = w.Reply;
    }
  }
  return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

QJsonObject TGameServer::Dispatch(int Code_, const TParams& P) {
  switch (Code_) {
    case rcCaptcha: case rcRegistration:
      // Drawing and hashing only happen on a pass that may be slow; a fast pass just names the
      // work.
      if (!FMaySlow) {
        FNeeds = Code_ == rcCaptcha ? TSlowWork::Draw : TSlowWork::Hash;
        return {};
      }
      return Code_ == rcCaptcha ? Captcha(P) : Registration(P);
    // These need valid credentials; any other code in 1 to 99 is refused.
    case rcLogin: case rcLogout: case rcOpenGame: case rcRepeatGame: case rcGameList: case rcCreateGame:
    case rcJoinGame: case rcPollGame: case rcMoveList: case rcSendMove: case rcMessageList: case rcMessageText:
    case rcRating: case rcPlayerInfo: break;
    default: return Code(reExecutionError);
  }
  TAccount a;
  const int re = Authenticate(P, a);
  // The credentials need a password hash this pass may not run.
  if (re == NeedsSlowCheck) {
    FNeeds = TSlowWork::Hash;
    return {};
  }
  // Any value but 1 is already the reply code, such as reNoPlayer or reBlockedPlayer.
  if (re != 1) return Code(re);
  switch (Code_) {
    case rcLogin: return Login(a);
    case rcLogout: return Logout(a);
    case rcOpenGame: return OpenGame(a, P);
    case rcRepeatGame: return RepeatGame(a, P);
    case rcGameList: return GameList(a, P);
    case rcCreateGame: return CreateGame(a, P);
    case rcJoinGame: return JoinGame(a, P);
    case rcPollGame: return PollGame(a, P);
    case rcMoveList: return MoveList(a, P);
    case rcSendMove: return SendMove(a, P);
    case rcMessageList: return MessageList(a);
    case rcMessageText: return MessageText(a, P);
    case rcRating: return Rating();
    // Only rcPlayerInfo reaches here.
    default: return PlayerInfo(a);
  }
}

// 1 when the credentials name an account that may play, else the reply code.
// Failed checks are counted per account and per address; past the limit
// nothing is checked until the window has passed, so that guessing gains
// nothing, not even from the right password. Only an address the account's
// right password came from lately is still checked while the account is
// closed.
int TGameServer::Authenticate(const TParams& P, TAccount& Account) {
  QByteArray email, password;
  // Fields that cannot be deciphered look the same as an unknown player.
  if (!DecipherField(P.Text(2), FConfig, email) || !DecipherField(P.Text(3), FConfig, password)) return reNoPlayer;
  const QString mail = QString::fromUtf8(email);
  // The throttle is asked before the database, so a closed account or address costs no query.
  if (!FShared.PasswordChecksAllowed(mail, FPeer)) return reNoPlayer;
  static const QString Sql =
      QStringLiteral("SELECT id, password, login, country, registered, blocked FROM accounts WHERE email = ?");
  auto q = FStore.Kept(Sql);
  q->bindValue(0, mail);
  if (!q->exec()) return reExecutionError;
  const bool found = q->next();
  // An unknown email is checked against a decoy hash, so it takes as long as a real account.
  const QString stored = found ? q->value(1).toString() : FShared.DecoyHash();
  // KnownPassword is the fast path for a stored hash and password pair already proved right.
  if (!found || !FShared.KnownPassword(stored, password)) {
    if (!FMaySlow) {
      // The key names the pending check for the slow pass; Dispatch turns NeedsSlowCheck into a
      // Hash request.
      FCheckKey = FShared.CheckKey(stored, password);
      return NeedsSlowCheck;
    }
    // An unknown address costs the same hash as a wrong password.
    const bool right = VerifyPassword(password, stored) && !password.contains('\0');
    if (!found || !right) {
      FShared.PasswordFailed(mail, FPeer);
      return reNoPlayer;
    }
    // Remembered so that the next request with these credentials skips the hash.
    FShared.RememberPassword(stored, password);
  }
  // Counted as accepted before the blocked test, so a blocked account's right password still
  // clears its failure count.
  FShared.PasswordAccepted(mail, FPeer);
  if (q->value(5).toInt() != 0) return reBlockedPlayer;
  Account.Id = q->value(0).toLongLong();
  Account.Login = q->value(2).toString();
  Account.Country = q->value(3).toString();
  Account.Registered = q->value(4).toString();
  return 1;
}

// ---- Accounts -----------------------------------------------------------------

QJsonObject TGameServer::Login(const TAccount& A) {
  // me is 1 when the account has at least one unread message, else 0.
  auto q = FStore.Kept(QStringLiteral("SELECT EXISTS(SELECT 1 FROM messages WHERE account_id = ? AND unread = 1)"));
  q->bindValue(0, A.Id);
  if (!q->exec() || !q->next()) return Code(reExecutionError);
  // re carries the account id instead of a bare 1.
  return {{QStringLiteral("re"), A.Id}, {QStringLiteral("lo"), A.Login}, {QStringLiteral("me"), q->value(0).toInt()}};
}

QJsonObject TGameServer::Logout(const TAccount& A) {
  // Only the shared online record is dropped; the credentials stay valid for the next request.
  FShared.ForgetOnline(A.Id);
  return Code(1);
}

// Each address may draw only so many captchas within the throttle window;
// past that it gets the captcha error until the window has passed.
QJsonObject TGameServer::Captcha(const TParams& P) {
  QByteArray token;
  if (!DecipherField(P.Text(4), FConfig, token)) return Code(reCaptchaError);
  // The token arrives reversed; once flipped it must equal the configured token exactly.
  std::reverse(token.begin(), token.end());
  if (token != FConfig.CaptchaToken.toLatin1()) return Code(reCaptchaError);

  const QString text = NewCaptchaText();
  const qint64 id = FShared.AddCaptcha(text, FPeer);
  // 0 means the shared store refused a new captcha, such as for the throttle above.
  if (id == 0) return Code(reCaptchaError);
  const QByteArray png = RenderCaptcha(text);
  if (png.isEmpty()) return Code(reCaptchaError);
  // With the hook on, the answer is also written to captcha-<id>.txt in the data folder.
  if (FShared.CaptchaHook) {
    QFile f(QDir(FShared.DataFolder).filePath(QStringLiteral("captcha-%1.txt").arg(id)));
    if (f.open(QIODevice::WriteOnly)) f.write(text.toLatin1());
  }
  // id is what Registration later expects in p6; ca is the PNG in base64.
  return {{QStringLiteral("id"), id}, {QStringLiteral("ca"), QString::fromLatin1(png.toBase64())}};
}

QJsonObject TGameServer::Registration(const TParams& P) {
  qint64 captchaId = 0;
  TServerShared::TCaptcha captcha;
  // A missing, malformed or unknown id is a wrong captcha; TakeCaptcha removes the captcha, so
  // only RestoreCaptcha makes it usable again.
  if (!P.Int(6, 1, std::numeric_limits<qint64>::max(), captchaId) || !FShared.TakeCaptcha(captchaId, captcha))
    return Code(reWrongCaptcha);
  // Only a wrong guess uses up a try, so that one picture can not be guessed
  // at length; any other refusal leaves the captcha as it was.
  if (P.Text(7).trimmed().compare(captcha.Text, Qt::CaseInsensitive) != 0) {
    // After the last allowed wrong guess the captcha is not put back, so that picture is gone for
    // good.
    if (++captcha.Tries < TServerShared::CaptchaTries) FShared.RestoreCaptcha(captchaId, captcha);
    return Code(reWrongCaptcha);
  }
  // Puts the captcha back with its try count unchanged, so e.g. a taken email does not cost a try.
  auto refuse = [&](int Re) {
    FShared.RestoreCaptcha(captchaId, captcha);
    return Code(Re);
  };

  QByteArray email, password;
  if (!DecipherField(P.Text(2), FConfig, email) || !DecipherField(P.Text(3), FConfig, password))
    return refuse(reExecutionError);
  const QString mail = QString::fromUtf8(email);
  // The login is trimmed; the country is stored as sent.
  const QString login = P.Text(4).trimmed();
  const QString country = P.Text(5);
  qint64 id = 0;
  QString error;
  bool exists = false;
  // exists tells a duplicate account apart from any other store failure.
  if (!FStore.AddAccount(mail, password, login, country, id, error, &exists))
    return refuse(exists ? reExistPlayer : reExecutionError);
  // The new account's id is the reply code.
  return Code(static_cast<int>(id));
}

QJsonObject TGameServer::PlayerInfo(const TAccount& A) {
  // Counts the account's seats in status 6 games: state 10 goes into wi, state 8 into dr, every
  // seat into ga; COALESCE turns the NULL sum of no rows into 0.
  static const QString Sql =
      QStringLiteral("SELECT COALESCE(SUM(st = 10), 0), COALESCE(SUM(st = 8), 0), COUNT(*) FROM (") +
      UnionOverColors("SELECT state_%1 AS st FROM games WHERE status = 6 AND seat_%1 = :id") + QStringLiteral(")");
  auto q = FStore.Kept(Sql);
  q->bindValue(QStringLiteral(":id"), A.Id);
  if (!q->exec() || !q->next()) return Code(reExecutionError);
  return {{QStringLiteral("wi"), q->value(0).toInt()}, {QStringLiteral("dr"), q->value(1).toInt()},
          {QStringLiteral("ga"), q->value(2).toInt()}, {QStringLiteral("lo"), A.Login},
          {QStringLiteral("rg"), ShowDate(A.Registered)}, {QStringLiteral("co"), A.Country}};
}

QJsonObject TGameServer::Rating() {
  // Ranks accounts by the column w, then d, then by fewest other games (g - w - d); seat 0 rows
  // are left out before the join.
  static const QString Sql =
      QStringLiteral("SELECT a.login, a.country, SUM(s.st = 10) AS w, SUM(s.st = 8) AS d, COUNT(*) AS g FROM (") +
      UnionOverColors("SELECT seat_%1 AS acc, state_%1 AS st FROM games WHERE status = 6 AND seat_%1 > 0") +
      QStringLiteral(") s JOIN accounts a ON a.id = s.acc GROUP BY s.acc ORDER BY w DESC, d DESC, g - w - d ASC "
                     "LIMIT ?");
  auto q = FStore.Kept(Sql);
  q->bindValue(0, ListLimit);
  if (!q->exec()) return Code(reExecutionError);
  QJsonObject reply;
  // Zero-padded record names keep the rank order when the client sorts members by name.
  for (int i = 0; q->next(); ++i)
    reply.insert(RecordName(i), QJsonObject{{QStringLiteral("LOGIN"), q->value(0).toString()},
                                            {QStringLiteral("COUNTRY"), q->value(1).toString()},
                                            {QStringLiteral("WIN"), q->value(2).toInt()},
                                            {QStringLiteral("DRAW"), q->value(3).toInt()},
                                            {QStringLiteral("GAMES"), q->value(4).toInt()}});
  return reply;
}

// ---- Messages -----------------------------------------------------------------

QJsonObject TGameServer::MessageList(const TAccount& A) {
  // Newest first by id, at most ListLimit.
  auto q = FStore.Kept(
      QStringLiteral("SELECT id, posted, title FROM messages WHERE account_id = ? ORDER BY id DESC LIMIT ?"));
  q->bindValue(0, A.Id);
  q->bindValue(1, ListLimit);
  if (!q->exec()) return Code(reMessagesError);
  QJsonObject reply;
  for (int i = 0; q->next(); ++i)
    reply.insert(RecordName(i), QJsonObject{{QStringLiteral("ID"), q->value(0).toLongLong()},
                                            {QStringLiteral("DATE_F"), ShowDate(q->value(1).toString())},
                                            {QStringLiteral("TITLE"), q->value(2).toString()}});
  return reply;
}

QJsonObject TGameServer::MessageText(const TAccount& A, const TParams& P) {
  qint64 id = 0;
  // A missing or malformed id gets the messages error, as does another account's message below.
  if (!P.Int(4, 1, std::numeric_limits<qint64>::max(), id)) return Code(reMessagesError);
  QString content;
  bool unread = false;
  {
    // account_id in the condition makes another account's message not found.
    auto q = FStore.Kept(QStringLiteral("SELECT content, unread FROM messages WHERE id = ? AND account_id = ?"));
    q->bindValue(0, id);
    q->bindValue(1, A.Id);
    if (!q->exec() || !q->next()) return Code(reMessagesError);
    content = q->value(0).toString();
    unread = q->value(1).toInt() != 0;
  }
  // The reply is built before the write, so the step only has to mark the message read.
  QJsonObject reply{{QStringLiteral("co"), content}};
  // A message opened again costs no write lock and no sync of the disk.
  if (!unread) return reply;
  // The read mark is written under the write lock; the content goes out only once that is kept.
  return Defer([id, reply](TGameServer& W) {
    auto u = W.FStore.Kept(QStringLiteral("UPDATE messages SET unread = 0 WHERE id = ?"));
    u->bindValue(0, id);
    // Keep is the update's own success, so a failed update is not committed and the reply becomes
    // the execution error.
    return TWritten{reply, u->exec()};
  });
}

// ---- Games ----------------------------------------------------------------------

bool TGameServer::LoadGame(qint64 Id, TGameRow& Row, bool& Found) {
  // Returns false only when the query fails; Found tells whether the game exists.
  static const QString Sql = QStringLiteral("SELECT ") + GameColumns() + QStringLiteral(" FROM games WHERE id = ?");
  auto q = FStore.Kept(Sql);
  q->bindValue(0, Id);
  if (!q->exec()) return false;
  Found = q->next();
  if (Found) Row.Read(*q);
  return true;
}

bool TGameServer::LoadOwnGame(const TAccount& A, qint64 Id, TGameRow& Row, bool& Found) {
  if (!LoadGame(Id, Row, Found)) return false;
  // A game counts as the account's own when it made it or sits in it.
  Found = Found && (Row.Owner == A.Id || Row.SeatOf(A.Id) >= 0);
  return true;
}

// Returns the next free placeholder index, so a caller can bind more after it.
int TGameServer::BindSeatsAndPosition(QSqlQuery& q, int From, const TGameRow& Row) {
  int i = From;
  for (qint64 s : Row.Seat) q.bindValue(i++, s);
  for (int s : Row.State) q.bindValue(i++, s);
  for (int s : Row.VexarMovesLeft) q.bindValue(i++, s);
  for (int s : Row.Pawn) q.bindValue(i++, s);
  q.bindValue(i++, Row.Draw);
  for (const std::string& l : Row.Level) q.bindValue(i++, QString::fromStdString(l));
  return i;
}

bool TGameServer::InsertGame(TGameRow& Row) {
  static const QString Sql = [] {
    // mid(1) leaves out id, so the database assigns it.
    const QStringList columns = GameColumns().split(QStringLiteral(", ")).mid(1);
    return QStringLiteral("INSERT INTO games(") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES(") +
           QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")");
  }();
  auto q = FStore.Kept(Sql);
  int i = 0;
  // The seven header values in GameColumns order after id.
  for (const QVariant& v : {QVariant(Row.Owner), QVariant(Row.Created), QVariant(Row.Title), QVariant(Row.Param),
                            QVariant(Row.VexarMove), QVariant(Row.FirstMove), QVariant(Row.Status)})
    q->bindValue(i++, v);
  BindSeatsAndPosition(*q, i, Row);
  if (!q->exec()) return false;
  // The new id, used as the reply code by DeferInsert.
  Row.Id = q->lastInsertId().toLongLong();
  return true;
}

bool TGameServer::StoreSeatsAndPosition(const TGameRow& Row) {
  static const QString Sql = [] {
    // Placeholders: status at 0, the 26 seat and position columns at 1 to 26, id at 27; header
    // fields such as title and owner are never changed here.
    QStringList sets{QStringLiteral("status = ?")};
    for (const char* kind : {"seat_", "state_", "vexar_", "pawn_"})
      for (const char* color : Colors) sets << QLatin1String(kind) + QLatin1String(color) + QStringLiteral(" = ?");
    sets << QStringLiteral("draw = ?");
    for (int l = 1; l <= 9; ++l) sets << QStringLiteral("level_%1 = ?").arg(l);
    return QStringLiteral("UPDATE games SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?");
  }();
  auto q = FStore.Kept(Sql);
  q->bindValue(0, Row.Status);
  // BindSeatsAndPosition returns 27, the index of the id placeholder.
  q->bindValue(BindSeatsAndPosition(*q, 1, Row), Row.Id);
  return q->exec();
}

// An invitation starts once every colour in play has its player: the first
// mover is to move and the pieces stand in the start position.
void TGameServer::StartWhenSeated(TGameRow& Row) {
  // Only an invitation can start; a running or finished game is left alone.
  if (Row.Status != gsNoGame) return;
  for (int c = 0; c < 4; ++c)
    if (Row.State[c] != psAbsent && Row.Seat[c] == 0) return;
  // The scratch game takes the status and states before SetupStartPosition sets the pieces.
  FScratch->Status = Row.FirstMove;
  for (int c = 0; c < 4; ++c) FScratch->State[c] = Row.State[c];
  FScratch->SetupStartPosition();
  // The nine levels are copied out of the scratch game as text.
  for (int l = 0; l < 9; ++l) Row.Level[l] = FScratch->EncodeLevel(l);
  Row.Status = Row.FirstMove;
}

// A level text the program can read back: 81 piece codes, each followed by "|".
bool TGameServer::ValidLevel(const QString& Text) {
  // Caps the length before decoding: 81 cells of at most four characters each.
  if (Text.size() > 81 * 4) return false;
  const std::string text = Text.toStdString();
  try {
    // Decodes into level 0 of the scratch game, overwriting whatever it held.
    FScratch->DecodeLevel(0, text);
  } catch (const EConvertError&) {
    return false;
  }
  for (int c = 0; c < 9; ++c)
    for (int r = 0; r < 9; ++r) {
      const TPieceCode p = FScratch->GetCell(0, c, r).Piece;
      // Piece codes outside -1 to 27 are refused.
      if (p < -1 || p > 27) return false;
    }
  // The text must come back unchanged from encoding, so any other spelling of the same cells is
  // refused.
  return FScratch->EncodeLevel(0) == text;
}

void TGameServer::AddPosition(QJsonObject& R, const TGameRow& Row) const {
  R.insert(QStringLiteral("STATUS"), Row.Status);
  for (int c = 0; c < 4; ++c) {
    R.insert(Names().State[c], Row.State[c]);
    R.insert(Names().Vexar[c], Row.VexarMovesLeft[c]);
    R.insert(Names().Pawn[c], Row.Pawn[c]);
  }
  R.insert(QStringLiteral("DRAW"), Row.Draw);
  for (int l = 0; l < 9; ++l) R.insert(Names().Level[l], QString::fromStdString(Row.Level[l]));
}

void TGameServer::AddOnline(QJsonObject& R, const TGameRow& Row) const {
  int online[4];
  // The shared online table fills one flag per colour for this game's seats.
  FShared.Online(Row.Id, Row.Seat, online);
  for (int c = 0; c < 4; ++c) R.insert(Names().Online[c], online[c]);
}

QJsonObject TGameServer::CreateGame(const TAccount& A, const TParams& P) {
  TGameRow row;
  int params = 0;
  // The title is p4, trimmed, and checked by limits::TitleOk.
  row.Title = P.Text(4).trimmed();
  bool ok = limits::TitleOk(row.Title);
  int playing = 0;
  for (int c = 0; c < 4; ++c) {
    // p5 to p8 give each colour's state, 1 or 2, where 2 counts as playing; once ok is false later
    // params are not read.
    ok = ok && P.Int(5 + c, 1, 2, row.State[c]);
    playing += row.State[c] == 2;
  }
  // p9 may only set bits of 0xE0; p10 gives 5 to 9 vexar moves; p11 the first mover, which must be
  // a playing colour; at least two colours must play.
  ok = ok && P.Int(9, 0, 0xE0, params) && (params & ~0xE0) == 0 && P.Int(10, 5, 9, row.VexarMove) &&
       P.Int(11, cnWhite, cnBrown, row.FirstMove) && playing >= 2 && row.State[row.FirstMove - cnWhite] == 2;
  if (!ok) return Code(reExecutionError);
  row.Param = params;
  row.Owner = A.Id;
  row.Created = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
  row.Status = gsNoGame;
  for (int c = 0; c < 4; ++c) {
    row.VexarMovesLeft[c] = row.VexarMove;
    row.Pawn[c] = -1;
  }
  // An invitation starts with empty boards; the start position is set only when StartWhenSeated
  // finds every seat taken.
  FScratch->ClearPieces();
  for (int l = 0; l < 9; ++l) row.Level[l] = FScratch->EncodeLevel(l);
  // The maker is not seated: every seat stays 0 until JoinGame fills it.
  return DeferInsert(row);
}

QJsonObject TGameServer::DeferInsert(const TGameRow& Row) {
  // The row is copied into a mutable closure so InsertGame can set its id.
  return Defer([row = Row](TGameServer& W) mutable {
    if (!W.InsertGame(row)) return TWritten{Code(reExecutionError)};
    return TWritten{Code(static_cast<int>(row.Id)), true};
  });
}

QJsonObject TGameServer::RepeatGame(const TAccount& A, const TParams& P) {
  qint64 id = 0;
  bool found = false;
  TGameRow row;
  // Only a finished game, and only by a player who sat in it.
  if (!P.Int(4, 1, std::numeric_limits<qint64>::max(), id) || !LoadGame(id, row, found) || !found ||
      row.Status != gsOver || row.SeatOf(A.Id) < 0)
    return Code(reExecutionError);
  // The copy belongs to the requester and keeps the title, params, vexar count, first mover and
  // seats.
  row.Owner = A.Id;
  row.Created = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
  row.Status = gsNoGame;
  for (int c = 0; c < 4; ++c) {
    // Colours in play go back to state 2; absent ones stay absent.
    row.State[c] = row.State[c] == psAbsent ? psAbsent : 2;
    row.VexarMovesLeft[c] = row.VexarMove;
    row.Pawn[c] = -1;
  }
  row.Draw = 0;
  FScratch->ClearPieces();
  for (int l = 0; l < 9; ++l) row.Level[l] = FScratch->EncodeLevel(l);
  // With the old seats copied, the new game may start at once.
  StartWhenSeated(row);
  return DeferInsert(row);
}

QJsonObject TGameServer::JoinGame(const TAccount& A, const TParams& P) {
  qint64 id = 0;
  int color = 0;
  TGameRow row;
  // p4 is the game, p5 the colour from cnWhite to cnBrown.
  if (!P.Int(4, 1, std::numeric_limits<qint64>::max(), id) || !P.Int(5, cnWhite, cnBrown, color))
    return Code(reExecutionError);
  const int c = color - cnWhite;
  // 1 when the seat is free for the account.
  auto seatFree = [c, account = A.Id](TGameServer& S, qint64 Id, TGameRow& Row) -> int {
    bool found = false;
    if (!S.LoadGame(Id, Row, found) || !found) return reExecutionError;
    if (Row.Status != gsNoGame || Row.State[c] == psAbsent || Row.Seat[c] != 0 || Row.SeatOf(account) >= 0)
      return reSeatTaken;
    return 1;
  };
  // A refusal is told at once; a seat that looks free is looked at again
  // under the write lock: two players taking two seats of one game at once
  // must not each write the other's seat back empty.
  const int re = seatFree(*this, id, row);
  if (re != 1) return Code(re);
  return Defer([seatFree, id, c, account = A.Id](TGameServer& W) {
    TGameRow row;
    const int re = seatFree(W, id, row);
    if (re != 1) return TWritten{Code(re)};
    row.Seat[c] = account;
    // Taking the last free seat starts the game in the same write.
    W.StartWhenSeated(row);
    // Seats and position go out together, so a start and its seat are never stored apart.
    if (!W.StoreSeatsAndPosition(row)) return TWritten{Code(reExecutionError)};
    return TWritten{Code(1), true};
  });
}

QJsonObject TGameServer::OpenGame(const TAccount& A, const TParams& P) {
  qint64 id = 0;
  bool found = false;
  TGameRow row;
  // When p4 is no valid id the load is skipped and found stays false, so the reply is the quiet
  // status 0 record, not an error.
  if (P.Int(4, 1, std::numeric_limits<qint64>::max(), id) && !LoadOwnGame(A, id, row, found))
    return Code(reExecutionError);
  if (!found)  // no such game, or another's: a record with status 0 ends the open quietly
    return {{RecordName(0), QJsonObject{{QStringLiteral("STATUS"), 0}}}};

  const int seat = row.SeatOf(A.Id);
  // Only a seated account is marked online; an owner who does not play is not.
  if (seat >= 0) FShared.MarkOnline(row.Id, A.Id);
  QJsonObject r;
  AddPosition(r, row);
  AddOnline(r, row);
  // COLOR is 0 for an owner without a seat.
  r.insert(QStringLiteral("COLOR"), seat >= 0 ? seat + cnWhite : 0);
  r.insert(QStringLiteral("PARAM"), row.Param);
  r.insert(QStringLiteral("VEXAR_MOVE"), row.VexarMove);
  r.insert(QStringLiteral("FIRST_MOVE"), row.FirstMove);
  r.insert(QStringLiteral("TITLE_F"), row.Title);

  // All four seat ids are bound; free seats bind 0.
  auto q = FStore.Kept(QStringLiteral("SELECT id, login, country FROM accounts WHERE id IN (?, ?, ?, ?)"));
  for (int c = 0; c < 4; ++c) q->bindValue(c, row.Seat[c]);
  if (!q->exec()) return Code(reExecutionError);
  QHash<qint64, QPair<QString, QString>> names;
  while (q->next()) names.insert(q->value(0).toLongLong(), {q->value(1).toString(), q->value(2).toString()});
  for (int c = 0; c < 4; ++c) {
    // value() gives an empty pair for a seat without an account, so its LOGIN and COUNTRY are
    // empty.
    const auto n = names.value(row.Seat[c]);
    r.insert(Member("LOGIN_", c), n.first);
    r.insert(Member("COUNTRY_", c), n.second);
  }
  return {{RecordName(0), r}};
}

QJsonObject TGameServer::PollGame(const TAccount& A, const TParams& P) {
  qint64 id = 0;
  bool found = false;
  TGameRow row;
  if (!P.Int(4, 1, std::numeric_limits<qint64>::max(), id) || !LoadOwnGame(A, id, row, found))
    return Code(reExecutionError);
  // Same quiet record as OpenGame; the poll sends only the position and online flags.
  if (!found) return {{RecordName(0), QJsonObject{{QStringLiteral("STATUS"), 0}}}};
  if (row.SeatOf(A.Id) >= 0) FShared.MarkOnline(row.Id, A.Id);
  QJsonObject r;
  AddPosition(r, row);
  AddOnline(r, row);
  return {{RecordName(0), r}};
}

QJsonObject TGameServer::GameList(const TAccount& A, const TParams& P) {
  int view = 0;
  // A missing or out-of-range view falls back to 3.
  if (!P.Int(4, 1, 3, view)) view = 3;
  // One statement per view: 1 the account's seats, 2 its own games, 3 open
  // invitations with a free seat that it does not sit in.
  static const std::array<QString, 3> Sql = [] {
    const QString mine =
        QStringLiteral("(g.seat_white = :me OR g.seat_black = :me OR g.seat_yellow = :me OR g.seat_brown = :me)");
    QStringList free;
    // A seat is free when its colour has a state other than 1 and no account.
    for (const char* c : Colors) free << QStringLiteral("(g.state_%1 <> 1 AND g.seat_%1 = 0)").arg(QLatin1String(c));
    const QString select = QStringLiteral("SELECT ") + GameColumns(QStringLiteral("g.")) +
                           QStringLiteral(", aw.login, ab.login, ay.login, ar.login FROM games g"
                                          " LEFT JOIN accounts aw ON aw.id = g.seat_white"
                                          " LEFT JOIN accounts ab ON ab.id = g.seat_black"
                                          " LEFT JOIN accounts ay ON ay.id = g.seat_yellow"
                                          " LEFT JOIN accounts ar ON ar.id = g.seat_brown WHERE ");
    const QString order = QStringLiteral(" ORDER BY g.id DESC LIMIT :limit");
    return std::array<QString, 3>{
        select + mine + order, select + QStringLiteral("g.owner = :me") + order,
        select + QStringLiteral("g.status = 1 AND (") + free.join(QStringLiteral(" OR ")) + QStringLiteral(") AND NOT ") +
            mine + order};
  }();
  // view is 1 to 3 here, so view - 1 picks a statement.
  auto q = FStore.Kept(Sql[view - 1]);
  q->bindValue(QStringLiteral(":me"), A.Id);
  q->bindValue(QStringLiteral(":limit"), ListLimit);
  if (!q->exec()) return Code(reExecutionError);
  QJsonObject reply;
  for (int i = 0; q->next(); ++i) {
    TGameRow row;
    row.Read(*q);
    QJsonObject r{{QStringLiteral("ID"), row.Id},       {QStringLiteral("STATUS"), row.Status},
                  {QStringLiteral("TITLE"), row.Title}, {QStringLiteral("DATE_F"), ShowDate(row.Created)},
                  {QStringLiteral("PARAM"), row.Param}, {QStringLiteral("FIRST_MOVE"), row.FirstMove}};
    for (int c = 0; c < 4; ++c) {
      r.insert(QLatin1String(ColorMembers[c]), row.Seat[c]);
      r.insert(Names().State[c], row.State[c]);
      // The joined logins follow the 34 game columns; a free seat's LEFT JOIN gives NULL, read as
      // an empty string.
      r.insert(Member("LOGIN_", c), q->value(GameColumnCount + c).toString());
    }
    AddOnline(r, row);
    reply.insert(RecordName(i), r);
  }
  return reply;
}

QJsonObject TGameServer::MoveList(const TAccount& A, const TParams& P) {
  qint64 id = 0;
  bool found = false;
  TGameRow row;
  if (!P.Int(4, 1, std::numeric_limits<qint64>::max(), id) || !LoadOwnGame(A, id, row, found))
    return Code(reExecutionError);
  // An empty object, with no re member.
  if (!found) return {};  // no such game, or another's: no moves
  auto q = FStore.Kept(QStringLiteral("SELECT num, color, text FROM moves WHERE game_id = ? ORDER BY id"));
  q->bindValue(0, id);
  if (!q->exec()) return Code(reExecutionError);
  // Groups the moves by turn number, one text per colour; the map hands turns out in number order.
  std::map<int, QString[4]> turns;
  while (q->next()) {
    const int color = q->value(1).toInt() - cnWhite;
    // Rows with a colour outside cnWhite to cnBrown are left out.
    if (color >= 0 && color < 4) turns[q->value(0).toInt()][color] = q->value(2).toString();
  }
  QJsonObject reply;
  int i = 0;
  for (const auto& [num, texts] : turns) {
    // NUM goes out as a string.
    QJsonObject r{{QStringLiteral("NUM"), QString::number(num)}};
    for (int c = 0; c < 4; ++c) r.insert(QLatin1String(ColorMembers[c]), texts[c]);
    reply.insert(RecordName(i++), r);
  }
  return reply;
}

QJsonObject TGameServer::SendMove(const TAccount& A, const TParams& P) {
  qint64 id = 0;
  bool found = false;
  TGameRow row;
  // Any existing game loads; the seat test below decides who may send.
  if (!P.Int(4, 1, std::numeric_limits<qint64>::max(), id) || !LoadGame(id, row, found) || !found)
    return Code(reExecutionError);
  // Only the player whose colour is to move, and only while the game runs.
  if (row.Status < cnWhite || row.Status > cnBrown || row.Seat[row.Status - cnWhite] != A.Id)
    return Code(reExecutionError);

  TGameRow next = row;
  int lastMover = 0;
  // p5 is the new status, from cnWhite up to gsOver.
  bool ok = P.Int(5, cnWhite, gsOver, next.Status);
  for (int c = 0; c < 4; ++c) {
    // p6 to p9 are states, p10 to p13 vexar counts, p14 to p17 pawns, one per colour.
    ok = ok && P.Int(6 + c, psAbsent, 10, next.State[c]) && P.Int(10 + c, 0, 99, next.VexarMovesLeft[c]) &&
         P.Int(14 + c, -1, 17, next.Pawn[c]);
  }
  int firstMover = 0;
  // p18 is the draw value, p28 the colour that moved, p30 the first mover.
  ok = ok && P.Int(18, 0, 0xFF, next.Draw) && P.Int(28, cnWhite, cnBrown, lastMover) &&
       P.Int(30, cnWhite, cnBrown, firstMover);
  // p19 to p27 are the nine levels; the loop stops at the first invalid one.
  for (int l = 0; ok && l < 9; ++l) {
    const QString level = P.Text(19 + l);
    ok = ValidLevel(level);
    next.Level[l] = level.toStdString();
  }
  // The sender must name the colour to move and the game's first mover as stored.
  if (!ok || lastMover != row.Status || firstMover != row.FirstMove) return Code(reExecutionError);
  // Only what one action of the colour to move makes of the stored position.
  const TJudgement verdict = JudgeSend(row.Param, row.Judged(), next.Judged());
  // TAction::None means no single action of the mover leads to the sent position.
  if (verdict.Action == TAction::None) return Code(reExecutionError);
  const QString moveText = QString::fromStdString(verdict.MoveText);
  // A draw agreed by an offer alone is no move of the move list.
  const bool addMove = verdict.Action != TAction::DrawAgreed;

  // Judged here, on a read without the lock; checked again under it, since
  // another send for this game may have been stored in between.
  return Defer([row, next, moveText, addMove, account = A.Id](TGameServer& W) {
    // Keep false: nothing is committed.
    const TWritten refused{Code(reExecutionError)};
    TGameRow now;
    bool found = false;
    // Refused when the stored position is no longer the one judged, such as when another send came
    // first.
    if (!W.LoadGame(row.Id, now, found) || !found || !(now.Judged() == row.Judged())) return refused;
    // A new turn begins when the mover does not come later in the round,
    // counted from the first mover, than the colour that moved last.
    int num = 1;
    {
      auto last =
          W.FStore.Kept(QStringLiteral("SELECT num, color FROM moves WHERE game_id = ? ORDER BY id DESC LIMIT 1"));
      last->bindValue(0, row.Id);
      if (!last->exec()) return refused;
      // The first mover's place is 0, the rest follow in colour order; with yellow first, yellow
      // is 0, brown 1, white 2, black 3.
      auto place = [&](int color) { return (color - row.FirstMove + 4) % 4; };
      // With no moves stored yet the turn is 1.
      if (last->next()) {
        num = last->value(0).toInt();
        // E.g. with yellow first and brown last, white moving keeps the turn (2 > 1) while yellow
        // moving starts the next one (0 <= 1).
        if (place(row.Status) <= place(last->value(1).toInt())) ++num;
      }
    }
    auto add = W.FStore.Kept(QStringLiteral("INSERT INTO moves(game_id, num, color, text) VALUES(?, ?, ?, ?)"));
    add->bindValue(0, row.Id);
    add->bindValue(1, num);
    add->bindValue(2, row.Status);
    add->bindValue(3, moveText);
    // The position is stored even for an agreed draw, but the move row only for a real move.
    if (!W.StoreSeatsAndPosition(next) || (addMove && !add->exec())) return refused;
    // Marked online only once the send is stored.
    W.FShared.MarkOnline(row.Id, account);
    return TWritten{Code(1), true};
  });
}
