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

// The reading thread's worker: Later asks it what Now found missing.
thread_local TWorker Reader;

}  // namespace

bool TFairQueue::Add(THttpExchange* Exchange, const QString& Peer, bool Poor, THttpExchange*& Evicted) {
  Evicted = nullptr;
  auto it = FAddresses.find(Peer);
  if (it != FAddresses.end()) {
    if (it->Waiting.size() >= FPerAddress) return false;
    Poor = it->Poor;
  }
  if (FSize >= FTotal) {
    if (Poor || FTurns[1].empty()) return false;
    const QString lagging = FTurns[1].back();
    TAddress& a = FAddresses[lagging];
    Evicted = a.Waiting.back();
    a.Waiting.pop_back();
    --FSize;
    if (a.Waiting.empty()) {
      FAddresses.remove(lagging);
      FTurns[1].pop_back();
    }
    it = FAddresses.find(Peer);
  }
  if (it == FAddresses.end()) {
    it = FAddresses.insert(Peer, TAddress{{}, Poor});
    FTurns[Poor ? 1 : 0].push_back(Peer);
  }
  it->Waiting.push_back(Exchange);
  ++FSize;
  return true;
}

THttpExchange* TFairQueue::Take(const std::function<bool(const QString&)>& Poor) {
  for (int standing = 0; standing < 2; ++standing) {
    std::deque<QString>& turns = FTurns[standing];
    while (!turns.empty()) {
      const QString peer = turns.front();
      turns.pop_front();
      TAddress& a = FAddresses[peer];
      // Its checks may have failed since it came; then it waits behind the rest.
      if (standing == 0 && Poor(peer)) {
        a.Poor = true;
        FTurns[1].push_back(peer);
        continue;
      }
      THttpExchange* e = a.Waiting.front();
      a.Waiting.pop_front();
      --FSize;
      if (a.Waiting.empty())
        FAddresses.remove(peer);
      else
        turns.push_back(peer);
      return e;
    }
  }
  return nullptr;
}

TServerPool::TServerPool(TServerShared& Shared, int HashThreads) : FShared(Shared), FHashThreads(HashThreads) {
  FHash.Poor = [this](const QString& Peer) { return FShared.FailedLately(Peer); };
  FDraw.Poor = [this](const QString& Peer) { return FShared.DrewLately(Peer); };
}

TServerPool::~TServerPool() {
  {
    std::lock_guard lock(FLock);
    FStopped = true;
  }
  FHash.Ready.notify_all();
  FDraw.Ready.notify_all();
  for (std::thread& t : FRunning) t.join();
}

bool TServerPool::Start(QString& Error) {
  for (int i = 0; i < FHashThreads; ++i) FRunning.emplace_back([this] { Serve(FHash); });
  for (int i = 0; i < DrawThreads; ++i) FRunning.emplace_back([this] { Serve(FDraw); });
  std::unique_lock lock(FLock);
  FStarted.wait(lock, [this] { return FOpened == static_cast<int>(FRunning.size()); });
  Error = FStartError;
  return Error.isEmpty();
}

bool TServerPool::Now(const THttpExchange& Exchange, QByteArray& Reply) {
  QString error;
  return Reader.Open(FShared, error) && Reader.Server->Handle(Exchange.Body(), Exchange.Peer(), false, Reply);
}

void TServerPool::Later(THttpExchange& Exchange) {
  if (!Reader.Server) {
    Exchange.Answer(Busy);
    return;
  }
  TWork& work = Reader.Server->NeededWork() == TSlowWork::Draw ? FDraw : FHash;
  // The standing is asked before the pool's lock is taken: it takes the
  // throttle's own lock.
  const bool poor = work.Poor(Exchange.Peer());
  THttpExchange* evicted = nullptr;
  bool queued = false;
  {
    std::lock_guard lock(FLock);
    queued = work.Queue.Add(&Exchange, Exchange.Peer(), poor, evicted);
  }
  if (queued) work.Ready.notify_one();
  if (!queued) Exchange.Answer(Busy);
  if (evicted) evicted->Answer(Busy);
}

void TServerPool::Serve(TWork& Work) {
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
      Work.Ready.wait(lock, [&] { return FStopped || Work.Queue.Size() > 0; });
      if (FStopped) return;
      e = Work.Queue.Take(Work.Poor);
    }
    e->Answer(worker.Server->Handle(e->Body(), e->Peer(), true, reply) ? reply : Busy);
  }
}
