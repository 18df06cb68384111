// quorvalint-server: the game server, and its administration commands.
//
//   quorvalint-server --port 8080 --data DIR [--listen 127.0.0.1] [limits, see --help]
//   quorvalint-server --data DIR admin add-account EMAIL PASSWORD LOGIN COUNTRY
//   quorvalint-server --data DIR admin block EMAIL
//   quorvalint-server --data DIR admin message EMAIL TITLE TEXT
//
// The cipher material, the captcha token and the other shared settings come
// from the section [Server] of DIR/quorvalint-server.ini when it exists, else
// from the defaults that the program shares.
#include <sys/resource.h>

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QHostAddress>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <thread>
#include <tuple>

#include "UnitHttpServer.h"
#include "UnitServerConfig.h"
#include "UnitServerPool.h"
#include "UnitServerShared.h"
#include "UnitServerStore.h"

namespace {

int Fail(const QString& Text) {
  std::fprintf(stderr, "quorvalint-server: %s\n", qUtf8Printable(Text));
  return 1;
}

int RunAdmin(TServerStore& Store, const QStringList& Args) {
  const QString command = Args.value(0);
  QString error;
  if (command == QLatin1String("add-account") && Args.size() == 5) {
    qint64 id = 0;
    if (!Store.AddAccount(Args[1], Args[2].toUtf8(), Args[3], Args[4], id, error)) return Fail(error);
    std::printf("account %lld added\n", static_cast<long long>(id));
    return 0;
  }
  if (command == QLatin1String("block") && Args.size() == 2) {
    if (!Store.BlockAccount(Args[1], error)) return Fail(error);
    std::printf("account blocked\n");
    return 0;
  }
  if (command == QLatin1String("message") && Args.size() == 4) {
    if (!Store.PostMessage(Args[1], Args[2], Args[3], error)) return Fail(error);
    std::printf("message posted\n");
    return 0;
  }
  return Fail(QStringLiteral(
      "admin commands: add-account EMAIL PASSWORD LOGIN COUNTRY | block EMAIL | message EMAIL TITLE TEXT"));
}

// Descriptors the server needs besides its connections: the database files
// of every thread, reading or hashing, the threads' wake-ups and polls,
// standard streams.
unsigned SpareFiles(unsigned Threads) { return 64 + 8 * Threads; }

// Raises the soft limit of open files as far as the hard one allows; the
// number of connections that then fit besides the spare ones.
unsigned FitFileLimit(unsigned Connections, unsigned Threads, rlim_t& Limit) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return Connections;
  if (limit.rlim_cur != limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  Limit = limit.rlim_cur;
  if (limit.rlim_cur == RLIM_INFINITY) return Connections;
  const rlim_t spare = SpareFiles(Threads);
  // A connection handed on before its body has come holds a second
  // descriptor, by which the front can close it.
  const rlim_t room = limit.rlim_cur > spare + 2 ? (limit.rlim_cur - spare) / 2 : 1;
  return static_cast<unsigned>(std::min<rlim_t>(Connections, room));
}

}  // namespace

