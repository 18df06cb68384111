// Every request end to end: the data module's transport against the real
// game server, started on a free loopback port for each test.
#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <functional>
#include <latch>
#include <thread>
#include <vector>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include "ForgedSends.h"
#include "ServerFixture.h"
#include "ServerMoves.h"
#include "RawPost.h"
#include "ServerProcess.h"
#include "UnitRequests.h"
#include "UnitPlay.h"
#include "UnitType.h"

namespace {

struct TPlayer {
  std::string Email;
  std::string Password;
  QString Login;
  QString Country;
};

const TPlayer Players[4] = {
    {"white@example.org", "white-pass", QStringLiteral("Walter"), QStringLiteral("DEU")},
    {"black@example.org", "black-pass", QStringLiteral("Bianca"), QStringLiteral("ITA")},
    {"yellow@example.org", "yellow-pass", QStringLiteral("Yuki"), QStringLiteral("JPN")},
    {"brown@example.org", "brown-pass", QStringLiteral("Борис"), QStringLiteral("RUS")},
};
enum { W, B, Y, R };
// An account that sits in no game.
const TPlayer Guest{"guest@example.org", "guest-pass", QStringLiteral("Guest"), QStringLiteral("AUT")};

QString Today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

class ServerPlay : public ::testing::Test {
 protected:
  explicit ServerPlay(const QStringList& Options = {}) : Server(Options) {}

  void SetUp() override {
    ASSERT_GT(Server.Port, 0) << "the server did not start";
    Client.Configure(Server.Url());
  }

  // The administration command's exit code.
  int AddAccount(const TPlayer& P) {
    return Server.Admin({QStringLiteral("add-account"), QString::fromStdString(P.Email),
                         QString::fromStdString(P.Password), P.Login, P.Country});
  }
  void AddAccounts() {
    for (const TPlayer& p : Players) ASSERT_EQ(AddAccount(p), 0);
  }

  // One request as the given player; Accepted tells what the check said.
  TReply Ask(const TPlayer& Player, const QString& Fragment) {
    Client.LogInAs(Player.Email, Player.Password);
    Client.Boxes.clear();
    TReply reply;
    Accepted = DataModuleDM->ServerExchange(Fragment, reply);
    return reply;
  }
  // A refusal and the message it showed.
  QString Refusal(const TPlayer& Player, const QString& Fragment) {
    Ask(Player, Fragment);
    EXPECT_FALSE(Accepted);
    return Client.Boxes.size() == 1 ? Client.Boxes[0].Text : QStringLiteral("<%1 boxes>").arg(Client.Boxes.size());
  }

  int PlayerId(const TPlayer& Player) { return ReadLogin(Ask(Player, BuildLogin())).PlayerId; }

  // White creates a game for all four with Black to move first, then all join.
  int32_t StartedGame(int32_t Param = 0xC0) {
    const int32_t id = ReadCreateGame(
        Ask(Players[W], BuildCreateGame(QStringLiteral("  Cube duel "), true, true, true, true, Param, 7, cnBlack)));
    EXPECT_TRUE(Accepted);
    for (int c = 0; c < 4; ++c) {
      Ask(Players[c], BuildJoinGame(id, cnWhite + c));
      EXPECT_TRUE(Accepted) << c;
    }
    return id;
  }

  static void Load(TGame& G, int32_t GameId, const TServerPosition& P, int32_t Param = 0xC0,
                   TColorNumber FirstMove = cnBlack) {
    LoadPolled(G, GameId, P, Param, FirstMove);
  }
  // Request 34 with the game object's position, as the player, with one level
  // text replaced when LevelFive is given.
  TReply Send(const TPlayer& Player, const TGame& G, const QString& LevelFive = QString()) {
    QString fragment = BuildSendMove(G);
    if (!LevelFive.isNull())
      fragment.replace(QRegularExpression(QStringLiteral("\"p23\":\"[^\"]*\"")), QStringLiteral("\"p23\":\"%1\"").arg(LevelFive));
    return Ask(Player, fragment);
  }
  // The colour to move's move on the polled position, sent by the player.
  void MoveAs(const TPlayer& Player, int32_t GameId, const TServerPosition& From, TCoord A, TCoord B,
              const QString& LevelFive = QString()) {
    TGame g;
    Load(g, GameId, From);
    ASSERT_TRUE(Play::PlayMove(g, A, B));
    Send(Player, g, LevelFive);
  }
  // Every field of the stored position equals the game object's.
  static void ExpectStored(const TServerPosition& P, const TGame& G) {
    EXPECT_EQ(P.Status, G.Status);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(P.State[c], G.State[c]) << c;
      EXPECT_EQ(P.VexarMovesLeft[c], G.VexarMovesLeft[c]) << c;
      EXPECT_EQ(P.Pawn[c], G.Pawn[c]) << c;
    }
    EXPECT_EQ(P.Draw, G.Draw);
    for (int l = 0; l < 9; ++l) EXPECT_EQ(P.Level[l], G.EncodeLevel(l)) << l;
  }
  // The game object's position written over the stored one, in the server's
  // own file while it runs.
  bool WriteStored(int32_t GameId, const TGame& G) {
    QVariantList values{G.Status};
    for (const auto* field : {G.State, G.VexarMovesLeft, G.Pawn})
      for (int c = 0; c < 4; ++c) values << field[c];
    values << G.Draw;
    for (int l = 0; l < 9; ++l) values << QString::fromStdString(G.EncodeLevel(l));
    values << GameId;
    return Server.OnFile(QStringLiteral("UPDATE games SET status = ?,"
                                        " state_white = ?, state_black = ?, state_yellow = ?, state_brown = ?,"
                                        " vexar_white = ?, vexar_black = ?, vexar_yellow = ?, vexar_brown = ?,"
                                        " pawn_white = ?, pawn_black = ?, pawn_yellow = ?, pawn_brown = ?, draw = ?,"
                                        " level_1 = ?, level_2 = ?, level_3 = ?, level_4 = ?, level_5 = ?,"
                                        " level_6 = ?, level_7 = ?, level_8 = ?, level_9 = ? WHERE id = ?"),
                         values);
  }
  TServerPosition Poll(const TPlayer& Player, int32_t GameId) {
    const QList<TServerPosition> p = ReadPollGame(Ask(Player, BuildPollGame(GameId)));
    EXPECT_EQ(p.size(), 1);
    return p.value(0);
  }

