// server_load: honest players polling their games on a game server on
// loopback, alone and while others attack it or write at the same time, then
// the highest rate of polls sent back to back. Prints, for every scenario,
// the latency percentiles and failures of the honest polls, how many
// newcomers were served and how fast, where games move the legal moves
// refused and the writes acknowledged a second, and the server's memory
// (resident and peak during the scenario).
//
//   server_load [--players 500] [--seconds 20] [--interval-ms 5000]
//               [--scenarios quiet,guess,idle,slow-body,captcha,max-rate]
//               [--server PATH] [--server-args "--threads 8 ..."]
//               [--newcomer-ms 1000] [--fill 2100] [--fill-addresses 42]
//               [--drip-ms 5000] [--body-length 400] [--games 100] [--creators 64]
//
// One command line per scenario, as measured for the server's README:
//
//   server_load --players 2000 --seconds 20 --scenarios slow-headers
//   server_load --players 2000 --seconds 20 --scenarios idle-full
//   server_load --players 2000 --seconds 20 --fill 10000 --fill-addresses 157 --scenarios body-drip
//   server_load --players 2000 --seconds 20 --scenarios idle-full-1.1
//   server_load --players 2000 --seconds 20 --scenarios flood-128
//   server_load --players 2000 --seconds 20 --scenarios flood-256
//   server_load --players 2000 --seconds 20 --scenarios moves
//   server_load --players 2000 --seconds 20 --scenarios moves-kill
//
// (or several at once, --scenarios slow-headers,idle-full,...: they run one
// after another on the same server).
//
// A single dripping connection, which the header deadline must close (the
// tool prints how long the connections lived):
//
//   server_load --players 2000 --seconds 30 --fill 1 --fill-addresses 1 --scenarios slow-headers
//
// It starts its own server (the one built beside it, or PATH, with the extra
// arguments given) on a temporary data folder, adds the accounts, seats four
// players in each game and logs everyone in; then each scenario runs for the
// given time after one interval of warming up. Honest players make a new
// connection per request, as the program does, and give up after the
// program's time-out; every honest player from an address of its own
// (127.1.x.y), the attackers from others (127.0.x.y, 127.4.x.y, 127.5.x.y),
// as on the Internet. Everything stays on loopback and ends after the given
// time; the tool raises its own limit of open files to the hard one.
//
// In every scenario but max-rate, newcomers arrive, one every --newcomer-ms
// from an address of its own (127.3.x.y): each logs in to an account that has
// not logged in before (a slow password check) and draws a captcha, both at
// once.
//
// Scenarios:
//   quiet      honest polls only
//   guess      four clients send logins with wrong passwords, every other one
//              for an account that exists, as fast as they are answered, each
//              request from another source address (the throttles per address
//              do not help)
//   idle       one client holds up to 1,000 idle connections, reopening what
//              the server closes
//   slow-body  one client sends a 100 MB body in 64 KiB pieces at 10 MB/s,
//              reconnecting whenever the server cuts it off
//   captcha    four clients draw captchas as fast as they are answered, from
//              ever other source addresses
//   max-rate   no honest polls: eight threads with eight polls in flight
//              each poll back to back, each on a new connection (the server
//              closes every one after its reply); the rate is the figure
//   slow-headers  --fill connections (2,100) from --fill-addresses addresses
//              (42, so 50 each, under the cap per address) send a request
//              line and then one header line every --drip-ms (5 s), never
//              finishing; each one the server closes is opened again
//   idle-full  the same connections send nothing at all
//   body-drip  the same connections each send a complete head declaring a
//              body of --body-length bytes (400; one beyond what the
//              server waits for in the socket, such as 50000, is handed on
//              with its head), then one byte of the body every --drip-ms;
//              with --fill-addresses 157 (64 each, the cap per address) they
//              are more than the default table holds
//   idle-full-1.1  the same connections each send one complete HTTP/1.1
//              request (a poll), read the reply and then send nothing
//   flood-N    N concurrent logins with wrong passwords for unknown e-mail
//              addresses (flood-128, flood-256), nineteen from each address,
//              one under the throttle per address, as fast as answered
//   moves      the first --games games (100) are played with random legal
//              moves, each chosen through the rules as the board offers them
//              and sent by the account seated in the colour to move (a
//              finished game is followed by a new one), while --creators
//              clients (64) create two-player games and seat both of their
//              accounts as fast as answered; every refused move is a fault.
//              Prints the writes (moves, creates, joins) answered in the
//              measured time as taken, a second, and those refused
//   moves-kill the same, and half way the server is killed (SIGKILL) with
//              writes in flight and started again on the same data; then each
//              game must hold the last position whose move was acknowledged
//              (or the one sent without an answer). Prints when the server
//              listened again, the honest polls sent from then on that were
//              refused or failed (no reply within the time-out), and how long
//              until every player had a poll served again
//
// The exit code is 2 when an honest poll failed (in moves-kill only one sent
// once the server listened again: polls fail while it is down), a legal move
// was refused, or a game lost an acknowledged move or could not be polled
// after the restart.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RawPost.h"
#include "ServerMoves.h"
#include "UnitGame.h"
#include "UnitPlay.h"
#include "UnitPosition.h"
#include "UnitRequests.h"
#include "UnitServerConfig.h"
#include "UnitServerStore.h"
#include "UnitType.h"

