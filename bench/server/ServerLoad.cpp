// server_load: honest players polling their games on a game server on
// loopback, alone and while a hostile client attacks, then the highest poll
// rate over reused connections. Prints the latency percentiles of the honest
// polls and the server's memory for every scenario.
//
//   server_load [--players 500] [--seconds 20] [--interval-ms 5000]
//               [--scenarios quiet,guess,idle,slow-body,captcha,max-rate]
//               [--server PATH]
//
// It starts its own server (the one built beside it, or PATH) on a temporary
// data folder, adds the accounts, seats four players in each game and logs
// everyone in; then each scenario runs for the given time. Honest players
// make a new connection per request, as the program does;
// every honest player from an address of its own (127.1.x.y), the attackers
// from others (127.0.x.y), as on the Internet. Everything stays on
// loopback and ends after the given time.
//
// Scenarios:
//   quiet      honest polls only
//   guess      four clients send logins with wrong passwords for unknown
//              addresses as fast as they are answered, each request from
//              another source address (the throttles per address do not help)
//   idle       one client holds up to 1,000 idle connections, reopening what
//              the server closes
//   slow-body  one client sends a 100 MB body in 64 KiB pieces at 10 MB/s,
//              reconnecting whenever the server cuts it off
//   captcha    four clients draw captchas as fast as they are answered, from
//              ever other source addresses
//   max-rate   no honest polls: eight threads with eight reused HTTP/1.1
//              connections each poll back to back; the rate is the figure
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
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
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "UnitCipher.h"
#include "UnitRequests.h"
#include "UnitServerConfig.h"
#include "UnitServerStore.h"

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

QString Url;
int Port = 0;
const TServerConfig Config = DefaultServerConfig();

QByteArray Body(const QString& Fragment, const QByteArray& Email, const QByteArray& Password) {
  QString email, password;
  EncipherField(Email, Config, email);
  EncipherField(Password, Config, password);
  return (QStringLiteral("{\"p1\":\"") + Fragment + QStringLiteral("\",\"p2\":\"") + email +
          QStringLiteral("\",\"p3\":\"") + password + QStringLiteral("\"}"))
      .toUtf8();
}

size_t Collect(char* Data, size_t Size, size_t Count, void* Target) {
  static_cast<std::string*>(Target)->append(Data, Size * Count);
  return Size * Count;
}

