// The threads that answer requests. The reading threads of the HTTP side
// answer most requests themselves, each with its own database connection and
// its own TGameServer with the statements it keeps. What they may not wait
// for goes on to threads of its own, so that neither guessing, drawing nor
// the disk ever holds up a read: hashing threads for password checks and
// registrations, a thread that draws captchas, so that a picture never
// waits behind hashes, and one writer thread that commits the writes in
// batches.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "UnitGameServer.h"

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
  // With GoodOnly, only a request of an address in good standing.
  THttpExchange* Take(const std::function<bool(const QString&)>& Poor, bool GoodOnly = false);
  size_t Size() const { return FSize; }
  // Whether an address in good standing, as last known, has one waiting.
  bool HasGood() const { return !FTurns[0].empty(); }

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
  // HashThreads hash whatever waits; up to MaxHashThreads in all while
  // requests of addresses in good standing wait (a crowd of players
  // returning after a start), the extra ones for those alone, so that a
  // flood of guesses can not take every core. MaxWaiting bounds each queue.
  TServerPool(TServerShared& Shared, int HashThreads, int MaxHashThreads, size_t MaxWaiting);
  ~TServerPool();
  TServerPool(const TServerPool&) = delete;
  TServerPool& operator=(const TServerPool&) = delete;

  // Opens the threads' connections; false when one could not.
  bool Start(QString& Error);
  // On a reading thread: the reply, unless the request needs slow work or
  // a write.
  bool Now(const THttpExchange& Exchange, QByteArray& Reply);
  // The requests Now did not answer, right after it on the same thread.
  void Later(THttpExchange& Exchange);

  // Requests waiting for one kind of work beyond these per client address
  // are refused at once.
  static constexpr size_t MaxWaitingPerAddress = 16;
  static constexpr int DrawThreads = 1;
  // Writes committed together at most: one sync of the disk for them all.
  static constexpr size_t MaxBatch = 64;

 private:
  struct TWork {
    explicit TWork(size_t Total) : Queue(MaxWaitingPerAddress, Total) {}
    TFairQueue Queue;
    std::condition_variable Ready;
    // An address in poor standing: one whose password checks failed
    // lately (hashing), or that drew a captcha lately (drawing).
    std::function<bool(const QString&)> Poor;
  };
  // Sends a request that Server could not answer to the work it needs.
  void Route(THttpExchange& Exchange, TGameServer& Server);
  void QueueSlow(THttpExchange& Exchange, TWork& Work, const QByteArray& CheckKey);
  void QueueWrite(THttpExchange& Exchange, TWriteStep Step);
  void Serve(TWork& Work, bool GoodOnly);
  void Write();
  // A thread's connection opened, or why not; false when it could not.
  bool Opened(bool Ok, const QString& Error);

  TServerShared& FShared;
  const int FHashThreads, FMaxHashThreads;
  std::mutex FLock;
  TWork FHash, FDraw, FWrites;
  // The writes waiting, by their request.
  std::unordered_map<THttpExchange*, TWriteStep> FSteps;
  // Password checks queued or running, by their check key, with the
  // requests of the same account and password that wait for their outcome;
  // and the key a queued request stands for.
  QHash<QByteArray, std::vector<THttpExchange*>> FChecking;
  std::unordered_map<THttpExchange*, QByteArray> FKeys;
  bool FStopped = false;
  std::vector<std::thread> FRunning;

  std::condition_variable FStarted;
  int FOpened = 0;
  QString FStartError;
};
