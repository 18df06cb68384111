// The server's HTTP side: POST /actionV.php over HTTP/1.0 or 1.1, with every
// limit enforced while a request is read (body and header size, receive and
// idle time, connections in total and per client address). A request with
// its complete body is answered at once on the reading thread, or handed on
// and answered later from another thread.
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
  unsigned Threads = 4;  // reading and answering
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
  // Now answers on the reading thread when it can: true with the reply.
  // Otherwise Later takes the request, to be answered by THttpExchange::Answer.
  using TNow = std::function<bool(const THttpExchange&, QByteArray&)>;
  using TLater = std::function<void(THttpExchange&)>;
  THttpServer(const THttpLimits& Limits, TNow Now, TLater Later);
  ~THttpServer();
  THttpServer(const THttpServer&) = delete;
  THttpServer& operator=(const THttpServer&) = delete;

  // Port 0 takes any free one; Port() tells which.
  bool Listen(const QHostAddress& Address, quint16 Port, QString& Error);
  quint16 Port() const;

 private:
  friend struct THttpCallbacks;
  THttpLimits FLimits;
  TNow FNow;
  TLater FLater;
  MHD_Daemon* FDaemon = nullptr;
};
