// The post itself, seen from a bare endpoint: what goes on the wire, what a
// silent or absent server does to the caller.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTranslator>
#include <atomic>
#include <string>
#include <thread>

#include "ServerFixture.h"
#include "UnitRequests.h"

namespace {

// Accepts one connection on a loopback port, keeps what arrives, and answers
// with Reply unless told to stay silent.
class TBareEndpoint {
 public:
  // Binds port 0 on loopback and reads the chosen port back before the serving thread starts, so
  // Port is already set when Url is called.
  explicit TBareEndpoint(std::string Reply, bool Silent = false) : FReply(std::move(Reply)), FSilent(Silent) {
    FListen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(FListen, 4);
    socklen_t len = sizeof a;
    getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len);
    Port = ntohs(a.sin_port);
    FThread = std::thread([this] { Serve(); });
  }
  // FStop must be set before the join: Serve checks it every 50 ms, and a silent endpoint waits
  // for nothing else.
  ~TBareEndpoint() {
    FStop = true;
    FThread.join();
    close(FListen);
  }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/actionV.php").arg(Port); }

  int Port = 0;
  // Filled by the serving thread before it answers, so the test reads it once the request has
  // returned.
  std::string Received;

 private:
  // Accepts one connection only, and reads until the request is complete by its Content-Length, or
  // the peer closes, or the endpoint is stopped. A poll that times out with the request complete
  // also ends the reading.
  void Serve() {
    pollfd p{FListen, POLLIN, 0};
    while (!FStop && poll(&p, 1, 50) == 0) {
    }
    if (FStop) return;
    const int s = accept(FListen, nullptr, nullptr);
    char buf[4096];
    pollfd q{s, POLLIN, 0};
    while (!FStop) {
      if (poll(&q, 1, 50) <= 0) {
        if (Complete()) break;
        continue;
      }
      const ssize_t n = read(s, buf, sizeof buf);
      if (n <= 0) break;
      Received.append(buf, static_cast<size_t>(n));
      if (Complete()) break;
    }
    while (FSilent && !FStop) usleep(20000);
    if (!FSilent) {
      // The Content-Length tells the client where the body ends; for an empty reply it is 0.
      const std::string answer = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(FReply.size()) + "\r\n\r\n" + FReply;
      // A client that stops reading must not end the test by a signal.
      (void)!send(s, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
    close(s);
  }
  // True once the blank line after the headers has arrived and the body reaches Content-Length.
  // Headers ending at index 100 with "Content-Length: 20" need 100 + 4 + 20 = 124 bytes. With no
  // such header it stays false, and reading goes on until the peer closes. stoul stops at the "\r"
  // after the digits.
  bool Complete() const {
    const auto end = Received.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const auto at = Received.find("Content-Length: ");
    return at != std::string::npos && Received.size() >= end + 4 + std::stoul(Received.substr(at + 16));
  }

  std::string FReply;
  bool FSilent;
  int FListen = -1;
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

}  // namespace

TEST(Transport, PostsOneHttp10BodyWithTheMembersInOrder) {
  TClientFixture f;
  TBareEndpoint endpoint("{\"re\":1}");
  f.Configure(endpoint.Url());
  f.LogInAs("someone@example.org", "pass \"word\"");
  TGame game;
  game.GameId = 7;
  game.Status = 4;
  game.LastMover = 3;
  game.MoveText = "x Pb I:a2 - I:b3";
  QString reply;
  ASSERT_TRUE(DataModuleDM->ServerRequest(BuildSendMove(game), reply));
  EXPECT_EQ(reply, QStringLiteral("{\"re\":1}"));
  EXPECT_TRUE(f.Boxes.empty());

  const std::string& r = endpoint.Received;
  EXPECT_EQ(r.rfind("POST /actionV.php HTTP/1.0\r\n", 0), 0u) << r;
  EXPECT_NE(r.find("User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"), std::string::npos);
  EXPECT_NE(r.find("Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"), std::string::npos);
  // The body is sent with no Content-Type header at all.
  EXPECT_EQ(r.find("Content-Type"), std::string::npos);

  const QString body = QString::fromUtf8(r.substr(r.find("\r\n\r\n") + 4));
  EXPECT_TRUE(body.startsWith(QStringLiteral("{\"p1\":\"34\",\"p4\":\"7\",\"p5\":\"4\",")));
  const TReply parsed = TReply::Parse(body);
  ASSERT_TRUE(parsed.IsObject());
  QString email, password;
  // The expected p2 and p3 come from the same EncryptField the client uses, so no fixed ciphertext
  // is assumed; the quotes in the password must survive the encoding.
  DataModuleDM->EncryptField(QStringLiteral("someone@example.org"), email);
  DataModuleDM->EncryptField(QStringLiteral("pass \"word\""), password);
  EXPECT_TRUE(body.endsWith(QStringLiteral(",\"p2\":\"%1\",\"p3\":\"%2\"}").arg(email, password)));
  EXPECT_EQ(parsed.Text("p29"), QStringLiteral("x Pb I:a2 - I:b3"));
}

TEST(Transport, SilentServerEndsAfterTheTimeOut) {
  TClientFixture f;
  TBareEndpoint endpoint("", true);
  // The second argument to Configure shortens the wait, so the call must end well within the 5 s
  // bound checked below.
  f.Configure(endpoint.Url(), 1);
  QElapsedTimer clock;
  clock.start();
  TReply reply;
  EXPECT_FALSE(DataModuleDM->ServerExchange(BuildLogin(), reply));
  EXPECT_LT(clock.elapsed(), 5000);
  // Two boxes: first the transport's error, then the general notice that the request failed.
  ASSERT_EQ(f.Boxes.size(), 2u);
  EXPECT_EQ(f.Boxes[0].Caption, QStringLiteral("Error!"));
  EXPECT_EQ(f.Boxes[0].Icon, TMsgIcon::Error);
  // "imeout" matches both "Timeout" and "timeout".
  EXPECT_TRUE(f.Boxes[0].Text.contains(QStringLiteral("imeout")) || f.Boxes[0].Text.contains(QStringLiteral("timed out")))
      << f.Boxes[0].Text.toStdString();
  EXPECT_EQ(f.Boxes[1].Text, QStringLiteral("The request failed."));
}

TEST(Transport, ServerDownGivesTheTransportMessageAtOnce) {
  TClientFixture f;
  int port = 0;
  {
    // The endpoint is destroyed at the end of this scope before anything connects, so its port is
    // closed when the request is made.
    TBareEndpoint probe("");  // a port that was free a moment ago and is closed now
    port = probe.Port;
  }
  f.Configure(QStringLiteral("http://127.0.0.1:%1/actionV.php").arg(port));
  QElapsedTimer clock;
  clock.start();
  QString reply = QStringLiteral("unchanged");
  EXPECT_FALSE(DataModuleDM->ServerRequest(BuildLogin(), reply));
  EXPECT_LT(clock.elapsed(), 5000);  // refused at once, not after the 15 s time-out
  // On failure the out-parameter is left as it was.
  EXPECT_EQ(reply, QStringLiteral("unchanged"));
  ASSERT_EQ(f.Boxes.size(), 1u);
  EXPECT_EQ(f.Boxes[0].Caption, QStringLiteral("Error!"));
  EXPECT_FALSE(f.Boxes[0].Text.isEmpty());
}

// A reply far beyond any the game server gives is cut off while it arrives,
// so that a broken or hostile server cannot fill the program's memory; a
// large reply of the usual kind still goes through whole.
TEST(Transport, ReplyBeyondTheCapIsRefusedWhileItArrives) {
  const struct {
    size_t bytes;
    bool accepted;
  } cases[] = {{1u << 20, true}, {24u << 20, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    TClientFixture f;
    // The padding is wrapped in valid JSON, so the accepted case fails only on size, never on
    // parsing.
    const std::string padding = "{\"re\":1,\"pad\":\"" + std::string(c.bytes, 'x') + "\"}";
    TBareEndpoint endpoint(padding);
    f.Configure(endpoint.Url());
    QString reply = QStringLiteral("unchanged");
    EXPECT_EQ(DataModuleDM->ServerRequest(BuildLogin(), reply), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(reply.size(), static_cast<qsizetype>(padding.size()));
      EXPECT_TRUE(f.Boxes.empty());
      continue;
    }
    EXPECT_EQ(reply, QStringLiteral("unchanged"));
    ASSERT_EQ(f.Boxes.size(), 1u);
    EXPECT_EQ(f.Boxes[0].Text, QStringLiteral("The server's reply is too large."));
    EXPECT_EQ(f.Boxes[0].Caption, QStringLiteral("Error!"));
  }
}

// The common failures are told in the interface's language, the transport's
// own words after them.
TEST(Transport, CommonFailuresAreToldInTheInterfaceLanguage) {
  TClientFixture f;
  int closedPort = 0;
  {
    TBareEndpoint probe("");
    closedPort = probe.Port;
  }
  QTranslator russian;
  // The translation file is looked for next to the test executable.
  ASSERT_TRUE(russian.load(QCoreApplication::applicationDirPath() + QStringLiteral("/quorvalint_ru.qm")));
  struct TCase {
    const char* Kind;
    const char* English;
    const char* Russian;
  };
  const TCase cases[] = {
      {"refused", "The server refused the connection or cannot be reached.", "Сервер отказал в соединении или недоступен."},
      {"time-out", "The server did not answer in time.", "Сервер не ответил вовремя."},
      {"name", "The server's name was not found.", "Имя сервера не найдено."},
  };
  // English first, then with the Russian translator installed; it is removed at the end so that
  // later tests see English.
  for (const bool inRussian : {false, true}) {
    if (inRussian) QCoreApplication::installTranslator(&russian);
    for (const TCase& c : cases) {
      // A silent endpoint is made for each case but is used only by the time-out case.
      TBareEndpoint silent("", true);
      const std::string kind = c.Kind;
      if (kind == "refused") f.Configure(QStringLiteral("http://127.0.0.1:%1/actionV.php").arg(closedPort));
      if (kind == "time-out") f.Configure(silent.Url(), 1);
      // The .invalid domain is reserved and never resolves, so the name lookup fails.
      if (kind == "name") f.Configure(QStringLiteral("http://no-such-host.invalid/actionV.php"), 5);
      f.Boxes.clear();
      QString reply;
      EXPECT_FALSE(DataModuleDM->ServerRequest(BuildLogin(), reply));
      ASSERT_EQ(f.Boxes.size(), 1u) << c.Kind;
      const QString text = f.Boxes[0].Text;
      const QString said = QString::fromUtf8(inRussian ? c.Russian : c.English);
      // The expected form is the translated sentence, then "\n(", the transport's own text and
      // ")". Those three added characters are why the size must be more than said.size() + 3: the
      // text inside the parentheses must not be empty.
      EXPECT_TRUE(text.startsWith(said + QStringLiteral("\n(")) && text.size() > said.size() + 3 && text.endsWith(u')'))
          << text.toStdString();
    }
  }
  QCoreApplication::removeTranslator(&russian);
}
