// server_load: N simulated players, each polling its game every 5 s, against
// a game server on loopback for a bounded time. Prints the sustained poll rate
// and the latency percentiles.
//
//   server_load [--players 500] [--seconds 60] [--interval-ms 5000]
//
// It starts its own server (beside itself) on a temporary data folder, adds
// the accounts, seats four players in each game, logs everyone in, and then
// measures only the polls.
#include <curl/curl.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "UnitCipher.h"
#include "UnitRequests.h"
#include "UnitServerConfig.h"
#include "UnitServerStore.h"

namespace {

struct TPlayer {
  QByteArray Email;
  QByteArray Password;
  int32_t GameId = 0;
  QByteArray PollBody;
  qint64 Due = 0;  // ms on the run clock
  double SentAt = 0;  // ms, to the microsecond
  std::string Reply;
  CURL* Handle = nullptr;
  bool Busy = false;
};

QString Url;
TServerConfig Config = DefaultServerConfig();

QByteArray Body(const QString& Fragment, const TPlayer& P) {
  QString email, password;
  EncipherField(P.Email, Config, email);
  EncipherField(P.Password, Config, password);
  return (QStringLiteral("{\"p1\":\"") + Fragment + QStringLiteral("\",\"p2\":\"") + email +
          QStringLiteral("\",\"p3\":\"") + password + QStringLiteral("\"}"))
      .toUtf8();
}

size_t Collect(char* Data, size_t Size, size_t Count, void* Target) {
  static_cast<std::string*>(Target)->append(Data, Size * Count);
  return Size * Count;
}

void Prepare(CURL* C, const QByteArray& Body, std::string* Reply) {
  static const QByteArray url = Url.toUtf8();
  curl_easy_reset(C);
  curl_easy_setopt(C, CURLOPT_URL, url.constData());
  curl_easy_setopt(C, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  curl_easy_setopt(C, CURLOPT_POSTFIELDS, Body.constData());
  curl_easy_setopt(C, CURLOPT_POSTFIELDSIZE, static_cast<long>(Body.size()));
  curl_easy_setopt(C, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(C, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(C, CURLOPT_FORBID_REUSE, 1L);  // a new connection per request, as the program makes
  curl_easy_setopt(C, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(C, CURLOPT_WRITEDATA, Reply);
}

// One request, waited for; the setup phase only.
TReply Ask(const QString& Fragment, const TPlayer& P) {
  CURL* c = curl_easy_init();
  std::string reply;
  const QByteArray body = Body(Fragment, P);
  Prepare(c, body, &reply);
  curl_easy_perform(c);
  curl_easy_cleanup(c);
  return TReply::Parse(QString::fromStdString(reply));
}

double Percentile(std::vector<double>& Sorted, double P) {
  if (Sorted.empty()) return 0;
  const size_t i = std::min(Sorted.size() - 1, static_cast<size_t>(P / 100.0 * static_cast<double>(Sorted.size())));
  return Sorted[i];
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  int players = 500, seconds = 60, interval = 5000;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--players")) players = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--seconds")) seconds = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--interval-ms")) interval = args[i + 1].toInt();
  }
  players = std::max(4, players - players % 4);
  curl_global_init(CURL_GLOBAL_DEFAULT);

  // Accounts first, with the same code as the administration command.
  QTemporaryDir dir;
  std::vector<TPlayer> all(static_cast<size_t>(players));
  {
    TServerStore store;
    QString error;
    if (!store.Open(dir.path(), error)) return std::fprintf(stderr, "%s\n", qPrintable(error)), 1;
    std::fprintf(stderr, "adding %d accounts...\n", players);
    for (int i = 0; i < players; ++i) {
      TPlayer& p = all[static_cast<size_t>(i)];
      p.Email = QStringLiteral("load%1@example.org").arg(i).toUtf8();
      p.Password = QStringLiteral("load-pass-%1").arg(i).toUtf8();
      qint64 id = 0;
      if (!store.AddAccount(QString::fromUtf8(p.Email), p.Password, QStringLiteral("Load%1").arg(i),
                            QStringLiteral("DEU"), id, error))
        return std::fprintf(stderr, "%s\n", qPrintable(error)), 1;
    }
    store.Close();
  }

  QProcess server;
  server.start(QStringLiteral(QV_SERVER_PATH),
               {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dir.path()});
  if (!server.waitForStarted(5000)) return std::fprintf(stderr, "server did not start\n"), 1;
  while (server.state() == QProcess::Running && !server.canReadLine()) server.waitForReadyRead(200);
  const int port = QString::fromUtf8(server.readLine()).trimmed().section(u':', -1).toInt();
  if (port <= 0) return std::fprintf(stderr, "server did not listen\n"), 1;
  Url = QStringLiteral("http://127.0.0.1:%1/actionV.php").arg(port);

  // Four players to a game, all seated, so every game runs; everyone logs in
  // once, which also pays the slow password check before the measurement.
  std::fprintf(stderr, "seating %d players in %d games...\n", players, players / 4);
  for (int g = 0; g < players / 4; ++g) {
    TPlayer& owner = all[static_cast<size_t>(g * 4)];
    const int32_t id = Ask(BuildCreateGame(QStringLiteral("Load %1").arg(g), true, true, true, true, 0x40, 7, 2), owner).Int("re");
    for (int c = 0; c < 4; ++c) {
      TPlayer& p = all[static_cast<size_t>(g * 4 + c)];
      Ask(BuildLogin(), p);
      if (Ask(BuildJoinGame(id, 2 + c), p).Int("re") != 1) return std::fprintf(stderr, "join failed\n"), 1;
      p.GameId = id;
      p.PollBody = Body(BuildPollGame(id), p);
    }
  }

  // The run: every player polls at its own phase of the interval.
  CURLM* multi = curl_multi_init();
  QElapsedTimer clock;
  clock.start();
  for (TPlayer& p : all) {
    p.Handle = curl_easy_init();
    p.Due = QRandomGenerator::global()->bounded(interval);
    curl_easy_setopt(p.Handle, CURLOPT_PRIVATE, &p);
  }
  const qint64 warmup = std::min<qint64>(interval, 5000);
  const qint64 end = warmup + static_cast<qint64>(seconds) * 1000;
  std::vector<double> latencies;
  long failures = 0;
  int running = 0;
  std::fprintf(stderr, "polling for %d s (after %lld ms warm-up)...\n", seconds, static_cast<long long>(warmup));
  while (true) {
    const qint64 now = clock.elapsed();
    if (now >= end && running == 0) break;
    for (TPlayer& p : all)
      if (!p.Busy && now < end && now >= p.Due) {
        p.Reply.clear();
        Prepare(p.Handle, p.PollBody, &p.Reply);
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
      const bool ok = m->data.result == CURLE_OK &&
                      TReply::Parse(QString::fromStdString(p->Reply)).Records().value(0).Int("STATUS") == 2;
      if (p->SentAt >= static_cast<double>(warmup)) {
        latencies.push_back(done - p->SentAt);
        if (!ok) ++failures;
      }
      curl_multi_remove_handle(multi, p->Handle);
      p->Busy = false;
      p->Due += interval;
    }
    curl_multi_poll(multi, nullptr, 0, 1, nullptr);
  }
  for (TPlayer& p : all) curl_easy_cleanup(p.Handle);
  curl_multi_cleanup(multi);
  server.terminate();
  server.waitForFinished(5000);

  std::sort(latencies.begin(), latencies.end());
  std::printf("players %d, interval %d ms, measured %d s\n", players, interval, seconds);
  std::printf("polls %zu, failed %ld, rate %.1f req/s (expected %.1f)\n", latencies.size(), failures,
              static_cast<double>(latencies.size()) / seconds, players * 1000.0 / interval);
  std::printf("latency ms: p50 %.1f  p90 %.1f  p99 %.1f  max %.1f\n", Percentile(latencies, 50),
              Percentile(latencies, 90), Percentile(latencies, 99), latencies.empty() ? 0.0 : latencies.back());
  return failures == 0 ? 0 : 2;
}
