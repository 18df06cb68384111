/*
 * Builds the action part of game-server posts and reads the server's JSON replies. Each Build
 * function starts a TFragment with a request code and appends its arguments as numbered string
 * members from p4 on; PreparePost puts the result in p1, beside p2 and p3. TReply wraps one parsed
 * JSON object and reads members leniently, giving 0 or empty text for missing or malformed values,
 * and Records turns object-valued members into rows for the Read functions. Member and ColorNames
 * give every per-colour member its name, so positions, lists and moves agree.
 */
#include "UnitRequests.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include "UnitGame.h"

namespace {

// Index 0 to 3 is the colour index used by every per-colour loop in this file.
const char* const ColorNames[4] = {"WHITE", "BLACK", "YELLOW", "BROWN"};

// Member("STATE_", 1) gives STATE_BLACK; Member("", 2, "_ONLINE") gives YELLOW_ONLINE.
QByteArray Member(const char* Prefix, int ColorIndex, const char* Suffix = "") {
  return QByteArray(Prefix) + ColorNames[ColorIndex] + Suffix;
}

// Integers go as decimal texts, texts escaped; every value is a JSON string.
class TFragment {
 public:
  explicit TFragment(int Code) : FText(QString::number(Code)) {}
  TFragment& Int(qint64 Value) { return Add(QString::number(Value)); }
  TFragment& Text(const QString& Value) { return Add(JsonEscape(Value)); }
  QString Done() const { return FText; }

 private:
  TFragment& Add(const QString& Value) {
    // Closes the previous string and opens the next member, so TFragment(c).Int(12).Int(7) yields
    // c","p4":"12","p5":"7, which PreparePost's quotes complete.
    FText += QStringLiteral("\",\"p%1\":\"").arg(FNext++) + Value;
    return *this;
  }
  QString FText;
  // Starts at 4 because p1 to p3 are filled by PreparePost.
  int FNext = 4;
};

// Accepts only ASCII digits with at most one leading sign, which needs a digit after it: +5
// passes, while a lone -, 1.5 or a non-ASCII digit fail. toLongLong then rejects values that
// overflow 64 bits.
bool ParseWholeNumber(const QString& Text, qint64& Value) {
  if (Text.isEmpty()) return false;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    const QChar c = Text[i];
    if (c.isDigit() && c.unicode() < 128) continue;
    if (i == 0 && (c == u'-' || c == u'+') && Text.size() > 1) continue;
    return false;
  }
  bool ok = false;
  Value = Text.toLongLong(&ok);
  return ok;
}

// Missing members read as 0. Levels are named LEVEL_1 to LEVEL_9 but stored 0-based, and HasLevel
// tells a missing level from an empty one.
TServerPosition ReadPosition(const TReply& R) {
  TServerPosition p;
  p.Status = R.Int("STATUS");
  for (int c = 0; c < 4; ++c) {
    p.State[c] = R.Int(Member("STATE_", c));
    p.VexarMovesLeft[c] = R.Int(Member("VEXAR_", c));
    p.Pawn[c] = R.Int(Member("PAWN_", c));
    p.Online[c] = R.Int(Member("", c, "_ONLINE"));
  }
  p.Draw = R.Int("DRAW");
  for (int l = 0; l < 9; ++l) {
    const QByteArray name = "LEVEL_" + QByteArray::number(l + 1);
    p.HasLevel[l] = R.Has(name);
    p.Level[l] = R.Text(name).toStdString();
  }
  return p;
}

}  // namespace

// ---- Reply reader ---------------------------------------------------------

