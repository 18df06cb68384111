#include "UnitHttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

qint64 NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Deadlines are looked at this often.
constexpr qint64 SweepMs = 100;
// Expired connections closed at most per pass of the sweep: a crowd that
// came at once expires at once, and closing thousands in one go would keep
// newcomers waiting at the accept meanwhile.
constexpr size_t SweepDrops = 256;
// Accepting rests this long when no descriptor can be freed.
constexpr qint64 AcceptPauseMs = 100;
// A connection without a byte yet is only stalled once it has been silent
// this long: before that it is most likely a newcomer about to send its
// request. So is one whose head is in and whose body is not, as long after
// the head: honest clients send the two together.
constexpr qint64 StallMs = 1000;

const char BadRequest[] =
    "HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\nContent-Length: 9\r\nConnection: close\r\n\r\n"
    "{\"re\":-4}";
const char HeadTooLarge[] =
    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Type: application/json\r\nContent-Length: 9\r\n"
    "Connection: close\r\n\r\n{\"re\":-4}";

bool IsToken(char C) {
  if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')) return true;
  return std::strchr("!#$%&'*+-.^_`|~", C) != nullptr && C != '\0';
}

bool SameName(std::string_view Name, std::string_view Lower) {
  if (Name.size() != Lower.size()) return false;
  for (size_t i = 0; i < Name.size(); ++i) {
    char c = Name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != Lower[i]) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t')) Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t')) Text.remove_suffix(1);
  return Text;
}

}  // namespace

std::string PeerKey(const sockaddr* Address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (Address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(Address)->sin_addr, text, sizeof text);
    return text;
  }
  if (Address->sa_family != AF_INET6) return {};
  const in6_addr& a6 = reinterpret_cast<const sockaddr_in6*>(Address)->sin6_addr;
  if (IN6_IS_ADDR_V4MAPPED(&a6)) {
    in_addr a4{};
    std::memcpy(&a4, a6.s6_addr + 12, 4);
    inet_ntop(AF_INET, &a4, text, sizeof text);
    return text;
  }
  in6_addr prefix{};
  std::memcpy(prefix.s6_addr, a6.s6_addr, 8);
  inet_ntop(AF_INET6, &prefix, text, sizeof text);
  return std::string(text) + "/64";
}

std::string PeerKeyOfText(const char* Text) {
  sockaddr_in a4{};
  if (inet_pton(AF_INET, Text, &a4.sin_addr) == 1) {
    a4.sin_family = AF_INET;
    return PeerKey(reinterpret_cast<const sockaddr*>(&a4));
  }
  sockaddr_in6 a6{};
  if (inet_pton(AF_INET6, Text, &a6.sin6_addr) == 1) {
    a6.sin6_family = AF_INET6;
    return PeerKey(reinterpret_cast<const sockaddr*>(&a6));
  }
  return {};
}

bool IsLoopback(const sockaddr* Address) {
  if (Address->sa_family == AF_INET)
    return (ntohl(reinterpret_cast<const sockaddr_in*>(Address)->sin_addr.s_addr) >> 24) == 127;
  if (Address->sa_family != AF_INET6) return false;
  const in6_addr& a6 = reinterpret_cast<const sockaddr_in6*>(Address)->sin6_addr;
  return IN6_IS_ADDR_LOOPBACK(&a6) || (IN6_IS_ADDR_V4MAPPED(&a6) && a6.s6_addr[12] == 127);
}

