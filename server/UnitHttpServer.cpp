#include "UnitHttpServer.h"

#include "UnitHttpFront.h"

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

// Every body may hold this much without drawing on the shared allowance.
constexpr qsizetype OwnBodyBytes = 4 * 1024;

// A refusal of the request itself; the client shows it as a failed request.
const QByteArray Refused = QByteArrayLiteral("{\"re\":-4}");

MHD_Result Send(MHD_Connection* Connection, unsigned Status, const QByteArray& Body) {
  MHD_Response* response = MHD_create_response_from_buffer(static_cast<size_t>(Body.size()),
                                                            const_cast<char*>(Body.constData()), MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
  // Every head is checked by the front before the library reads it; a second
  // request on the same connection would not be, so there is none.
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
  const MHD_Result result = MHD_queue_response(Connection, Status, response);
  MHD_destroy_response(response);
  return result;
}

// What the front learned of a connection before handing it over.
struct TSocketState {
  qint64 ArrivedMs = 0;
  quint64 Order = 0;  // the front's number for it
  std::string Key;
  bool BodyIn = true;     // the whole body was in the socket at the hand-over
  bool Loopback = false;  // from this machine, where a trusted proxy sits
  bool SetAside = false;  // out of service: waiting for its body or for slow work
};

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
  static void Connection(void* Self, MHD_Connection* Connection, void** Socket, MHD_ConnectionNotificationCode Code);
};

void THttpExchange::Answer(const QByteArray& Reply) {
  FReply = Reply;
  MHD_resume_connection(FConnection);
}

THttpServer::THttpServer(const THttpLimits& Limits, TNow Now, TLater Later)
    : FLimits(Limits), FNow(std::move(Now)), FLater(std::move(Later)) {}

THttpServer::~THttpServer() {
  // The front goes first, handing nothing more on; the library's closing
  // connections still tell it.
  if (FFront) FFront->Stop();
  if (FDaemon) MHD_stop_daemon(FDaemon);
}

bool THttpServer::Listen(const QHostAddress& Address, quint16 Port, QString& Error) {
  sockaddr_storage address{};
  socklen_t length = 0;
  if (Address.protocol() == QAbstractSocket::IPv6Protocol) {
    auto* a6 = reinterpret_cast<sockaddr_in6*>(&address);
    a6->sin6_family = AF_INET6;
    a6->sin6_port = htons(Port);
    const Q_IPV6ADDR bytes = Address.toIPv6Address();
    std::memcpy(&a6->sin6_addr, bytes.c, 16);
    length = sizeof *a6;
  } else {
    auto* a4 = reinterpret_cast<sockaddr_in*>(&address);
    a4->sin_family = AF_INET;
    a4->sin_port = htons(Port);
    a4->sin_addr.s_addr = htonl(Address.toIPv4Address());
    length = sizeof *a4;
  }
  // The library only serves what the front hands it; it listens on nothing.
  // Its own caps sit above the front's, which holds the real ones.
  const unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_TURBO |
                         MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ITC;
  FDaemon = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &THttpCallbacks::Access, this,
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(FLimits.Threads),
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(FLimits.MaxConnections) * 2,
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(FLimits.IdleSeconds),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(FLimits.MemoryPerConnection),
      MHD_OPTION_NOTIFY_COMPLETED, &THttpCallbacks::Completed, this,
      MHD_OPTION_NOTIFY_CONNECTION, &THttpCallbacks::Connection, this,
      MHD_OPTION_END);
  if (!FDaemon) {
    Error = QStringLiteral("cannot start serving");
    return false;
  }
  THttpFront::TSettings settings;
  settings.MaxConnections = FLimits.MaxConnections;
  settings.MaxPerAddress = FLimits.MaxPerAddress;
  settings.HeadMs = static_cast<qint64>(FLimits.HeadSeconds) * 1000;
  settings.BodyMs = static_cast<qint64>(FLimits.BodySeconds) * 1000;
  settings.IdleMs = static_cast<qint64>(FLimits.IdleSeconds) * 1000;
  settings.RequestMs = static_cast<qint64>(FLimits.RequestSeconds) * 1000;
  settings.HeadLimit = static_cast<size_t>(FLimits.MaxHeadBytes);
  settings.InService = FLimits.InServicePerThread * FLimits.Threads;
  MHD_Daemon* daemon = FDaemon;
  FFront = std::make_unique<THttpFront>(settings, [daemon](int Socket, const sockaddr* Client, socklen_t Size) {
    return MHD_add_connection(daemon, Socket, Client, Size) == MHD_YES;
  });
  QString why;
  if (!FFront->Listen(reinterpret_cast<const sockaddr*>(&address), length, why)) {
    Error = QStringLiteral("cannot listen on %1:%2: %3").arg(Address.toString()).arg(Port).arg(why);
    return false;
  }
  return true;
}

quint16 THttpServer::Port() const { return FFront ? FFront->Port() : 0; }

