// The server's HTTP side: POST /actionV.php over HTTP/1.0 or 1.1, one request
// per connection, with every limit enforced while a request is read (head
// and body size, framing of the head, time for the head and for the whole
// request, idle time, connections in total and per client address). A
// request with its complete body is answered at once on the reading thread,
// or handed on and answered later from another thread.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

struct MHD_Daemon;
struct MHD_Connection;
class THttpFront;

struct THttpLimits {
  qsizetype MaxBodyBytes = 64 * 1024;
  // The bodies held at once, beyond the first 4 KiB of each, which every
  // request gets: a body that would pass it is cut off. The memory of a crowd
  // of large bodies stays bounded, while short requests always get through.
  qsizetype BodiesInFlightBytes = 32 * 1024 * 1024;
  // The request line and the headers; a longer head is refused with 431.
  qsizetype MaxHeadBytes = 8 * 1024;
  // The library's memory of one connection, which the head must fit into
  // with room to spare.
  qsizetype MemoryPerConnection = 16 * 1024;
  unsigned IdleSeconds = 15;     // no byte in either direction for this long: closed
  unsigned HeadSeconds = 10;     // the request line and headers not complete after this long: closed
  // A body not complete this long after its head: closed. Honest clients
  // send it with the head.
  unsigned BodySeconds = 5;
  unsigned RequestSeconds = 30;  // the request not complete this long after the connection came: closed
  unsigned MaxConnections = 10000;
  unsigned MaxPerAddress = 64;
  unsigned Threads = 4;  // reading and answering
  // Complete requests handed to the threads and not yet closed, at most, per
  // thread; the others wait in the front for their address's turn. Few, so
  // that a poll waits behind little that is already queued.
  unsigned InServicePerThread = 16;
  // Behind a reverse proxy on this machine: a request from loopback names its
  // client in the header X-Real-IP.
  bool TrustProxy = false;
};

// One request, from its complete body until its reply has been handed over.
class THttpExchange {
 public:
  const QByteArray& Body() const { return FBody; }
  // The client as the throttles count it: an IPv4 address, or the /64 of an
  // IPv6 one.
  const QString& Peer() const { return FPeer; }
  // Exactly once, from any thread.
  void Answer(const QByteArray& Reply);

 private:
  friend struct THttpCallbacks;
  MHD_Connection* FConnection = nullptr;
  QByteArray FBody;
  QString FPeer;
  bool FHandedOn = false;
  qint64 FStartedMs = 0;
  qsizetype FReserved = 0;  // of the bodies' shared allowance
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
  std::unique_ptr<THttpFront> FFront;
  std::atomic<qsizetype> FBodiesBytes{0};
};