THeadVerdict CheckHead(const char* Data, size_t Size, size_t Limit, THeadShape* Shape) {
  const std::string_view all(Data, Size);
  std::string_view length;
  bool chunked = false;
  size_t at = 0;
  for (bool first = true;; first = false) {
    const size_t end = all.find('\n', at);
    if (end == std::string_view::npos) {
      // The line still arriving may end in the CR of its CRLF.
      std::string_view rest = all.substr(at);
      if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
      if (rest.find('\0') != std::string_view::npos || rest.find('\r') != std::string_view::npos)
        return THeadVerdict::Malformed;
      return Size > Limit ? THeadVerdict::TooLarge : THeadVerdict::Incomplete;
    }
    std::string_view body = all.substr(at, end - at);
    if (body.empty() || body.back() != '\r') return THeadVerdict::Malformed;  // a bare LF
    body.remove_suffix(1);
    if (body.find('\0') != std::string_view::npos || body.find('\r') != std::string_view::npos)
      return THeadVerdict::Malformed;
    if (end + 1 > Limit) return THeadVerdict::TooLarge;
    at = end + 1;
    if (first) {
      if (body.empty()) return THeadVerdict::Malformed;
      continue;
    }
    if (body.empty()) break;  // the blank line: the head is complete
    if (body.front() == ' ' || body.front() == '\t') return THeadVerdict::Malformed;  // folded
    const size_t colon = body.find(':');
    if (colon == 0 || colon == std::string_view::npos) return THeadVerdict::Malformed;
    const std::string_view name = body.substr(0, colon);
    for (char c : name)
      if (!IsToken(c)) return THeadVerdict::Malformed;
    const std::string_view value = Trimmed(body.substr(colon + 1));
    if (SameName(name, "transfer-encoding")) chunked = true;
    if (SameName(name, "content-length")) {
      if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
        return THeadVerdict::Malformed;
      std::string_view number = value.substr(std::min(value.find_first_not_of('0'), value.size() - 1));
      if (!length.empty() && number != length) return THeadVerdict::Malformed;
      length = number;
    }
  }
  if (chunked && !length.empty()) return THeadVerdict::Malformed;
  if (Shape) {
    Shape->Size = at;
    Shape->Length.reset();
    Shape->Coded = chunked;
    if (!length.empty()) {
      size_t n = 0;
      for (char c : length) {
        const size_t digit = static_cast<size_t>(c - '0');
        n = n > (SIZE_MAX - digit) / 10 ? SIZE_MAX : n * 10 + digit;
      }
      Shape->Length = n;
    }
  }
  return THeadVerdict::Complete;
}

THttpFront::THttpFront(const TSettings& Settings, THandOver HandOver)
    : FSettings(Settings), FHandOver(std::move(HandOver)) {
  FBuffer.resize(FSettings.HeadLimit + 1);
}

THttpFront::~THttpFront() {
  Stop();
  if (FWake >= 0) close(FWake);
}

void THttpFront::Stop() {
  if (FThread.joinable()) {
    FStop = true;
    const quint64 one = 1;
    (void)!write(FWake, &one, sizeof one);
    FThread.join();
  }
  for (const auto& [socket, waiting] : FTable) close(socket);
  FTable.clear();
  for (const auto& [order, coming] : FComing) close(coming.Copy);
  FComing.clear();
  FReady.clear();
  FTurns.clear();
  FPeers.clear();
  FRanking.clear();
  // The wake stays open until the end: the library's threads still tell of
  // connections closing after this.
  for (int* fd : {&FListen, &FEpoll, &FReserve})
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
}

