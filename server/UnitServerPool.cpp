#include "UnitServerPool.h"

#include <memory>

#include "UnitGameServer.h"
#include "UnitHttpServer.h"
#include "UnitServerShared.h"
#include "UnitServerStore.h"

namespace {

const QByteArray Busy = QByteArrayLiteral("{\"re\":-4}");

// A thread's own connection and answers, opened on first use.
struct TWorker {
  TServerStore Store;
  std::unique_ptr<TGameServer> Server;
  bool Open(TServerShared& Shared, QString& Error) {
    if (!Server && Store.Open(Shared.DataFolder, Error)) Server = std::make_unique<TGameServer>(Store, Shared);
    return Server != nullptr;
  }
  ~TWorker() {
    Server.reset();
    Store.Close();
  }
};

}  // namespace

TServerPool::TServerPool(TServerShared& Shared, int SlowThreads) : FShared(Shared), FSlowThreads(SlowThreads) {}

TServerPool::~TServerPool() {
  {
    std::lock_guard lock(FLock);
    FStopped = true;
  }
  FReady.notify_all();
  for (std::thread& t : FRunning) t.join();
}

bool TServerPool::Start(QString& Error) {
  for (int i = 0; i < FSlowThreads; ++i) FRunning.emplace_back([this] { Serve(); });
  std::unique_lock lock(FLock);
  FStarted.wait(lock, [this] { return FOpened == FSlowThreads; });
  Error = FStartError;
  return Error.isEmpty();
}

bool TServerPool::Now(const THttpExchange& Exchange, QByteArray& Reply) {
  thread_local TWorker worker;
  QString error;
  return worker.Open(FShared, error) && worker.Server->Handle(Exchange.Body(), Exchange.Peer(), false, Reply);
}

void TServerPool::Later(THttpExchange& Exchange) {
  {
    std::lock_guard lock(FLock);
    if (FWaiting.size() >= MaxSlowWaiting) {
      Exchange.Answer(Busy);
      return;
    }
    FWaiting.push_back(&Exchange);
  }
  FReady.notify_one();
}

void TServerPool::Serve() {
  TWorker worker;
  QString error;
  const bool opened = worker.Open(FShared, error);
  {
    std::lock_guard lock(FLock);
    if (!opened && FStartError.isEmpty()) FStartError = error;
    ++FOpened;
  }
  FStarted.notify_all();
  QByteArray reply;
  while (opened) {
    THttpExchange* e = nullptr;
    {
      std::unique_lock lock(FLock);
      FReady.wait(lock, [this] { return FStopped || !FWaiting.empty(); });
      if (FWaiting.empty()) return;
      e = FWaiting.front();
      FWaiting.pop_front();
    }
    e->Answer(worker.Server->Handle(e->Body(), e->Peer(), true, reply) ? reply : Busy);
  }
}