  TClientFixture Client;
  TServerProcess Server;
  bool Accepted = false;
};

}  // namespace

TEST_F(ServerPlay, RegistrationWithCaptchaThenLogin) {
  const TPlayer fresh{"new.player@example.org", "Fresh-Pass-1", QStringLiteral("Newbie"), QStringLiteral("FRA")};
  TPlayer nobody{"", "", {}, {}};

  EXPECT_EQ(Refusal(nobody, BuildCaptcha(QStringLiteral("garbage"))), QString::fromUtf8(msg_err_captcha));

  const TCaptchaReply captcha = ReadCaptcha(Ask(nobody, BuildCaptcha(DataModuleDM->CaptchaTokenField())));
  ASSERT_TRUE(Accepted);
  QImage picture;
  EXPECT_TRUE(picture.loadFromData(captcha.Picture, "PNG"));
  const QString text = Server.CaptchaText(captcha.Id);
  EXPECT_GE(text.size(), 4);
  EXPECT_LE(text.size(), 6);

  // A wrong guess keeps the captcha for the corrected one.
  EXPECT_EQ(Refusal(fresh, BuildRegistration(fresh.Login, fresh.Country, captcha.Id, QStringLiteral("nope"))),
            QString::fromUtf8(msg_wrong_captcha));
  Ask(fresh, BuildRegistration(QStringLiteral("  Newbie "), fresh.Country, captcha.Id, QStringLiteral(" ") + text.toLower()));
  EXPECT_TRUE(Accepted);
  // One use only.
  EXPECT_EQ(Refusal(fresh, BuildRegistration(fresh.Login, fresh.Country, captcha.Id, text)),
            QString::fromUtf8(msg_wrong_captcha));

  const TCaptchaReply again = ReadCaptcha(Ask(nobody, BuildCaptcha(DataModuleDM->CaptchaTokenField())));
  TPlayer sameMail = fresh;
  sameMail.Email = "NEW.Player@example.org";
  // Only a wrong guess spends the captcha: however often the address is
  // refused, it may be mended.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Refusal(sameMail, BuildRegistration(QStringLiteral("Other"), QStringLiteral("ESP"), again.Id,
                                                  Server.CaptchaText(again.Id))),
              QString::fromUtf8(msg_exist_player));
  TPlayer other = sameMail;
  other.Email = "other.player@example.org";
  Ask(other, BuildRegistration(QStringLiteral("Other"), QStringLiteral("ESP"), again.Id, Server.CaptchaText(again.Id)));
  EXPECT_TRUE(Accepted);

  // The password is kept nowhere in the clear.
  for (const QFileInfo& file : QDir(Server.DataFolder()).entryInfoList(QDir::Files)) {
    QFile f(file.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("Fresh-Pass-1")) << file.fileName().toStdString();
  }

  const TLoginReply login = ReadLogin(Ask(fresh, BuildLogin()));
  ASSERT_TRUE(Accepted);
  EXPECT_GT(login.PlayerId, 0);
  EXPECT_EQ(login.Login, QStringLiteral("Newbie"));
  EXPECT_FALSE(login.NewMessages);
  const TPlayerInfo info = ReadPlayerInfo(Ask(fresh, BuildPlayerInfo()));
  EXPECT_EQ(info.Registered, Today());
  EXPECT_EQ(info.Country, QStringLiteral("FRA"));
  EXPECT_EQ(info.Games, 0);
}

// Each wrong guess at a captcha uses up one of its five tries: after the
// fifth even the right text is refused, so a picture can not be guessed at
// by brute force.
TEST_F(ServerPlay, WrongGuessesSpendTheCaptcha) {
  TPlayer nobody{"", "", {}, {}};
  const struct {
    int WrongGuesses;
    bool Registered;
  } cases[] = {{4, true}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.WrongGuesses);
    const TPlayer fresh{"guesser" + std::to_string(c.WrongGuesses) + "@example.org", "Guess-Pass-1",
                        QStringLiteral("Guesser"), QStringLiteral("FRA")};
    const TCaptchaReply captcha = ReadCaptcha(Ask(nobody, BuildCaptcha(DataModuleDM->CaptchaTokenField())));
    ASSERT_TRUE(Accepted);
    const QString text = Server.CaptchaText(captcha.Id);
    ASSERT_FALSE(text.isEmpty());
    for (int i = 0; i < c.WrongGuesses; ++i)
      EXPECT_EQ(Refusal(fresh, BuildRegistration(fresh.Login, fresh.Country, captcha.Id, QStringLiteral("wrong"))),
                QString::fromUtf8(msg_wrong_captcha));
    Ask(fresh, BuildRegistration(fresh.Login, fresh.Country, captcha.Id, text));
    EXPECT_EQ(Accepted, c.Registered);
  }
}

