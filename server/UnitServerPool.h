// The threads that answer requests. The reading threads of the HTTP side
// answer most requests themselves, each with its own database connection and
// its own TGameServer with the statements it keeps. The few requests that
// need a slow password hash or a captcha picture go on to a small set of
// threads of their own, so that guessing and drawing never hold up the polls.
#pragma once

#include <QByteArray>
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
  TServerPool(TServerShared& Shared, int SlowThreads);
  ~TServerPool();
  TServerPool(const TServerPool&) = delete;
  TServerPool& operator=(const TServerPool&) = delete;

  // Opens the slow threads' connections; false when one could not.
  bool Start(QString& Error);
  // On a reading thread: the reply, unless the request needs slow work.
  bool Now(const THttpExchange& Exchange, QByteArray& Reply);
  // The requests Now did not answer.
  void Later(THttpExchange& Exchange);

  // Slow requests waiting beyond this many are refused at once.
  static constexpr size_t MaxSlowWaiting = 64;

 private:
  void Serve();

  TServerShared& FShared;
  const int FSlowThreads;
  std::mutex FLock;
  std::condition_variable FReady;
  std::deque<THttpExchange*> FWaiting;
  bool FStopped = false;
  std::vector<std::thread> FRunning;

  std::condition_variable FStarted;
  int FOpened = 0;
  QString FStartError;
};
