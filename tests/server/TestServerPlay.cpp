// Every request end to end: the data module's transport against the real
// game server, started on a free loopback port for each test.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include "ServerFixture.h"
#include "RawPost.h"
#include "ServerProcess.h"
#include "UnitCipher.h"
#include "UnitRequests.h"
#include "UnitServerConfig.h"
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

QString Today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }

class ServerPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(Server.Port, 0) << "the server did not start";
    Client.Configure(Server.Url());
  }

  void AddAccounts() {
    for (const TPlayer& p : Players)
      ASSERT_EQ(Server.Admin({QStringLiteral("add-account"), QString::fromStdString(p.Email),
                              QString::fromStdString(p.Password), p.Login, p.Country}),
                0);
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
  int32_t StartedGame() {
    const int32_t id = ReadCreateGame(
        Ask(Players[W], BuildCreateGame(QStringLiteral("  Cube duel "), true, true, true, true, 0xC0, 7, cnBlack)));
    EXPECT_TRUE(Accepted);
    for (int c = 0; c < 4; ++c) {
      Ask(Players[c], BuildJoinGame(id, cnWhite + c));
      EXPECT_TRUE(Accepted) << c;
    }
    return id;
  }

  // The position after the colour to move made a move of its own.
  void SendAs(const TPlayer& Player, int32_t GameId, const TServerPosition& From, int32_t NextStatus,
              const std::string& MoveText, const QString& LevelFive = QString()) {
    TGame g;
    g.GameId = GameId;
    for (int l = 0; l < 9; ++l) g.DecodeLevel(l, From.Level[l].toStdString());
    g.Status = NextStatus;
    for (int c = 0; c < 4; ++c) {
      g.State[c] = From.State[c];
      g.VexarMovesLeft[c] = From.VexarMovesLeft[c];
      g.Pawn[c] = From.Pawn[c];
    }
    g.LastMover = From.Status;
    g.MoveText = MoveText;
    g.FirstMove = cnBlack;
    QString fragment = BuildSendMove(g);
    if (!LevelFive.isNull())
      fragment.replace(QRegularExpression(QStringLiteral("\"p23\":\"[^\"]*\"")), QStringLiteral("\"p23\":\"%1\"").arg(LevelFive));
    Ask(Player, fragment);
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
  for (int l = 0; l < 9; ++l) EXPECT_EQ(g.Position.Level[l], QString::fromStdString(start.EncodeLevel(l))) << l;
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
  SendAs(Players[W], id, p, cnYellow, "Pw I:a2 - I:a4");
  EXPECT_EQ(Client.Boxes.size() == 1 ? Client.Boxes[0].Text : QString(), QString::fromUtf8(msg_err_main));
  const TPlayer guest{"guest@example.org", "guest-pass", QStringLiteral("Guest"), QStringLiteral("AUT")};
  ASSERT_EQ(Server.Admin({QStringLiteral("add-account"), QString::fromStdString(guest.Email),
                          QString::fromStdString(guest.Password), guest.Login, guest.Country}),
            0);
  SendAs(guest, id, p, cnYellow, "Pb I:a8 - I:a6");
  EXPECT_FALSE(Accepted);
  for (const QString& level : {QStringLiteral("1|2|"), QStringLiteral("x|") + p.Level[4].mid(2),
                               QStringLiteral("99|") + p.Level[4].mid(3)}) {
    SendAs(Players[B], id, p, cnYellow, "Pb I:a8 - I:a6", level);
    EXPECT_FALSE(Accepted) << level.left(10).toStdString();
  }
  EXPECT_EQ(Poll(Players[B], id).Status, cnBlack);

  const char* texts[5] = {"Pb I:a8 - I:a6", "Py IX:a2 - IX:a4", "Pr IX:a8 - IX:a6", "Pw I:a2 - I:a4",
                          "Pb I:b8 - I:b6"};
  const int movers[5] = {B, Y, R, W, B};
  for (int i = 0; i < 5; ++i) {
    p = Poll(Players[movers[i]], id);
    p.Level[4] = QString::number(i) + p.Level[4].mid(p.Level[4].indexOf(u'|'));  // a visible change
    const int next = cnWhite + (movers[i] + 1) % 4;
    SendAs(Players[movers[i]], id, p, next, texts[i]);
    ASSERT_TRUE(Accepted) << i;
    const TServerPosition seen = Poll(Players[(movers[i] + 2) % 4], id);
    EXPECT_EQ(seen.Status, next);
    EXPECT_EQ(seen.Level[4], p.Level[4]);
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

  // Black ends the game as the winner.
  const int32_t id = StartedGame();
  TServerPosition p = Poll(Players[B], id);
  p.State[W] = 7;
  p.State[Y] = 9;
  p.State[R] = 7;
  p.State[B] = 10;
  SendAs(Players[B], id, p, 6, "Qb I:d9 - I:d1");
  ASSERT_TRUE(Accepted);
  SendAs(Players[Y], id, Poll(Players[Y], id), cnWhite, "Py IX:a2 - IX:a4");
  EXPECT_FALSE(Accepted);  // nothing moves in a finished game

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

// Open, poll and move list only for the game's players and its creator; to
// anyone else the game reads as missing.
TEST_F(ServerPlay, ReadsOfAnothersGameAreRefused) {
  AddAccounts();
  const TPlayer guest{"guest@example.org", "guest-pass", QStringLiteral("Guest"), QStringLiteral("AUT")};
  ASSERT_EQ(Server.Admin({QStringLiteral("add-account"), QString::fromStdString(guest.Email),
                          QString::fromStdString(guest.Password), guest.Login, guest.Country}),
            0);
  const int32_t id = StartedGame();
  SendAs(Players[B], id, Poll(Players[B], id), cnYellow, "Pb I:a8 - I:a6");
  ASSERT_TRUE(Accepted);
  EXPECT_EQ(ReadOpenGame(Ask(Players[Y], BuildOpenGame(id, 0))).value(0).Position.Status, cnYellow);
  EXPECT_EQ(ReadMoveList(Ask(Players[Y], BuildMoveList(id))).size(), 1);

  EXPECT_EQ(ReadOpenGame(Ask(guest, BuildOpenGame(id, 0))).value(0).Position.Status, 0);
  EXPECT_EQ(Poll(guest, id).Status, 0);
  EXPECT_TRUE(ReadMoveList(Ask(guest, BuildMoveList(id))).isEmpty());

  // The creator sees an invitation before taking a seat in it.
  const int32_t invitation =
      ReadCreateGame(Ask(guest, BuildCreateGame(QStringLiteral("Open"), true, true, true, true, 0, 7, cnWhite)));
  EXPECT_EQ(Poll(guest, invitation).Status, gsNoGame);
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
    QString email, password;
    EncipherField(QByteArray(Players[W].Email.c_str()), DefaultServerConfig(), email);
    EncipherField(Password, DefaultServerConfig(), password);
    return (QStringLiteral("{") + Members + QStringLiteral(",\"p2\":\"%1\",\"p3\":\"%2\"}").arg(email, password)).toUtf8();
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