MHD_Result THttpCallbacks::Access(void* Self, MHD_Connection* Connection, const char* Url, const char* Method,
                        const char*, const char* Data, size_t* Size, void** Context) {
  auto* self = static_cast<THttpServer*>(Self);
  auto* exchange = static_cast<THttpExchange*>(*Context);
  if (!exchange) {
    // The headers are in, the body is not: what is refused here is never read.
    if (std::strcmp(Method, MHD_HTTP_METHOD_POST) != 0)
      return Send(Connection, MHD_HTTP_METHOD_NOT_ALLOWED, Refused);
    if (std::strcmp(Url, "/actionV.php") != 0) return Send(Connection, MHD_HTTP_NOT_FOUND, Refused);
    const char* length = MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length && !LengthWithin(length, self->FLimits.MaxBodyBytes))
      return Send(Connection, MHD_HTTP_CONTENT_TOO_LARGE, Refused);
    const MHD_ConnectionInfo* info = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto* state = info ? static_cast<TSocketState*>(info->socket_context) : nullptr;
    exchange = new THttpExchange;
    exchange->FConnection = Connection;
    std::string peer = state ? state->Key : std::string();
    if (self->FLimits.TrustProxy && state && state->Loopback) {
      // The proxy's word for its client, counted the same way; text that is
      // no address is kept as it came.
      const char* client = MHD_lookup_connection_value(Connection, MHD_HEADER_KIND, "X-Real-IP");
      if (client && std::strlen(client) <= INET6_ADDRSTRLEN) {
        const std::string key = PeerKeyOfText(client);
        peer = key.empty() ? std::string(client) : key;
      }
    }
    exchange->FPeer = QString::fromStdString(peer);
    exchange->FStartedMs = state && state->ArrivedMs > 0 ? state->ArrivedMs : NowMs();
    *Context = exchange;
    // A body still to come may take its time (within the request's
    // deadline); it is read as it comes without holding a place meanwhile.
    if (state && !state->BodyIn) {
      state->SetAside = true;
      self->FFront->SetAside();
    }
    return MHD_YES;
  }
  if (*Size > 0) {
    // A body without a declared length is counted as it comes; a slow one
    // is cut off. Either way the connection closes without a reply.
    if (NowMs() - exchange->FStartedMs > static_cast<qint64>(self->FLimits.RequestSeconds) * 1000) return MHD_NO;
    const qsizetype size = exchange->FBody.size() + static_cast<qsizetype>(*Size);
    if (size > self->FLimits.MaxBodyBytes) return MHD_NO;
    if (size > OwnBodyBytes + exchange->FReserved) {
      const qsizetype more = size - OwnBodyBytes - exchange->FReserved;
      if (self->FBodiesBytes.fetch_add(more) + more > self->FLimits.BodiesInFlightBytes) {
        self->FBodiesBytes -= more;
        return MHD_NO;
      }
      exchange->FReserved += more;
    }
    exchange->FBody.append(Data, static_cast<qsizetype>(*Size));
    *Size = 0;
    return MHD_YES;
  }
  if (!exchange->FHandedOn) {
    exchange->FHandedOn = true;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    auto* state = info ? static_cast<TSocketState*>(info->socket_context) : nullptr;
    if (state && !state->BodyIn) self->FFront->BodyCame(state->Order);
    QByteArray reply;
    if (self->FNow(*exchange, reply)) return Send(Connection, MHD_HTTP_OK, reply);
    MHD_suspend_connection(Connection);
    if (state && !state->SetAside) {
      state->SetAside = true;
      self->FFront->SetAside();
    }
    self->FLater(*exchange);
    return MHD_YES;
  }
  // Resumed: the answer is in.
  return Send(Connection, MHD_HTTP_OK, exchange->FReply);
}

void THttpCallbacks::Completed(void* Self, MHD_Connection*, void** Context, MHD_RequestTerminationCode) {
  auto* exchange = static_cast<THttpExchange*>(*Context);
  if (exchange) static_cast<THttpServer*>(Self)->FBodiesBytes -= exchange->FReserved;
  delete exchange;
  *Context = nullptr;
}

void THttpCallbacks::Connection(void* Self, MHD_Connection* Connection, void** Socket,
                                MHD_ConnectionNotificationCode Code) {
  THttpFront& front = *static_cast<THttpServer*>(Self)->FFront;
  if (Code == MHD_CONNECTION_NOTIFY_STARTED) {
    const MHD_ConnectionInfo* fd = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    const MHD_ConnectionInfo* address = MHD_get_connection_info(Connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    const sockaddr* client = address ? address->client_addr : nullptr;
    THttpFront::TArrival arrival = front.Entered(fd ? fd->connect_fd : -1, client);
    auto* state = new TSocketState;
    state->Key = std::move(arrival.Key);
    state->ArrivedMs = arrival.ArrivedMs;
    state->Order = arrival.Order;
    state->BodyIn = arrival.BodyIn;
    state->Loopback = client && IsLoopback(client);
    *Socket = state;
  } else if (auto* state = static_cast<TSocketState*>(*Socket)) {
    front.Left(state->Key, state->SetAside, state->Order);
    delete state;
    *Socket = nullptr;
  }
}