TEST_F(ServerPlay, LoginRefusalsBlockingAndLogout) {
  AddAccounts();
  TPlayer wrong = Players[B];
  wrong.Password = "not-it";
  EXPECT_EQ(Refusal(wrong, BuildLogin()), QString::fromUtf8(msg_no_player));
  TPlayer unknown = Players[B];
  unknown.Email = "nobody@example.org";
  EXPECT_EQ(Refusal(unknown, BuildLogin()), QString::fromUtf8(msg_no_player));

  EXPECT_GT(PlayerId(Players[B]), 0);
  ASSERT_EQ(Server.Admin({QStringLiteral("block"), QStringLiteral("black@example.org")}), 0);
  EXPECT_EQ(Refusal(Players[B], BuildLogin()), QString::fromUtf8(msg_bloked_player));
  EXPECT_EQ(Refusal(Players[B], BuildGameList(1, true)), QString::fromUtf8(msg_bloked_player));
  EXPECT_NE(Server.Admin({QStringLiteral("block"), QStringLiteral("nobody@example.org")}), 0);

  Ask(Players[W], BuildLogout());
  EXPECT_TRUE(Accepted);
}

TEST_F(ServerPlay, CreateListJoinAndOpen) {
  AddAccounts();
  Ask(Players[W], BuildCreateGame(QStringLiteral("  Three of us "), true, true, false, true, 0x40, 6, cnWhite));
  ASSERT_TRUE(Accepted);
  const QList<TGameListRecord> own = ReadGameList(Ask(Players[W], BuildGameList(2, true)));
  ASSERT_EQ(own.size(), 1);
  const int32_t id = own[0].Id;
  EXPECT_EQ(own[0].Title, QStringLiteral("Three of us"));
  EXPECT_EQ(own[0].Date, Today());
  EXPECT_EQ(own[0].Status, 1);
  EXPECT_EQ(own[0].State[2], 1);
  EXPECT_EQ(own[0].Param, 0x40);
  EXPECT_TRUE(ReadGameList(Ask(Players[W], BuildGameList(1, true))).isEmpty());  // the creator holds no seat yet

  EXPECT_EQ(ReadGameList(Ask(Players[B], BuildGameList(3, true))).size(), 1);
  Ask(Players[B], BuildJoinGame(id, cnBlack));
  EXPECT_TRUE(Accepted);
  EXPECT_EQ(Refusal(Players[B], BuildJoinGame(id, cnWhite)), QString::fromUtf8(msg_bloked_place));  // one seat each
  EXPECT_EQ(Refusal(Players[Y], BuildJoinGame(id, cnBlack)), QString::fromUtf8(msg_bloked_place));  // taken
  EXPECT_EQ(Refusal(Players[Y], BuildJoinGame(id, cnYellow)), QString::fromUtf8(msg_bloked_place));  // not in play
  EXPECT_TRUE(ReadGameList(Ask(Players[B], BuildGameList(3, true))).isEmpty());  // already in it
  EXPECT_EQ(ReadGameList(Ask(Players[B], BuildGameList(1, true))).size(), 1);

  Ask(Players[W], BuildJoinGame(id, cnWhite));
  Ask(Players[R], BuildJoinGame(id, cnBrown));
  ASSERT_TRUE(Accepted);
  EXPECT_TRUE(ReadGameList(Ask(Players[Y], BuildGameList(3, true))).isEmpty());  // no free seat any more

  const QList<TOpenGameRecord> open = ReadOpenGame(Ask(Players[R], BuildOpenGame(id, PlayerId(Players[R]))));
  ASSERT_TRUE(Accepted);
  ASSERT_EQ(open.size(), 1);
  const TOpenGameRecord& g = open[0];
  EXPECT_EQ(g.Position.Status, cnWhite);
  EXPECT_EQ(g.Color, cnBrown);
  EXPECT_EQ(g.Param, 0x40);
  EXPECT_EQ(g.VexarMove, 6);
  EXPECT_EQ(g.FirstMove, cnWhite);
  EXPECT_EQ(g.Title, QStringLiteral("Three of us"));
  EXPECT_EQ(g.Login[3], QStringLiteral("Борис"));
  EXPECT_EQ(g.Country[1], QStringLiteral("ITA"));
  EXPECT_EQ(g.Login[2], QString());
  const int states[4] = {2, 2, 1, 2};
  TGame start;
  start.Status = cnWhite;
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(g.Position.State[c], states[c]);
    EXPECT_EQ(g.Position.VexarMovesLeft[c], 6);
    EXPECT_EQ(g.Position.Pawn[c], -1);
    start.State[c] = states[c];
  }
  start.SetupStartPosition();
  for (int l = 0; l < 9; ++l) EXPECT_EQ(g.Position.Level[l], start.EncodeLevel(l)) << l;
  // Only the player who has just opened the game is online in it.
  EXPECT_EQ(g.Position.Online[3], 1);
  EXPECT_EQ(g.Position.Online[0], 0);

  // A game that does not exist opens as "no game".
  const QList<TOpenGameRecord> none = ReadOpenGame(Ask(Players[R], BuildOpenGame(99999, 4)));
  ASSERT_EQ(none.size(), 1);
  EXPECT_EQ(none[0].Position.Status, 0);
}

