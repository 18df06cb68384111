#include "UnitServerPool.h"

#include <pthread.h>

#include <algorithm>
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

THttpExchange* TFairQueue::Take(const std::function<bool(const QString&)>& Poor, bool GoodOnly) {
  for (int standing = 0; standing < (GoodOnly ? 1 : 2); ++standing) {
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

TServerPool::TServerPool(TServerShared& Shared, int HashThreads, int MaxHashThreads, size_t MaxWaiting)
    : FShared(Shared),
      FHashThreads(HashThreads),
      FMaxHashThreads(std::max(HashThreads, MaxHashThreads)),
      FHash(MaxWaiting),
      FDraw(MaxWaiting),
      FWrites(MaxWaiting) {
  FHash.Poor = [this](const QString& Peer) { return FShared.FailedLately(Peer); };
  FDraw.Poor = [this](const QString& Peer) { return FShared.DrewLately(Peer); };
  FWrites.Poor = [](const QString&) { return false; };
}

TServerPool::~TServerPool() {
  {
    std::lock_guard lock(FLock);
    FStopped = true;
  }
  for (TWork* work : {&FHash, &FDraw, &FWrites}) work->Ready.notify_all();
  for (std::thread& t : FRunning) t.join();
}

bool TServerPool::Start(QString& Error) {
  for (int i = 0; i < FMaxHashThreads; ++i)
    FRunning.emplace_back([this, extra = i >= FHashThreads] { Serve(FHash, extra); });
  for (int i = 0; i < DrawThreads; ++i) FRunning.emplace_back([this] { Serve(FDraw, false); });
  FRunning.emplace_back([this] { Write(); });
  std::unique_lock lock(FLock);
  FStarted.wait(lock, [this] { return FOpened == static_cast<int>(FRunning.size()); });
  Error = FStartError;
  return Error.isEmpty();
}

bool TServerPool::Opened(bool Ok, const QString& Error) {
  {
    std::lock_guard lock(FLock);
    if (!Ok && FStartError.isEmpty()) FStartError = Error;
    ++FOpened;
  }
  FStarted.notify_all();
  return Ok;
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
  Route(Exchange, *Reader.Server);
}

void TServerPool::Route(THttpExchange& Exchange, TGameServer& Server) {
  switch (Server.NeededWork()) {
    case TSlowWork::Write: return QueueWrite(Exchange, Server.TakeWrite());
    case TSlowWork::Hash: return QueueSlow(Exchange, FHash, Server.CheckKey());
    case TSlowWork::Draw: return QueueSlow(Exchange, FDraw, {});
    case TSlowWork::None: break;
  }
  Exchange.Answer(Busy);
}

void TServerPool::QueueSlow(THttpExchange& Exchange, TWork& Work, const QByteArray& CheckKey) {
  // The standing is asked before the pool's lock is taken: it takes the
  // throttle's own lock.
  const bool poor = Work.Poor(Exchange.Peer());
  THttpExchange* evicted = nullptr;
  std::vector<THttpExchange*> leaderless;
  QByteArray leaderlessKey;
  bool queued = false;
  {
    std::lock_guard lock(FLock);
    if (!CheckKey.isEmpty()) {
      // The same password of the same account is being checked: its outcome
      // answers this one too, without a second hash or a place in the queue.
      const auto checking = FChecking.find(CheckKey);
      if (checking != FChecking.end()) {
        checking->push_back(&Exchange);
        return;
      }
    }
    queued = Work.Queue.Add(&Exchange, Exchange.Peer(), poor, evicted);
    if (queued && !CheckKey.isEmpty()) {
      FChecking.insert(CheckKey, {});
      FKeys.emplace(&Exchange, CheckKey);
    }
    if (evicted) {
      // Those waiting for the evicted request's check are queued again.
      const auto key = FKeys.find(evicted);
      if (key != FKeys.end()) {
        leaderlessKey = std::move(key->second);
        leaderless = FChecking.take(leaderlessKey);
        FKeys.erase(key);
      }
    }
  }
  if (queued) Work.Ready.notify_all();
  if (!queued) Exchange.Answer(Busy);
  if (evicted) evicted->Answer(Busy);
  for (THttpExchange* e : leaderless) QueueSlow(*e, Work, leaderlessKey);
}

void TServerPool::QueueWrite(THttpExchange& Exchange, TWriteStep Step) {
  // No write is in poor standing, so none is evicted for another: a full
  // queue refuses the newcomer instead.
  THttpExchange* evicted = nullptr;
  bool queued = false;
  {
    std::lock_guard lock(FLock);
    queued = FWrites.Queue.Add(&Exchange, Exchange.Peer(), false, evicted);
    if (queued) FSteps.emplace(&Exchange, std::move(Step));
  }
  if (queued)
    FWrites.Ready.notify_one();
  else
    Exchange.Answer(Busy);
}

void TServerPool::Serve(TWork& Work, bool GoodOnly) {
  pthread_setname_np(pthread_self(), &Work == &FDraw ? "qv-draw" : "qv-hash");
  TWorker worker;
  QString error;
  const bool opened = Opened(worker.Open(FShared, error), error);
  QByteArray reply;
  auto answer = [&](THttpExchange& E, bool MaySlow) {
    if (worker.Server->Handle(E.Body(), E.Peer(), MaySlow, reply))
      E.Answer(reply);
    else
      Route(E, *worker.Server);
  };
  while (opened) {
    THttpExchange* e = nullptr;
    QByteArray key;
    {
      std::unique_lock lock(FLock);
      Work.Ready.wait(lock, [&] { return FStopped || (GoodOnly ? Work.Queue.HasGood() : Work.Queue.Size() > 0); });
      if (FStopped) return;
      e = Work.Queue.Take(Work.Poor, GoodOnly);
      if (!e) continue;
      if (auto k = FKeys.find(e); k != FKeys.end()) {
        key = std::move(k->second);
        FKeys.erase(k);
      }
    }
    answer(*e, true);
    if (key.isEmpty()) continue;
    // The check is done: those waiting for it are answered from the cache
    // of accepted passwords, or, when it failed, queued for checks of their
    // own.
    std::vector<THttpExchange*> waiting;
    {
      std::lock_guard lock(FLock);
      waiting = FChecking.take(key);
    }
    for (THttpExchange* w : waiting) answer(*w, false);
  }
}

void TServerPool::Write() {
  pthread_setname_np(pthread_self(), "qv-write");
  TWorker worker;
  QString error;
  const bool opened = Opened(worker.Open(FShared, error), error);
  std::vector<std::pair<THttpExchange*, TWriteStep>> batch;
  std::vector<QByteArray> replies;
  while (opened) {
    {
      std::unique_lock lock(FLock);
      FWrites.Ready.wait(lock, [&] { return FStopped || FWrites.Queue.Size() > 0; });
      if (FStopped) return;
    }
    TWriteBatch transaction(worker.Store);
    // Taken once the write lock is held, so that what came while the last
    // batch was synced joins this one.
    batch.clear();
    {
      std::lock_guard lock(FLock);
      while (batch.size() < MaxBatch) {
        THttpExchange* e = FWrites.Queue.Take(FWrites.Poor);
        if (!e) break;
        auto step = FSteps.find(e);
        batch.emplace_back(e, std::move(step->second));
        FSteps.erase(step);
      }
    }
    replies.assign(batch.size(), Busy);
    for (size_t i = 0; i < batch.size() && transaction.Sound(); ++i)
      replies[i] = worker.Server->Write(batch[i].second);
    // Nothing is acknowledged before it is on the disk; when the batch can
    // not be kept, none of it is.
    const bool kept = transaction.Commit();
    for (size_t i = 0; i < batch.size(); ++i) batch[i].first->Answer(kept ? replies[i] : Busy);
  }
}
