// The server against clients that do not play fair: oversized and idle
// connections, too many of them, password guessing and captcha floods. Each
// client may come from its own loopback address (127.0.0.x), as the server
// counts per address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <chrono>
#include <cstring>
#include <ctime>
#include <utility>
#include <thread>
#include <vector>

#include "RawPost.h"
#include "ServerProcess.h"
#include "UnitCipher.h"
#include "UnitPassword.h"
#include "UnitRequests.h"
#include "UnitServerConfig.h"
#include "UnitType.h"

namespace {

// One POST from the given source address; the reply's text.
std::string Post(const TServerProcess& Server, const QByteArray& Body, const char* From = "127.0.0.1") {
  return PostRaw(Server.Url(), Body, From).toStdString();
}

// A raw TCP connection to the server, optionally from another loopback
// address.
class TRawClient {
 public:
  // A ReceiveBuffer of a few bytes makes a client that reads a long reply
  // only slowly.
  explicit TRawClient(int Port, const char* From = nullptr, int ReceiveBuffer = 0) {
    FSocket = socket(AF_INET, SOCK_STREAM, 0);
    if (ReceiveBuffer > 0) setsockopt(FSocket, SOL_SOCKET, SO_RCVBUF, &ReceiveBuffer, sizeof ReceiveBuffer);
    if (From) {
      sockaddr_in source{};
      source.sin_family = AF_INET;
      inet_pton(AF_INET, From, &source.sin_addr);
      (void)!bind(FSocket, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(Port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Connected = connect(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~TRawClient() { close(FSocket); }
  void Send(const std::string& Text) { (void)!send(FSocket, Text.data(), Text.size(), MSG_NOSIGNAL); }
  int Socket() const { return FSocket; }
  // Everything until the server closes, or until TimeoutMs passed; Closed
  // tells which.
  std::string ReadUntilClosed(int TimeoutMs) {
    std::string got;
    QElapsedTimer clock;
    clock.start();
    Closed = false;
    char buf[4096];
    while (clock.elapsed() < TimeoutMs) {
      pollfd p{FSocket, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = read(FSocket, buf, sizeof buf);
      if (n <= 0) {
        Closed = true;
        break;
      }
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  bool Connected = false;
  bool Closed = false;

 private:
  int FSocket = -1;
};

const QByteArray WhiteMail = "white@example.org", WhitePass = "white-pass";
const QByteArray BlackMail = "black@example.org", BlackPass = "black-pass";

void AddAccounts(TServerProcess& Server) {
  ASSERT_EQ(Server.Admin({QStringLiteral("add-account"), QString::fromLatin1(WhiteMail), QString::fromLatin1(WhitePass),
                          QStringLiteral("Walter"), QStringLiteral("DEU")}),
            0);
  ASSERT_EQ(Server.Admin({QStringLiteral("add-account"), QString::fromLatin1(BlackMail), QString::fromLatin1(BlackPass),
                          QStringLiteral("Bianca"), QStringLiteral("ITA")}),
            0);
}

bool LoggedIn(const std::string& Reply) { return Reply.find("\"lo\":") != std::string::npos; }

// A request that every server answers at once, without an account.
const QByteArray Unknown = "{\"p1\":\"99\"}";
const std::string UnknownAnswer = "{\"re\":-4}";

bool StillOpen(TRawClient& Client) {
  Client.ReadUntilClosed(100);
  return !Client.Closed;
}

// A whole request with its declared length, as one piece.
std::string Request(const QByteArray& Body) {
  return "POST /actionV.php HTTP/1.0\r\nContent-Length: " + std::to_string(Body.size()) + "\r\n\r\n" +
         Body.toStdString();
}

// The one place in service of a server with one thread and one place, held
// by a client too slow for its reply: a move list of megabytes, asked for
// over a tiny receive buffer, of which it reads nothing until Release. The
// request is in service until its reply is written.
class TPlaceHeld {
 public:
  explicit TPlaceHeld(TServerProcess& Server) {
    if (Server.Admin({QStringLiteral("add-account"), QString::fromLatin1(WhiteMail), QString::fromLatin1(WhitePass),
                      QStringLiteral("Walter"), QStringLiteral("DEU")}) != 0)
      return;
    const int32_t id = ReadCreateGame(TReply::Parse(QString::fromStdString(
        Post(Server, Body(BuildCreateGame(QStringLiteral("Held"), true, true, false, false, 0, 7, cnWhite), WhiteMail,
                          WhitePass)))));
    // Long move texts: a few thousand rows make a reply far beyond what the
    // sockets' buffers hold.
    if (id <= 0 ||
        !Server.OnFile(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                      "INSERT INTO moves(game_id, num, color, text) "
                                      "SELECT ?, i, ?, hex(zeroblob(1000)) FROM n"),
                       {id, cnWhite}))
      return;
    FHolder = std::make_unique<TRawClient>(Server.Port, "127.0.0.4", 1);
    FHolder->Send(Request(Body(BuildMoveList(id), WhiteMail, WhitePass)));
    // Its first bytes tell that it is being answered, and it stays so.
    pollfd p{FHolder->Socket(), POLLIN, 0};
    Held = poll(&p, 1, 10000) == 1 && !(p.revents & (POLLHUP | POLLERR));
  }
  // The reply read; it was the move list.
  bool Release() {
    if (!FHolder) return false;
    const int buffer = 1 << 20;
    setsockopt(FHolder->Socket(), SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    return FHolder->ReadUntilClosed(10000).find("\"NUM\"") != std::string::npos && FHolder->Closed;
  }

  bool Held = false;

 private:
  std::unique_ptr<TRawClient> FHolder;
};

// Reads every client's reply until it closes; the clients' indexes in the
// order their replies arrived, by the kernel's stamp on their first bytes,
// so that a test process scheduled late still sees the server's order.
// Stamping must have been turned on (SO_TIMESTAMPNS) before the replies came.
std::vector<size_t> ReplyOrder(const std::vector<TRawClient*>& Clients, std::vector<std::string>& Replies) {
  std::vector<pollfd> fds;
  for (TRawClient* c : Clients) fds.push_back({c->Socket(), POLLIN, 0});
  Replies.assign(Clients.size(), std::string());
  std::vector<timespec> arrived(Clients.size(), timespec{});
  size_t done = 0;
  QElapsedTimer clock;
  clock.start();
  while (done < Clients.size() && clock.elapsed() < 10000) {
    if (poll(fds.data(), fds.size(), 100) <= 0) continue;
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
      iovec io{buf, sizeof buf};
      msghdr msg{};
      msg.msg_iov = &io;
      msg.msg_iovlen = 1;
      msg.msg_control = control;
      msg.msg_controllen = sizeof control;
      const ssize_t n = recvmsg(fds[i].fd, &msg, 0);
      if (n > 0) {
        if (Replies[i].empty())
          for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS)
              std::memcpy(&arrived[i], CMSG_DATA(c), sizeof(timespec));
        Replies[i].append(buf, static_cast<size_t>(n));
        continue;
      }
      fds[i].fd = -1;
      ++done;
    }
  }
  EXPECT_EQ(done, Clients.size()) << "replies still open";
  std::vector<size_t> order(Clients.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (const timespec& t : arrived) EXPECT_TRUE(t.tv_sec || t.tv_nsec) << "no arrival stamp on a reply";
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return std::pair(arrived[a].tv_sec, arrived[a].tv_nsec) < std::pair(arrived[b].tv_sec, arrived[b].tv_nsec);
  });
  return order;
}

void StampArrivals(TRawClient& Client) {
  const int on = 1;
  EXPECT_EQ(setsockopt(Client.Socket(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on), 0);
}

}  // namespace

TEST(ServerLimits, OversizedRequestsAreRefusedBeforeTheyAreRead) {
  TServerProcess server;
  ASSERT_GT(server.Port, 0);
  struct Case {
    std::string Sent;
    const char* Status;
  };
  const Case cases[] = {
      // Only the headers: a server that waited for the 100 MB would never answer.
      {"POST /actionV.php HTTP/1.0\r\nContent-Length: 104857600\r\n\r\n", " 413 "},
      // Headers beyond the connection's memory, never finished.
      {"POST /actionV.php HTTP/1.0\r\nX-Pad: " + std::string(40 * 1024, 'a'), " 431 "},
  };
  for (const Case& c : cases) {
    TRawClient client(server.Port);
    ASSERT_TRUE(client.Connected);
    client.Send(c.Sent);
    const std::string reply = client.ReadUntilClosed(5000);
    EXPECT_EQ(reply.rfind("HTTP/1.", 0), 0u) << reply;
    EXPECT_NE(reply.find(c.Status), std::string::npos) << reply;
    EXPECT_TRUE(client.Closed) << c.Status;
  }
}

TEST(ServerLimits, IdleSlowAndSurplusConnectionsAreClosed) {
  TServerProcess server({QStringLiteral("--idle-seconds"), QStringLiteral("1"), QStringLiteral("--request-seconds"),
                         QStringLiteral("2"), QStringLiteral("--max-per-address"), QStringLiteral("3")});
  ASSERT_GT(server.Port, 0);
  TRawClient idle(server.Port), second(server.Port), third(server.Port);
  ASSERT_TRUE(idle.Connected);
  second.Send("POST /actionV.php HTTP/1.0\r\n");  // a request begun and never finished
  // A fourth from the same address is let in no further than the accept.
  TRawClient surplus(server.Port);
  surplus.ReadUntilClosed(1000);
  EXPECT_TRUE(surplus.Closed);
  // Another address is still served.
  EXPECT_EQ(Post(server, "{\"p1\":\"99\"}", "127.0.0.2"), "{\"re\":-4}");

  QElapsedTimer clock;
  clock.start();
  idle.ReadUntilClosed(5000);
  EXPECT_TRUE(idle.Closed);
  second.ReadUntilClosed(5000);
  EXPECT_TRUE(second.Closed);
  EXPECT_LT(clock.elapsed(), 4000);

  // A body that trickles in, a byte each 300 ms, never idle: cut off after
  // the request's time.
  third.ReadUntilClosed(3000);
  TRawClient slow(server.Port);
  slow.Send("POST /actionV.php HTTP/1.0\r\nContent-Length: 1000\r\n\r\n");
  clock.restart();
  for (int i = 0; i < 20 && !slow.Closed; ++i) {
    slow.Send("{");
    slow.ReadUntilClosed(300);
  }
  EXPECT_TRUE(slow.Closed);
  EXPECT_GE(clock.elapsed(), 1500);
}

// A request that trickles in: its first part, then the next piece each time.
struct TDrip {
  const char* What;
  std::string Start;
  std::function<std::string(int)> Piece;
};
const TDrip Drips[] = {
    {"head", "POST /actionV.php HTTP/1.0\r\n", [](int I) { return "X-Line: " + std::to_string(I) + "\r\n"; }},
    {"body", "POST /actionV.php HTTP/1.0\r\nContent-Length: 400\r\n\r\n", [](int) { return std::string(" "); }},
    // Handed on with their heads: read by the library as they come.
    {"long body", "POST /actionV.php HTTP/1.0\r\nContent-Length: 60000\r\n\r\n", [](int) { return std::string(" "); }},
    {"chunked body", "POST /actionV.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n",
     [](int) { return std::string("1\r\n \r\n"); }},
};

// However slowly the request line and headers, or a declared body after
// them, trickle in, each must be complete within its deadline (the body's
// counted from the end of the head); other addresses are served meanwhile.
TEST(ServerLimits, DrippingHeadOrBodyIsClosedAtItsDeadline) {
  TServerProcess server({QStringLiteral("--header-seconds"), QStringLiteral("1"), QStringLiteral("--body-seconds"),
                         QStringLiteral("1")});
  ASSERT_GT(server.Port, 0);
  for (const TDrip& c : Drips) {
    SCOPED_TRACE(c.What);
    // Started before the connection, so that it spans at least the server's
    // count from the accept.
    QElapsedTimer clock;
    clock.start();
    TRawClient drip(server.Port, "127.0.0.2");
    ASSERT_TRUE(drip.Connected);
    drip.Send(c.Start);
    for (int i = 0; i < 20 && !drip.Closed; ++i) {
      drip.Send(c.Piece(i));
      EXPECT_EQ(Post(server, Unknown, "127.0.0.3"), UnknownAnswer);
      drip.ReadUntilClosed(200);
    }
    // The loop lasts over 4 s unless closed, and no other limit of this
    // server closes a connection that soon: Closed proves the deadline.
    EXPECT_TRUE(drip.Closed);
    EXPECT_GE(clock.elapsed(), 1000);
  }
}

// The same on a server with nothing else to do: no other connection wakes
// it, and each deadline is still met on time, a piece coming each second.
TEST(ServerLimits, DrippingRequestAloneIsClosedAtItsDeadline) {
  constexpr qint64 DeadlineMs = 2000, LateMs = 1000;
  for (const TDrip& c : Drips) {
    SCOPED_TRACE(c.What);
    TServerProcess server({QStringLiteral("--header-seconds"), QStringLiteral("2"), QStringLiteral("--body-seconds"),
                           QStringLiteral("2")});
    ASSERT_GT(server.Port, 0);
    QElapsedTimer clock;
    clock.start();
    TRawClient drip(server.Port, "127.0.0.2");
    ASSERT_TRUE(drip.Connected);
    drip.Send(c.Start);
    for (int i = 0; !drip.Closed && clock.elapsed() < DeadlineMs + LateMs; ++i) {
      drip.ReadUntilClosed(static_cast<int>(std::min<qint64>(1000, DeadlineMs + LateMs - clock.elapsed())));
      if (!drip.Closed) drip.Send(c.Piece(i));
    }
    EXPECT_TRUE(drip.Closed) << "still open " << clock.elapsed() << " ms after it came";
    EXPECT_GE(clock.elapsed(), DeadlineMs);
  }
}

// A full table makes room for a newcomer by closing the connection that has
// waited longest without a request: one without a byte before one with its
// head begun.
TEST(ServerLimits, FullTableStillServesNewcomers) {
  TServerProcess server({QStringLiteral("--max-connections"), QStringLiteral("6")});
  ASSERT_GT(server.Port, 0);
  std::vector<std::unique_ptr<TRawClient>> begun, idle;
  auto begin = [&] {
    begun.push_back(std::make_unique<TRawClient>(server.Port, "127.0.0.2"));
    begun.back()->Send("POST /actionV.php HTTP/1.0\r\n");
    ASSERT_TRUE(StillOpen(*begun.back()));
  };
  for (int i = 0; i < 3; ++i) begin();
  for (int i = 0; i < 3; ++i) {
    idle.push_back(std::make_unique<TRawClient>(server.Port, "127.0.0.3"));
    ASSERT_TRUE(StillOpen(*idle.back()));
  }
  // Silent for over a second: idle, no longer a newcomer about to send.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));

  EXPECT_EQ(Post(server, Unknown, "127.0.0.4"), UnknownAnswer);
  idle[0]->ReadUntilClosed(1000);
  EXPECT_TRUE(idle[0]->Closed);
  for (auto& c : begun) EXPECT_TRUE(StillOpen(*c));
  EXPECT_TRUE(StillOpen(*idle[1]));

  // Only heads begun and a connection that has just arrived: the oldest
  // begun goes, the newcomer that has not sent yet stays. The newcomer is
  // looked at only after the Post, which must come within its grace of a
  // second.
  idle.clear();
  for (int i = 0; i < 2; ++i) begin();
  TRawClient fresh(server.Port, "127.0.0.5");
  ASSERT_TRUE(fresh.Connected);
  EXPECT_EQ(Post(server, Unknown, "127.0.0.4"), UnknownAnswer);
  begun[0]->ReadUntilClosed(1000);
  EXPECT_TRUE(begun[0]->Closed);
  for (size_t i = 1; i < begun.size(); ++i) EXPECT_TRUE(StillOpen(*begun[i])) << i;
  EXPECT_TRUE(StillOpen(fresh));
}

// Connections with their head in and their body held back make room as
// well, taken from the address with the most connections first and, within
// it, a body missing for a second before one whose head has just come, the
// oldest first: a crowd can not push out a connection from elsewhere, not
// even one that came before it and has sent nothing for a second.
TEST(ServerLimits, FullTableMakesRoomFromBodiesHeldBackByTheLargestCrowd) {
  // The bodies stay short of their deadline throughout.
  TServerProcess server({QStringLiteral("--max-connections"), QStringLiteral("8"), QStringLiteral("--body-seconds"),
                         QStringLiteral("30")});
  ASSERT_GT(server.Port, 0);
  const std::string head = "POST /actionV.php HTTP/1.0\r\nContent-Length: 400\r\n\r\n";
  std::vector<std::unique_ptr<TRawClient>> second, third;  // from 127.0.0.2 and .3
  auto holdBack = [&](std::vector<std::unique_ptr<TRawClient>>& Into, const char* From) {
    Into.push_back(std::make_unique<TRawClient>(server.Port, From));
    Into.back()->Send(head + "{");
    ASSERT_TRUE(StillOpen(*Into.back()));
  };
  auto fresh = std::make_unique<TRawClient>(server.Port, "127.0.0.5");
  ASSERT_TRUE(fresh->Connected);
  // Came early, its head begun; it completes its head only just before the
  // newcomer.
  TRawClient late(server.Port, "127.0.0.2");
  late.Send("POST /actionV.php HTTP/1.0\r\n");
  for (int i = 0; i < 4; ++i) holdBack(second, "127.0.0.2");
  for (int i = 0; i < 2; ++i) holdBack(third, "127.0.0.3");
  // Every body missing for over a second, and the first comer silent as long.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  late.Send("Content-Length: 400\r\n\r\n{");

  EXPECT_EQ(Post(server, Unknown, "127.0.0.4"), UnknownAnswer);
  second[0]->ReadUntilClosed(1000);
  EXPECT_TRUE(second[0]->Closed);
  EXPECT_TRUE(StillOpen(late)) << "a body just begun went before one missing for a second";
  EXPECT_TRUE(StillOpen(*fresh)) << "the crowd pushed out a connection from elsewhere";
  for (size_t i = 1; i < second.size(); ++i) EXPECT_TRUE(StillOpen(*second[i])) << i;
  for (auto& c : third) EXPECT_TRUE(StillOpen(*c));

  // A table of nothing but held-back bodies, from two addresses, still
  // serves a newcomer from a third.
  fresh.reset();
  for (int i = 0; i < 2; ++i) holdBack(third, "127.0.0.3");
  EXPECT_EQ(Post(server, Unknown, "127.0.0.4"), UnknownAnswer);
}

// At a full table, a newcomer from an address that holds as many of its
// connections as the most crowded one would only push out its own kind: it
// is refused and every connection held stays. One from elsewhere still gets
// room.
TEST(ServerLimits, FullTableRefusesANewcomerOfTheLargestCrowd) {
  TServerProcess server({QStringLiteral("--max-connections"), QStringLiteral("8")});
  ASSERT_GT(server.Port, 0);
  std::vector<std::unique_ptr<TRawClient>> held;
  for (int i = 0; i < 4; ++i)
    for (const char* from : {"127.0.0.2", "127.0.0.3"}) {
      held.push_back(std::make_unique<TRawClient>(server.Port, from));
      held.back()->Send("POST /actionV.php HTTP/1.0\r\n");
    }
  for (auto& c : held) ASSERT_TRUE(StillOpen(*c));
  for (const char* from : {"127.0.0.2", "127.0.0.3"}) {
    TRawClient crowded(server.Port, from);
    crowded.Send(Request(Unknown));
    EXPECT_EQ(crowded.ReadUntilClosed(1000), "") << from;
    EXPECT_TRUE(crowded.Closed) << from;
  }
  for (size_t i = 0; i < held.size(); ++i) EXPECT_TRUE(StillOpen(*held[i])) << i;

  EXPECT_EQ(Post(server, Unknown, "127.0.0.4"), UnknownAnswer);
  int closed = 0;
  for (auto& c : held) closed += !StillOpen(*c);
  EXPECT_EQ(closed, 1);
}

// So does a table of bodies too long to wait for in the socket, or chunked:
// handed on with their heads, they are read as they come.
TEST(ServerLimits, FullTableMakesRoomFromBodiesHandedOnWithTheirHeads) {
  TServerProcess server({QStringLiteral("--max-connections"), QStringLiteral("8"), QStringLiteral("--body-seconds"),
                         QStringLiteral("30")});
  ASSERT_GT(server.Port, 0);
  std::vector<std::unique_ptr<TRawClient>> crowd;
  for (int i = 0; i < 4; ++i) {
    crowd.push_back(std::make_unique<TRawClient>(server.Port, "127.0.0.2"));
    crowd.back()->Send("POST /actionV.php HTTP/1.0\r\nContent-Length: 60000\r\n\r\n{");
    crowd.push_back(std::make_unique<TRawClient>(server.Port, "127.0.0.3"));
    crowd.back()->Send("POST /actionV.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n{\r\n");
  }
  for (auto& c : crowd) ASSERT_TRUE(StillOpen(*c));
  EXPECT_EQ(Post(server, Unknown, "127.0.0.4"), UnknownAnswer);
  int closed = 0;
  for (auto& c : crowd) closed += !StillOpen(*c);
  EXPECT_EQ(closed, 1);
}

// Framing that two readers could take differently is refused, and nothing
// after it on the connection is answered. A sound request is answered once:
// what follows it on the connection is not read.
TEST(ServerLimits, AmbiguousFramingIsRefused) {
  using namespace std::string_literals;
  TServerProcess server;
  ASSERT_GT(server.Port, 0);
  const std::string body = Unknown.toStdString();
  const std::string start = "POST /actionV.php HTTP/1.1\r\nHost: a\r\n";
  const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
  const std::string next = start + length + "\r\n" + body;
  struct Case {
    const char* What;
    std::string Sent;
    const char* Status;
  };
  const Case cases[] = {
      {"sound, one length given twice", start + length + length + "\r\n" + body, "HTTP/1.1 200 "},
      {"length and chunked", start + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       "HTTP/1.1 400 "},
      {"two lengths", start + "Content-Length: 0\r\n" + length + "\r\n" + body, "HTTP/1.1 400 "},
      {"NUL in a header", start + "X-Note: a\0b\r\n"s + length + "\r\n" + body, "HTTP/1.1 400 "},
      {"bare LF", "POST /actionV.php HTTP/1.1\nHost: a\n" + length.substr(0, length.size() - 2) + "\n\n" + body,
       "HTTP/1.1 400 "},
      {"folded line", start + "X-Note: a\r\n b\r\n" + length + "\r\n" + body, "HTTP/1.1 400 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TRawClient client(server.Port);
    ASSERT_TRUE(client.Connected);
    client.Send(c.Sent + next);
    const std::string reply = client.ReadUntilClosed(3000);
    EXPECT_EQ(reply.rfind(c.Status, 0), 0u) << reply;
    EXPECT_EQ(reply.find("HTTP/1.", 1), std::string::npos) << reply;
    EXPECT_TRUE(client.Closed);
  }
}

// With fewer files allowed than connections asked for, the server takes no
// more connections than fit and says so; a crowd beyond that neither spins
// it nor keeps a newcomer out.
TEST(ServerLimits, FileLimitBoundsTheConnections) {
  TServerProcess server({QStringLiteral("--threads"), QStringLiteral("2"), QStringLiteral("--max-connections"),
                         QStringLiteral("1000")},
                        256);
  ASSERT_GT(server.Port, 0);
  ASSERT_TRUE(server.Banner.startsWith(QLatin1String("at most "))) << server.Banner.toStdString();
  const int cap = server.Banner.section(u' ', 2, 2).toInt();
  EXPECT_GT(cap, 0);
  EXPECT_LT(cap, 256);
  EXPECT_TRUE(server.Banner.contains(QLatin1String("(not 1000)"))) << server.Banner.toStdString();

  std::vector<std::unique_ptr<TRawClient>> crowd;
  for (int i = 0; i < 300; ++i) {
    const std::string from = "127.0.1." + std::to_string(1 + i / 50);
    crowd.push_back(std::make_unique<TRawClient>(server.Port, from.c_str()));
  }
  QThread::msleep(200);
  // The process's CPU time over a second with the crowd waiting.
  auto cpuTicks = [&] {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(server.Pid()));
    if (!stat.open(QIODevice::ReadOnly)) return -1LL;
    const QList<QByteArray> fields = stat.readAll().split(')').value(1).trimmed().split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();  // utime, stime
  };
  const long long before = cpuTicks();
  QThread::msleep(1000);
  const long long spent = cpuTicks() - before;
  EXPECT_LT(spent, sysconf(_SC_CLK_TCK) / 4) << "ticks of CPU in one second";
  EXPECT_EQ(Post(server, Unknown, "127.0.0.2"), UnknownAnswer);
}

// Large bodies share one allowance, beyond the few KiB that every body may
// hold: of two that would pass it together, one is cut off, whichever the
// server reads last, and a short request still gets in.
TEST(ServerLimits, LargeBodiesShareOneAllowance) {
  // One thread reads both bodies in turn, so the one cut off gives its share
  // back before the other asks for more: never both cut off.
  TServerProcess server(
      {QStringLiteral("--bodies-kib"), QStringLiteral("50"), QStringLiteral("--threads"), QStringLiteral("1")});
  ASSERT_GT(server.Port, 0);
  const std::string large(52000, '{');
  const std::string head = "POST /actionV.php HTTP/1.0\r\nContent-Length: 65536\r\n\r\n";
  std::unique_ptr<TRawClient> held[2] = {std::make_unique<TRawClient>(server.Port, "127.0.0.2"),
                                         std::make_unique<TRawClient>(server.Port, "127.0.0.3")};
  for (auto& c : held) c->Send(head + large);
  QElapsedTimer clock;
  clock.start();
  while (!held[0]->Closed && !held[1]->Closed && clock.elapsed() < 5000)
    for (auto& c : held) c->ReadUntilClosed(50);
  ASSERT_NE(held[0]->Closed, held[1]->Closed) << "both or neither cut off";
  std::unique_ptr<TRawClient>& open = held[held[0]->Closed ? 1 : 0];
  EXPECT_TRUE(StillOpen(*open));
  EXPECT_EQ(Post(server, Unknown, "127.0.0.4"), UnknownAnswer);
  EXPECT_TRUE(StillOpen(*open));

  // What a closed connection held is given back once the server sees it
  // gone: a whole body of the same size is then read and answered, not cut
  // off without a reply.
  open.reset();
  const std::string whole = "POST /actionV.php HTTP/1.0\r\nContent-Length: " + std::to_string(large.size()) +
                            "\r\n\r\n" + large;
  std::string reply;
  for (clock.restart(); reply.empty() && clock.elapsed() < 5000;) {
    TRawClient third(server.Port, "127.0.0.5");
    third.Send(whole);
    reply = third.ReadUntilClosed(5000);
  }
  EXPECT_EQ(reply.rfind("HTTP/1.", 0), 0u) << reply;
}

// With one place in service, held by a request whose reply is read
// slowly, an address that sent many complete requests and another that
// sent one take turns once the place is free: the second waits behind one of
// the first's, not behind all of them.
TEST(ServerLimits, CompleteRequestsAreServedInTurnsByAddress) {
  TServerProcess server(
      {QStringLiteral("--threads"), QStringLiteral("1"), QStringLiteral("--in-service-per-thread"), QStringLiteral("1")});
  ASSERT_GT(server.Port, 0);
  const std::string request = Request(Unknown);
  TPlaceHeld place(server);
  ASSERT_TRUE(place.Held);
  constexpr int Flood = 8;
  std::vector<std::unique_ptr<TRawClient>> clients;  // the flood, then the other address
  for (int i = 0; i <= Flood; ++i) {
    clients.push_back(std::make_unique<TRawClient>(server.Port, i < Flood ? "127.0.0.2" : "127.0.0.3"));
    ASSERT_TRUE(clients.back()->Connected);
    clients.back()->Send(request);
  }
  for (auto& c : clients) EXPECT_TRUE(StillOpen(*c)) << "served while the only place was held";

  std::vector<TRawClient*> waiting;
  for (auto& c : clients) {
    StampArrivals(*c);
    waiting.push_back(c.get());
  }
  EXPECT_TRUE(place.Release());
  std::vector<std::string> replies;
  const std::vector<size_t> order = ReplyOrder(waiting, replies);
  ASSERT_EQ(order.size(), clients.size());
  for (const std::string& reply : replies) EXPECT_NE(reply.find(UnknownAnswer), std::string::npos) << reply;
  const auto other = std::find(order.begin(), order.end(), static_cast<size_t>(Flood));
  EXPECT_LE(other - order.begin(), 1) << "the flood's requests answered before the other address's";
}

// A request handed on before its body is in (chunked, or declared too long
// to wait for in the socket's buffer) waits for it outside service: while it
// stays unfinished, another address is served, and once the body is in it is
// answered.
TEST(ServerLimits, BodyStillToComeHoldsNoPlaceInService) {
  TServerProcess server(
      {QStringLiteral("--threads"), QStringLiteral("1"), QStringLiteral("--in-service-per-thread"), QStringLiteral("1")});
  ASSERT_GT(server.Port, 0);
  const std::string unknown = Unknown.toStdString();
  struct Case {
    const char* What;
    std::string Begun, Rest;
  };
  const Case cases[] = {
      {"chunked", "POST /actionV.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n",
       "b\r\n" + unknown + "\r\n0\r\n\r\n"},
      {"long declared body", "POST /actionV.php HTTP/1.0\r\nContent-Length: 60000\r\n\r\n" + unknown,
       std::string(60000 - unknown.size(), ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TRawClient holder(server.Port, "127.0.0.2");
    holder.Send(c.Begun);
    ASSERT_TRUE(StillOpen(holder));
    EXPECT_EQ(Post(server, Unknown, "127.0.0.3"), UnknownAnswer);
    EXPECT_TRUE(StillOpen(holder));
    holder.Send(c.Rest);
    EXPECT_NE(holder.ReadUntilClosed(5000).find(UnknownAnswer), std::string::npos);
    EXPECT_TRUE(holder.Closed);
  }
}

// A body trickling in takes no place in service until it is all there, and
// the front waits for it: its turn comes once it is complete, behind a
// request completed before it, not with its head.
TEST(ServerLimits, TricklingBodyWaitsOutsideService) {
  TServerProcess server(
      {QStringLiteral("--threads"), QStringLiteral("1"), QStringLiteral("--in-service-per-thread"), QStringLiteral("1")});
  ASSERT_GT(server.Port, 0);
  const std::string body = Unknown.toStdString();
  TRawClient slow(server.Port, "127.0.0.2");
  slow.Send("POST /actionV.php HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
            body.substr(0, 5));
  ASSERT_TRUE(StillOpen(slow));

  TRawClient other(server.Port, "127.0.0.3");
  other.Send("POST /actionV.php HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_NE(other.ReadUntilClosed(5000).find(UnknownAnswer), std::string::npos);
  EXPECT_TRUE(other.Closed);

  EXPECT_TRUE(StillOpen(slow));
  slow.Send(body.substr(5));
  EXPECT_NE(slow.ReadUntilClosed(5000).find(UnknownAnswer), std::string::npos);
  EXPECT_TRUE(slow.Closed);

  TPlaceHeld place(server);
  ASSERT_TRUE(place.Held);
  TRawClient late(server.Port, "127.0.0.2"), early(server.Port, "127.0.0.3");
  const std::string request = Request(Unknown);
  late.Send(request.substr(0, request.size() - 5));
  ASSERT_TRUE(StillOpen(late));
  early.Send(request);
  ASSERT_TRUE(StillOpen(early));
  late.Send(request.substr(request.size() - 5));
  ASSERT_TRUE(StillOpen(late));
  StampArrivals(early);
  StampArrivals(late);
  EXPECT_TRUE(place.Release());
  std::vector<std::string> replies;
  const std::vector<size_t> order = ReplyOrder({&early, &late}, replies);
  for (const std::string& reply : replies) EXPECT_NE(reply.find(UnknownAnswer), std::string::npos) << reply;
  EXPECT_EQ(order, (std::vector<size_t>{0, 1})) << "the trickling body took its turn with its head";
}

TEST(ServerLimits, Http10ConnectionEndsWithTheReply) {
  TServerProcess server;  // idle connections live for 15 s here
  ASSERT_GT(server.Port, 0);
  TRawClient client(server.Port);
  const std::string body = "{\"p1\":\"99\"}";
  client.Send("POST /actionV.php HTTP/1.0\r\nConnection: keep-alive\r\nContent-Length: " +
              std::to_string(body.size()) + "\r\n\r\n" + body);
  const std::string reply = client.ReadUntilClosed(3000);
  EXPECT_TRUE(client.Closed);
  EXPECT_NE(reply.find("{\"re\":-4}"), std::string::npos) << reply;
}

// Failed password checks are counted per account and per address; past the
// limit even the right password is refused until the window has passed. The
// server's clock stands still while the guesses are made, however long they
// take, and then moves to either side of the window's end.
TEST(ServerLimits, GuessesAreThrottledUntilTheWindowPasses) {
  TServerProcess server({QStringLiteral("--throttle-seconds"), QStringLiteral("6"), QStringLiteral("--test-clock")});
  ASSERT_GT(server.Port, 0);
  AddAccounts(server);
  const qint64 start = 1000;
  ASSERT_TRUE(server.SetClock(start));
  const QByteArray login = Body(BuildLogin(), WhiteMail, WhitePass);
  ASSERT_TRUE(LoggedIn(Post(server, login)));

  // Ten wrong guesses at White, each from an address of its own.
  for (int i = 0; i < 10; ++i) {
    const std::string from = "127.0.0." + std::to_string(10 + i);
    EXPECT_EQ(Post(server, Body(BuildLogin(), WhiteMail, "guess-" + QByteArray::number(i)), from.c_str()),
              "{\"re\":0}");
  }
  // Twenty from one address at accounts that do not exist.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(Post(server, Body(BuildLogin(), "nobody" + QByteArray::number(i) + "@example.org", "x"), "127.0.0.2"),
              "{\"re\":0}");

  const QByteArray black = Body(BuildLogin(), BlackMail, BlackPass);
  EXPECT_TRUE(LoggedIn(Post(server, black, "127.0.0.3")));  // others are served
  for (const qint64 late : {qint64{0}, qint64{5999}}) {
    SCOPED_TRACE(late);
    ASSERT_TRUE(server.SetClock(start + late));
    // White's account is closed to every address it did not log in from.
    EXPECT_EQ(Post(server, login, "127.0.0.4"), "{\"re\":0}");
    EXPECT_TRUE(LoggedIn(Post(server, login)));
    EXPECT_EQ(Post(server, black, "127.0.0.2"), "{\"re\":0}");  // the guessing address is closed
  }

  ASSERT_TRUE(server.SetClock(start + 6000));
  EXPECT_TRUE(LoggedIn(Post(server, login, "127.0.0.4")));
  EXPECT_TRUE(LoggedIn(Post(server, black, "127.0.0.2")));
}

// Guesses from anywhere close an account, but not to the addresses its
// player gave the right password from lately: the game in progress goes on,
// while a right password from a new address is still refused. Behind a
// proxy the address is the forwarded one, not the proxy's.
TEST(ServerLimits, GuessesLeaveThePlayerServedWhereTheyLoggedIn) {
  for (const bool proxied : {false, true}) {
    SCOPED_TRACE(proxied ? "behind a proxy" : "direct");
    TServerProcess server(proxied ? QStringList{QStringLiteral("--trust-proxy")} : QStringList{});
    ASSERT_GT(server.Port, 0);
    AddAccounts(server);
    // From 127.0.0.N, or from 192.0.2.N forwarded by a proxy on 127.0.0.1.
    auto from = [&](int N, const QByteArray& Body) {
      if (!proxied) return Post(server, Body, ("127.0.0." + std::to_string(N)).c_str());
      const std::string header = "X-Real-IP: 192.0.2." + std::to_string(N);
      return PostRaw(server.Url(), Body, nullptr, header.c_str()).toStdString();
    };
    auto white = [&](const QString& Fragment) { return Body(Fragment, WhiteMail, WhitePass); };

    const std::string created =
        from(5, white(BuildCreateGame(QStringLiteral("Duel"), true, true, false, false, 0, 7, cnWhite)));
    const int game = std::atoi(created.c_str() + created.find(':') + 1);
    ASSERT_GT(game, 0) << created;
    ASSERT_EQ(from(5, white(BuildJoinGame(game, cnWhite))), "{\"re\":1}");
    ASSERT_EQ(from(6, Body(BuildJoinGame(game, cnBlack), BlackMail, BlackPass)), "{\"re\":1}");
    const QByteArray poll = white(BuildPollGame(game));
    ASSERT_NE(from(5, poll).find("LEVEL_1"), std::string::npos);

    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(from(10 + i, Body(BuildLogin(), WhiteMail, "guess-" + QByteArray::number(i))), "{\"re\":0}");

    EXPECT_NE(from(5, poll).find("LEVEL_1"), std::string::npos);
    EXPECT_TRUE(LoggedIn(from(5, white(BuildLogin()))));
    EXPECT_EQ(from(7, white(BuildLogin())), "{\"re\":0}");
    EXPECT_EQ(from(7, poll), "{\"re\":0}");

    // The throttle of the address itself still holds there.
    for (int i = 0; i < 20; ++i) from(5, Body(BuildLogin(), "nobody" + QByteArray::number(i) + "@example.org", "x"));
    EXPECT_EQ(from(5, poll), "{\"re\":0}");
  }
}

// Behind a reverse proxy every request comes from loopback; the proxy's
// X-Real-IP tells the clients apart. An IPv6 client is counted by its /64,
// which one subscriber holds whole; an IPv4 one by its address, however
// written.
TEST(ServerLimits, BehindAProxyGuessesAreCountedPerForwardedAddress) {
  struct Case {
    const char* Guesser;
    const char* SameClient;
    const char* Other;
  };
  const Case cases[] = {
      {"192.0.2.1", "::ffff:192.0.2.1", "192.0.2.2"},
      {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:7", "2001:db8:1:3::1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Guesser);
    TServerProcess server({QStringLiteral("--trust-proxy")});
    ASSERT_GT(server.Port, 0);
    AddAccounts(server);
    const QString url = server.Url();
    auto from = [](const char* Address) { return "X-Real-IP: " + std::string(Address); };
    for (int i = 0; i < 20; ++i)
      PostRaw(url, Body(BuildLogin(), "nobody" + QByteArray::number(i) + "@example.org", "x"), nullptr,
              from(c.Guesser).c_str());
    const QByteArray black = Body(BuildLogin(), BlackMail, BlackPass);
    EXPECT_EQ(PostRaw(url, black, nullptr, from(c.SameClient).c_str()), QStringLiteral("{\"re\":0}"));
    EXPECT_TRUE(LoggedIn(PostRaw(url, black, nullptr, from(c.Other).c_str()).toStdString()));
    EXPECT_TRUE(LoggedIn(PostRaw(url, black).toStdString()));
  }
}

// Without --trust-proxy the header is the client's own word: guesses that
// name a new address each time are still counted against the connection's.
TEST(ServerLimits, ForwardedAddressIsIgnoredUnlessTheProxyIsTrusted) {
  TServerProcess server;
  ASSERT_GT(server.Port, 0);
  AddAccounts(server);
  const QString url = server.Url();
  for (int i = 0; i < 20; ++i) {
    const std::string header = "X-Real-IP: 192.0.2." + std::to_string(i + 1);
    PostRaw(url, Body(BuildLogin(), "nobody" + QByteArray::number(i) + "@example.org", "x"), "127.0.0.2",
            header.c_str());
  }
  const QByteArray black = Body(BuildLogin(), BlackMail, BlackPass);
  EXPECT_EQ(PostRaw(url, black, "127.0.0.2", "X-Real-IP: 192.0.2.100"), QStringLiteral("{\"re\":0}"));
  EXPECT_EQ(PostRaw(url, black, "127.0.0.2"), QStringLiteral("{\"re\":0}"));
  EXPECT_TRUE(LoggedIn(PostRaw(url, black, "127.0.0.3", "X-Real-IP: 127.0.0.2").toStdString()));
}

TEST(ServerLimits, CaptchaFloodFromOneAddressLeavesOthersServed) {
  TServerProcess server;
  ASSERT_GT(server.Port, 0);
  const QByteArray draw = Body(BuildCaptcha(CaptchaField()), "", "");
  int drawn = 0;
  std::string reply;
  while (drawn < 100 && (reply = Post(server, draw, "127.0.0.2")).find("\"id\"") != std::string::npos) ++drawn;
  EXPECT_EQ(reply.substr(0, 40), "{\"re\":-6}");
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 100);
  EXPECT_NE(Post(server, draw, "127.0.0.3").find("\"id\""), std::string::npos);
}

namespace {

struct TPost {
  QByteArray Body;
  std::string From;
};

// Posts all at once, each from its address, until every one is answered or
// Stop is set; Done is told the index of each reply as it comes. Whether all
// were answered.
bool PostAtOnce(const QString& Url, const std::vector<TPost>& Posts, std::vector<std::string>& Replies,
                const std::function<void(size_t)>& Done = {}, const std::atomic<bool>* Stop = nullptr) {
  const QByteArray url = Url.toUtf8();
  CURLM* multi = curl_multi_init();
  Replies.assign(Posts.size(), std::string());
  std::vector<CURL*> handles;
  for (const TPost& p : Posts) {
    CURL* c = RawHandle(url, p.Body, &Replies[handles.size()], p.From.c_str(), 60);
    curl_easy_setopt(c, CURLOPT_PRIVATE, static_cast<void*>(&Replies[handles.size()]));
    curl_multi_add_handle(multi, c);
    handles.push_back(c);
  }
  int running = 1;
  while (running > 0 && !(Stop && *Stop)) {
    curl_multi_perform(multi, &running);
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE || !Done) continue;
      void* reply = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &reply);
      Done(static_cast<size_t>(static_cast<std::string*>(reply) - Replies.data()));
    }
  }
  for (CURL* c : handles) {
    curl_multi_remove_handle(multi, c);
    curl_easy_cleanup(c);
  }
  curl_multi_cleanup(multi);
  return running == 0;
}

// Wrong logins at e-mail addresses that do not exist, all sent at once from
// Addresses loopback addresses (127.0.1.x), PerAddress from each: each costs
// the server a password hash, and none trips a throttle of an account.
class TLoginFlood {
 public:
  TLoginFlood(const QString& Url, int Addresses, int PerAddress) {
    FThread = std::thread([=, this] { Run(Url, Addresses, PerAddress); });
  }
  ~TLoginFlood() {
    FStop = true;
    FThread.join();
  }
  // Until every request has its answer, or TimeoutMs passed.
  bool WaitDone(int TimeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!FDone && clock.elapsed() < TimeoutMs) QThread::msleep(10);
    return FDone;
  }

  std::atomic<int> Checked{0};  // answered after a check
  std::atomic<int> Refused{0};  // answered -4

 private:
  void Run(const QString& Url, int Addresses, int PerAddress) {
    std::vector<TPost> posts;
    for (int a = 0; a < Addresses; ++a)
      for (int k = 0; k < PerAddress; ++k) {
        const QByteArray mail = "flood-" + QByteArray::number(a) + "-" + QByteArray::number(k) + "@example.org";
        posts.push_back({Body(BuildLogin(), mail, "wrong"), "127.0.1." + std::to_string(1 + a)});
      }
    std::vector<std::string> replies;
    FDone = PostAtOnce(Url, posts, replies, [&](size_t I) {
      if (replies[I] == "{\"re\":0}") ++Checked;
      if (replies[I] == "{\"re\":-4}") ++Refused;
    }, &FStop);
  }

  std::thread FThread;
  std::atomic<bool> FStop{false}, FDone{false};
};

}  // namespace

// A flood of wrong logins from many addresses leaves a newcomer's login and
// captcha served at once: addresses take turns, those whose checks failed
// lately wait behind the others, and captchas are drawn apart from the
// hashing. Counted in password checks served to the flood while the
// newcomer waited, not in time: in turns that is about one check for each
// flooding address in good standing, and a few that finish while the
// request is on its way on a loaded machine; first come, first served it
// would be the whole backlog, well over a hundred in either case.
TEST(ServerLimits, HashingFloodFromManyAddressesLeavesANewcomerServed) {
  struct Case {
    const char* Name;
    int Addresses, PerAddress;
    bool FailedBefore;  // each flooding address failed a check before the flood
  };
  const Case cases[] = {
      {"a few addresses, many requests each", 14, 19, false},
      {"many addresses that failed before", 120, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TServerProcess server({QStringLiteral("--threads"), QStringLiteral("8")});
    ASSERT_GT(server.Port, 0);
    AddAccounts(server);
    if (c.FailedBefore) {
      TLoginFlood before(server.Url(), c.Addresses, 1);
      ASSERT_TRUE(before.WaitDone(60000));
      ASSERT_EQ(before.Checked.load(), c.Addresses);
    }
    TLoginFlood flood(server.Url(), c.Addresses, c.PerAddress);
    QElapsedTimer started;
    started.start();
    while (flood.Checked == 0 && started.elapsed() < 10000) QThread::msleep(5);
    ASSERT_GT(flood.Checked.load(), 0);

    // The reply, and the checks the flood was served while it waited.
    auto served = [&](const QByteArray& Body, const char* From, int& Checks) {
      const int before = flood.Checked;
      const std::string reply = Post(server, Body, From);
      Checks = flood.Checked - before;
      return reply;
    };
    const QByteArray captcha = Body(BuildCaptcha(CaptchaField()), "", "");
    constexpr int InTurns = 40;
    int checks = 0;
    EXPECT_TRUE(LoggedIn(served(Body(BuildLogin(), WhiteMail, WhitePass), "127.0.2.1", checks)));
    EXPECT_LE(checks, InTurns) << "the newcomer's login waited";
    EXPECT_NE(served(captcha, "127.0.2.1", checks).find("\"id\""), std::string::npos);
    EXPECT_LE(checks, InTurns) << "the newcomer's captcha waited";
    // Even from a flooding address a captcha waits for no hash.
    EXPECT_NE(served(captcha, "127.0.1.1", checks).find("\"id\""), std::string::npos);
    EXPECT_LE(checks, InTurns) << "the captcha waited behind its address's checks";
    EXPECT_FALSE(flood.WaitDone(0)) << "the flood was over before the newcomer came";
  }
}

namespace {

// Accounts written straight into the server's file, as players registered
// long ago, each with a password of its own hashed at the given cost:
// player-N@example.org with pass-N.
void AddPlayers(TServerProcess& Server, int Count, int Iterations) {
  QString sql = QStringLiteral("INSERT INTO accounts(email, password, login, country, registered) VALUES ");
  QVariantList values;
  for (int i = 0; i < Count; ++i) {
    sql += QLatin1String(i ? ", " : "") + QStringLiteral("(?, ?, 'Player', 'DEU', '2026-01-01')");
    values << QStringLiteral("player-%1@example.org").arg(i) << HashPassword("pass-" + QByteArray::number(i), Iterations);
  }
  ASSERT_TRUE(Server.OnFile(sql, values));
}

QByteArray PlayerLogin(int I) {
  return Body(BuildLogin(), "player-" + QByteArray::number(I) + "@example.org", "pass-" + QByteArray::number(I));
}

}  // namespace

// After a start every returning player's first request needs a full
// password check. A crowd of them at once, each from an address of its own,
// is checked, none refused as busy, after the first start as after a
// restart.
TEST(ServerLimits, ReturningCrowdIsCheckedWithoutABusyRefusal) {
  constexpr int Players = 700;
  TServerProcess server({QStringLiteral("--threads"), QStringLiteral("2")});
  ASSERT_GT(server.Port, 0);
  AddPlayers(server, Players, 10000);
  std::vector<TPost> logins;
  for (int i = 0; i < Players; ++i)
    logins.push_back({PlayerLogin(i), "127.0." + std::to_string(10 + i / 200) + "." + std::to_string(1 + i % 200)});
  for (const char* round : {"after the start", "after a restart"}) {
    SCOPED_TRACE(round);
    std::vector<std::string> replies;
    ASSERT_TRUE(PostAtOnce(server.Url(), logins, replies));
    const auto refused = std::find_if(replies.begin(), replies.end(), [](const std::string& r) { return !LoggedIn(r); });
    EXPECT_EQ(std::count_if(refused, replies.end(), [](const std::string& r) { return !LoggedIn(r); }), 0)
        << "such as " << (refused == replies.end() ? std::string() : *refused);
    server.Kill();
    server.Start();
    ASSERT_GT(server.Port, 0);
  }
}

// Requests of one account with one password that come while its password
// is checked wait for that check instead of queueing checks of their own:
// none is refused for the crowd from its address.
TEST(ServerLimits, RequestsOfOneAccountShareItsCheck) {
  constexpr int Requests = 40;
  TServerProcess server({QStringLiteral("--threads"), QStringLiteral("2")});
  ASSERT_GT(server.Port, 0);
  // A check that lasts while every request comes.
  AddPlayers(server, 1, 2000000);
  std::vector<std::string> replies;
  ASSERT_TRUE(PostAtOnce(server.Url(), std::vector<TPost>(Requests, TPost{PlayerLogin(0), "127.0.0.2"}), replies));
  for (const std::string& reply : replies) EXPECT_TRUE(LoggedIn(reply)) << reply;
}