bool THttpFront::Listen(const sockaddr* Address, socklen_t Length, QString& Error) {
  FListen = socket(Address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int on = 1;
  if (FListen < 0 || setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(FListen, Address, Length) != 0 || listen(FListen, 4096) != 0) {
    Error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  FEpoll = epoll_create1(EPOLL_CLOEXEC);
  FWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Kept to be given up when the descriptors run out, so that a connection
  // can still be accepted and closed instead of waiting in the backlog.
  FReserve = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (FEpoll < 0 || FWake < 0) {
    Error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  for (int fd : {FListen, FWake}) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    epoll_ctl(FEpoll, EPOLL_CTL_ADD, fd, &e);
  }
  FThread = std::thread([this] { Run(); });
  return true;
}

quint16 THttpFront::Port() const {
  sockaddr_storage a{};
  socklen_t length = sizeof a;
  if (FListen < 0 || getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &length) != 0) return 0;
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
}

THttpFront::TArrival THttpFront::Entered(int Socket, const sockaddr* Address) {
  std::lock_guard lock(FMutex);
  // Counted in service as it stops arriving, in one step, so that the front
  // never counts it out of service in between; its address has counted it
  // since the accept.
  TArrival arrival;
  auto it = FArrivals.find(Socket);
  if (it != FArrivals.end()) {
    arrival = std::move(it->second);
    FArrivals.erase(it);
  } else {
    arrival.Key = Address ? PeerKey(Address) : std::string();
    ++FPerKey[arrival.Key];
  }
  ++FHanded;
  return arrival;
}

void THttpFront::SetAside() {
  {
    std::lock_guard lock(FMutex);
    ++FSetAside;
  }
  const quint64 one = 1;
  (void)!write(FWake, &one, sizeof one);
}

void THttpFront::Left(const std::string& Key, bool Set, quint64 Order) {
  {
    std::lock_guard lock(FMutex);
    if (FStillComing.erase(Order) > 0) FSettled.push_back(Order);
    FShut.erase(Order);
    if (Set && FSetAside > 0) --FSetAside;
    Uncount(Key);
    if (FHanded > 0) --FHanded;
  }
  // A place in service is free: the front may hand on the next request.
  const quint64 one = 1;
  (void)!write(FWake, &one, sizeof one);
}

void THttpFront::Run() {
  std::vector<epoll_event> events(256);
  qint64 nextSweep = NowMs() + SweepMs;
  while (!FStop) {
    // Every deadline is met by the sweep: while one is kept (a connection
    // waiting, a body still coming after its hand-over, the accept resting),
    // the wait ends at the next sweep, whether anything happens or not.
    const bool timing = !FTable.empty() || !FComing.empty() || FAcceptPaused;
    const int timeout = timing ? static_cast<int>(std::clamp<qint64>(nextSweep - NowMs(), 0, SweepMs)) : -1;
    const int n = epoll_wait(FEpoll, events.data(), static_cast<int>(events.size()), timeout);
    for (int i = 0; i < n; ++i) {
      const epoll_event& e = events[static_cast<size_t>(i)];
      if (e.data.fd == FWake) {
        quint64 count = 0;
        (void)!read(FWake, &count, sizeof count);
        continue;
      }
      if (e.data.fd == FListen)
        Accept();
      else
        Read(e.data.fd, (e.events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0);
    }
    Settle();
    const qint64 now = NowMs();
    if (now >= nextSweep) nextSweep = Sweep(now) ? now : now + SweepMs;
    Admit();
  }
}

void THttpFront::Accept() {
  for (int burst = 0; burst < 256; ++burst) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd = accept4(FListen, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE) {
        // Out of descriptors: free one from a waiting connection as for a
        // newcomer at a full table, or else shed the newcomer through the
        // reserve; never leave it pending, which would wake this thread
        // again at once.
        if (MakeRoom()) continue;
        if (FReserve >= 0) {
          close(FReserve);
          const int shed = accept(FListen, nullptr, nullptr);
          if (shed >= 0) close(shed);
          FReserve = open("/dev/null", O_RDONLY | O_CLOEXEC);
          continue;
        }
        epoll_ctl(FEpoll, EPOLL_CTL_DEL, FListen, nullptr);
        FAcceptPaused = true;
        FResumeAcceptMs = NowMs() + AcceptPauseMs;
        return;
      }
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    std::string key = PeerKey(reinterpret_cast<sockaddr*>(&address));
    bool admitted = false;
    for (;;) {
      bool full = false;
      {
        std::lock_guard lock(FMutex);
        auto it = FPerKey.find(key);
        if (it != FPerKey.end() && it->second >= FSettings.MaxPerAddress) break;
        // Those shut down to make room are as good as gone.
        full = FTable.size() + FArrivals.size() + FHanded - FShut.size() >= FSettings.MaxConnections;
        if (!full) {
          ++FPerKey[key];
          admitted = true;
          break;
        }
      }
      // The table is full: a connection still sending its request makes
      // room, so that a newcomer with a short one gets in; but not for one
      // whose address already holds as many as the most crowded, which
      // would only push out its own kind, again and again.
      const auto peer = FPeers.find(key);
      if (peer != FPeers.end() && !FRanking.empty() &&
          static_cast<qint64>(peer->second.Listed) + 1 >= -std::get<0>(*FRanking.begin()))
        break;
      if (!MakeRoom()) break;
    }
    if (!admitted) {
      close(fd);
      continue;
    }
    const qint64 now = NowMs();
    TWaiting& w = FTable[fd];
    w.Order = FNextOrder++;
    w.ArrivedMs = w.LastMs = now;
    w.Key = std::move(key);
    w.Address = address;
    w.Length = length;
    TPeer& peer = FPeers[w.Key];
    ++peer.Listed;
    w.Peer = &peer;
    Place(fd, w, TRoom::Young);
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    e.data.fd = fd;
    epoll_ctl(FEpoll, EPOLL_CTL_ADD, fd, &e);
  }
}

void THttpFront::Read(int Socket, bool Ended) {
  auto it = FTable.find(Socket);
  if (it == FTable.end()) return;
  TWaiting& w = it->second;
  if (w.Ready) return;
  if (w.Need > 0) {
    // The head was judged: only the count of bytes in is wanted, without
    // peeking at them again.
    int in = 0;
    if (ioctl(Socket, FIONREAD, &in) != 0) return Drop(Socket);
    if (static_cast<size_t>(in) > w.Seen) {
      w.Seen = static_cast<size_t>(in);
      w.LastMs = NowMs();
    }
    if (w.Seen >= w.Need) return Complete(Socket, w);
    // A client that stopped sending before its body was complete never
    // completes it.
    if (Ended) Drop(Socket);
    return;
  }
  const ssize_t n = recv(Socket, FBuffer.data(), FBuffer.size(), MSG_PEEK | MSG_DONTWAIT);
  if (n == 0) return Drop(Socket);
  if (n < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Drop(Socket);
    return;
  }
  if (static_cast<size_t>(n) > w.Seen) {
    w.Seen = static_cast<size_t>(n);
    w.LastMs = NowMs();
  }
  THeadShape shape;
  switch (CheckHead(FBuffer.data(), static_cast<size_t>(n), FSettings.HeadLimit, &shape)) {
    case THeadVerdict::Incomplete:
      // A client that stopped sending before its head was complete never
      // completes it.
      if (Ended) return Drop(Socket);
      Place(Socket, w, TRoom::Begun);
      return;
    case THeadVerdict::Malformed:
      return Refuse(Socket, BadRequest);
    case THeadVerdict::TooLarge:
      return Refuse(Socket, HeadTooLarge);
    case THeadVerdict::Complete:
      break;
  }
  // The head is complete: judged by the whole request's deadline from here,
  // and by the body's while its body is awaited.
  w.Need = shape.Size;
  w.HeadInMs = NowMs();
  // A declared body is awaited here, so that one trickling in holds no place
  // in service; but only while the whole request fits well into the
  // socket's receive buffer, which is never read before the hand-over. A
  // chunked body has no length to wait for and goes on with its head, as
  // does a longer one: the taker sets those aside until their body is in.
  w.BodyIn = !shape.Coded && shape.Length.value_or(0) == 0;
  int buffer = 0;
  socklen_t size = sizeof buffer;
  const size_t room =
      getsockopt(Socket, SOL_SOCKET, SO_RCVBUF, &buffer, &size) == 0 ? static_cast<size_t>(std::max(buffer, 0)) / 4 : 0;
  if (shape.Length && *shape.Length > 0 && *shape.Length <= room && shape.Size <= room - *shape.Length) {
    w.Need = shape.Size + *shape.Length;
    w.BodyIn = true;
    int in = 0;
    if (ioctl(Socket, FIONREAD, &in) == 0) w.Seen = std::max(w.Seen, static_cast<size_t>(std::max(in, 0)));
    if (w.Seen < w.Need) {
      if (Ended) return Drop(Socket);
      // Most likely the rest is on its way; if not, it goes first once it
      // has been missing for a while.
      Place(Socket, w, TRoom::Young);
      return;
    }
  }
  Complete(Socket, w);
}

void THttpFront::Complete(int Socket, TWaiting& W) {
  W.Ready = true;
  Place(Socket, W, TRoom::None);
  std::deque<int>& queue = FReady[W.Key];
  if (queue.empty()) FTurns.push_back(W.Key);
  queue.push_back(Socket);
}

void THttpFront::Admit() {
  while (!FTurns.empty()) {
    {
      std::lock_guard lock(FMutex);
      if (FHanded - std::min(FSetAside, FHanded) + FArrivals.size() >= FSettings.InService) return;
    }
    // One request of each address per turn: an address that sent many waits
    // for its next turn behind every other address with one waiting.
    std::string key = std::move(FTurns.front());
    FTurns.pop_front();
    auto ready = FReady.find(key);
    const int socket = ready->second.front();
    ready->second.pop_front();
    if (ready->second.empty())
      FReady.erase(ready);
    else
      FTurns.push_back(std::move(key));
    TWaiting& w = FTable.at(socket);
    w.Ready = false;
    const sockaddr_storage address = w.Address;
    const socklen_t length = w.Length;
    const quint64 order = w.Order;
    const qint64 headIn = w.HeadInMs;
    // A body still to come is watched through a copy of the descriptor.
    const int copy = w.BodyIn ? -1 : fcntl(socket, F_DUPFD_CLOEXEC, 0);
    {
      std::lock_guard lock(FMutex);
      FArrivals[socket] = {w.ArrivedMs, w.BodyIn, w.Key, order};
      if (copy >= 0) FStillComing.insert(order);
    }
    // Its address keeps counting it through the hand-over, and the total
    // counts it among the arrivals until it has entered, so that neither cap
    // dips meanwhile.
    const std::string handed = *Unlist(socket);
    if (copy >= 0) {
      TPeer& peer = FPeers[handed];
      ++peer.Listed;
      TComing& c = FComing[order];
      c = {handed, copy, headIn, TRoom::None, &peer};
      File(peer, c.Room, TRoom::Young, order, -1);
    }
    if (!FHandOver(socket, reinterpret_cast<const sockaddr*>(&address), length)) {
      {
        std::lock_guard lock(FMutex);
        FArrivals.erase(socket);
        FStillComing.erase(order);
        Uncount(handed);
      }
      Unplace(order);
    }
  }
}

bool THttpFront::Sweep(qint64 Now) {
  if (FAcceptPaused && Now >= FResumeAcceptMs) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = FListen;
    epoll_ctl(FEpoll, EPOLL_CTL_ADD, FListen, &e);
    FAcceptPaused = false;
  }
  std::vector<int> expired;
  for (auto& [socket, w] : FTable) {
    // A complete request waits for its turn without sending; until then the
    // head's deadline, once the head is in the whole request's and the
    // body's, and the idle time apply.
    const bool late = w.Need > 0 ? Now - w.ArrivedMs >= FSettings.RequestMs ||
                                       (!w.Ready && Now - w.HeadInMs >= FSettings.BodyMs)
                                 : Now - w.ArrivedMs >= FSettings.HeadMs;
    if (late || (!w.Ready && Now - w.LastMs >= FSettings.IdleMs)) expired.push_back(socket);
    // Young for a second: still silent, or its body still missing, it goes
    // before connections whose heads are arriving.
    else if (w.Room == TRoom::Young && Now - (w.Need > 0 ? w.HeadInMs : w.ArrivedMs) >= StallMs)
      Place(socket, w, TRoom::Stalled);
  }
  std::vector<quint64> late;
  for (auto& [order, c] : FComing) {
    if (Now - c.HeadInMs >= FSettings.BodyMs)
      late.push_back(order);
    else if (c.Room == TRoom::Young && Now - c.HeadInMs >= StallMs)
      File(*c.Peer, c.Room, TRoom::Stalled, order, -1);
  }
  const bool more = expired.size() + late.size() > SweepDrops;
  if (expired.size() > SweepDrops) expired.resize(SweepDrops);
  if (late.size() > SweepDrops - expired.size()) late.resize(SweepDrops - expired.size());
  for (int socket : expired) Drop(socket);
  for (quint64 order : late) ShutComing(order);
  return more;
}