namespace {

struct TPlayer {
  std::string From;  // the player's own source address
  QByteArray Email;
  QByteArray Password;
  int32_t GameId = 0;
  QByteArray PollBody;
  qint64 Due = 0;     // ms on the run clock
  double SentAt = 0;  // ms, to the microsecond
  std::string Reply;
  CURL* Handle = nullptr;
  bool Busy = false;
};

// The server's port; it changes when a scenario restarts the server.
std::atomic<int> Port{0};
const TServerConfig Config = DefaultServerConfig();

std::string Url() { return "http://127.0.0.1:" + std::to_string(Port.load()) + "/actionV.php"; }

size_t Collect(char* Data, size_t Size, size_t Count, void* Target) {
  static_cast<std::string*>(Target)->append(Data, Size * Count);
  return Size * Count;
}

// A request as the program makes it: HTTP/1.0, a new connection each time,
// given up after the program's time-out.
void Prepare(CURL* C, const QByteArray& Body, std::string* Reply, const char* From = nullptr) {
  curl_easy_reset(C);
  curl_easy_setopt(C, CURLOPT_URL, Url().c_str());
  curl_easy_setopt(C, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(C, CURLOPT_POSTFIELDS, Body.constData());
  curl_easy_setopt(C, CURLOPT_POSTFIELDSIZE, static_cast<long>(Body.size()));
  curl_easy_setopt(C, CURLOPT_TIMEOUT, static_cast<long>(Config.TimeoutSeconds));
  curl_easy_setopt(C, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(C, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(C, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(C, CURLOPT_WRITEDATA, Reply);
  if (From) curl_easy_setopt(C, CURLOPT_INTERFACE, From);
}

// One request, waited for.
std::string Post(const QByteArray& Body, const char* From = nullptr) {
  CURL* c = curl_easy_init();
  std::string reply;
  Prepare(c, Body, &reply, From);
  curl_easy_perform(c);
  curl_easy_cleanup(c);
  return reply;
}

// One request of the player's, from its own address: the reply as it came
// (empty when none did), and parsed.
std::string Send(const QString& Fragment, const TPlayer& P) {
  return Post(Body(Fragment, P.Email, P.Password), P.From.c_str());
}
TReply Ask(const QString& Fragment, const TPlayer& P) {
  return TReply::Parse(QString::fromStdString(Send(Fragment, P)));
}

// Runs Work(i) for i in [0, Count) on eight threads.
void InParallel(int Count, const std::function<void(int)>& Work) {
  std::atomic<int> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i; (i = next++) < Count;) Work(i);
    });
  for (std::thread& t : threads) t.join();
}

struct TFigures {
  std::vector<double> Latencies;  // ms
  long Failures = 0;
  double Seconds = 0;
  void Print(const char* Name) {
    std::sort(Latencies.begin(), Latencies.end());
    auto at = [&](double P) {
      if (Latencies.empty()) return 0.0;
      return Latencies[std::min(Latencies.size() - 1, static_cast<size_t>(P / 100.0 * static_cast<double>(Latencies.size())))];
    };
    std::printf("%-10s polls %8zu  failed %5ld  rate %8.1f/s  ms: p50 %6.2f  p99 %7.2f  max %8.2f", Name,
                Latencies.size(), Failures, static_cast<double>(Latencies.size()) / Seconds, at(50), at(99),
                Latencies.empty() ? 0.0 : Latencies.back());
  }
};

bool PolledFine(CURLcode Result, const std::string& Reply) {
  return Result == CURLE_OK && TReply::Parse(QString::fromStdString(Reply)).Records().value(0).Int("STATUS") >= 2;
}

// One honest poll, kept to tell afterwards how the players fared around a
// restart; times in ms on the run clock.
struct TPollRecord {
  size_t Player = 0;
  double SentMs = 0, DoneMs = 0;
  bool Answered = false;  // a reply came, before the time-out
  bool Served = false;    // and it was the game
};

// Every player polls at its own phase of the interval, each over a new
// connection; the first interval of the Run clock warms up and is not
// measured. Every poll is recorded in Log, if given, in the order answered.
TFigures HonestPolls(std::vector<TPlayer>& All, int Interval, int Seconds, const QElapsedTimer& Run,
                     std::vector<TPollRecord>* Log = nullptr) {
  TFigures f;
  CURLM* multi = curl_multi_init();
  for (TPlayer& p : All) {
    p.Handle = curl_easy_init();
    p.Due = QRandomGenerator::global()->bounded(Interval);
  }
  const qint64 warmup = Interval;
  const qint64 end = warmup + static_cast<qint64>(Seconds) * 1000;
  int running = 0;
  while (true) {
    const qint64 now = Run.elapsed();
    if (now >= end && running == 0) break;
    for (TPlayer& p : All)
      if (!p.Busy && now < end && now >= p.Due) {
        p.Reply.clear();
        Prepare(p.Handle, p.PollBody, &p.Reply, p.From.c_str());
        curl_easy_setopt(p.Handle, CURLOPT_PRIVATE, &p);
        p.SentAt = static_cast<double>(Run.nsecsElapsed()) / 1e6;
        p.Busy = true;
        curl_multi_add_handle(multi, p.Handle);
      }
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      TPlayer* p = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&p));
      const double done = static_cast<double>(Run.nsecsElapsed()) / 1e6;
      const bool fine = PolledFine(m->data.result, p->Reply);
      if (p->SentAt >= static_cast<double>(warmup)) {
        f.Latencies.push_back(done - p->SentAt);
        if (!fine) ++f.Failures;
      }
      if (Log)
        Log->push_back({static_cast<size_t>(p - All.data()), p->SentAt, done, m->data.result == CURLE_OK, fine});
      curl_multi_remove_handle(multi, p->Handle);
      p->Busy = false;
      p->Due += Interval;
    }
    curl_multi_poll(multi, nullptr, 0, 1, nullptr);
  }
  for (TPlayer& p : All) curl_easy_cleanup(p.Handle);
  curl_multi_cleanup(multi);
  f.Seconds = Seconds;
  return f;
}

// Polls back to back, eight at a time on each of eight threads; curl reuses
// its handles, but each poll makes a new connection, as the server closes
// every one after its reply.
TFigures MaxRate(std::vector<TPlayer>& All, int Seconds) {
  constexpr int Threads = 8, PerThread = 8;
  std::vector<TFigures> per(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t)
    threads.emplace_back([&, t] {
      const std::string url = Url();
      const std::string from = "127.2.0." + std::to_string(1 + t);
      CURLM* multi = curl_multi_init();
      std::vector<CURL*> handles;
      std::vector<std::string> replies(PerThread);
      std::vector<QElapsedTimer> sent(PerThread);
      auto start = [&](int i) {
        CURL* c = handles[static_cast<size_t>(i)];
        const TPlayer& p = All[static_cast<size_t>(t * PerThread + i) % All.size()];
        replies[static_cast<size_t>(i)].clear();
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, p.PollBody.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(p.PollBody.size()));
        sent[static_cast<size_t>(i)].start();
        curl_multi_add_handle(multi, c);
      };
      for (int i = 0; i < PerThread; ++i) {
        CURL* c = curl_easy_init();
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_INTERFACE, from.c_str());
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &replies[static_cast<size_t>(i)]);
        curl_easy_setopt(c, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        handles.push_back(c);
      }
      QElapsedTimer clock;
      clock.start();
      for (int i = 0; i < PerThread; ++i) start(i);
      int running = PerThread;
      while (running > 0) {
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
          if (m->msg != CURLMSG_DONE) continue;
          char* tag = nullptr;
          curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &tag);
          const int i = static_cast<int>(reinterpret_cast<intptr_t>(tag));
          per[static_cast<size_t>(t)].Latencies.push_back(static_cast<double>(sent[static_cast<size_t>(i)].nsecsElapsed()) / 1e6);
          if (!PolledFine(m->data.result, replies[static_cast<size_t>(i)])) ++per[static_cast<size_t>(t)].Failures;
          curl_multi_remove_handle(multi, m->easy_handle);
          if (clock.elapsed() < Seconds * 1000LL) {
            start(i);
            ++running;
          }
        }
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 10, nullptr);
      }
      for (CURL* c : handles) curl_easy_cleanup(c);
      curl_multi_cleanup(multi);
    });
  for (std::thread& t : threads) t.join();
  TFigures all;
  for (TFigures& f : per) {
    all.Latencies.insert(all.Latencies.end(), f.Latencies.begin(), f.Latencies.end());
    all.Failures += f.Failures;
  }
  all.Seconds = Seconds;
  return all;
}

