/*
 * Holds the state all serving threads share, each part behind its own mutex: last-poll times,
 * keyed digests of accepted passwords, recently accepted addresses per account, three windowed
 * throttles and the live captchas. All timing reads Now, the test clock or the elapsed timer, so
 * windows, online marks and captcha lifetimes move together. A random in-memory pepper keys the
 * password digests, and Prune drops whatever has aged out.
 */
#include "UnitServerShared.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>

#include "UnitPassword.h"

namespace {
// The game id goes in the high 32 bits and the account id's low 32 bits below it; ForgetOnline
// matches accounts on those low bits.
quint64 SeenKey(qint64 GameId, qint64 AccountId) {
  return (static_cast<quint64>(GameId) << 32) | static_cast<quint32>(AccountId);
}
}  // namespace

std::function<qint64()> ClockFromFile(const QString& Path) {
  return [Path] {
    QFile f(Path);
    // The file is read afresh on each call; a missing file or unparsable text gives 0.
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : qint64{0};
  };
}

int TWindowCounter::Count(const QString& Key, qint64 Now) const {
  std::lock_guard lock(FLock);
  const auto it = FWindows.constFind(Key);
  return it != FWindows.constEnd() && Now - it->Start < FWindowMs ? it->Count : 0;
}

bool TWindowCounter::Over(const QString& Key, qint64 Now) const { return Count(Key, Now) >= FLimit; }

bool TWindowCounter::Add(const QString& Key, qint64 Now) {
  std::lock_guard lock(FLock);
  TWindow& w = FWindows[Key];
  // A new key, or a window at least FWindowMs old, restarts at Now: with a 600000 ms window begun
  // at 1000, an event at 601000 starts a fresh count.
  if (w.Count == 0 || Now - w.Start >= FWindowMs) w = TWindow{Now, 0};
  // At the limit the event is refused and not counted, so a full window keeps its start.
  if (w.Count >= FLimit) return false;
  ++w.Count;
  return true;
}

void TWindowCounter::Prune(qint64 Now) {
  std::lock_guard lock(FLock);
  FWindows.removeIf([&](const auto& it) { return Now - it.value().Start >= FWindowMs; });
}

TServerShared::TServerShared(const TServerConfig& Config_, const QString& DataFolder_, const TServerOptions& Options)
    : Config(Config_),
      DataFolder(DataFolder_),
      CaptchaHook(Options.CaptchaHook),
      FSetClock(Options.Clock),
      FThrottleWindowMs(Options.ThrottleWindowMs),
      FFailedAccounts(MaxFailedPerAccount, Options.ThrottleWindowMs),
      FFailedAddresses(MaxFailedPerAddress, Options.ThrottleWindowMs),
      FCaptchaAddresses(MaxCaptchasPerAddress, Options.ThrottleWindowMs) {
  FClock.start();
  FPepper.resize(32);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(FPepper.data()), 8);
  // The decoy is hashed with the full iteration count, so checking against it costs as much as a
  // real check.
  FDecoyHash = HashPassword(FPepper.toBase64());
}

void TServerShared::MarkOnline(qint64 GameId, qint64 AccountId) {
  const qint64 now = Now();
  std::lock_guard lock(FSeenLock);
  FSeen.insert(SeenKey(GameId, AccountId), now);
}

void TServerShared::Online(qint64 GameId, const qint64 (&Seats)[4], int (&Flags)[4]) const {
  const qint64 now = Now();
  std::lock_guard lock(FSeenLock);
  for (int c = 0; c < 4; ++c) {
    // Seat id 0 is an empty seat and never online; a poll exactly OnlineMs ago still counts.
    const auto it = Seats[c] == 0 ? FSeen.constEnd() : FSeen.constFind(SeenKey(GameId, Seats[c]));
    Flags[c] = it != FSeen.constEnd() && now - it.value() <= OnlineMs ? 1 : 0;
  }
}

void TServerShared::ForgetOnline(qint64 AccountId) {
  std::lock_guard lock(FSeenLock);
  FSeen.removeIf([&](const auto& it) { return static_cast<qint64>(it.key() & 0xFFFFFFFFu) == AccountId; });
}

QByteArray TServerShared::Digest(const QByteArray& Password) const {
  return QCryptographicHash::hash(FPepper + Password, QCryptographicHash::Sha256);
}

QByteArray TServerShared::CheckKey(const QString& Stored, const QByteArray& Password) const {
  // Two requests with the same stored hash and password give equal keys, which lets the pool join
  // them to one check.
  return Stored.toUtf8() + '$' + Digest(Password);
}