bool THttpFront::MakeRoom() {
  // The address with the most connections in the table gives, so that a
  // crowd can not push out a newcomer from elsewhere; within it (and between
  // addresses with as many) a stalled connection before a head arriving,
  // before a young one, the oldest first.
  if (FRanking.empty()) return false;
  const auto [count, room, order, socket] = *FRanking.begin();
  if (socket >= 0)
    Drop(socket);
  else
    ShutComing(order);
  return true;
}

void THttpFront::Place(int Socket, TWaiting& W, TRoom Room) { File(*W.Peer, W.Room, Room, W.Order, Socket); }

void THttpFront::File(TPeer& Peer, TRoom& Was, TRoom Room, quint64 Order, int Socket) {
  if (Was == Room) return;
  if (Was != TRoom::None) Peer.Room.erase({Was, Order, Socket});
  Was = Room;
  if (Room != TRoom::None) Peer.Room.insert({Room, Order, Socket});
  Rank(Peer);
}

void THttpFront::ShutComing(quint64 Order) {
  const auto it = FComing.find(Order);
  if (it == FComing.end()) return;
  {
    std::lock_guard lock(FMutex);
    // Its body may have come meanwhile; then it is left alone.
    if (FStillComing.erase(Order) > 0) {
      FShut.insert(Order);
      shutdown(it->second.Copy, SHUT_RDWR);
    }
  }
  Unplace(Order);
}