// ---- Attackers: each runs until Stop, on threads of its own. ------------------

std::atomic<bool> Stop{false};
std::atomic<long> AttackRequests{0}, AttackRefused{0};

// Attackers and busy writers would be on machines of their own: here they
// share the cores with the honest players and the server, so they give way,
// lest the figures measure this tool instead of the server.
void GiveWay() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10); }

std::string Address(int A, int B) { return "127.0." + std::to_string(A) + "." + std::to_string(B); }
// The I-th address of the block 127.A.0.0/16.
std::string Dotted(int A, int I) {
  return "127." + std::to_string(A) + "." + std::to_string(I / 250 % 250) + "." + std::to_string(1 + I % 250);
}

// A TCP connection to the server from the given address, or -1. Unless Wait,
// the socket is non-blocking and returned while the connection is still
// being made, for a poll to tell when it is.
int Connect(const std::string& From, bool Wait = true) {
  const int s = socket(AF_INET, SOCK_STREAM | (Wait ? 0 : SOCK_NONBLOCK), 0);
  if (s < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, From.c_str(), &local.sin_addr);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(Port.load()));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && (Wait || errno != EINPROGRESS))) {
    close(s);
    return -1;
  }
  return s;
}

// Whether the server has closed the socket (or sent anything at all).
bool Ended(int Socket) {
  pollfd p{Socket, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

std::vector<std::thread> Guessers(const std::vector<TPlayer>& All) {
  std::vector<std::thread> t;
  for (int g = 0; g < 4; ++g)
    t.emplace_back([g, &All] {
      GiveWay();
      for (int i = 0; !Stop; ++i) {
        const std::string from = Address(2 + g, 1 + i % 250);
        // Every other guess at an account that exists.
        const QByteArray mail = i % 2 ? All[static_cast<size_t>(i / 2 * 4 + g) % All.size()].Email
                                      : "guess" + QByteArray::number(g) + "-" + QByteArray::number(i) + "@example.org";
        const std::string reply = Post(Body(BuildLogin(), mail, "wrong-password"), from.c_str());
        ++AttackRequests;
        if (reply != "{\"re\":0}") ++AttackRefused;
      }
    });
  return t;
}

std::vector<std::thread> IdleHolder() {
  std::vector<std::thread> t;
  t.emplace_back([] {
    GiveWay();
    std::vector<int> open;
    while (!Stop) {
      std::erase_if(open, [](int s) {
        if (!Ended(s)) return false;
        close(s);
        ++AttackRefused;
        return true;
      });
      while (open.size() < 1000 && !Stop) {
        const int s = Connect(Address(0, 2));
        ++AttackRequests;
        if (s < 0) break;
        open.push_back(s);
      }
      usleep(200000);
    }
    for (int s : open) close(s);
  });
  return t;
}

std::vector<std::thread> SlowBody() {
  std::vector<std::thread> t;
  t.emplace_back([] {
    GiveWay();
    const std::string piece(64 * 1024, 'a');
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    long long sent = 0;
    while (!Stop && sent < 100LL * 1024 * 1024) {
      const int s = Connect(Address(0, 3));
      ++AttackRequests;
      if (s < 0) {
        usleep(100000);
        continue;
      }
      const std::string head = "POST /actionV.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
      (void)!send(s, head.data(), head.size(), MSG_NOSIGNAL);
      // 64 KiB every 6.4 ms: 10 MB/s, until the server cuts it off.
      while (!Stop && sent < 100LL * 1024 * 1024 && !Ended(s)) {
        const std::string chunk = size + piece + "\r\n";
        if (send(s, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) break;
        sent += static_cast<long long>(piece.size());
        usleep(6400);
      }
      ++AttackRefused;
      close(s);
    }
  });
  return t;
}

QByteArray CaptchaBody() { return Body(BuildCaptcha(CaptchaField()), "", ""); }

// ---- Connections that fill the server's table ---------------------------------
//
// Count connections spread evenly over Addresses source addresses (127.4.0.x),
// so that no address passes the cap per address; every one the server closes
// is opened again. What they do once connected:
enum class THold {
  Drip,          // the request line, then one header line every DripMs, never ending
  BodyDrip,      // Request, a complete head declaring a body, then one byte of it every DripMs
  Idle,          // nothing at all
  AfterRequest,  // one complete HTTP/1.1 request, its reply read, then nothing
};
std::atomic<long> AttackHeld{0};
// In ms: the longest a connection lived before the server closed it, and the
// age of the oldest one open.
std::atomic<qint64> AttackLongest{0}, AttackOldest{0};

std::vector<std::thread> TableFillers(THold Kind, int Count, int Addresses, int DripMs, const QByteArray& Request) {
  std::vector<std::thread> t;
  t.emplace_back([=] {
    GiveWay();
    struct TSlot {
      int Socket = -1;
      bool Connected = false;
      qint64 Since = 0, Next = 0;  // connecting or connected since; next header line or reopening
      int Lines = 0;
    };
    std::vector<TSlot> table(static_cast<size_t>(Count));
    QElapsedTimer clock;
    clock.start();
    auto drop = [&](TSlot& S, qint64 Now) {
      close(S.Socket);
      if (S.Connected) {
        ++AttackRefused;
        --AttackHeld;
        AttackLongest = std::max(AttackLongest.load(), Now - S.Since);
      }
      S = TSlot{};
      S.Next = Now + 100;
    };
    auto send = [](const TSlot& S, const std::string& Text) {
      return ::send(S.Socket, Text.data(), Text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(Text.size());
    };
    std::vector<pollfd> fds;
    std::vector<size_t> of;
    char sink[16384];
    while (!Stop) {
      qint64 now = clock.elapsed();
      fds.clear();
      of.clear();
      for (size_t i = 0; i < table.size(); ++i) {
        TSlot& s = table[i];
        if (s.Socket < 0 && now >= s.Next) {
          s.Socket = Connect(Dotted(4, static_cast<int>(i) % Addresses), false);
          ++AttackRequests;
          s.Since = now;
          if (s.Socket < 0) s.Next = now + 100;
        }
        if (s.Socket < 0) continue;
        if (!s.Connected && now - s.Since > 5000) {
          drop(s, now);
          continue;
        }
        fds.push_back({s.Socket, static_cast<short>(s.Connected ? POLLIN : POLLOUT), 0});
        of.push_back(i);
      }
      poll(fds.data(), fds.size(), 100);
      now = clock.elapsed();
      for (size_t k = 0; k < fds.size(); ++k) {
        TSlot& s = table[of[k]];
        if (!fds[k].revents) continue;
        if (!s.Connected) {
          int error = 0;
          socklen_t size = sizeof error;
          getsockopt(s.Socket, SOL_SOCKET, SO_ERROR, &error, &size);
          if (error != 0 || (fds[k].revents & (POLLERR | POLLHUP))) {
            drop(s, now);
            continue;
          }
          s.Connected = true;
          s.Since = now;
          ++AttackHeld;
          s.Next = now + DripMs;
          const bool sent = Kind == THold::Drip   ? send(s, "POST /actionV.php HTTP/1.1\r\n")
                            : Kind == THold::Idle ? true
                                                  : send(s, Request.toStdString());
          if (!sent) drop(s, now);
          continue;
        }
        // A reply is read and dropped; the end of the stream is the server closing.
        ssize_t got;
        while ((got = recv(s.Socket, sink, sizeof sink, MSG_DONTWAIT)) > 0) {
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) drop(s, now);
      }
      qint64 oldest = 0;
      for (const TSlot& s : table)
        if (s.Connected) oldest = std::max(oldest, now - s.Since);
      AttackOldest = oldest;
      if (Kind == THold::Drip || Kind == THold::BodyDrip)
        for (TSlot& s : table)
          if (s.Connected && now >= s.Next) {
            s.Next += DripMs;
            // Short of the body's declared length at the scenario's pace; at
            // a faster one the body completes and is answered like any other.
            const std::string piece = Kind == THold::Drip ? "X-Line-" + std::to_string(++s.Lines) + ": 1\r\n" : " ";
            if (!send(s, piece)) drop(s, now);
          }
    }
    for (TSlot& s : table)
      if (s.Socket >= 0) close(s.Socket);
    AttackHeld = 0;
  });
  return t;
}

// Concurrent wrong logins for unknown e-mail addresses, nineteen from each
// source address (127.5.x.y), one below the throttle per address.
std::vector<std::thread> HashFlood(int Concurrent) {
  static std::atomic<long> serial{0};
  std::vector<std::thread> t;
  for (int g = 0; g < Concurrent; ++g)
    t.emplace_back([] {
      GiveWay();
      while (!Stop) {
        const long k = serial++;
        const std::string address = Dotted(5, static_cast<int>(k / 19 % 62500));
        const QByteArray mail = "flood-" + QByteArray::number(static_cast<qlonglong>(k)) + "@example.org";
        const std::string reply = Post(Body(BuildLogin(), mail, "wrong-password"), address.c_str());
        ++AttackRequests;
        if (reply != "{\"re\":0}") ++AttackRefused;
      }
    });
  return t;
}

// ---- Newcomers: a player not seen before logs in and draws a captcha. -----------

struct TNewcomers {
  std::mutex Lock;
  int Logins = 0, Captchas = 0;            // tried
  std::vector<double> LoginMs, CaptchaMs;  // of those served
  void Print() {
    auto line = [](const char* Name, std::vector<double>& Ms, int Of) {
      std::sort(Ms.begin(), Ms.end());
      std::printf(" %s %zu of %d served, ms: median %.1f max %.1f", Name, Ms.size(), Of,
                  Ms.empty() ? 0.0 : Ms[Ms.size() / 2], Ms.empty() ? 0.0 : Ms.back());
    };
    std::printf("  newcomers:");
    line("logins", LoginMs, Logins);
    line("; captchas", CaptchaMs, Captchas);
    std::printf("\n");
  }
};

// From WarmupMs on, one newcomer every EveryMs until Seconds have passed, each
// on an account that has never logged in and from an address of its own; its
// login and its captcha go at once, each given the program's time-out.
void Newcomers(std::vector<TPlayer>& Pool, std::atomic<size_t>& Next, qint64 WarmupMs, int Seconds, int EveryMs,
               TNewcomers& Out) {
  static const QByteArray captcha = CaptchaBody();
  QElapsedTimer clock;
  clock.start();
  std::vector<std::thread> each;
  for (qint64 due = WarmupMs; due < WarmupMs + Seconds * 1000LL; due += EveryMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qint64>(0, due - clock.elapsed())));
    const size_t k = Next++;
    if (k >= Pool.size()) break;
    {
      const std::lock_guard lock(Out.Lock);
      ++Out.Logins;
      ++Out.Captchas;
    }
    const TPlayer& p = Pool[k];
    auto timed = [&Out](const QByteArray& Request, const std::string& From, bool Login) {
      QElapsedTimer t;
      t.start();
      const TReply reply = TReply::Parse(QString::fromStdString(Post(Request, From.c_str())));
      const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
      const bool served = Login ? ReadLogin(reply).PlayerId > 0 : ReadCaptcha(reply).Id > 0;
      const std::lock_guard lock(Out.Lock);
      if (served) (Login ? Out.LoginMs : Out.CaptchaMs).push_back(ms);
    };
    each.emplace_back(timed, Body(BuildLogin(), p.Email, p.Password), p.From, true);
    each.emplace_back(timed, captcha, p.From, false);
  }
  for (std::thread& t : each) t.join();
}

// ---- Games moving, created and joined at once -----------------------------------

constexpr int32_t SeatedParams = gpFreeze;  // as the seated games are created
constexpr int SeatedVexarMoves = 7;

struct TMoves {
  std::atomic<long> Sent{0}, Accepted{0}, Refused{0}, Unanswered{0}, Restarted{0};
  std::atomic<long> Creates{0}, CreatesRefused{0}, Joins{0}, JoinsRefused{0}, WritesUnanswered{0};
  long Checked = 0, Lost = 0, Unchecked = 0;
  std::mutex Lock;
  std::string FirstRefusal, FirstLoss;
  // The rate of writes: every one answered in the measured part of the run
  // (from FromMs to ToMs on Run, set before the writers start), the movers'
  // new games included, as taken by kind or as refused.
  const QElapsedTimer* Run = nullptr;
  qint64 FromMs = 0, ToMs = 0;
  std::atomic<long> MovesTaken{0}, CreatesTaken{0}, JoinsTaken{0}, WritesRefused{0};
  void Answered(std::atomic<long>& Taken, bool Ok) {
    const qint64 now = Run->elapsed();
    if (now >= FromMs && now < ToMs) ++(Ok ? Taken : WritesRefused);
  }
  void Print() {
    std::printf("  moves: %ld legal refused of %ld sent (%ld accepted, %ld unanswered, %ld games restarted)\n",
                Refused.load(), Sent.load(), Accepted.load(), Unanswered.load(), Restarted.load());
    std::printf("  creates %ld (%ld refused), joins %ld (%ld refused), %ld unanswered\n", Creates.load(),
                CreatesRefused.load(), Joins.load(), JoinsRefused.load(), WritesUnanswered.load());
    const long taken = MovesTaken + CreatesTaken + JoinsTaken;
    std::printf("  writes in the measured %.0f s: %ld acknowledged (%.1f/s: moves %ld, creates %ld, joins %ld), "
                "refused %ld\n",
                static_cast<double>(ToMs - FromMs) / 1000, taken,
                static_cast<double>(taken) * 1000 / static_cast<double>(ToMs - FromMs), MovesTaken.load(),
                CreatesTaken.load(), JoinsTaken.load(), WritesRefused.load());
    if (Checked || Unchecked)
      std::printf("  after kill -9: %ld of %ld games lost an acknowledged move (%ld could not be polled)\n", Lost,
                  Checked, Unchecked);
    if (!FirstRefusal.empty()) std::printf("  first refusal: %s\n", FirstRefusal.c_str());
    if (!FirstLoss.empty()) std::printf("  first loss: %s\n", FirstLoss.c_str());
  }
};

// While set, the movers and creators stop sending (the server is being
// restarted) and say so by counting themselves in Parked.
std::atomic<bool> Hold{false};
std::atomic<int> Parked{0};

void WaitWhileHeld() {
  if (!Hold) return;
  ++Parked;
  while (Hold) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  --Parked;
}

// What one moving game's sender knows; read by the main thread only while all
// senders are parked.
struct TMover {
  TPlayer* Seats = nullptr;  // four accounts, seated white to brown
  int32_t GameId = 0;
  bool Known = false;  // Acked is this game's
  TPositionRecord Acked, Pending;
  bool InFlight = false;  // Pending was sent and not answered
};

bool Polled(const TPlayer& P, int32_t GameId, TGame& G) {
  const QList<TServerPosition> list = ReadPollGame(Ask(BuildPollGame(GameId), P));
  if (list.isEmpty()) return false;
  LoadPolled(G, GameId, list[0], SeatedParams, cnWhite);
  return true;
}

// A random legal action of the colour to move: a piece its player could
// select, one of its marked targets (a promotion makes a queen); a colour
// without any resigns.
void RandomAction(TGame& G, std::mt19937& Random) {
  std::vector<TCoord> pieces;
  for (int l = 0; l < 9; ++l)
    for (int c = 0; c < 9; ++c)
      for (int r = 0; r < 9; ++r)
        if (TGame::IsOfColor(G.Status, G.GetPiece(l, c, r)) && Play::IsSelectable(G, l, c, r)) pieces.push_back({l, c, r});
  std::shuffle(pieces.begin(), pieces.end(), Random);
  for (const TCoord& from : pieces) {
    const std::vector<TCoord> targets = TargetsOf(G, from);
    if (!targets.empty() && Play::PlayMove(G, from, targets[Random() % targets.size()], pkQueen)) return;
  }
  Play::Resign(G);
  Play::AfterMove(G, true);
}

// Plays the game through the rules, each action sent by the account seated in
// the colour to move; a finished game is followed by a new one of the same four.
void Move(TMover& M, TMoves& Out, unsigned Seed) {
  GiveWay();
  std::mt19937 random(Seed);
  TGame g;
  bool synced = false;
  while (!Stop) {
    WaitWhileHeld();
    if (!synced) {
      if (!Polled(M.Seats[0], M.GameId, g)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      M.InFlight = false;
      M.Acked = PositionOf(g);
      M.Known = synced = true;
    }
    if (g.Status < cnWhite || g.Status > cnBrown) {
      M.Known = synced = false;
      const std::string created =
          Send(BuildCreateGame(QStringLiteral("Load again"), true, true, true, true, SeatedParams, SeatedVexarMoves,
                               cnWhite),
               M.Seats[0]);
      const int32_t id = ReadCreateGame(TReply::Parse(QString::fromStdString(created)));
      if (!created.empty()) Out.Answered(Out.CreatesTaken, id > 0);
      bool seated = id > 0;
      for (int c = 0; seated && c < 4; ++c) {
        const std::string joined = Send(BuildJoinGame(id, cnWhite + c), M.Seats[c]);
        seated = ReadJoinGame(TReply::Parse(QString::fromStdString(joined))) == 1;
        if (!joined.empty()) Out.Answered(Out.JoinsTaken, seated);
      }
      if (seated) {
        M.GameId = id;
        ++Out.Restarted;
      }
      continue;
    }
    const TPlayer& mover = M.Seats[g.Status - cnWhite];
    RandomAction(g, random);
    M.Pending = PositionOf(g);
    M.InFlight = true;
    ++Out.Sent;
    const std::string reply = Send(BuildSendMove(g), mover);
    if (reply.empty()) {
      ++Out.Unanswered;
      synced = false;
      continue;
    }
    M.InFlight = false;
    const bool taken = ReadSendMove(TReply::Parse(QString::fromStdString(reply))) == 1;
    Out.Answered(Out.MovesTaken, taken);
    if (taken) {
      ++Out.Accepted;
      M.Acked = M.Pending;
      continue;
    }
    ++Out.Refused;
    synced = false;
    const std::lock_guard lock(Out.Lock);
    if (Out.FirstRefusal.empty())
      Out.FirstRefusal = "game " + std::to_string(M.GameId) + ", " + g.MoveText + ": " + reply;
  }
}

// Creators open two-player games and seat both of their accounts, as fast as
// they are answered.
void Create(const TPlayer& A, const TPlayer& B, TMoves& Out) {
  GiveWay();
  for (int k = 0; !Stop; ++k) {
    WaitWhileHeld();
    const std::string reply =
        Send(BuildCreateGame(QStringLiteral("Open %1").arg(k), true, true, false, false, 0, 5, cnWhite), A);
    ++Out.Creates;
    if (reply.empty()) {
      ++Out.WritesUnanswered;
      continue;
    }
    const int32_t id = ReadCreateGame(TReply::Parse(QString::fromStdString(reply)));
    Out.Answered(Out.CreatesTaken, id > 0);
    if (id <= 0) {
      ++Out.CreatesRefused;
      continue;
    }
    for (const auto& [p, color] : {std::pair{&A, cnWhite}, {&B, cnBlack}}) {
      const std::string joined = Send(BuildJoinGame(id, color), *p);
      ++Out.Joins;
      if (joined.empty()) {
        ++Out.WritesUnanswered;
        continue;
      }
      const bool taken = ReadJoinGame(TReply::Parse(QString::fromStdString(joined))) == 1;
      Out.Answered(Out.JoinsTaken, taken);
      if (!taken) ++Out.JoinsRefused;
    }
  }
}

// After a restart: every game holds its last acknowledged position, or the
// one whose send had no answer.
void CheckAcknowledged(std::vector<TMover>& Movers, TMoves& Out) {
  for (TMover& m : Movers) {
    if (!m.Known) continue;
    // Right after the start every account's first request waits for a slow
    // password check, and may be turned away while those queue.
    TGame stored;
    bool polled = false;
    for (int attempt = 0; attempt < 50 && !(polled = Polled(m.Seats[0], m.GameId, stored)); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (!polled) {
      ++Out.Unchecked;
      continue;
    }
    ++Out.Checked;
    const TPositionRecord now = PositionOf(stored);
    if (now == m.Acked || (m.InFlight && now == m.Pending)) continue;
    ++Out.Lost;
    if (Out.FirstLoss.empty())
      Out.FirstLoss = "game " + std::to_string(m.GameId) +
                      (m.InFlight ? ": neither the acknowledged nor the unanswered position"
                                  : ": not the acknowledged position");
  }
}

// How the honest players fared once the server was started again, from the
// record of their polls; times in ms on the run clock.
struct TAfterRestart {
  double KilledMs = -1, StartedMs = -1, ListeningMs = -1;  // the restarting thread's moments
  long Sent = 0, Refused = 0, Failed = 0;  // polls sent once it listened; failed: no reply in time
  long Unserved = 0;                       // players without a served poll after the start,
  long Silent = 0;                         // of whom these sent none once it listened (the run ended)
  double LastServedMs = 0;                 // the last player's first one served
  void Count(const std::vector<TPollRecord>& Log, size_t Players) {
    // A poll served after the new process started is the new server's (the
    // old one was reaped before); the log is in the order answered, so a
    // player's first is its earliest.
    if (ListeningMs < 0) return;
    std::vector<double> first(Players, -1);
    std::vector<bool> polled(Players);
    for (const TPollRecord& r : Log) {
      if (r.SentMs >= ListeningMs) {
        ++Sent;
        polled[r.Player] = true;
        if (!r.Answered) ++Failed;
        else if (!r.Served) ++Refused;
      }
      if (r.Served && r.DoneMs >= StartedMs && first[r.Player] < 0) first[r.Player] = r.DoneMs;
    }
    for (size_t p = 0; p < Players; ++p)
      if (first[p] >= 0) LastServedMs = std::max(LastServedMs, first[p]);
      else {
        ++Unserved;
        if (!polled[p]) ++Silent;
      }
  }
  // Moments as seconds into the measured part, after WarmupMs.
  void Print(qint64 WarmupMs) {
    const double warmup = static_cast<double>(WarmupMs);
    if (ListeningMs < 0)
      return void(std::printf("  restart: killed at %.1f s, never listened again\n", (KilledMs - warmup) / 1000));
    std::printf("  restart: killed at %.1f s, listening again at %.1f s of the measured time\n",
                (KilledMs - warmup) / 1000, (ListeningMs - warmup) / 1000);
    std::printf("  after the restart: polls refused %ld, timed out or failed %ld of %ld sent; ", Refused, Failed, Sent);
    const double after = std::max(0.0, LastServedMs - ListeningMs) / 1000;
    if (!Unserved) std::printf("every player served again after %.1f s\n", after);
    else
      std::printf("%ld players not served again (%ld sent no more polls), the others after %.1f s\n", Unserved,
                  Silent, after);
  }
};

std::vector<std::thread> CaptchaDrawers() {
  const QByteArray body = CaptchaBody();
  std::vector<std::thread> t;
  for (int g = 0; g < 4; ++g)
    t.emplace_back([g, body] {
      GiveWay();
      for (int i = 0; !Stop; ++i) {
        const std::string from = Address(10 + g * 20 + (i / 250) % 20, 1 + i % 250);
        const std::string reply = Post(body, from.c_str());
        ++AttackRequests;
        if (reply.find("\"id\"") == std::string::npos) ++AttackRefused;
      }
    });
  return t;
}

struct TMemory {
  long RssKb = 0, PeakKb = 0;
};
TMemory ServerMemory(qint64 Pid) {
  TMemory m;
  QFile f(QStringLiteral("/proc/%1/status").arg(Pid));
  if (!f.open(QIODevice::ReadOnly)) return m;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) m.RssKb = line.mid(6).trimmed().split(' ').value(0).toLong();
    if (line.startsWith("VmHWM:")) m.PeakKb = line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return m;
}

// The peak from now on: the kernel starts the process's high-water mark again.
void ResetPeak(qint64 Pid) {
  QFile f(QStringLiteral("/proc/%1/clear_refs").arg(Pid));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The port the server says it listens on, or 0.
int StartServer(QProcess& Server, const QString& Path, const QStringList& Args) {
  Server.start(Path, Args);
  if (!Server.waitForStarted(5000)) return 0;
  while (Server.state() == QProcess::Running && !Server.canReadLine()) Server.waitForReadyRead(200);
  return QString::fromUtf8(Server.readLine()).trimmed().section(u':', -1).toInt();
}

// Thousands of held connections and as many honest ones need more than the
// usual soft limit of descriptors.
void RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// Adds the accounts of the list with the same code as the administration
// command, on eight threads: the i-th has the login Stem + i, an e-mail and
// password made from Stem and i, and the source address From(i).
bool AddAccounts(const QString& Folder, std::vector<TPlayer>& List, const QString& Stem,
                 const std::function<std::string(int)>& From) {
  std::atomic<int> failed{0};
  const int count = static_cast<int>(List.size());
  InParallel(8, [&](int Slice) {
    TServerStore store;
    QString error;
    if (!store.Open(Folder, error)) return void(++failed);
    for (int i = Slice; i < count; i += 8) {
      TPlayer& p = List[static_cast<size_t>(i)];
      p.Email = QStringLiteral("%1%2@example.org").arg(Stem.toLower()).arg(i).toUtf8();
      p.From = From(i);
      p.Password = QStringLiteral("%1-pass-%2").arg(Stem.toLower()).arg(i).toUtf8();
      qint64 id = 0;
      if (!store.AddAccount(QString::fromUtf8(p.Email), p.Password, Stem + QString::number(i), QStringLiteral("DEU"), id,
                            error))
        ++failed;
    }
    store.Close();
  });
  return failed == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  int players = 500, seconds = 20, interval = 5000, newcomerMs = 1000, fill = 2100, fillAddresses = 42, dripMs = 5000,
      games = 100, creators = 64, bodyLength = 400;
  QString serverPath = QStringLiteral(QV_SERVER_PATH);
  QStringList serverArgs;
  QStringList scenarios{QStringLiteral("quiet"),     QStringLiteral("guess"),   QStringLiteral("idle"),
                        QStringLiteral("slow-body"), QStringLiteral("captcha"), QStringLiteral("max-rate")};
  const QStringList args = app.arguments();
  // Every option takes a value: one left without (--help, say) stops the
  // tool rather than run the default scenarios for minutes.
  if (args.size() % 2 == 0)
    return std::fprintf(stderr, "%s without a value (the options are listed at the top of ServerLoad.cpp)\n",
                        qPrintable(args.back())),
           1;
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString& value = args[i + 1];
    if (args[i] == QLatin1String("--players")) players = value.toInt();
    else if (args[i] == QLatin1String("--seconds")) seconds = std::clamp(value.toInt(), 1, 600);
    else if (args[i] == QLatin1String("--interval-ms")) interval = std::clamp(value.toInt(), 10, 60000);
    else if (args[i] == QLatin1String("--scenarios")) scenarios = value.split(u',');
    else if (args[i] == QLatin1String("--server")) serverPath = value;
    else if (args[i] == QLatin1String("--server-args")) serverArgs = value.split(u' ', Qt::SkipEmptyParts);
    else if (args[i] == QLatin1String("--newcomer-ms")) newcomerMs = std::clamp(value.toInt(), 100, 60000);
    else if (args[i] == QLatin1String("--fill")) fill = std::clamp(value.toInt(), 1, 10000);
    else if (args[i] == QLatin1String("--fill-addresses")) fillAddresses = std::clamp(value.toInt(), 1, 250);
    else if (args[i] == QLatin1String("--drip-ms")) dripMs = std::clamp(value.toInt(), 100, 60000);
    else if (args[i] == QLatin1String("--body-length")) bodyLength = std::clamp(value.toInt(), 1, 65536);
    else if (args[i] == QLatin1String("--games")) games = std::clamp(value.toInt(), 1, 1000);
    else if (args[i] == QLatin1String("--creators")) creators = std::clamp(value.toInt(), 0, 250);
    else return std::fprintf(stderr, "unknown option %s (see the top of ServerLoad.cpp)\n", qPrintable(args[i])), 1;
  }
  players = std::clamp(players - players % 4, 4, 20000);
  games = std::min(games, players / 4);
  RaiseFileLimit();
  curl_global_init(CURL_GLOBAL_DEFAULT);

  QTemporaryDir dir;
  {
    TServerStore store;  // creates the schema before the threads add to it
    QString error;
    if (!store.Open(dir.path(), error)) return std::fprintf(stderr, "%s\n", qPrintable(error)), 1;
    store.Close();
  }
  // Honest players (127.1.x.y), newcomers who never logged in, one for each
  // of their turns (127.3.x.y), and game creators, two accounts each on one
  // address (127.6.x.y).
  const bool writes = scenarios.contains(QLatin1String("moves")) || scenarios.contains(QLatin1String("moves-kill"));
  std::vector<TPlayer> all(static_cast<size_t>(players));
  std::vector<TPlayer> fresh(static_cast<size_t>(
      std::min<qint64>(20000, static_cast<qint64>(scenarios.size()) * (seconds * 1000LL / newcomerMs + 1))));
  std::vector<TPlayer> makers(static_cast<size_t>(writes ? creators * 2 : 0));
  std::fprintf(stderr, "adding %zu accounts...\n", all.size() + fresh.size() + makers.size());
  if (!AddAccounts(dir.path(), all, QStringLiteral("Load"), [](int i) { return Dotted(1, i); }) ||
      !AddAccounts(dir.path(), fresh, QStringLiteral("New"), [](int i) { return Dotted(3, i); }) ||
      !AddAccounts(dir.path(), makers, QStringLiteral("Maker"), [](int i) { return Dotted(6, i / 2); }))
    return std::fprintf(stderr, "adding accounts failed\n"), 1;

  QProcess server;
  const QStringList serverStart = QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                              dir.path()} + serverArgs;
  Port = StartServer(server, serverPath, serverStart);
  if (Port <= 0) return std::fprintf(stderr, "server did not start\n"), 1;

  // Four players to a game, all seated, so every game runs; everyone logs in
  // once, which also pays the slow password check before the measurement.
  std::fprintf(stderr, "seating %d players in %d games...\n", players, players / 4);
  std::atomic<int> failed{0};
  InParallel(players / 4, [&](int g) {
    TPlayer& owner = all[static_cast<size_t>(g * 4)];
    const int32_t id = Ask(BuildCreateGame(QStringLiteral("Load %1").arg(g), true, true, true, true, SeatedParams,
                                           SeatedVexarMoves, cnWhite),
                           owner)
                           .Int("re");
    for (int c = 0; c < 4; ++c) {
      TPlayer& p = all[static_cast<size_t>(g * 4 + c)];
      Ask(BuildLogin(), p);
      if (Ask(BuildJoinGame(id, 2 + c), p).Int("re") != 1) ++failed;
      p.GameId = id;
      p.PollBody = Body(BuildPollGame(id), p.Email, p.Password);
    }
  });
  InParallel(static_cast<int>(makers.size()), [&](int i) { Ask(BuildLogin(), makers[static_cast<size_t>(i)]); });
  if (failed) return std::fprintf(stderr, "joining failed\n"), 1;

  std::printf("players %d, each polling every %d ms over a new connection; %d s per scenario\n", players, interval,
              seconds);
  int rc = 0;
  std::atomic<size_t> nextNewcomer{0};
  for (const QString& name : scenarios) {
    std::fprintf(stderr, "%s...\n", qPrintable(name));
    Stop = false;
    Hold = false;
    AttackRequests = 0;
    AttackRefused = 0;
    AttackLongest = 0;
    ResetPeak(server.processId());
    // The scenario's clock, shared by the honest polls, the writers and the
    // restart; started before any of them.
    QElapsedTimer run;
    run.start();
    std::vector<std::thread> attackers;
    TMoves moves;
    moves.Run = &run;
    moves.FromMs = interval;
    moves.ToMs = interval + seconds * 1000LL;
    std::vector<TMover> movers;
    const bool moving = name == QLatin1String("moves") || name == QLatin1String("moves-kill");
    if (name == QLatin1String("guess")) attackers = Guessers(all);
    else if (name == QLatin1String("idle")) attackers = IdleHolder();
    else if (name == QLatin1String("slow-body")) attackers = SlowBody();
    else if (name == QLatin1String("captcha")) attackers = CaptchaDrawers();
    else if (name == QLatin1String("slow-headers")) attackers = TableFillers(THold::Drip, fill, fillAddresses, dripMs, {});
    else if (name == QLatin1String("idle-full")) attackers = TableFillers(THold::Idle, fill, fillAddresses, dripMs, {});
    else if (name == QLatin1String("body-drip"))
      attackers = TableFillers(THold::BodyDrip, fill, fillAddresses, dripMs,
                               "POST /actionV.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                               "Content-Length: " +
                                   QByteArray::number(bodyLength) + "\r\n\r\n");
    else if (name == QLatin1String("idle-full-1.1")) {
      const QByteArray& poll = all[0].PollBody;
      attackers = TableFillers(THold::AfterRequest, fill, fillAddresses, dripMs,
                               "POST /actionV.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                               "Content-Length: " + QByteArray::number(poll.size()) + "\r\n\r\n" + poll);
    } else if (name.startsWith(QLatin1String("flood-")) && name.mid(6).toInt() > 0)
      attackers = HashFlood(std::min(1024, name.mid(6).toInt()));
    else if (moving) {
      movers.resize(static_cast<size_t>(games));
      for (int k = 0; k < games; ++k) {
        movers[static_cast<size_t>(k)].Seats = &all[static_cast<size_t>(k * 4)];
        movers[static_cast<size_t>(k)].GameId = all[static_cast<size_t>(k * 4)].GameId;
      }
      for (int k = 0; k < games; ++k)
        attackers.emplace_back(Move, std::ref(movers[static_cast<size_t>(k)]), std::ref(moves), 1000u + static_cast<unsigned>(k));
      for (int c = 0; c < creators; ++c)
        attackers.emplace_back(Create, std::cref(makers[static_cast<size_t>(2 * c)]),
                               std::cref(makers[static_cast<size_t>(2 * c + 1)]), std::ref(moves));
    } else if (name != QLatin1String("quiet") && name != QLatin1String("max-rate")) {
      std::fprintf(stderr, "unknown scenario %s\n", qPrintable(name));
      continue;
    }
    const bool rate = name == QLatin1String("max-rate");
    TNewcomers comers;
    std::thread newcomers;
    if (!rate)
      newcomers = std::thread(Newcomers, std::ref(fresh), std::ref(nextNewcomer), interval, seconds, newcomerMs,
                              std::ref(comers));
    const bool killed = name == QLatin1String("moves-kill");
    TFigures f;
    std::vector<TPollRecord> polls;
    std::thread honest([&] {
      f = rate ? MaxRate(all, seconds) : HonestPolls(all, interval, seconds, run, killed ? &polls : nullptr);
    });
    TAfterRestart restart;
    if (killed) {
      // Half way: the server dies with writes in flight and starts again on
      // the same data; then every game must still hold what was acknowledged.
      std::this_thread::sleep_for(std::chrono::milliseconds(interval + seconds * 500LL));
      Hold = true;
      restart.KilledMs = static_cast<double>(run.nsecsElapsed()) / 1e6;
      server.kill();
      server.waitForFinished(5000);
      QElapsedTimer waited;
      waited.start();
      const int senders = games + creators;
      while (Parked < senders && waited.elapsed() < 30000) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (Parked < senders) std::fprintf(stderr, "only %d of %d senders stopped\n", Parked.load(), senders);
      restart.StartedMs = static_cast<double>(run.nsecsElapsed()) / 1e6;
      Port = StartServer(server, serverPath, serverStart);
      if (Port > 0) restart.ListeningMs = static_cast<double>(run.nsecsElapsed()) / 1e6;
      else std::fprintf(stderr, "server did not start again\n");
      std::fprintf(stderr, "killed and started again after %lld ms\n", static_cast<long long>(waited.elapsed()));
      CheckAcknowledged(movers, moves);
      Hold = false;
    }
    honest.join();
    if (newcomers.joinable()) newcomers.join();
    const TMemory m = ServerMemory(server.processId());
    const long held = AttackHeld;
    const qint64 oldest = AttackOldest;
    Stop = true;
    for (std::thread& t : attackers) t.join();
    f.Print(qPrintable(name));
    std::printf("  server MB: now %5.1f  peak %5.1f", m.RssKb / 1024.0, m.PeakKb / 1024.0);
    if (!attackers.empty() && !moving)
      std::printf("  attacker: %ld tries, %ld refused", AttackRequests.load(), AttackRefused.load());
    if (held)
      std::printf(", %ld connections held at the end, the oldest for %.1f s; the longest closed by the server "
                  "lived %.1f s",
                  held, static_cast<double>(oldest) / 1000, static_cast<double>(AttackLongest.load()) / 1000);
    std::printf("\n");
    if (!rate) comers.Print();
    if (moving) moves.Print();
    if (killed) {
      restart.Count(polls, all.size());
      restart.Print(interval);
    }
    std::fflush(stdout);
    // While the server is down honest polls fail by design: there only those
    // sent once it listens again tell a fault.
    const bool restartFailed = killed && (restart.ListeningMs < 0 || restart.Refused > 0 || restart.Failed > 0);
    if ((!killed && f.Failures > 0) || restartFailed || moves.Refused > 0 || moves.Lost > 0 || moves.Unchecked > 0)
      rc = 2;
  }
  server.terminate();
  server.waitForFinished(5000);
  return rc;
}
