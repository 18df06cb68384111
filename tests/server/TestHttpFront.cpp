// The front's counts of a connection while it is handed over: from the
// moment the front lets go of it until the taker has entered it, it is in
// neither's table, yet still holds its place against the caps.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QString>
#include <mutex>
#include <string>
#include <vector>

#include "UnitHttpFront.h"

namespace {

// A connection to the front from a loopback address of its own.
class TClient {
 public:
  TClient(quint16 Port, const char* From, const std::string& Sent = {}) {
    FSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, From, &a.sin_addr);
    (void)!bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a);
    a.sin_port = htons(Port);
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (connect(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && !Sent.empty())
      (void)!send(FSocket, Sent.data(), Sent.size(), MSG_NOSIGNAL);
  }
  ~TClient() { close(FSocket); }
  // Whether the front closed it within TimeoutMs.
  bool ClosedWithin(int TimeoutMs) {
    pollfd p{FSocket, POLLIN, 0};
    char c = 0;
    return poll(&p, 1, TimeoutMs) > 0 && recv(FSocket, &c, 1, MSG_DONTWAIT) <= 0;
  }

 private:
  int FSocket = -1;
};

// Taken sockets are kept unentered until the test enters them.
class TTaker {
 public:
  explicit TTaker(bool Takes) : FTakes(Takes) {}
  ~TTaker() {
    for (int s : FTaken) close(s);
  }
  bool Take(int Socket) {
    std::lock_guard lock(FMutex);
    if (!FTakes) {
      close(Socket);
      ++FRefused;
      return false;
    }
    FTaken.push_back(Socket);
    return true;
  }
  // Until something was handed over.
  int WaitHandedOver() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
      {
        std::lock_guard lock(FMutex);
        if (!FTaken.empty()) return FTaken.front();
        if (FRefused > 0) return -1;
      }
      usleep(1000);
    }
    ADD_FAILURE() << "nothing handed over";
    return -1;
  }

 private:
  const bool FTakes;
  std::mutex FMutex;
  std::vector<int> FTaken;
  int FRefused = 0;
};

const std::string Complete = "POST /actionV.php HTTP/1.0\r\n\r\n";

}  // namespace

TEST(HttpFront, AHandedOverRequestKeepsItsPlaceAgainstTheCaps) {
  struct Case {
    const char* What;
    unsigned MaxConnections, MaxPerAddress;
    bool Takes;
    const char* Newcomer;
    bool Refused;  // the newcomer, while the request is handed over
  };
  const Case cases[] = {
      {"per address", 10, 1, true, "127.0.0.2", true},
      {"in total", 1, 10, true, "127.0.0.3", true},
      {"refused hand-over, per address", 10, 1, false, "127.0.0.2", false},
      {"refused hand-over, in total", 1, 10, false, "127.0.0.3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    THttpFront::TSettings settings;
    settings.MaxConnections = c.MaxConnections;
    settings.MaxPerAddress = c.MaxPerAddress;
    settings.HeadMs = settings.IdleMs = settings.RequestMs = 10000;
    settings.HeadLimit = 1024;
    settings.InService = 4;
    TTaker taker(c.Takes);
    THttpFront front(settings, [&taker](int Socket, const sockaddr*, socklen_t) { return taker.Take(Socket); });
    sockaddr_in listen{};
    listen.sin_family = AF_INET;
    listen.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QString error;
    ASSERT_TRUE(front.Listen(reinterpret_cast<sockaddr*>(&listen), sizeof listen, error)) << error.toStdString();

    TClient first(front.Port(), "127.0.0.2", Complete);
    const int handed = taker.WaitHandedOver();
    {
      TClient newcomer(front.Port(), c.Newcomer);
      EXPECT_EQ(newcomer.ClosedWithin(c.Refused ? 2000 : 200), c.Refused);
    }
    if (!c.Takes) continue;
    // Entered, it is counted once; left, its place is free.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.2", &from.sin_addr);
    const THttpFront::TArrival arrival = front.Entered(handed, reinterpret_cast<sockaddr*>(&from));
    EXPECT_EQ(arrival.Key, "127.0.0.2");
    {
      TClient newcomer(front.Port(), c.Newcomer);
      EXPECT_TRUE(newcomer.ClosedWithin(2000)) << "entered";
    }
    front.Left(arrival.Key, false, arrival.Order);
    TClient newcomer(front.Port(), c.Newcomer);
    EXPECT_FALSE(newcomer.ClosedWithin(200)) << "left";
  }
}