void THttpFront::Unplace(quint64 Order) {
  const auto it = FComing.find(Order);
  if (it == FComing.end()) return;
  TComing& c = it->second;
  File(*c.Peer, c.Room, TRoom::None, Order, -1);
  close(c.Copy);
  Unlisted(*c.Peer, c.Key);
  FComing.erase(it);
}

void THttpFront::Settle() {
  std::vector<quint64> settled;
  {
    std::lock_guard lock(FMutex);
    if (FSettled.empty()) return;
    settled.swap(FSettled);
  }
  for (quint64 order : settled) Unplace(order);
}

void THttpFront::BodyCame(quint64 Order) {
  {
    std::lock_guard lock(FMutex);
    if (FStillComing.erase(Order) == 0) return;
    FSettled.push_back(Order);
  }
  const quint64 one = 1;
  (void)!write(FWake, &one, sizeof one);
}

void THttpFront::Rank(TPeer& Peer) {
  std::optional<TRank> now;
  if (!Peer.Room.empty()) {
    const auto& [room, order, socket] = *Peer.Room.begin();
    now = TRank{-static_cast<qint64>(Peer.Listed), room, order, socket};
  }
  if (now == Peer.Ranked) return;
  if (Peer.Ranked) FRanking.erase(*Peer.Ranked);
  if (now) FRanking.insert(*now);
  Peer.Ranked = now;
}