TEST_F(ServerPlay, MovesInTurnPollAndMoveList) {
  AddAccounts();
  const int32_t id = StartedGame();
  TServerPosition p = Poll(Players[B], id);
  ASSERT_EQ(p.Status, cnBlack);

  // Out of turn, from an account without a seat, and a malformed position: refused.
  const TCoord blackPawn{0, 0, 1}, blackPawnTo{0, 0, 3};
  MoveAs(Players[W], id, p, blackPawn, blackPawnTo);
  EXPECT_EQ(Client.Boxes.size() == 1 ? Client.Boxes[0].Text : QString(), QString::fromUtf8(msg_err_main));
  ASSERT_EQ(AddAccount(Guest), 0);
  MoveAs(Guest, id, p, blackPawn, blackPawnTo);
  EXPECT_FALSE(Accepted);
  for (const QString& level : {QStringLiteral("1|2|"), QStringLiteral("x|") + QString::fromStdString(p.Level[4]).mid(2),
                               QStringLiteral("99|") + QString::fromStdString(p.Level[4]).mid(3)}) {
    MoveAs(Players[B], id, p, blackPawn, blackPawnTo, level);
    EXPECT_FALSE(Accepted) << level.left(10).toStdString();
  }
  EXPECT_EQ(Poll(Players[B], id).Status, cnBlack);

  // The server stores the text it made of the move, whatever the sender wrote.
  const char* texts[5] = {"Pb I:a8 - I:a6", "Py IX:a2 - IX:a4", "Pr IX:a8 - IX:a6", "Pw I:a2 - I:a4",
                          "Pb I:b8 - I:b6"};
  const TCoord from[5] = {{0, 0, 1}, {8, 0, 7}, {8, 0, 1}, {0, 0, 7}, {0, 1, 1}};
  const TCoord to[5] = {{0, 0, 3}, {8, 0, 5}, {8, 0, 3}, {0, 0, 5}, {0, 1, 3}};
  const int movers[5] = {B, Y, R, W, B};
  for (int i = 0; i < 5; ++i) {
    p = Poll(Players[movers[i]], id);
    TGame g;
    Load(g, id, p);
    ASSERT_TRUE(Play::PlayMove(g, from[i], to[i])) << i;
    ASSERT_EQ(g.MoveText, texts[i]);
    g.MoveText = "forged text";
    Send(Players[movers[i]], g);
    ASSERT_TRUE(Accepted) << i;
    const int next = cnWhite + (movers[i] + 1) % 4;
    const TServerPosition seen = Poll(Players[(movers[i] + 2) % 4], id);
    EXPECT_EQ(seen.Status, next);
    ExpectStored(seen, g);
  }
  const TServerPosition now = Poll(Players[Y], id);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(now.Online[c], 1) << c;  // everyone polled or sent just now

  QList<TMoveListRecord> moves = ReadMoveList(Ask(Players[Y], BuildMoveList(id)));
  ASSERT_TRUE(Accepted);
  ASSERT_EQ(moves.size(), 2);
  std::sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return a.Num.toInt() < b.Num.toInt(); });
  EXPECT_EQ(moves[0].Num, QStringLiteral("1"));
  EXPECT_EQ(moves[0].Text[B], QString::fromLatin1(texts[0]));
  EXPECT_EQ(moves[0].Text[Y], QString::fromLatin1(texts[1]));
  EXPECT_EQ(moves[0].Text[R], QString::fromLatin1(texts[2]));
  EXPECT_EQ(moves[0].Text[W], QString::fromLatin1(texts[3]));
  EXPECT_EQ(moves[1].Num, QStringLiteral("2"));
  EXPECT_EQ(moves[1].Text[B], QString::fromLatin1(texts[4]));
  EXPECT_EQ(moves[1].Text[W], QString());
}

// A message opened again is answered without a write: also while another
// process holds the write lock, which a write would wait for longer than
// this client does.
TEST_F(ServerPlay, MessageReadBeforeOpensWithoutAWrite) {
  ASSERT_EQ(AddAccount(Players[W]), 0);
  ASSERT_EQ(Server.Admin({QStringLiteral("message"), QStringLiteral("white@example.org"), QStringLiteral("Welcome"),
                          QStringLiteral("Hello")}),
            0);
  const QList<TMessageRecord> list = ReadMessageList(Ask(Players[W], BuildMessageList()));
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(ReadMessageText(Ask(Players[W], BuildMessageText(list[0].Id))), QStringLiteral("Hello"));
  TWriteLockHeld lock(Server);
  ASSERT_TRUE(lock.Held);
  Client.Configure(Server.Url(), 3);
  EXPECT_EQ(ReadMessageText(Ask(Players[W], BuildMessageText(list[0].Id))), QStringLiteral("Hello"));
  EXPECT_TRUE(Accepted);
}