TReply TReply::Parse(const QString& Text) {
  // Blank text, invalid JSON or a non-object such as an array all give a default TReply.
  if (Text.trimmed().isEmpty()) return {};
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(Text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return {};
  return TReply(doc.object());
}

namespace {
// A view, not a copy, read as Latin-1; the member names used here are ASCII.
QLatin1String Key(QByteArrayView Name) { return QLatin1String(Name.data(), Name.size()); }
}  // namespace

bool TReply::Has(QByteArrayView Name) const { return FObject.contains(Key(Name)); }

int32_t TReply::Int(QByteArrayView Name) const {
  const QJsonValue v = FObject.value(Key(Name));
  qint64 value = 0;
  if (v.isDouble())
    value = v.toInteger(0);
  else if (v.isString() && !ParseWholeNumber(v.toString(), value))
    value = 0;
  // A double that is not a whole number gives 0, as does an unparsable string. The value is then
  // cut to its low 32 bits: 4294967297 becomes 1 and 2147483648 becomes -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<quint64>(value)));
}

QString TReply::Text(QByteArrayView Name) const {
  const QJsonValue v = FObject.value(Key(Name));
  if (v.isString()) return v.toString();
  // Numbers come back as decimal text; a non-integral number gives 0.
  if (v.isDouble()) return QString::number(v.toInteger(0));
  return {};
}

// Members whose value is not an object, such as re, are skipped.
QList<TReply> TReply::Records() const {
  QList<TReply> records;
  for (auto it = FObject.constBegin(); it != FObject.constEnd(); ++it)
    if (it.value().isObject()) records.append(TReply(it.value().toObject()));
  return records;
}

QString JsonEscape(const QString& Text) {
  QString out;
  out.reserve(Text.size());
  for (const QChar c : Text) {
    switch (c.unicode()) {
      case '"': out += QLatin1String("\\\""); break;
      case '\\': out += QLatin1String("\\\\"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '\t': out += QLatin1String("\\t"); break;
      default:
        if (c.unicode() < 0x20)
          out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
          out += c;
    }
  }
  return out;
}

// ---- Fragments --------------------------------------------------------------

QString BuildLogin() { return TFragment(rcLogin).Done(); }
QString BuildLogout() { return TFragment(rcLogout).Done(); }
QString BuildCaptcha(const QString& TokenCipher) { return TFragment(rcCaptcha).Text(TokenCipher).Done(); }

QString BuildRegistration(const QString& Login, const QString& Country, int32_t CaptchaId, const QString& Typed) {
  // Login and the typed captcha are trimmed; the country is sent as given.
  return TFragment(rcRegistration).Text(Login.trimmed()).Text(Country).Int(CaptchaId).Text(Typed.trimmed()).Done();
}

QString BuildOpenGame(int32_t GameId, int32_t PlayerId) {
  return TFragment(rcOpenGame).Int(GameId).Int(PlayerId).Done();
}
QString BuildRepeatGame(int32_t GameId) { return TFragment(rcRepeatGame).Int(GameId).Done(); }
QString BuildGameList(int32_t View, bool English) {
  return TFragment(rcGameList).Int(View).Int(English ? 1 : 0).Done();
}

QString BuildCreateGame(const QString& Title, bool White, bool Black, bool Yellow, bool Brown, int32_t Params,
                        int32_t VexarMoves, int32_t FirstMove) {
  // A chosen colour is sent as 2, any other as 1.
  auto plays = [](bool p) { return p ? 2 : 1; };
  return TFragment(rcCreateGame)
      .Text(Title.trimmed())
      .Int(plays(White))
      .Int(plays(Black))
      .Int(plays(Yellow))
      .Int(plays(Brown))
      .Int(Params)
      .Int(VexarMoves)
      .Int(FirstMove)
      .Done();
}

QString BuildJoinGame(int32_t GameId, int32_t Color) { return TFragment(rcJoinGame).Int(GameId).Int(Color).Done(); }
QString BuildPollGame(int32_t GameId) { return TFragment(rcPollGame).Int(GameId).Done(); }
QString BuildMoveList(int32_t GameId) { return TFragment(rcMoveList).Int(GameId).Done(); }

QString BuildSendMove(const TGame& Game) {
  // The order fixes the member numbers: game id p4, status p5, states p6 to p9, Vexar moves p10 to
  // p13, pawns p14 to p17, draw p18, levels p19 to p27, last mover p28, move text p29, first move
  // p30.
  TFragment f(rcSendMove);
  f.Int(Game.GameId).Int(Game.Status);
  for (int c = 0; c < 4; ++c) f.Int(Game.State[c]);
  for (int c = 0; c < 4; ++c) f.Int(Game.VexarMovesLeft[c]);
  for (int c = 0; c < 4; ++c) f.Int(Game.Pawn[c]);
  f.Int(Game.Draw);
  for (int l = 0; l < 9; ++l) f.Text(QString::fromStdString(Game.EncodeLevel(l)));
  f.Int(Game.LastMover).Text(QString::fromStdString(Game.MoveText)).Int(Game.FirstMove);
  return f.Done();
}

QString BuildMessageList() { return TFragment(rcMessageList).Done(); }
QString BuildMessageText(int32_t MessageId) { return TFragment(rcMessageText).Int(MessageId).Done(); }
QString BuildRating() { return TFragment(rcRating).Done(); }
QString BuildPlayerInfo() { return TFragment(rcPlayerInfo).Done(); }

// ---- Replies ----------------------------------------------------------------

int32_t ReadLogout(const TReply& Reply) { return Reply.Int("re"); }
int32_t ReadRegistration(const TReply& Reply) { return Reply.Int("re"); }
int32_t ReadRepeatGame(const TReply& Reply) { return Reply.Int("re"); }
int32_t ReadCreateGame(const TReply& Reply) { return Reply.Int("re"); }
int32_t ReadJoinGame(const TReply& Reply) { return Reply.Int("re"); }
int32_t ReadSendMove(const TReply& Reply) { return Reply.Int("re"); }

TLoginReply ReadLogin(const TReply& Reply) {
  TLoginReply r;
  r.PlayerId = Reply.Int("re");
  r.Login = Reply.Text("lo");
  // Only an me of exactly 1 counts as new messages.
  r.NewMessages = Reply.Int("me") == 1;
  return r;
}

TCaptchaReply ReadCaptcha(const TReply& Reply) {
  TCaptchaReply r;
  r.Id = Reply.Int("id");
  // Lenient: line breaks and other strays are skipped, missing padding added.
  QByteArray text;
  // Keeps only Base64 characters, then pads with = to a multiple of four, so six kept characters
  // become eight.
  for (const QChar c : Reply.Text("ca")) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/' ||
        u == '=')
      text += static_cast<char>(u);
  }
  while (text.size() % 4 != 0) text += '=';
  r.Picture = QByteArray::fromBase64(text);
  return r;
}