void THttpFront::Unlisted(TPeer& Peer, const std::string& Key) {
  if (--Peer.Listed == 0)
    FPeers.erase(Key);
  else
    Rank(Peer);
}

void THttpFront::Drop(int Socket) {
  Forget(Socket);
  close(Socket);
}

void THttpFront::Refuse(int Socket, const char* Reply) {
  (void)!send(Socket, Reply, std::strlen(Reply), MSG_NOSIGNAL | MSG_DONTWAIT);
  // What was sent is read away, so that the close ends the connection with
  // a FIN after the reply instead of a reset that could discard it.
  shutdown(Socket, SHUT_WR);
  for (int i = 0; i < 16 && recv(Socket, FBuffer.data(), FBuffer.size(), MSG_DONTWAIT) > 0; ++i) {
  }
  Drop(Socket);
}

void THttpFront::Forget(int Socket) {
  const std::optional<std::string> key = Unlist(Socket);
  if (!key) return;
  std::lock_guard lock(FMutex);
  Uncount(*key);
}

void THttpFront::Uncount(const std::string& Key) {
  auto it = FPerKey.find(Key);
  if (it != FPerKey.end() && --it->second == 0) FPerKey.erase(it);
}

std::optional<std::string> THttpFront::Unlist(int Socket) {
  auto it = FTable.find(Socket);
  if (it == FTable.end()) return std::nullopt;
  epoll_ctl(FEpoll, EPOLL_CTL_DEL, Socket, nullptr);
  if (it->second.Ready) {
    auto ready = FReady.find(it->second.Key);
    std::erase(ready->second, Socket);
    if (ready->second.empty()) {
      FReady.erase(ready);
      std::erase(FTurns, it->second.Key);
    }
  }
  TWaiting& w = it->second;
  Place(Socket, w, TRoom::None);
  std::string key = std::move(w.Key);
  Unlisted(*w.Peer, key);
  FTable.erase(it);
  return key;
}
