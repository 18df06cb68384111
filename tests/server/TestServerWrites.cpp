// The real server under concurrent writers, as a crowd of players makes
// them: many games moving at once while others are created and joined, and
// the server killed in the middle of it. The clients are threads posting
// over curl; the moves are made on each player's copy of the game through
// the program's move operations.
#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "RawPost.h"
#include "ServerMoves.h"
#include "ServerProcess.h"
#include "UnitRequests.h"
#include "UnitServerPool.h"

namespace {

struct TAccountKey {
  QByteArray Mail;
  QByteArray Password;
};
const TAccountKey Accounts[4] = {{"white@example.org", "white-pass"},
                                 {"black@example.org", "black-pass"},
                                 {"yellow@example.org", "yellow-pass"},
                                 {"brown@example.org", "brown-pass"}};
enum { W, B, Y, R };

// The colour to move's next legal action: the first of its pawns in board
// order that the move operations let step one row. False when none may.
bool StepAPawn(TGame& G) {
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r) {
        const TPieceCode p = G.GetPiece(l, c, r);
        if (!TGame::IsOfColor(G.Status, p) || p % 7 != pkPawn) continue;
        for (int step : {-1, 1})
          if (Play::PlayMove(G, {l, c, r}, {l, c, r + step})) return true;
      }
  return false;
}

class ServerWrites : public ::testing::Test {
 protected:
  explicit ServerWrites(const QStringList& Options = {QStringLiteral("--threads"), QStringLiteral("8")})
      : Server(Options) {}

  void SetUp() override {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    ASSERT_GT(Server.Port, 0) << "the server did not start";
    for (const TAccountKey& a : Accounts) {
      ASSERT_EQ(Server.Admin({QStringLiteral("add-account"), QString::fromLatin1(a.Mail),
                              QString::fromLatin1(a.Password), QStringLiteral("Player"), QStringLiteral("DEU")}),
                0);
      // The first check of a password is the slow one; after it the
      // requests are answered on the reading threads, as in play.
      PlayerIds[&a - Accounts] = ReadLogin(Ask(a, BuildLogin())).PlayerId;
      ASSERT_GT(PlayerIds[&a - Accounts], 0);
    }
  }

  // A request of the account's player, from a loopback address of the
  // player's own (127.0.N.M), as players come from many; the server counts
  // connections per address.
  TReply Ask(const TAccountKey& A, const QString& Fragment, const std::string& From = "127.0.0.1") const {
    return TReply::Parse(PostRaw(Server.Url(), Body(Fragment, A.Mail, A.Password), From.c_str()));
  }

  // A two-player game, white against black, white first, both seated.
  int32_t Duel() {
    const int32_t id =
        ReadCreateGame(Ask(Accounts[W], BuildCreateGame(QStringLiteral("Duel"), true, true, false, false, 0, 5, cnWhite)));
    EXPECT_GT(id, 0);
    EXPECT_EQ(ReadJoinGame(Ask(Accounts[W], BuildJoinGame(id, cnWhite))), 1);
    EXPECT_EQ(ReadJoinGame(Ask(Accounts[B], BuildJoinGame(id, cnBlack))), 1);
    return id;
  }

  // The game's position as the server has it.
  TPositionRecord Polled(int32_t Id) const {
    const QList<TServerPosition> p = ReadPollGame(Ask(Accounts[W], BuildPollGame(Id)));
    return p.size() == 1 ? TPositionRecord(p[0]) : TPositionRecord();
  }

  // The game as its players' programs load it.
  void Load(TGame& G, int32_t Id, const std::string& From) const {
    const QList<TServerPosition> p = ReadPollGame(Ask(Accounts[W], BuildPollGame(Id), From));
    ASSERT_EQ(p.size(), 1);
    LoadPolled(G, Id, p[0], 0, cnWhite);
  }