TEST_F(ServerPlay, MessagesRatingInformationAndRepeat) {
  AddAccounts();
  ASSERT_EQ(Server.Admin({QStringLiteral("message"), QStringLiteral("white@example.org"), QStringLiteral("Welcome"),
                          QStringLiteral("Line one\nLine \"two\"")}),
            0);
  EXPECT_TRUE(ReadLogin(Ask(Players[W], BuildLogin())).NewMessages);
  const QList<TMessageRecord> list = ReadMessageList(Ask(Players[W], BuildMessageList()));
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].Title, QStringLiteral("Welcome"));
  EXPECT_EQ(list[0].Date, Today());
  EXPECT_EQ(ReadMessageText(Ask(Players[W], BuildMessageText(list[0].Id))), QStringLiteral("Line one\nLine \"two\""));
  EXPECT_FALSE(ReadLogin(Ask(Players[W], BuildLogin())).NewMessages);
  EXPECT_EQ(Refusal(Players[B], BuildMessageText(list[0].Id)), QString::fromUtf8(msg_err_message));
  EXPECT_TRUE(ReadMessageList(Ask(Players[B], BuildMessageList())).isEmpty());

  // Black ends the game as the winner: the three others resign in turn.
  const int32_t id = StartedGame();
  MoveAs(Players[B], id, Poll(Players[B], id), {0, 0, 1}, {0, 0, 3});
  ASSERT_TRUE(Accepted);
  EXPECT_EQ(Refusal(Players[B], BuildRepeatGame(id)), QString::fromUtf8(msg_err_main));  // not finished yet
  for (int c : {Y, R, W}) {
    TGame g;
    Load(g, id, Poll(Players[c], id));
    ResignAndPass(g);
    Send(Players[c], g);
    ASSERT_TRUE(Accepted) << c;
  }
  const TServerPosition over = Poll(Players[Y], id);
  EXPECT_EQ(over.Status, gsOver);
  EXPECT_EQ(over.State[B], psWinner);
  // Nothing moves in a finished game: yellow's pawn step is refused.
  TGame late;
  Load(late, id, over);
  late.Status = cnYellow;
  ASSERT_TRUE(Play::PlayMove(late, {8, 0, 7}, {8, 0, 5}));
  Send(Players[Y], late);
  EXPECT_FALSE(Accepted);

  const QList<TRatingRecord> rating = ReadRating(Ask(Players[Y], BuildRating()));
  ASSERT_EQ(rating.size(), 4);
  EXPECT_EQ(rating[0].Login, QStringLiteral("Bianca"));
  EXPECT_EQ(rating[0].Win, 1);
  EXPECT_EQ(rating[0].Games, 1);
  EXPECT_EQ(rating[0].Country, QStringLiteral("ITA"));
  const TPlayerInfo info = ReadPlayerInfo(Ask(Players[Y], BuildPlayerInfo()));
  EXPECT_EQ(info.Win, 0);
  EXPECT_EQ(info.Draw, 0);
  EXPECT_EQ(info.Games, 1);
  EXPECT_EQ(info.Login, QStringLiteral("Yuki"));
  EXPECT_EQ(info.Country, QStringLiteral("JPN"));

  // Only a player who sat in the game may repeat it.
  ASSERT_EQ(AddAccount(Guest), 0);
  EXPECT_EQ(Refusal(Guest, BuildRepeatGame(id)), QString::fromUtf8(msg_err_main));

  // The repeat seats the same four at once: it starts with the first mover.
  Ask(Players[W], BuildRepeatGame(id));
  ASSERT_TRUE(Accepted);
  const QList<TGameListRecord> mine = ReadGameList(Ask(Players[R], BuildGameList(1, true)));
  ASSERT_EQ(mine.size(), 2);
  EXPECT_NE(mine[0].Id, id);
  EXPECT_EQ(mine[0].Status, cnBlack);
  EXPECT_EQ(mine[0].Seat[B], PlayerId(Players[B]));
  EXPECT_EQ(mine[1].Status, 6);
}

TEST_F(ServerPlay, MalformedRequestsGetACodeAndTheServerGoesOn) {
  AddAccounts();
  QString email, password;
  DataModuleDM->EncryptField(QString::fromStdString(Players[W].Email), email);
  DataModuleDM->EncryptField(QString::fromStdString(Players[W].Password), password);
  const QByteArray creds = QStringLiteral(",\"p2\":\"%1\",\"p3\":\"%2\"}").arg(email, password).toUtf8();
  struct Case {
    QByteArray Body;
    const char* Reply;
  };
  const Case cases[] = {
      {"", "{\"re\":-4}"},
      {"not json", "{\"re\":-4}"},
      {"[1,2,3]", "{\"re\":-4}"},
      {"{\"p1\":\"99\"" + creds, "{\"re\":-4}"},
      {"{\"p1\":\"11\",\"p2\":\"@@@\",\"p3\":\"x\"}", "{\"re\":0}"},
      {"{\"p1\":\"31\",\"p4\":\"'; DROP TABLE games; --\"" + creds, "{\"re\":-4}"},
      {"{\"p1\":\"27\",\"p4\":\"x\",\"p5\":\"2\"" + creds, "{\"re\":-4}"},
      {"{\"p1\":\"11\",\"p4\":\"" + QByteArray(100 * 1024, 'a') + "\"" + creds, "{\"re\":-4}"},
  };
  for (const Case& c : cases) EXPECT_EQ(PostRaw(Server.Url(), c.Body), QString::fromLatin1(c.Reply)) << c.Body.left(60).toStdString();
  EXPECT_TRUE(Server.Running());
  EXPECT_GT(PlayerId(Players[W]), 0);
}