// A request as the program makes it: HTTP/1.0, a new connection each time.
void Prepare(CURL* C, const QByteArray& Body, std::string* Reply, const char* From = nullptr) {
  static const QByteArray url = Url.toUtf8();
  curl_easy_reset(C);
  curl_easy_setopt(C, CURLOPT_URL, url.constData());
  curl_easy_setopt(C, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(C, CURLOPT_POSTFIELDS, Body.constData());
  curl_easy_setopt(C, CURLOPT_POSTFIELDSIZE, static_cast<long>(Body.size()));
  curl_easy_setopt(C, CURLOPT_TIMEOUT, 30L);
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

TReply Ask(const QString& Fragment, const TPlayer& P) {
  return TReply::Parse(QString::fromStdString(Post(Body(Fragment, P.Email, P.Password))));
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

// Every player polls at its own phase of the interval, each over a new
// connection; the first interval warms up and is not measured.
TFigures HonestPolls(std::vector<TPlayer>& All, int Interval, int Seconds) {
  TFigures f;
  CURLM* multi = curl_multi_init();
  QElapsedTimer clock;
  clock.start();
  for (TPlayer& p : All) {
    p.Handle = curl_easy_init();
    p.Due = QRandomGenerator::global()->bounded(Interval);
  }
  const qint64 warmup = Interval;
  const qint64 end = warmup + static_cast<qint64>(Seconds) * 1000;
  int running = 0;
  while (true) {
    const qint64 now = clock.elapsed();
    if (now >= end && running == 0) break;
    for (TPlayer& p : All)
      if (!p.Busy && now < end && now >= p.Due) {
        p.Reply.clear();
        Prepare(p.Handle, p.PollBody, &p.Reply, p.From.c_str());
        curl_easy_setopt(p.Handle, CURLOPT_PRIVATE, &p);
        p.SentAt = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        p.Busy = true;
        curl_multi_add_handle(multi, p.Handle);
      }
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      TPlayer* p = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&p));
      const double done = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      if (p->SentAt >= static_cast<double>(warmup)) {
        f.Latencies.push_back(done - p->SentAt);
        if (!PolledFine(m->data.result, p->Reply)) ++f.Failures;
      }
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

// Polls back to back over reused HTTP/1.1 connections, from many threads.
TFigures MaxRate(std::vector<TPlayer>& All, int Seconds) {
  constexpr int Threads = 8, PerThread = 8;
  std::vector<TFigures> per(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t)
    threads.emplace_back([&, t] {
      static const QByteArray url = Url.toUtf8();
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
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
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

std::string Address(int A, int B) { return "127.0." + std::to_string(A) + "." + std::to_string(B); }

int Connect(const std::string& From) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, From.c_str(), &local.sin_addr);
  bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(Port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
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

std::vector<std::thread> Guessers() {
  std::vector<std::thread> t;
  for (int g = 0; g < 4; ++g)
    t.emplace_back([g] {
      for (int i = 0; !Stop; ++i) {
        const std::string from = Address(2 + g, 1 + i % 250);
        const QByteArray mail = "guess" + QByteArray::number(g) + "-" + QByteArray::number(i) + "@example.org";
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

std::vector<std::thread> CaptchaDrawers() {
  QByteArray token = Config.CaptchaToken.toLatin1();
  std::reverse(token.begin(), token.end());
  QString field;
  EncipherField(token, Config, field);
  const QByteArray body = Body(BuildCaptcha(field), "", "");
  std::vector<std::thread> t;
  for (int g = 0; g < 4; ++g)
    t.emplace_back([g, body] {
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

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  int players = 500, seconds = 20, interval = 5000;
  QString serverPath = QStringLiteral(QV_SERVER_PATH);
  QStringList scenarios{QStringLiteral("quiet"),     QStringLiteral("guess"),   QStringLiteral("idle"),
                        QStringLiteral("slow-body"), QStringLiteral("captcha"), QStringLiteral("max-rate")};
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--players")) players = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--seconds")) seconds = std::clamp(args[i + 1].toInt(), 1, 600);
    else if (args[i] == QLatin1String("--interval-ms")) interval = std::clamp(args[i + 1].toInt(), 10, 60000);
    else if (args[i] == QLatin1String("--scenarios")) scenarios = args[i + 1].split(u',');
    else if (args[i] == QLatin1String("--server")) serverPath = args[i + 1];
  }
  players = std::clamp(players - players % 4, 4, 20000);
  curl_global_init(CURL_GLOBAL_DEFAULT);

  // Accounts first, with the same code as the administration command.
  QTemporaryDir dir;
  std::vector<TPlayer> all(static_cast<size_t>(players));
  {
    TServerStore store;  // creates the schema before the threads add to it
    QString error;
    if (!store.Open(dir.path(), error)) return std::fprintf(stderr, "%s\n", qPrintable(error)), 1;
    store.Close();
  }
  std::fprintf(stderr, "adding %d accounts...\n", players);
  std::atomic<int> failed{0};
  InParallel(8, [&](int Slice) {
    TServerStore store;
    QString error;
    if (!store.Open(dir.path(), error)) return void(++failed);
    for (int i = Slice; i < players; i += 8) {
      TPlayer& p = all[static_cast<size_t>(i)];
      p.Email = QStringLiteral("load%1@example.org").arg(i).toUtf8();
      p.From = "127.1." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250);
      p.Password = QStringLiteral("load-pass-%1").arg(i).toUtf8();
      qint64 id = 0;
      if (!store.AddAccount(QString::fromUtf8(p.Email), p.Password, QStringLiteral("Load%1").arg(i),
                            QStringLiteral("DEU"), id, error))
        ++failed;
    }
    store.Close();
  });
  if (failed) return std::fprintf(stderr, "adding accounts failed\n"), 1;

  QProcess server;
  server.start(serverPath, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dir.path()});
  if (!server.waitForStarted(5000)) return std::fprintf(stderr, "server did not start\n"), 1;
  while (server.state() == QProcess::Running && !server.canReadLine()) server.waitForReadyRead(200);
  Port = QString::fromUtf8(server.readLine()).trimmed().section(u':', -1).toInt();
  if (Port <= 0) return std::fprintf(stderr, "server did not listen\n"), 1;
  Url = QStringLiteral("http://127.0.0.1:%1/actionV.php").arg(Port);

  // Four players to a game, all seated, so every game runs; everyone logs in
  // once, which also pays the slow password check before the measurement.
  std::fprintf(stderr, "seating %d players in %d games...\n", players, players / 4);
  InParallel(players / 4, [&](int g) {
    TPlayer& owner = all[static_cast<size_t>(g * 4)];
    const int32_t id =
        Ask(BuildCreateGame(QStringLiteral("Load %1").arg(g), true, true, true, true, 0x40, 7, 2), owner).Int("re");
    for (int c = 0; c < 4; ++c) {
      TPlayer& p = all[static_cast<size_t>(g * 4 + c)];
      Ask(BuildLogin(), p);
      if (Ask(BuildJoinGame(id, 2 + c), p).Int("re") != 1) ++failed;
      p.GameId = id;
      p.PollBody = Body(BuildPollGame(id), p.Email, p.Password);
    }
  });
  if (failed) return std::fprintf(stderr, "joining failed\n"), 1;

  std::printf("players %d, each polling every %d ms over a new connection; %d s per scenario\n", players, interval,
              seconds);
  int rc = 0;
  for (const QString& name : scenarios) {
    std::fprintf(stderr, "%s...\n", qPrintable(name));
    Stop = false;
    AttackRequests = 0;
    AttackRefused = 0;
    std::vector<std::thread> attackers;
    if (name == QLatin1String("guess")) attackers = Guessers();
    else if (name == QLatin1String("idle")) attackers = IdleHolder();
    else if (name == QLatin1String("slow-body")) attackers = SlowBody();
    else if (name == QLatin1String("captcha")) attackers = CaptchaDrawers();
    else if (name != QLatin1String("quiet") && name != QLatin1String("max-rate")) {
      std::fprintf(stderr, "unknown scenario %s\n", qPrintable(name));
      continue;
    }
    TFigures f = name == QLatin1String("max-rate") ? MaxRate(all, seconds) : HonestPolls(all, interval, seconds);
    const TMemory m = ServerMemory(server.processId());
    Stop = true;
    for (std::thread& t : attackers) t.join();
    f.Print(qPrintable(name));
    std::printf("  server MB: now %5.1f  peak %5.1f", m.RssKb / 1024.0, m.PeakKb / 1024.0);
    if (!attackers.empty()) std::printf("  attacker: %ld tries, %ld refused", AttackRequests.load(), AttackRefused.load());
    std::printf("\n");
    std::fflush(stdout);
    if (f.Failures > 0) rc = 2;
  }
  server.terminate();
  server.waitForFinished(5000);
  return rc;
}