  // The colour to move makes its next action and its player sends it; the
  // reply code, or reExecutionError when no reply came. False when the
  // colour has no such action left.
  bool MoveAndSend(TGame& G, int& Reply, const std::string& From) const {
    const TAccountKey& mover = Accounts[G.Status == cnWhite ? W : B];
    if (!StepAPawn(G)) return false;
    const TReply reply = Ask(mover, BuildSendMove(G), From);
    Reply = reply.IsObject() ? ReadSendMove(reply) : reExecutionError;
    return true;
  }

  // The texts of the stored moves in the order they were made.
  std::vector<std::string> StoredMoves(int32_t Id) const {
    QList<TMoveListRecord> list = ReadMoveList(Ask(Accounts[W], BuildMoveList(Id)));
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.Num.toInt() < b.Num.toInt(); });
    std::vector<std::string> texts;
    for (const TMoveListRecord& r : list)
      for (int c : {W, B})
        if (!r.Text[c].isEmpty()) texts.push_back(r.Text[c].toStdString());
    return texts;
  }

  // The games that white created, as white lists them, with their seats.
  QList<TGameListRecord> OwnGames() const { return ReadGameList(Ask(Accounts[W], BuildGameList(2, true))); }
  // One of them; Id 0 if not listed.
  TGameListRecord Listed(int32_t Id) const {
    for (const TGameListRecord& r : OwnGames())
      if (r.Id == Id) return r;
    return {};
  }

  // Runs Work on a thread for each of Count while another connection holds
  // the write lock, so that their writes wait and reach the writer together
  // once it is let go, ArriveMs after the threads started (well within the
  // writer's 5 s wait for the lock).
  void WhileLockHeld(int Count, const std::function<void(int)>& Work, int ArriveMs = 300) {
    TWriteLockHeld lock(Server);
    ASSERT_TRUE(lock.Held);
    std::vector<std::thread> threads;
    for (int i = 0; i < Count; ++i) threads.emplace_back(Work, i);
    QThread::msleep(static_cast<unsigned long>(ArriveMs));
    lock.Release();
    for (std::thread& t : threads) t.join();
  }

  TServerProcess Server;
  int32_t PlayerIds[4] = {0, 0, 0, 0};
};

// One reading thread: whatever held it up would hold up every read.
class ServerWritesOneThread : public ServerWrites {
 protected:
  ServerWritesOneThread() : ServerWrites({QStringLiteral("--threads"), QStringLiteral("1")}) {}
};

// Runs Work on a thread for each of Count and waits for them all.
void OnThreads(int Count, const std::function<void(int)>& Work) {
  std::vector<std::thread> threads;
  for (int i = 0; i < Count; ++i) threads.emplace_back(Work, i);
  for (std::thread& t : threads) t.join();
}

}  // namespace