QList<TOpenGameRecord> ReadOpenGame(const TReply& Reply) {
  QList<TOpenGameRecord> list;
  for (const TReply& rec : Reply.Records()) {
    TOpenGameRecord r;
    r.Position = ReadPosition(rec);
    r.Color = rec.Int("COLOR");
    r.Param = rec.Int("PARAM");
    r.VexarMove = rec.Int("VEXAR_MOVE");
    r.FirstMove = rec.Int("FIRST_MOVE");
    r.Title = rec.Text("TITLE_F");
    for (int c = 0; c < 4; ++c) {
      r.Login[c] = rec.Text(Member("LOGIN_", c));
      r.Country[c] = rec.Text(Member("COUNTRY_", c));
    }
    list.append(r);
  }
  return list;
}

QList<TServerPosition> ReadPollGame(const TReply& Reply) {
  QList<TServerPosition> list;
  for (const TReply& rec : Reply.Records()) list.append(ReadPosition(rec));
  return list;
}

QList<TGameListRecord> ReadGameList(const TReply& Reply) {
  QList<TGameListRecord> list;
  for (const TReply& rec : Reply.Records()) {
    TGameListRecord r;
    r.Id = rec.Int("ID");
    r.Status = rec.Int("STATUS");
    for (int c = 0; c < 4; ++c) {
      // The seat is read from the member named just by the colour, such as WHITE.
      r.Seat[c] = rec.Int(ColorNames[c]);
      r.State[c] = rec.Int(Member("STATE_", c));
      r.Login[c] = rec.Text(Member("LOGIN_", c));
      r.Online[c] = rec.Int(Member("", c, "_ONLINE"));
    }
    r.Title = rec.Text("TITLE");
    r.Date = rec.Text("DATE_F");
    r.Param = rec.Int("PARAM");
    r.FirstMove = rec.Int("FIRST_MOVE");
    list.append(r);
  }
  return list;
}

QList<TMoveListRecord> ReadMoveList(const TReply& Reply) {
  QList<TMoveListRecord> list;
  for (const TReply& rec : Reply.Records()) {
    TMoveListRecord r;
    r.Num = rec.Text("NUM");
    for (int c = 0; c < 4; ++c) r.Text[c] = rec.Text(ColorNames[c]);
    list.append(r);
  }
  return list;
}

QList<TMessageRecord> ReadMessageList(const TReply& Reply) {
  QList<TMessageRecord> list;
  // The braces fill the record's fields in order: date, title, id.
  for (const TReply& rec : Reply.Records()) list.append({rec.Text("DATE_F"), rec.Text("TITLE"), rec.Int("ID")});
  return list;
}

QString ReadMessageText(const TReply& Reply) { return Reply.Text("co"); }

QList<TRatingRecord> ReadRating(const TReply& Reply) {
  QList<TRatingRecord> list;
  for (const TReply& rec : Reply.Records())
    list.append({rec.Int("WIN"), rec.Int("DRAW"), rec.Int("GAMES"), rec.Text("COUNTRY"), rec.Text("LOGIN")});
  return list;
}

TPlayerInfo ReadPlayerInfo(const TReply& Reply) {
  return {Reply.Int("wi"), Reply.Int("dr"), Reply.Int("ga"), Reply.Text("lo"), Reply.Text("rg"), Reply.Text("co")};
}
