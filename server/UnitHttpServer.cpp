#include "UnitHttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>

namespace {

qint64 NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A refusal of the request itself; the client shows it as a failed request.
const QByteArray Refused = QByteArrayLiteral("{\"re\":-4}");

MHD_Result Send(MHD_Connection* Connection, unsigned Status, const QByteArray& Body, bool Close) {
  MHD_Response* response = MHD_create_response_from_buffer(static_cast<size_t>(Body.size()),
                                                            const_cast<char*>(Body.constData()), MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
  if (Close) MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  const MHD_Result result = MHD_queue_response(Connection, Status, response);
  MHD_destroy_response(response);
  return result;
}

QString PeerOf(MHD_Connection* Connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return {};
  char text[INET6_ADDRSTRLEN] = {};
  const sockaddr* a = info->client_addr;
  if (a->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
  else if (a->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
  return QString::fromLatin1(text);
}

// A declared length, read strictly; a malformed one counts as too long.
bool LengthWithin(const char* Text, qsizetype Max) {
  qsizetype n = 0;
  if (!*Text) return false;
  for (const char* p = Text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    n = n * 10 + (*p - '0');
    if (n > Max) return false;
  }
  return true;
}

}  // namespace

struct THttpCallbacks {
  static MHD_Result Access(void* Self, MHD_Connection* Connection, const char* Url, const char* Method,
                           const char* Version, const char* Data, size_t* Size, void** Context);
  static void Completed(void* Self, MHD_Connection* Connection, void** Context, MHD_RequestTerminationCode Reason);
};

void THttpExchange::Answer(const QByteArray& Reply) {
  FReply = Reply;
  MHD_resume_connection(FConnection);
}

THttpServer::THttpServer(const THttpLimits& Limits, TNow Now, TLater Later)
    : FLimits(Limits), FNow(std::move(Now)), FLater(std::move(Later)) {}

THttpServer::~THttpServer() {
  if (FDaemon) MHD_stop_daemon(FDaemon);
}

bool THttpServer::Listen(const QHostAddress& Address, quint16 Port, QString& Error) {
  sockaddr_storage address{};
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO;
  if (Address.protocol() == QAbstractSocket::IPv6Protocol) {
    auto* a6 = reinterpret_cast<sockaddr_in6*>(&address);
    a6->sin6_family = AF_INET6;
    a6->sin6_port = htons(Port);
    const Q_IPV6ADDR bytes = Address.toIPv6Address();
    std::memcpy(&a6->sin6_addr, bytes.c, 16);
    flags |= MHD_USE_IPv6;
  } else {
    auto* a4 = reinterpret_cast<sockaddr_in*>(&address);
    a4->sin_family = AF_INET;
    a4->sin_port = htons(Port);
    a4->sin_addr.s_addr = htonl(Address.toIPv4Address());
  }
  FDaemon = MHD_start_daemon(
      flags, Port, nullptr, nullptr, &THttpCallbacks::Access, this,
      MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(FLimits.Threads),
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(FLimits.MaxConnections),
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(FLimits.MaxPerAddress),
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(FLimits.IdleSeconds),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(FLimits.MemoryPerConnection),
      MHD_OPTION_NOTIFY_COMPLETED, &THttpCallbacks::Completed, this,
      MHD_OPTION_END);
  if (!FDaemon) {
    Error = QStringLiteral("cannot listen on %1:%2").arg(Address.toString()).arg(Port);
    return false;
  }
  return true;
}

quint16 THttpServer::Port() const {
  const MHD_DaemonInfo* info = FDaemon ? MHD_get_daemon_info(FDaemon, MHD_DAEMON_INFO_BIND_PORT) : nullptr;
  return info ? info->port : 0;
}

MHD_Result THttpCallbacks::Access(void* Self, MHD_Connection* Connection, const char* Url, const char* Method,
                        const char* Version, const char* Data, size_t* Size, void** Context) {
  auto* self = static_cast<THttpServer*>(Self);
  auto* exchange = static_cast<THttpExchange*>(*Context);
  const bool http10 = std::strcmp(Version, MHD_HTTP_VERSION_1_0) == 0;
  if (!exchange) {
    // The headers are in, the body is not: what is refused here is never read.
    if (std::strcmp(Method, MHD_HTTP_METHOD_POST) != 0)
      return Send(Connection, MHD_HTTP_METHOD_NOT_ALLOWED, Refused, true);
    if (std::strcmp(Url, "/actionV.php") != 0) return Send(Connection, MHD_HTTP_NOT_FOUND, Refused, true);
    const char* length = MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length && !LengthWithin(length, self->FLimits.MaxBodyBytes))
      return Send(Connection, MHD_HTTP_CONTENT_TOO_LARGE, Refused, true);
    exchange = new THttpExchange;
    exchange->FConnection = Connection;
    exchange->FPeer = PeerOf(Connection);
    if (self->FLimits.TrustProxy && (exchange->FPeer.startsWith(QLatin1String("127.")) ||
                                     exchange->FPeer == QLatin1String("::1"))) {
      const char* client = MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, "X-Real-IP");
      if (client && std::strlen(client) <= INET6_ADDRSTRLEN) exchange->FPeer = QString::fromLatin1(client);
    }
    exchange->FHttp10 = http10;
    exchange->FStartedMs = NowMs();
    *Context = exchange;
    return MHD_YES;
  }
  if (*Size > 0) {
    // A body without a declared length is counted as it comes; a slow one
    // is cut off. Either way the connection closes without a reply.
    if (NowMs() - exchange->FStartedMs > static_cast<qint64>(self->FLimits.RequestSeconds) * 1000) return MHD_NO;
    if (exchange->FBody.size() + static_cast<qsizetype>(*Size) > self->FLimits.MaxBodyBytes) return MHD_NO;
    exchange->FBody.append(Data, static_cast<qsizetype>(*Size));
    *Size = 0;
    return MHD_YES;
  }
  if (!exchange->FHandedOn) {
    exchange->FHandedOn = true;
    QByteArray reply;
    if (self->FNow(*exchange, reply)) return Send(Connection, MHD_HTTP_OK, reply, http10);
    MHD_suspend_connection(Connection);
    self->FLater(*exchange);
    return MHD_YES;
  }
  // Resumed: the answer is in. HTTP/1.0 always ends with the reply.
  return Send(Connection, MHD_HTTP_OK, exchange->FReply, exchange->FHttp10);
}

void THttpCallbacks::Completed(void*, MHD_Connection*, void** Context, MHD_RequestTerminationCode) {
  delete static_cast<THttpExchange*>(*Context);
  *Context = nullptr;
}