// Every legal move is taken while many games move at once and new games are
// created and joined beside them; two players taking seats of one game at
// once both keep them.
TEST_F(ServerWrites, ConcurrentLegalMovesCreatesAndJoinsAreAllTaken) {
  constexpr int Games = 24, MovesPerGame = 30, Creators = 4;
  std::vector<int32_t> ids;
  for (int i = 0; i < Games; ++i) ids.push_back(Duel());
  if (HasFailure()) return;

  std::atomic<int> moved{0}, refused{0}, stuck{0}, running{Games};
  std::atomic<int> created{0}, createsRefused{0}, joinsRefused{0}, notStarted{0};
  std::thread creators([&] {
    OnThreads(Creators, [&](int k) {
      const std::string creator = "127.0.5." + std::to_string(1 + k);
      while (running > 0) {
        const int32_t id = ReadCreateGame(Ask(
            Accounts[W], BuildCreateGame(QStringLiteral("Four"), true, true, true, true, 0, 7, cnYellow), creator));
        if (id <= 0) {
          ++createsRefused;
          continue;
        }
        ++created;
        OnThreads(4, [&](int c) {
          const std::string from = "127.0.4." + std::to_string(1 + k * 4 + c);
          if (ReadJoinGame(Ask(Accounts[c], BuildJoinGame(id, cnWhite + c), from)) != 1) ++joinsRefused;
        });
        const QList<TServerPosition> p = ReadPollGame(Ask(Accounts[W], BuildPollGame(id), creator));
        if (p.size() != 1 || p[0].Status != cnYellow) ++notStarted;
      }
    });
  });
  OnThreads(Games, [&](int i) {
    const std::string from = "127.0.3." + std::to_string(1 + i);
    TGame g;
    Load(g, ids[i], from);
    for (int m = 0; m < MovesPerGame; ++m) {
      int reply = 0;
      if (!MoveAndSend(g, reply, from)) {
        ++stuck;
        break;
      }
      if (reply == 1) {
        ++moved;
      } else {
        ++refused;
        break;
      }
    }
    --running;
  });
  creators.join();

  EXPECT_EQ(refused.load(), 0) << "of " << moved + refused << " legal moves";
  EXPECT_EQ(stuck.load(), 0);
  EXPECT_EQ(moved.load(), Games * MovesPerGame);
  EXPECT_GT(created.load(), 0);
  EXPECT_EQ(createsRefused.load(), 0);
  EXPECT_EQ(joinsRefused.load(), 0);
  EXPECT_EQ(notStarted.load(), 0) << "games whose four acknowledged joins did not all stay";
  for (int i = 0; i < Games; ++i) EXPECT_EQ(StoredMoves(ids[i]).size(), static_cast<size_t>(MovesPerGame)) << i;
}

// Killed while moves come in on many games, the server comes back on the
// same data with every move it acknowledged, in order; of the moves on the
// way at the kill, each game may hold one more.
TEST_F(ServerWrites, KillDuringMovesLosesNoAcknowledgedMove) {
  constexpr int Games = 16, Enough = 200;
  std::vector<int32_t> ids;
  for (int i = 0; i < Games; ++i) ids.push_back(Duel());
  if (HasFailure()) return;

  std::vector<std::vector<std::string>> acknowledged(Games);
  std::atomic<int> total{0}, running{Games};
  std::vector<std::thread> movers;
  for (int i = 0; i < Games; ++i)
    movers.emplace_back([&, i] {
      const std::string from = "127.0.3." + std::to_string(1 + i);
      TGame g;
      Load(g, ids[i], from);
      int reply = 0;
      while (MoveAndSend(g, reply, from) && reply == 1) {
        acknowledged[i].push_back(g.MoveText);
        ++total;
      }
      --running;
    });
  while (total < Enough && running == Games) QThread::msleep(5);
  EXPECT_EQ(running.load(), Games) << "the moves ran out before the kill";
  Server.Kill();
  for (std::thread& t : movers) t.join();

  Server.Start();
  ASSERT_GT(Server.Port, 0);
  for (int i = 0; i < Games; ++i) {
    const std::vector<std::string> stored = StoredMoves(ids[i]);
    ASSERT_GE(stored.size(), acknowledged[i].size()) << i;
    EXPECT_LE(stored.size(), acknowledged[i].size() + 1) << i;
    EXPECT_TRUE(std::equal(acknowledged[i].begin(), acknowledged[i].end(), stored.begin())) << i;
  }
}

