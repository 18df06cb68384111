// The threads that answer requests. Each has its own database connection
// and its own TGameServer with the statements it keeps. Most requests are
// answered by the serving threads; the few that need a slow password hash or
// a captcha picture go on to a smaller set of threads, so that guessing and
// drawing never hold up the polls.
#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class THttpExchange;
class TServerShared;

class TServerPool {
 public:
  TServerPool(TServerShared& Shared, int Threads, int SlowThreads);
  ~TServerPool();
  TServerPool(const TServerPool&) = delete;
  TServerPool& operator=(const TServerPool&) = delete;

  // Opens every thread's connection; false when one could not.
  bool Start(QString& Error);
  void Submit(THttpExchange& Exchange);

  // Slow requests waiting beyond this many are refused at once.
  static constexpr size_t MaxSlowWaiting = 64;

 private:
  class TQueue {
   public:
    explicit TQueue(size_t Capacity) : FCapacity(Capacity) {}
    bool Push(THttpExchange* Exchange);
    THttpExchange* Pop();  // nullptr once stopped
    void Stop();

   private:
    const size_t FCapacity;
    std::mutex FLock;
    std::condition_variable FReady;
    std::deque<THttpExchange*> FItems;
    bool FStopped = false;
  };

  void Serve(bool Slow);

  TServerShared& FShared;
  const int FThreads;
  const int FSlowThreads;
  TQueue FFast;
  TQueue FSlow;
  std::vector<std::thread> FRunning;

  std::mutex FStartLock;
  std::condition_variable FStarted;
  int FOpened = 0;
  QString FStartError;
};
