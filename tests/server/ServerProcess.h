// The real game server, run as a process of the test on a free loopback port
// with a data folder of its own.
#pragma once

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

class TServerProcess {
 public:
  // Starts the server, with Options after the usual ones and, unless 0, at
  // most FileLimit open files; Port stays 0 when it did not come up.
  explicit TServerProcess(const QStringList& Options = {}, rlim_t FileLimit = 0)
      : FOptions(Options), FFileLimit(FileLimit) {
    Start();
  }
  ~TServerProcess() { Stop(); }

  // The server stopped, as a server that goes away, comes back on the same
  // data folder, on a port of its own again.
  void Restart() {
    Stop();
    Start();
  }

  void Start() {
    Port = 0;
    FProcess.setProgram(QStringLiteral(QV_SERVER_PATH));
    FProcess.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                      FDir.path(), QStringLiteral("--test-captcha-files")} +
                          FOptions);
    FProcess.setProcessChannelMode(QProcess::SeparateChannels);
    if (FFileLimit > 0)
      FProcess.setChildProcessModifier([limit = FFileLimit] {
        const rlimit files{limit, limit};
        setrlimit(RLIMIT_NOFILE, &files);
      });
    FProcess.start();
    if (!FProcess.waitForStarted(5000)) return;
    while (FProcess.state() == QProcess::Running && !FProcess.canReadLine()) FProcess.waitForReadyRead(200);
    Banner = QString::fromUtf8(FProcess.readLine()).trimmed();
    Port = Banner.section(u':', -1).toInt();
  }

  void Stop() {
    if (FProcess.state() == QProcess::NotRunning) return;
    FProcess.terminate();
    if (!FProcess.waitForFinished(5000)) {
      FProcess.kill();
      FProcess.waitForFinished(2000);
    }
  }
  // Killed at once (SIGKILL), as a crash leaves it; Start brings it back.
  void Kill() {
    FProcess.kill();
    FProcess.waitForFinished(5000);
  }
  bool Running() const { return FProcess.state() == QProcess::Running; }

  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/actionV.php").arg(Port); }

  // The administration command on the same data folder; its exit code.
  int Admin(const QStringList& Args) {
    QProcess admin;
    admin.start(QStringLiteral(QV_SERVER_PATH), QStringList{QStringLiteral("--data"), FDir.path(), QStringLiteral("admin")} + Args);
    admin.waitForFinished(30000);
    return admin.exitStatus() == QProcess::NormalExit ? admin.exitCode() : -1;
  }

  // The text of a captcha, written by the server's test switch.
  QString CaptchaText(int Id) const {
    QFile f(QDir(FDir.path()).filePath(QStringLiteral("captcha-%1.txt").arg(Id)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }

  QString DataFolder() const { return FDir.path(); }

  // The time of a server started with --test-clock, in milliseconds; it
  // stands still until set again. Replaced whole, so that no request reads a
  // half-written number.
  bool SetClock(qint64 Ms) {
    QSaveFile f(QDir(FDir.path()).filePath(QStringLiteral("test-clock")));
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray::number(Ms)) > 0 && f.commit();
  }

  // A statement on the server's own file while it runs, as if the server's
  // data changed under it; whether it ran.
  bool OnFile(const QString& Sql, const QVariantList& Values) {
    const QString connection = QStringLiteral("server-file");
    bool done = false;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
      db.setDatabaseName(FDir.path() + QStringLiteral("/quorvalint-server.sqlite"));
      db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
      if (db.open()) {
        QSqlQuery q(db);
        q.prepare(Sql);
        for (const QVariant& v : Values) q.addBindValue(v);
        done = q.exec();
      }
    }
    QSqlDatabase::removeDatabase(connection);
    return done;
  }

  qint64 Pid() const { return FProcess.processId(); }

  int Port = 0;
  QString Banner;  // the start-up line, which ends in the port

 private:
  QStringList FOptions;
  rlim_t FFileLimit = 0;
  QTemporaryDir FDir;
  QProcess FProcess;
};

// The write lock of a running server's database, held from a connection of
// the test's own as another process would hold it, until Release or the
// end. The server's writes wait for it up to 5 s; its reads do not.
class TWriteLockHeld {
 public:
  explicit TWriteLockHeld(const TServerProcess& Server) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
    db.setDatabaseName(Server.DataFolder() + QStringLiteral("/quorvalint-server.sqlite"));
    Held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
  }
  ~TWriteLockHeld() {
    Release();
    QSqlDatabase::removeDatabase(Connection);
  }
  TWriteLockHeld(const TWriteLockHeld&) = delete;
  TWriteLockHeld& operator=(const TWriteLockHeld&) = delete;

  void Release() {
    QSqlDatabase db = QSqlDatabase::database(Connection, false);
    if (db.isOpen()) QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    db.close();
    Held = false;
  }

  bool Held = false;

 private:
  static inline const QString Connection = QStringLiteral("held-write-lock");
};