// Two registrations of one e-mail address at once, each with its captcha
// right: one account is made, the other is told that the address is taken.
// Repeated with a fresh address each time, as the race goes another way each
// time.
TEST_F(ServerWrites, TwoRegistrationsOfOneAddressAtOnceMakeOneAccount) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const TAccountKey newcomer{"newcomer" + QByteArray::number(round) + "@example.org", "newcomer-pass"};
    auto from = [round](int i) { return "127.0.6." + std::to_string(1 + 2 * round + i); };
    int32_t captchas[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      captchas[i] = ReadCaptcha(Ask(newcomer, BuildCaptcha(CaptchaField()), from(i))).Id;
      ASSERT_GT(captchas[i], 0);
    }
    int replies[2] = {0, 0};
    OnThreads(2, [&](int i) {
      const QString fragment = BuildRegistration(QStringLiteral("Newcomer") + QString::number(round),
                                                 QStringLiteral("FRA"), captchas[i], Server.CaptchaText(captchas[i]));
      replies[i] = ReadRegistration(Ask(newcomer, fragment, from(i)));
    });
    std::sort(std::begin(replies), std::end(replies));
    EXPECT_EQ(replies[0], reExistPlayer);
    EXPECT_GT(replies[1], 0);
  }
}

// Reads never wait for writes: while a write waits for the disk (here for
// the write lock, which another process holds), a poll is answered by the
// one reading thread, and the write is answered once it is stored.
TEST_F(ServerWritesOneThread, APollIsAnsweredWhileAWriteWaitsForTheDisk) {
  const int32_t id = Duel();
  TWriteLockHeld lock(Server);
  ASSERT_TRUE(lock.Held);
  std::atomic<int32_t> created{0};
  std::thread creator([&] {
    created = ReadCreateGame(
        Ask(Accounts[Y], BuildCreateGame(QStringLiteral("Later"), true, true, false, false, 0, 5, cnWhite)));
  });
  // Time for the creation to reach the server; were it later, the poll
  // would pass all the same.
  QThread::msleep(300);
  EXPECT_EQ(ReadPollGame(Ask(Accounts[B], BuildPollGame(id), "127.0.0.2")).size(), 1);
  EXPECT_EQ(created.load(), 0) << "the poll was answered only after the write";
  lock.Release();
  creator.join();
  EXPECT_GT(created.load(), 0);
}

// Writes that wait together are committed together, each in a savepoint of
// its own: one that fails after it wrote takes back its own changes alone.
// Here the file refuses the moves of one game, so that its send fails after
// the game's position was written; the other game's move in the same batch
// is kept.
TEST_F(ServerWrites, AFailingWriteOfABatchTakesBackOnlyItsOwn) {
  const int32_t ids[2] = {Duel(), Duel()};
  ASSERT_TRUE(Server.OnFile(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON moves WHEN NEW.game_id = %1 "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                .arg(ids[0]),
                            {}));
  const TPositionRecord before = Polled(ids[0]);
  TGame games[2];
  for (int i = 0; i < 2; ++i) Load(games[i], ids[i], "127.0.4." + std::to_string(1 + i));
  int replies[2] = {0, 0};
  WhileLockHeld(2, [&](int i) { MoveAndSend(games[i], replies[i], "127.0.4." + std::to_string(1 + i)); });
  EXPECT_EQ(replies[0], reExecutionError);
  EXPECT_TRUE(Polled(ids[0]) == before) << "the refused send's position was kept";
  EXPECT_TRUE(StoredMoves(ids[0]).empty());
  EXPECT_EQ(replies[1], 1);
  EXPECT_EQ(StoredMoves(ids[1]), std::vector<std::string>{games[1].MoveText});
}