// The first mover must be one of the colours in play, or nobody could ever
// move in the game.
TEST_F(ServerPlay, CreateGameWantsAFirstMoverInPlay) {
  AddAccounts();
  const struct {
    bool Colors[4];
    TColorNumber FirstMove;
    bool Accepted;
  } cases[] = {
      {{true, true, false, false}, cnBlack, true},
      {{true, true, false, false}, cnYellow, false},
      {{true, true, false, false}, cnBrown, false},
      {{false, true, true, true}, cnWhite, false},
      {{false, false, true, true}, cnBrown, true},
      {{true, false, false, false}, cnWhite, false},  // a game needs two
  };
  for (const auto& c : cases) {
    const int32_t id = ReadCreateGame(Ask(Players[W], BuildCreateGame(QStringLiteral("First"), c.Colors[0], c.Colors[1],
                                                                      c.Colors[2], c.Colors[3], 0, 7, c.FirstMove)));
    EXPECT_EQ(Accepted, c.Accepted) << c.FirstMove << " " << c.Colors[0] << c.Colors[1] << c.Colors[2] << c.Colors[3];
    EXPECT_EQ(id > 0, c.Accepted);
  }
}

// Open, poll and move list only for the game's players and its creator; to
// anyone else the game reads as missing.
TEST_F(ServerPlay, ReadsOfAnothersGameAreRefused) {
  AddAccounts();
  ASSERT_EQ(AddAccount(Guest), 0);
  const int32_t id = StartedGame();
  MoveAs(Players[B], id, Poll(Players[B], id), {0, 0, 1}, {0, 0, 3});  // Pb I:a8 - I:a6
  ASSERT_TRUE(Accepted);
  EXPECT_EQ(ReadOpenGame(Ask(Players[Y], BuildOpenGame(id, 0))).value(0).Position.Status, cnYellow);
  EXPECT_EQ(ReadMoveList(Ask(Players[Y], BuildMoveList(id))).size(), 1);

  EXPECT_EQ(ReadOpenGame(Ask(Guest, BuildOpenGame(id, 0))).value(0).Position.Status, 0);
  EXPECT_EQ(Poll(Guest, id).Status, 0);
  EXPECT_TRUE(ReadMoveList(Ask(Guest, BuildMoveList(id))).isEmpty());

  // The creator sees an invitation before taking a seat in it.
  const int32_t invitation =
      ReadCreateGame(Ask(Guest, BuildCreateGame(QStringLiteral("Open"), true, true, true, true, 0, 7, cnWhite)));
  EXPECT_EQ(Poll(Guest, invitation).Status, gsNoGame);
  EXPECT_EQ(Poll(Players[W], invitation).Status, 0);
}

// Numbers are whole decimal numbers and nothing else; a password is the
// whole of the bytes sent.
TEST_F(ServerPlay, NumbersAndPasswordsAreReadStrictly) {
  AddAccounts();
  const int32_t id =
      ReadCreateGame(Ask(Players[W], BuildCreateGame(QStringLiteral("Strict"), true, true, true, true, 0, 7, cnWhite)));
  ASSERT_TRUE(Accepted);
  auto body = [](const QString& Members, const QByteArray& Password) {
    const QString email = Field(QByteArray(Players[W].Email.c_str()));
    return (QStringLiteral("{") + Members + QStringLiteral(",\"p2\":\"%1\",\"p3\":\"%2\"}").arg(email, Field(Password)))
        .toUtf8();
  };
  const QByteArray pass(Players[W].Password.c_str());
  const QString poll = QStringLiteral("\"p1\":\"31\",\"p4\":\"%1\"");
  struct Case {
    QString Members;
    QByteArray Password;
    bool Accepted;
  };
  const Case cases[] = {
      {QStringLiteral("\"p1\":\"11\""), pass, true},
      {QStringLiteral("\"p1\":\" 11\""), pass, false},
      {QStringLiteral("\"p1\":\"11 \""), pass, false},
      {QStringLiteral("\"p1\":\"+11\""), pass, false},
      {QStringLiteral("\"p1\":\"011x\""), pass, false},
      {QStringLiteral("\"p1\":11"), pass, false},
      {poll.arg(id), pass, true},
      {poll.arg(QStringLiteral("+%1").arg(id)), pass, false},
      {poll.arg(QStringLiteral("%1 ").arg(id)), pass, false},
      {poll.arg(QStringLiteral("%1.0").arg(id)), pass, false},
      {poll.arg(QStringLiteral("-")), pass, false},
      {QStringLiteral("\"p1\":\"11\""), pass + QByteArray(1, '\0'), false},
      {QStringLiteral("\"p1\":\"11\""), pass + QByteArray(3, '\0'), false},
  };
  for (const Case& c : cases) {
    const TReply reply = TReply::Parse(PostRaw(Server.Url(), body(c.Members, c.Password)));
    const bool accepted = reply.IsObject() && (!reply.Has("re") || reply.Int("re") > 0);
    EXPECT_EQ(accepted, c.Accepted) << c.Members.toStdString() << " password bytes " << c.Password.size();
  }
}

