// The threads that answer requests. The reading threads of the HTTP side
// answer most requests themselves, each with its own database connection and
// its own TGameServer with the statements it keeps. The few requests that
// need a slow password hash or a captcha picture go on to a small set of
// threads of their own, so that guessing and drawing never hold up the polls:
// hashing threads for password checks and registrations, and a thread that
// draws captchas, so that a picture never waits behind hashes.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class THttpExchange;
class TServerShared;

// Requests waiting for slow work, served in turns by client address: each
// address with work waiting has one request served per round, so that a
// flood from some addresses costs every other address one request of each
// of them, however many they sent. Addresses whose standing is poor (see
// TServerPool) take their turns only when no other address waits. Bounded
// per address and in total.
class TFairQueue {
 public:
  TFairQueue(size_t PerAddress, size_t Total) : FPerAddress(PerAddress), FTotal(Total) {}

  // Queues the request unless its address already has its share waiting,
  // or the queue is full. Into a full queue a request of an address in good
  // standing still gets: the newest request of an address in poor standing
  // makes room, handed back in Evicted to be refused.
  bool Add(THttpExchange* Exchange, const QString& Peer, bool Poor, THttpExchange*& Evicted);
  // The next request, or null when none waits. Poor tells the standing of
  // an address now, as its turn comes.
  THttpExchange* Take(const std::function<bool(const QString&)>& Poor);
  size_t Size() const { return FSize; }

 private:
  struct TAddress {
    std::deque<THttpExchange*> Waiting;
    bool Poor = false;
  };
  const size_t FPerAddress;
  const size_t FTotal;
  size_t FSize = 0;
  QHash<QString, TAddress> FAddresses;  // only those with requests waiting
  std::deque<QString> FTurns[2];        // the addresses in good, then poor standing, each once
};

class TServerPool {
 public:
  TServerPool(TServerShared& Shared, int HashThreads);
  ~TServerPool();
  TServerPool(const TServerPool&) = delete;
  TServerPool& operator=(const TServerPool&) = delete;

  // Opens the slow threads' connections; false when one could not.
  bool Start(QString& Error);
  // On a reading thread: the reply, unless the request needs slow work.
  bool Now(const THttpExchange& Exchange, QByteArray& Reply);
  // The requests Now did not answer, right after it on the same thread.
  void Later(THttpExchange& Exchange);

  // Requests waiting for slow work beyond these are refused at once: per
  // client address, and in all of one kind of work.
  static constexpr size_t MaxWaitingPerAddress = 16;
  static constexpr size_t MaxWaiting = 512;
  static constexpr int DrawThreads = 1;

 private:
  struct TWork {
    TFairQueue Queue{MaxWaitingPerAddress, MaxWaiting};
    std::condition_variable Ready;
    // An address in poor standing: one whose password checks failed
    // lately (hashing), or that drew a captcha lately (drawing).
    std::function<bool(const QString&)> Poor;
  };
  void Serve(TWork& Work);

  TServerShared& FShared;
  const int FHashThreads;
  std::mutex FLock;
  TWork FHash, FDraw;
  bool FStopped = false;
  std::vector<std::thread> FRunning;

  std::condition_variable FStarted;
  int FOpened = 0;
  QString FStartError;
};