// A batch that the database gives up part way (here a move row whose
// trigger rolls back the whole transaction, behind another game's move
// already written in it) acknowledges nothing that was not stored: each
// send is answered 1 only if its move is kept.
TEST_F(ServerWrites, ABatchGivenUpPartWayAcknowledgesOnlyWhatIsStored) {
  const int32_t ids[2] = {Duel(), Duel()};
  ASSERT_TRUE(Server.OnFile(QStringLiteral("CREATE TRIGGER give_up BEFORE INSERT ON moves WHEN NEW.game_id = %1 "
                                           "BEGIN SELECT RAISE(ROLLBACK, 'given up'); END")
                                .arg(ids[1]),
                            {}));
  TGame games[2];
  for (int i = 0; i < 2; ++i) Load(games[i], ids[i], "127.0.4." + std::to_string(1 + i));
  int replies[2] = {0, 0};
  // The first game's move comes first, so that it is written in the batch
  // before the second's gives it up.
  WhileLockHeld(2, [&](int i) {
    QThread::msleep(static_cast<unsigned long>(150 * i));
    MoveAndSend(games[i], replies[i], "127.0.4." + std::to_string(1 + i));
  });
  EXPECT_NE(replies[1], 1);
  EXPECT_TRUE(StoredMoves(ids[1]).empty());
  const std::vector<std::string> stored = StoredMoves(ids[0]);
  if (replies[0] == 1)
    EXPECT_EQ(stored, std::vector<std::string>{games[0].MoveText});
  else
    EXPECT_TRUE(stored.empty()) << "a move not acknowledged was kept";
}

// Joins that reach the writer together give each seat once and each player
// one seat: of two players taking one free seat, exactly one gets it and the
// game keeps that one in it; a player taking two seats of a game at once
// gets one. Repeated, as the joins come in another order each time.
TEST_F(ServerWrites, JoinsAtOnceGiveEachSeatAndEachPlayerOnce) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const int32_t id = ReadCreateGame(
        Ask(Accounts[W], BuildCreateGame(QStringLiteral("Race"), true, true, true, true, 0, 7, cnWhite)));
    ASSERT_GT(id, 0);
    struct TJoin {
      int Player;
      int Color;
      int Reply;
    };
    TJoin joins[4] = {{B, cnWhite, 0}, {Y, cnWhite, 0}, {R, cnBlack, 0}, {R, cnYellow, 0}};
    WhileLockHeld(4, [&](int i) {
      TJoin& j = joins[(i + round) % 4];
      j.Reply = ReadJoinGame(Ask(Accounts[j.Player], BuildJoinGame(id, j.Color),
                                 "127.0.4." + std::to_string(1 + (i + round) % 4)));
    });
    for (const auto& [a, b] : {std::pair(joins[0], joins[1]), std::pair(joins[2], joins[3])}) {
      EXPECT_EQ(std::min(a.Reply, b.Reply), reSeatTaken) << a.Player << " and " << b.Player;
      EXPECT_EQ(std::max(a.Reply, b.Reply), 1) << a.Player << " and " << b.Player;
    }
    const TGameListRecord game = Listed(id);
    ASSERT_EQ(game.Id, id);
    EXPECT_EQ(game.Seat[0], PlayerIds[joins[0].Reply == 1 ? B : Y]);
    EXPECT_EQ(game.Seat[1], joins[2].Reply == 1 ? PlayerIds[R] : 0);
    EXPECT_EQ(game.Seat[2], joins[3].Reply == 1 ? PlayerIds[R] : 0);
    EXPECT_EQ(game.Seat[3], 0);
  }
}

// More writes wait at once than one batch takes: every one is answered and
// stored, those beyond the first batch in the next.
TEST_F(ServerWrites, WritesBeyondOneBatchAreAllAnsweredAndStored) {
  constexpr int Creations = static_cast<int>(TServerPool::MaxBatch) + 16;
  std::vector<int32_t> ids(Creations, 0);
  WhileLockHeld(
      Creations,
      [&](int i) {
        ids[static_cast<size_t>(i)] =
            ReadCreateGame(Ask(Accounts[W], BuildCreateGame(QStringLiteral("Many"), true, true, false, false, 0, 5, cnWhite),
                               "127.0.7." + std::to_string(1 + i)));
      },
      1500);
  for (int i = 0; i < Creations; ++i) EXPECT_GT(ids[static_cast<size_t>(i)], 0) << i;
  std::vector<int32_t> listed;
  for (const TGameListRecord& r : OwnGames()) listed.push_back(r.Id);
  std::sort(ids.begin(), ids.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, ids);
}
