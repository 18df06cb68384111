// The door of the HTTP side: one thread that accepts every connection,
// keeps it in a table of its own (a descriptor and a small record, no parse
// buffer) until its request is complete and sound, and only then hands the
// socket on, in turns by client address while few enough are in service.
// It holds the limits that must be judged before anything is parsed: the
// deadlines for the head and for the body, the size and framing
// of the head, the connections in total and per client address.
#pragma once

#include <sys/socket.h>

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <deque>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

// The address by which a client is counted: an IPv4 address (also one mapped
// into IPv6) as itself, an IPv6 address by its /64 prefix, as one subscriber
// is given a whole /64. Empty for anything else.
std::string PeerKey(const sockaddr* Address);
// The same for an address in text (a proxy's X-Real-IP); empty when it is
// no address.
std::string PeerKeyOfText(const char* Text);
// Whether the address is this machine's loopback (127.0.0.0/8, also mapped
// into IPv6, or ::1): only there may a trusted proxy sit.
bool IsLoopback(const sockaddr* Address);

enum class THeadVerdict { Incomplete, Complete, Malformed, TooLarge };

// Judges the start of a connection's bytes: complete once the blank line
// ending the headers is in and the head is sound. Malformed: a NUL, a bare
// CR or LF, a folded or nameless header line, a Content-Length that is not a
// number or differs from another, or one together with Transfer-Encoding.
// TooLarge: more than Limit bytes without the blank line.
struct THeadShape {
  size_t Size = 0;               // up to and with the blank line
  std::optional<size_t> Length;  // the declared body, saturated at SIZE_MAX
  bool Coded = false;            // a Transfer-Encoding: a body without a length
};
THeadVerdict CheckHead(const char* Data, size_t Size, size_t Limit, THeadShape* Shape = nullptr);

class THttpFront {
 public:
  struct TSettings {
    unsigned MaxConnections = 0;
    unsigned MaxPerAddress = 0;
    qint64 HeadMs = 0;  // from the accept to the end of the headers
    qint64 BodyMs = 0;  // from the end of the headers to the end of a body awaited here
    qint64 IdleMs = 0;     // without a byte while the request is awaited
    qint64 RequestMs = 0;  // from the accept to the end of the body, or until served
    size_t HeadLimit = 0;
    // Requests handed over and not yet closed, at most.
    unsigned InService = 0;
  };
  // Takes a socket whose request has been checked but not read; the socket
  // is the taker's from then on, also when it refuses it (false).
  using THandOver = std::function<bool(int Socket, const sockaddr* Address, socklen_t Length)>;

  THttpFront(const TSettings& Settings, THandOver HandOver);
  ~THttpFront();
  // Accepts nothing more; what waits is closed.
  void Stop();
  THttpFront(const THttpFront&) = delete;
  THttpFront& operator=(const THttpFront&) = delete;

  bool Listen(const sockaddr* Address, socklen_t Length, QString& Error);
  quint16 Port() const;

  struct TArrival {
    qint64 ArrivedMs = 0;  // when it was accepted (steady clock, ms); 0 if unknown
    bool BodyIn = true;    // its whole body was in the socket when handed over
    std::string Key;       // as PeerKey counts its address
    quint64 Order = 0;     // the front's number for it, from 1; 0 if unknown
  };
  // A handed-over connection, counted against the limits until it Left;
  // what the front learned of it.
  TArrival Entered(int Socket, const sockaddr* Address);
  void Left(const std::string& Key, bool Set, quint64 Order);
  // The body of a request handed over before it was in has come: the front
  // no longer closes it to make room or at the body's deadline.
  void BodyCame(quint64 Order);
  // A handed-over request set aside (waiting for slow work, or for a body
  // the front did not wait for) takes no thread until it is answered or its
  // body is in, so it gives up its place in service.
  void SetAside();