TEST_F(ServerPlay, StoppedServerGivesTheTransportMessage) {
  AddAccounts();
  EXPECT_GT(PlayerId(Players[W]), 0);
  Server.Stop();
  Ask(Players[W], BuildLogin());
  EXPECT_FALSE(Accepted);
  ASSERT_EQ(Client.Boxes.size(), 2u);
  EXPECT_EQ(Client.Boxes[0].Caption, QStringLiteral("Error!"));
  EXPECT_EQ(Client.Boxes[1].Text, QString::fromUtf8(msg_err_request));
}

// Forged sends, each on a game of its own: refused, and the stored game and
// its move list stay as they were. A position that a started game does not
// reach is written into the server's file first; the honest action from it is
// then taken, so the refusal is the judge's and not the set-up's.
TEST_F(ServerPlay, ForgedSendsLeaveTheGameUntouched) {
  AddAccounts();
  // As the game starts, on black's program, black to move.
  std::vector<TForgery> cases = ForgeriesAtTheStart(B);
  for (TForgery& f : ForgeriesOnSetUps()) cases.push_back(std::move(f));
  for (const TForgery& c : cases) {
    SCOPED_TRACE(c.Name);
    // The set-ups are judged without options, as the judge's own table has them.
    const int32_t param = c.SetUp ? 0 : 0xC0;
    const int32_t id = StartedGame(param);
    if (c.SetUp) {
      const auto setUp = Sparse(c.SetUp);
      ASSERT_TRUE(WriteStored(id, *setUp));
      ExpectStored(Poll(Players[B], id), *setUp);
    }
    const TServerPosition before = Poll(Players[B], id);
    const TPlayer& mover = Players[before.Status - cnWhite];
    TGame stored, forged, honest;
    Load(stored, id, before, param);
    Load(forged, id, before, param);
    Load(honest, id, before, param);
    c.Forge(forged);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ReadSendMove(Send(mover, forged)), reExecutionError);
    ExpectStored(Poll(Players[B], id), stored);
    EXPECT_TRUE(ReadMoveList(Ask(Players[B], BuildMoveList(id))).isEmpty());
    if (!c.Honest) continue;
    c.Honest(honest);
    if (HasFatalFailure()) return;
    EXPECT_EQ(ReadSendMove(Send(mover, honest)), 1) << honest.MoveText;
    ExpectStored(Poll(Players[B], id), honest);
    EXPECT_EQ(ReadMoveList(Ask(Players[B], BuildMoveList(id))).size(), 1);
  }
}

// The server's time set by the test: it stands still until moved.
class ServerPlayOnTheClock : public ServerPlay {
 protected:
  ServerPlayOnTheClock() : ServerPlay({QStringLiteral("--test-clock")}) {}
  static constexpr qint64 Start = 1000;
};

// A player shows online for 15 s after their last poll, open or send, and
// not a moment longer.
TEST_F(ServerPlayOnTheClock, OnlineMarksExpire) {
  AddAccounts();
  ASSERT_TRUE(Server.SetClock(Start));
  const int32_t id = StartedGame();
  Poll(Players[B], id);
  MoveAs(Players[B], id, Poll(Players[B], id), {0, 0, 1}, {0, 0, 3});
  ASSERT_TRUE(Accepted);
  struct Case {
    qint64 Late;
    int Online[4];
  };
  const Case cases[] = {{15000, {1, 1, 0, 0}}, {15001, {1, 0, 0, 0}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Server.SetClock(Start + c.Late));
    const TServerPosition p = Poll(Players[W], id);
    for (int color = 0; color < 4; ++color) EXPECT_EQ(p.Online[color], c.Online[color]) << c.Late << " " << color;
  }
}

// A captcha is good for ten minutes after it was drawn.
TEST_F(ServerPlayOnTheClock, CaptchasExpire) {
  TPlayer nobody{"", "", {}, {}};
  ASSERT_TRUE(Server.SetClock(Start));
  const TCaptchaReply captchas[2] = {ReadCaptcha(Ask(nobody, BuildCaptcha(DataModuleDM->CaptchaTokenField()))),
                                     ReadCaptcha(Ask(nobody, BuildCaptcha(DataModuleDM->CaptchaTokenField())))};
  const struct {
    qint64 Late;
    bool Registered;
  } cases[] = {{600000, true}, {600001, false}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i].Late);
    const TPlayer fresh{"late" + std::to_string(i) + "@example.org", "Late-Pass-1", QStringLiteral("Late"),
                        QStringLiteral("FRA")};
    ASSERT_TRUE(Server.SetClock(Start + cases[i].Late));
    const QString text = Server.CaptchaText(captchas[i].Id);
    ASSERT_FALSE(text.isEmpty());
    Ask(fresh, BuildRegistration(fresh.Login, fresh.Country, captchas[i].Id, text));
    EXPECT_EQ(Accepted, cases[i].Registered);
  }
}