int main(int argc, char* argv[]) {
  // Captchas are drawn without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("quorvalint-server"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Quorvalint game server"));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                      QStringLiteral("port"), QStringLiteral("8080"));
  const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Data folder."), QStringLiteral("dir"));
  const QCommandLineOption listenOption(QStringLiteral("listen"), QStringLiteral("Address to listen on."),
                                        QStringLiteral("address"), QStringLiteral("127.0.0.1"));
  const QCommandLineOption hookOption(QStringLiteral("test-captcha-files"),
                                      QStringLiteral("Write each captcha's text into the data folder (tests only)."));
  const QCommandLineOption clockOption(
      QStringLiteral("test-clock"),
      QStringLiteral("Take the time in milliseconds from the file test-clock in the data folder (tests only)."));
  const THttpLimits defaults;
  const int cores = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  auto number = [](const char* Name, const char* Text, qint64 Default) {
    return QCommandLineOption(QString::fromLatin1(Name), QString::fromLatin1(Text), QStringLiteral("n"),
                              QString::number(Default));
  };
  const QCommandLineOption threadsOption = number("threads", "Threads serving requests.", cores);
  const QCommandLineOption idleOption =
      number("idle-seconds", "A connection without traffic for this long is closed.", defaults.IdleSeconds);
  const QCommandLineOption headOption = number(
      "header-seconds", "The request line and headers must arrive within this long.", defaults.HeadSeconds);
  const QCommandLineOption bodyOption =
      number("body-seconds", "A request body must follow the headers within this long.",
             defaults.BodySeconds);
  const QCommandLineOption requestOption =
      number("request-seconds", "A whole request must arrive within this long.", defaults.RequestSeconds);
  const QCommandLineOption bodiesOption =
      number("bodies-kib", "Request bodies held at once beyond 4 KiB each, in KiB; a body past it is cut off.",
             defaults.BodiesInFlightBytes / 1024);
  const QCommandLineOption connectionsOption =
      number("max-connections", "Open connections at most.", defaults.MaxConnections);
  const QCommandLineOption perAddressOption =
      number("max-per-address", "Open connections at most from one client address.", defaults.MaxPerAddress);
  const QCommandLineOption inServiceOption =
      number("in-service-per-thread",
             "Complete requests in service at once per thread; the others wait their address's turn.",
             defaults.InServicePerThread);
  const QCommandLineOption throttleOption = number(
      "throttle-seconds", "Window over which failed logins and captchas are counted per account and address.", 600);
  const QCommandLineOption proxyOption(
      QStringLiteral("trust-proxy"),
      QStringLiteral("Behind a reverse proxy on this machine: take the client's address from X-Real-IP."));
  parser.addOptions({portOption, dataOption, listenOption, hookOption, threadsOption, idleOption, headOption,
                     bodyOption, requestOption, bodiesOption, connectionsOption, perAddressOption, inServiceOption,
                     throttleOption, proxyOption, clockOption});
  parser.addPositionalArgument(QStringLiteral("admin"), QStringLiteral("Run an administration command."));
  parser.process(app);

  if (!parser.isSet(dataOption)) return Fail(QStringLiteral("--data DIR is required"));
  const QString dataFolder = QDir(parser.value(dataOption)).absolutePath();
  TServerStore store;
  QString error;
  if (!store.Open(dataFolder, error)) return Fail(error);

  const QStringList args = parser.positionalArguments();
  if (!args.isEmpty()) {
    if (args[0] != QLatin1String("admin")) return Fail(QStringLiteral("unknown command %1").arg(args[0]));
    const int rc = RunAdmin(store, args.mid(1));
    store.Close();
    return rc;
  }

  bool ok = false;
  const int port = parser.value(portOption).toInt(&ok);
  const QHostAddress address(parser.value(listenOption));
  if (!ok || port < 0 || port > 65535) return Fail(QStringLiteral("bad port"));
  if (address.isNull()) return Fail(QStringLiteral("bad listen address"));
  qint64 threads = 0, idle = 0, head = 0, body = 0, request = 0, bodies = 0, connections = 0, perAddress = 0,
         throttleSeconds = 0, inService = 0;
  for (auto [option, value, max] : {std::tuple{&threadsOption, &threads, 256}, {&idleOption, &idle, 3600},
                                    {&headOption, &head, 3600}, {&bodyOption, &body, 3600},
                                    {&requestOption, &request, 3600},
                                    {&bodiesOption, &bodies, 4 * 1024 * 1024},
                                    {&connectionsOption, &connections, 1000000},
                                    {&perAddressOption, &perAddress, 100000},
                                    {&inServiceOption, &inService, 100000}, {&throttleOption, &throttleSeconds, 86400}}) {
    *value = parser.value(*option).toLongLong(&ok);
    if (!ok || *value < 1 || *value > max)
      return Fail(QStringLiteral("bad value of --%1").arg(option->names().constFirst()));
  }
  THttpLimits limits;
  limits.IdleSeconds = static_cast<unsigned>(idle);
  limits.HeadSeconds = static_cast<unsigned>(head);
  limits.BodySeconds = static_cast<unsigned>(body);
  limits.BodiesInFlightBytes = bodies * 1024;
  limits.RequestSeconds = static_cast<unsigned>(request);
  limits.MaxConnections = static_cast<unsigned>(connections);
  limits.MaxPerAddress = static_cast<unsigned>(perAddress);
  limits.InServicePerThread = static_cast<unsigned>(inService);
  limits.TrustProxy = parser.isSet(proxyOption);
  rlim_t fileLimit = 0;
  const unsigned wanted = limits.MaxConnections;
  limits.MaxConnections = FitFileLimit(wanted, static_cast<unsigned>(threads + cores), fileLimit);

  const TServerConfig config = ReadServerConfig(QDir(dataFolder).filePath(QStringLiteral("quorvalint-server.ini")));
  TServerOptions options;
  options.CaptchaHook = parser.isSet(hookOption);
  options.ThrottleWindowMs = throttleSeconds * 1000;
  if (parser.isSet(clockOption)) options.Clock = ClockFromFile(QDir(dataFolder).filePath(QStringLiteral("test-clock")));
  TServerShared shared(config, dataFolder, options);
  // The reading threads answer most requests; a quarter of their number, at
  // least one, hash passwords, as many as the cores while players in good
  // standing wait for their checks; one more draws captchas, and one writes.
  // A request waiting holds a connection, so the connections bound them.
  TServerPool pool(shared, std::max(1, static_cast<int>(threads) / 4), cores, limits.MaxConnections);
  if (!pool.Start(error)) return Fail(error);
  limits.Threads = static_cast<unsigned>(threads);
  THttpServer http(
      limits, [&pool](const THttpExchange& e, QByteArray& reply) { return pool.Now(e, reply); },
      [&pool](THttpExchange& e) { pool.Later(e); });
  if (!http.Listen(address, static_cast<quint16>(port), error)) return Fail(error);
  // The port ends the line, for whoever reads it.
  const QString files = fileLimit == RLIM_INFINITY ? QStringLiteral("unlimited") : QString::number(fileLimit);
  if (limits.MaxConnections < wanted)
    std::printf("at most %u connections (not %u), as %s files may be open; ", limits.MaxConnections, wanted,
                qPrintable(files));
  else
    std::printf("at most %u connections, %s files may be open; ", limits.MaxConnections, qPrintable(files));
  std::printf("listening on %s:%d\n", qPrintable(address.toString()), http.Port());
  std::fflush(stdout);

  QTimer prune;
  QObject::connect(&prune, &QTimer::timeout, [&shared] { shared.Prune(); });
  prune.start(60000);
  const int rc = app.exec();
  store.Close();
  return rc;
}