 private:
  // How readily a connection still arriving is closed to make room, most
  // readily first; None for one that never is (complete, waiting its turn).
  enum class TRoom : quint8 {
    Stalled,  // silent for a second from its accept, or its body missing a second after its head
    Begun,    // its head still arriving
    Young,    // just come, or its head just complete: most likely about to send the rest
    None,
  };
  struct TPeer;
  struct TWaiting {
    quint64 Order = 0;
    qint64 ArrivedMs = 0;
    qint64 LastMs = 0;
    qint64 HeadInMs = 0;  // when the head was complete
    size_t Seen = 0;
    size_t Need = 0;     // with the head complete: the bytes of the whole request
    bool Ready = false;  // complete, waiting for its turn
    bool BodyIn = true;  // nothing of the body is left to come once Need is in
    TRoom Room = TRoom::None;
    TPeer* Peer = nullptr;
    std::string Key;
    sockaddr_storage Address{};
    socklen_t Length = 0;
  };
  // An address's entry in the ranking of where room is taken: its count in
  // the table (negated, so that the most come first), then its first
  // connection to go.
  using TRank = std::tuple<qint64, TRoom, quint64, int>;
  // An address's connections in the table.
  struct TPeer {
    unsigned Listed = 0;
    // Those that may be closed to make room, first to go first.
    std::set<std::tuple<TRoom, quint64, int>> Room;
    std::optional<TRank> Ranked;
  };
  void Run();
  void Accept();
  void Read(int Socket, bool Ended);
  void Complete(int Socket, TWaiting& W);
  void Admit();
  // Whether expired connections are left for the next pass.
  bool Sweep(qint64 Now);
  // Closes the waiting connection that goes first; false when none may go.
  bool MakeRoom();
  // Files the connection under Room in its address's choice.
  void Place(int Socket, TWaiting& W, TRoom Room);
  void File(TPeer& Peer, TRoom& Was, TRoom Room, quint64 Order, int Socket);
  // Brings the address's entry in FRanking up to date.
  void Rank(TPeer& Peer);
  // One connection of the address fewer in the table; the address goes
  // with its last.
  void Unlisted(TPeer& Peer, const std::string& Key);
  void Drop(int Socket);
  // A handed-over connection whose body is still coming is shut down, which
  // its taker then sees and closes.
  void ShutComing(quint64 Order);
  // Lets go of the coming bodies that came or left meanwhile.
  void Settle();
  void Unplace(quint64 Order);
  void Refuse(int Socket, const char* Reply);
  // Off the table and the address's count.
  void Forget(int Socket);
  // Off the table only; its key, unless it was not there.
  std::optional<std::string> Unlist(int Socket);
  // Under FMutex.
  void Uncount(const std::string& Key);

  TSettings FSettings;
  THandOver FHandOver;
  int FListen = -1, FEpoll = -1, FWake = -1, FReserve = -1;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  bool FAcceptPaused = false;
  qint64 FResumeAcceptMs = 0;

  // The front thread's own: connections awaiting their request, per
  // address, and the addresses that have one that may make room, those with
  // the most connections first, so that a crowd makes room before a
  // newcomer from elsewhere.
  std::unordered_map<int, TWaiting> FTable;
  std::unordered_map<std::string, TPeer> FPeers;
  std::set<TRank> FRanking;
  quint64 FNextOrder = 1;
  std::string FBuffer;
  // Complete requests waiting for a place in service, per address, and the
  // addresses in the order of their turns.
  std::unordered_map<std::string, std::deque<int>> FReady;
  std::deque<std::string> FTurns;
  // Requests handed over before their body was in (chunked, or longer than
  // the socket's buffer holds), while it is still coming: they too make
  // room, and meet the body's deadline. Filed under their address like the
  // waiting ones, with -1 for a socket; a copy of each descriptor shuts
  // them down without racing the taker's close.
  struct TComing {
    std::string Key;
    int Copy = -1;
    qint64 HeadInMs = 0;
    TRoom Room = TRoom::None;
    TPeer* Peer = nullptr;
  };
  std::unordered_map<quint64, TComing> FComing;

  // Shared with the threads that serve the handed-over connections.
  std::mutex FMutex;
  std::unordered_map<std::string, unsigned> FPerKey;
  unsigned FHanded = 0, FSetAside = 0;
  // Coming bodies: still coming, as the taker tells; those whose taker told
  // of them since the front last looked; those shut down by the front that
  // have not left yet, which no longer count against the total.
  std::set<quint64> FStillComing, FShut;
  std::vector<quint64> FSettled;
  // Handed over and not yet known to the taker: in service and in the total
  // as well.
  std::unordered_map<int, TArrival> FArrivals;
};
