// The server's HTTP side: POST /actionV.php over HTTP/1.0 or 1.1, with every
// limit enforced while a request is read (body and header size, receive and
// idle time, connections in total and per client address). Requests are
// handed on with their complete body; the reply may come from any thread.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <functional>

struct MHD_Daemon;
struct MHD_Connection;

struct THttpLimits {
  qsizetype MaxBodyBytes = 64 * 1024;
  // The request line and the headers must fit into this, with room to spare.
  qsizetype MemoryPerConnection = 32 * 1024;
  unsigned IdleSeconds = 15;     // no byte in either direction for this long: closed
  unsigned RequestSeconds = 30;  // a body still arriving after this long: closed
  unsigned MaxConnections = 2000;
  unsigned MaxPerAddress = 64;
  unsigned IoThreads = 2;
  // Behind a reverse proxy on this machine: a request from loopback names its
  // client in the header X-Real-IP.
  bool TrustProxy = false;
};

// One request, from its complete body until its reply has been handed over.
class THttpExchange {
 public:
  const QByteArray& Body() const { return FBody; }
  const QString& Peer() const { return FPeer; }
  // Exactly once, from any thread.
  void Answer(const QByteArray& Reply);

 private:
  friend struct THttpCallbacks;
  MHD_Connection* FConnection = nullptr;
  QByteArray FBody;
  QString FPeer;
  bool FHttp10 = false;
  bool FHandedOn = false;
  qint64 FStartedMs = 0;
  QByteArray FReply;
};

class THttpServer {
 public:
  using THandler = std::function<void(THttpExchange&)>;
  THttpServer(const THttpLimits& Limits, THandler Handler);
  ~THttpServer();
  THttpServer(const THttpServer&) = delete;
  THttpServer& operator=(const THttpServer&) = delete;

  // Port 0 takes any free one; Port() tells which.
  bool Listen(const QHostAddress& Address, quint16 Port, QString& Error);
  quint16 Port() const;

 private:
  friend struct THttpCallbacks;
  THttpLimits FLimits;
  THandler FHandler;
  MHD_Daemon* FDaemon = nullptr;
};
