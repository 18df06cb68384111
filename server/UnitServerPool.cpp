#include "UnitServerPool.h"

#include <limits>

#include "UnitGameServer.h"
#include "UnitHttpServer.h"
#include "UnitServerShared.h"
#include "UnitServerStore.h"

namespace {
const QByteArray Busy = QByteArrayLiteral("{\"re\":-4}");
}

bool TServerPool::TQueue::Push(THttpExchange* Exchange) {
  {
    std::lock_guard lock(FLock);
    if (FStopped || FItems.size() >= FCapacity) return false;
    FItems.push_back(Exchange);
  }
  FReady.notify_one();
  return true;
}

THttpExchange* TServerPool::TQueue::Pop() {
  std::unique_lock lock(FLock);
  FReady.wait(lock, [this] { return FStopped || !FItems.empty(); });
  if (FItems.empty()) return nullptr;
  THttpExchange* e = FItems.front();
  FItems.pop_front();
  return e;
}

void TServerPool::TQueue::Stop() {
  {
    std::lock_guard lock(FLock);
    FStopped = true;
  }
  FReady.notify_all();
}

TServerPool::TServerPool(TServerShared& Shared, int Threads, int SlowThreads)
    : FShared(Shared),
      FThreads(Threads),
      FSlowThreads(SlowThreads),
      FFast(std::numeric_limits<size_t>::max()),  // bounded by the connection limit
      FSlow(MaxSlowWaiting) {}

TServerPool::~TServerPool() {
  FFast.Stop();
  FSlow.Stop();
  for (std::thread& t : FRunning) t.join();
}

bool TServerPool::Start(QString& Error) {
  for (int i = 0; i < FThreads + FSlowThreads; ++i) FRunning.emplace_back([this, i] { Serve(i >= FThreads); });
  std::unique_lock lock(FStartLock);
  FStarted.wait(lock, [this] { return FOpened == FThreads + FSlowThreads; });
  Error = FStartError;
  return Error.isEmpty();
}

void TServerPool::Submit(THttpExchange& Exchange) {
  if (!FFast.Push(&Exchange)) Exchange.Answer(Busy);
}

void TServerPool::Serve(bool Slow) {
  TServerStore store;
  QString error;
  const bool opened = store.Open(FShared.DataFolder, error);
  {
    std::lock_guard lock(FStartLock);
    if (!opened && FStartError.isEmpty()) FStartError = error;
    ++FOpened;
  }
  FStarted.notify_all();
  if (!opened) return;
  {
    TGameServer server(store, FShared);
    TQueue& from = Slow ? FSlow : FFast;
    QByteArray reply;
    while (THttpExchange* e = from.Pop()) {
      if (server.Handle(e->Body(), e->Peer(), Slow, reply))
        e->Answer(reply);
      else if (!FSlow.Push(e))
        e->Answer(Busy);
    }
  }
  store.Close();
}