// Sends of different moves for the same turn at the same moment, each on a
// connection of its own: exactly one is taken, and the stored game and its
// move list are that one's. Repeated on fresh games, as the race goes another
// way each time.
TEST_F(ServerPlay, RacingSendsStoreOnlyOne) {
  AddAccounts();
  ASSERT_GT(PlayerId(Players[W]), 0);  // the password is known: the sends are answered at once, side by side
  constexpr int Racers = 4;  // white's pawns a2 to d2, two steps each
  const QString taken = QStringLiteral("{\"re\":1}");
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const int32_t id = ReadCreateGame(
        Ask(Players[W], BuildCreateGame(QStringLiteral("Race"), true, true, false, false, 0, 5, cnWhite)));
    for (int c : {W, B}) Ask(Players[c], BuildJoinGame(id, cnWhite + c));
    const TServerPosition start = Poll(Players[W], id);
    ASSERT_EQ(start.Status, cnWhite);
    TGame sent[Racers];
    QByteArray bodies[Racers];
    for (int i = 0; i < Racers; ++i) {
      Load(sent[i], id, start, 0, cnWhite);
      ASSERT_TRUE(Play::PlayMove(sent[i], {0, i, 7}, {0, i, 5}));
      bodies[i] = Body(BuildSendMove(sent[i]), QByteArray::fromStdString(Players[W].Email),
                       QByteArray::fromStdString(Players[W].Password));
    }
    QString replies[Racers];
    std::latch ready(Racers);
    std::vector<std::thread> racers;
    for (int i = 0; i < Racers; ++i)
      racers.emplace_back([&, i] {
        ready.arrive_and_wait();
        replies[i] = PostRaw(Server.Url(), bodies[i]);
      });
    for (std::thread& t : racers) t.join();

    const auto winners = std::count(std::begin(replies), std::end(replies), taken);
    ASSERT_EQ(winners, 1) << replies[0].toStdString() << replies[1].toStdString() << replies[2].toStdString()
                          << replies[3].toStdString();
    const TGame& winner = sent[std::find(std::begin(replies), std::end(replies), taken) - std::begin(replies)];
    ExpectStored(Poll(Players[B], id), winner);
    const QList<TMoveListRecord> list = ReadMoveList(Ask(Players[B], BuildMoveList(id)));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Text[W], QString::fromStdString(winner.MoveText));
  }
}

// Whole games between seated accounts, played on one program through the
// move operations: every send is taken and the server stores each position
// as the program has it.
class ServerWholeGame : public ServerPlay {
 protected:
  int32_t Id = 0;
  TGame Local;

  // White and black only, white first, no options.
  void SetUp() override {
    ServerPlay::SetUp();
    AddAccounts();
    Id = ReadCreateGame(Ask(Players[W], BuildCreateGame(QStringLiteral("Duel"), true, true, false, false, 0, 5, cnWhite)));
    ASSERT_TRUE(Accepted);
    for (int c : {W, B}) {
      Ask(Players[c], BuildJoinGame(Id, cnWhite + c));
      ASSERT_TRUE(Accepted);
    }
    Load(Local, Id, Poll(Players[W], Id), 0, cnWhite);
  }

  // The colour to move's action on the program, sent by its player.
  void SendAction(const std::function<void(TGame&)>& Action) {
    const int mover = Local.Status - cnWhite;
    Action(Local);
    if (HasFatalFailure()) return;
    Send(Players[mover], Local);
    ASSERT_TRUE(Accepted) << Local.MoveText;
    ExpectStored(Poll(Players[1 - mover], Id), Local);
  }
  void Move(TCoord From, TCoord To) {
    SendAction([&](TGame& g) { ASSERT_TRUE(Play::PlayMove(g, From, To)); });
  }
};

TEST_F(ServerWholeGame, ToMate) {
  const std::pair<TCoord, TCoord> moves[] = {
      {{1, 3, 8}, {2, 3, 8}}, {{0, 7, 0}, {0, 6, 2}}, {{2, 3, 8}, {2, 3, 7}}, {{1, 5, 0}, {2, 5, 0}},
      {{0, 3, 8}, {3, 3, 8}}, {{2, 5, 0}, {2, 5, 1}}, {{3, 3, 8}, {3, 5, 8}}, {{0, 0, 1}, {0, 0, 2}},
      {{3, 5, 8}, {3, 5, 0}},
  };
  for (const auto& [from, to] : moves) {
    Move(from, to);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(Local.Status, gsOver);
  EXPECT_EQ(Local.State[B], psMated);
  EXPECT_EQ(Local.State[W], psWinner);
  const QList<TMoveListRecord> list = ReadMoveList(Ask(Players[B], BuildMoveList(Id)));
  ASSERT_EQ(list.size(), 5);
  EXPECT_EQ(list.last().Text[W], QStringLiteral("Qw IV:f1 - IV:f9"));
}

TEST_F(ServerWholeGame, ToADrawByAgreement) {
  // White offers and moves: the offer travels with the move.
  SendAction([](TGame& g) {
    Play::OfferDraw(g);
    Play::AfterMove(g, false);
    ASSERT_TRUE(Play::PlayMove(g, {0, 3, 7}, {0, 3, 6}));
  });
  EXPECT_EQ(Local.Draw, DrawBits[W]);
  // Black's offer completes the draw and is sent on its own.
  SendAction([](TGame& g) {
    Play::OfferDraw(g);
    EXPECT_FALSE(Play::AfterMove(g, false));
  });
  EXPECT_EQ(Local.Status, gsOver);
  EXPECT_EQ(Local.State[W], psDraw);
  EXPECT_EQ(Local.State[B], psDraw);
  const QList<TMoveListRecord> list = ReadMoveList(Ask(Players[B], BuildMoveList(Id)));
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list[0].Text[W], QStringLiteral("Pw I:d2 - I:d3"));
  EXPECT_EQ(list[0].Text[B], QString());
}
