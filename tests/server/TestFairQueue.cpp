// The queue of slow work: turns by address, the standing of addresses and
// the bounds, on the queue itself. Requests are told apart by their place
// only; the queue never looks into them.
#include <gtest/gtest.h>

#include <QSet>
#include <string>
#include <vector>

#include "UnitHttpServer.h"
#include "UnitServerPool.h"

namespace {

class FairQueue : public ::testing::Test {
 protected:
  // Request N of the test.
  THttpExchange* R(int N) { return &FRequests[static_cast<size_t>(N)]; }
  int Index(const THttpExchange* E) const { return E ? static_cast<int>(E - FRequests.data()) : -1; }

  bool Add(TFairQueue& Q, int N, const char* Peer, bool Poor = false) {
    THttpExchange* evicted = nullptr;
    const bool added = Q.Add(R(N), QString::fromLatin1(Peer), Poor, evicted);
    Evicted = Index(evicted);
    return added;
  }
  // The requests in the order they are taken, with the addresses in Poor in
  // poor standing as their turns come.
  std::vector<int> TakeAll(TFairQueue& Q) {
    std::vector<int> order;
    while (THttpExchange* e = Q.Take([&](const QString& Peer) { return Poor.contains(Peer); }))
      order.push_back(Index(e));
    return order;
  }

  QSet<QString> Poor;
  int Evicted = -1;

 private:
  std::vector<THttpExchange> FRequests = std::vector<THttpExchange>(64);
};

}  // namespace

TEST_F(FairQueue, AddressesTakeTurnsAndThoseInPoorStandingComeLast) {
  TFairQueue q(16, 64);
  // a sends three, then b one and c two; p is in poor standing when it comes.
  for (auto [n, peer] : {std::pair{0, "a"}, {1, "a"}, {2, "a"}, {3, "b"}, {4, "c"}, {5, "c"}}) ASSERT_TRUE(Add(q, n, peer));
  ASSERT_TRUE(Add(q, 6, "p", true));
  ASSERT_TRUE(Add(q, 7, "p", true));
  EXPECT_EQ(TakeAll(q), (std::vector<int>{0, 3, 4, 1, 5, 2, 6, 7}));
  EXPECT_EQ(q.Size(), 0u);

  // An address whose checks fail while its requests wait drops behind the
  // others as its turn comes, and keeps its own order there.
  for (auto [n, peer] : {std::pair{0, "a"}, {1, "a"}, {2, "b"}, {3, "b"}, {4, "c"}}) ASSERT_TRUE(Add(q, n, peer));
  Poor.insert(QStringLiteral("a"));
  EXPECT_EQ(TakeAll(q), (std::vector<int>{2, 4, 3, 0, 1}));
}

TEST_F(FairQueue, BoundsPerAddressAndInAll) {
  TFairQueue q(2, 4);
  EXPECT_TRUE(Add(q, 0, "a"));
  EXPECT_TRUE(Add(q, 1, "a"));
  EXPECT_FALSE(Add(q, 2, "a")) << "beyond the share of one address";
  EXPECT_TRUE(Add(q, 3, "p", true));
  EXPECT_TRUE(Add(q, 4, "p", true));
  EXPECT_EQ(q.Size(), 4u);

  // Full: a newcomer in good standing gets in in place of the newest request
  // of an address in poor standing; one in poor standing does not.
  EXPECT_FALSE(Add(q, 5, "q", true));
  EXPECT_EQ(Evicted, -1);
  EXPECT_TRUE(Add(q, 6, "b"));
  EXPECT_EQ(Evicted, 4);
  EXPECT_TRUE(Add(q, 7, "c"));
  EXPECT_EQ(Evicted, 3);
  // Full of addresses in good standing: refused.
  EXPECT_FALSE(Add(q, 8, "d"));
  EXPECT_EQ(Evicted, -1);
  EXPECT_EQ(TakeAll(q), (std::vector<int>{0, 6, 7, 1}));
}