bool TServerShared::KnownPassword(const QString& Stored, const QByteArray& Password) const {
  const QByteArray digest = Digest(Password);
  std::lock_guard lock(FVerifiedLock);
  // An unknown stored hash yields an empty array, which never equals a 32-byte digest.
  return FVerified.value(Stored) == digest;
}

void TServerShared::RememberPassword(const QString& Stored, const QByteArray& Password) {
  const QByteArray digest = Digest(Password);
  std::lock_guard lock(FVerifiedLock);
  // Past 100000 entries the whole cache is dropped, and polls pay the slow hash until it refills.
  if (FVerified.size() > 100000) FVerified.clear();
  FVerified.insert(Stored, digest);
}

bool TServerShared::PasswordChecksAllowed(const QString& Email, const QString& Peer) const {
  const qint64 now = Now();
  // An address over its failure limit is refused for every account, even one it logged into
  // before.
  if (FFailedAddresses.Over(Peer, now)) return false;
  const QString account = Email.toLower();
  if (!FFailedAccounts.Over(account, now)) return true;
  std::lock_guard lock(FKnownLock);
  const auto known = FKnown.constFind(account);
  return known != FKnown.constEnd() && std::any_of(known->begin(), known->end(), [&](const TKnownAddress& k) {
           return k.Peer == Peer && now - k.Accepted < FThrottleWindowMs;
         });
}

void TServerShared::PasswordAccepted(const QString& Email, const QString& Peer) {
  const qint64 now = Now();
  std::lock_guard lock(FKnownLock);
  QList<TKnownAddress>& known = FKnown[Email.toLower()];
  for (TKnownAddress& k : known)
    if (k.Peer == Peer) {
      k.Accepted = now;
      return;
    }
  // When MaxKnownAddresses are kept, the one accepted earliest makes room.
  if (known.size() >= MaxKnownAddresses)
    known.erase(std::min_element(known.begin(), known.end(),
                                 [](const TKnownAddress& a, const TKnownAddress& b) { return a.Accepted < b.Accepted; }));
  known.append(TKnownAddress{Peer, now});
}

void TServerShared::PasswordFailed(const QString& Email, const QString& Peer) {
  const qint64 now = Now();
  FFailedAccounts.Add(Email.toLower(), now);
  FFailedAddresses.Add(Peer, now);
}

qint64 TServerShared::AddCaptcha(const QString& Text, const QString& Peer) {
  const qint64 now = Now();
  // The address limit is checked before the captcha lock; ids start at 1, so the refusal value 0
  // is never an id.
  if (!FCaptchaAddresses.Add(Peer, now)) return 0;
  std::lock_guard lock(FCaptchaLock);
  // When full, the oldest goes: many drawers slow each other down but never
  // lock everyone out.
  while (FCaptchas.size() >= MaxCaptchas) FCaptchas.erase(FCaptchas.begin());
  const qint64 id = FNextCaptchaId++;
  FCaptchas.emplace(id, TCaptcha{Text, now + CaptchaLifeMs, 0});
  return id;
}

bool TServerShared::TakeCaptcha(qint64 Id, TCaptcha& Captcha) {
  std::lock_guard lock(FCaptchaLock);
  const auto it = FCaptchas.find(Id);
  if (it == FCaptchas.end()) return false;
  Captcha = it->second;
  FCaptchas.erase(it);
  // An expired captcha is removed all the same, so a late guess spends it.
  return Now() <= Captcha.Expires;
}

void TServerShared::RestoreCaptcha(qint64 Id, const TCaptcha& Captcha) {
  std::lock_guard lock(FCaptchaLock);
  FCaptchas.emplace(Id, Captcha);
}

void TServerShared::Prune() {
  const qint64 now = Now();
  {
    std::lock_guard lock(FSeenLock);
    FSeen.removeIf([&](const auto& it) { return now - it.value() > OnlineMs; });
  }
  {
    std::lock_guard lock(FCaptchaLock);
    std::erase_if(FCaptchas, [&](const auto& it) { return now > it.second.Expires; });
  }
  {
    std::lock_guard lock(FKnownLock);
    // The iterator is taken by value so each account's list can be edited; an account goes once no
    // address remains.
    FKnown.removeIf([&](auto it) {
      it.value().removeIf([&](const TKnownAddress& k) { return now - k.Accepted >= FThrottleWindowMs; });
      return it.value().isEmpty();
    });
  }
  FFailedAccounts.Prune(now);
  FFailedAddresses.Prune(now);
  FCaptchaAddresses.Prune(now);
}
