// What the serving threads share: online marks, live captchas, the cache of
// accepted passwords and the throttles. Every member locks for itself, so any
// thread may call any of them.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <mutex>

#include "UnitServerConfig.h"

// How many events each key may have within a window that starts at its first.
class TWindowCounter {
 public:
  TWindowCounter(int Limit, qint64 WindowMs) : FLimit(Limit), FWindowMs(WindowMs) {}
  bool Over(const QString& Key, qint64 Now) const;
  // The events of the key within its window.
  int Count(const QString& Key, qint64 Now) const;
  // Counts one event; true when it was still within the limit.
  bool Add(const QString& Key, qint64 Now);
  void Prune(qint64 Now);

 private:
  struct TWindow {
    qint64 Start = 0;
    int Count = 0;
  };
  const int FLimit;
  const qint64 FWindowMs;
  mutable std::mutex FLock;
  QHash<QString, TWindow> FWindows;
};

struct TServerOptions {
  bool CaptchaHook = false;           // write every captcha's text into the data folder (tests only)
  qint64 ThrottleWindowMs = 600000;   // failed logins and captchas are counted over this long
  // Milliseconds that only go forward; empty: the server's own clock. Tests
  // set the time with it, so that windows and lifetimes pass when they say.
  std::function<qint64()> Clock;
};

// A clock read from a file that holds a number of milliseconds (0 while the
// file is missing), for tests that move the time of a running server.
std::function<qint64()> ClockFromFile(const QString& Path);

class TServerShared {
 public:
  TServerShared(const TServerConfig& Config, const QString& DataFolder, const TServerOptions& Options);
  TServerShared(const TServerShared&) = delete;
  TServerShared& operator=(const TServerShared&) = delete;

  static constexpr int MaxFailedPerAccount = 10;
  static constexpr int MaxFailedPerAddress = 20;
  // Addresses remembered per account; the one accepted longest ago goes.
  static constexpr int MaxKnownAddresses = 8;
  static constexpr int MaxCaptchasPerAddress = 20;
  static constexpr int MaxCaptchas = 10000;
  static constexpr qint64 CaptchaLifeMs = 10 * 60 * 1000;
  static constexpr int CaptchaTries = 5;
  // A player counts as online while they polled the game this recently.
  static constexpr qint64 OnlineMs = 15000;

  const TServerConfig Config;
  const QString DataFolder;
  const bool CaptchaHook;

  qint64 Now() const { return FSetClock ? FSetClock() : FClock.elapsed(); }

  // Online marks per (game, account).
  void MarkOnline(qint64 GameId, qint64 AccountId);
  void Online(qint64 GameId, const qint64 (&Seats)[4], int (&Flags)[4]) const;
  void ForgetOnline(qint64 AccountId);

  // Accepted passwords, so that a poll does not pay for the slow hash: the
  // stored hash mapped to a keyed digest of the password that matched it.
  bool KnownPassword(const QString& Stored, const QByteArray& Password) const;
  void RememberPassword(const QString& Stored, const QByteArray& Password);
  // What names one check of the password against the stored hash, without
  // holding the password itself.
  QByteArray CheckKey(const QString& Stored, const QByteArray& Password) const;
  // A hash to check against when the e-mail address is unknown, so that its
  // refusal takes as long as a wrong password.
  const QString& DecoyHash() const { return FDecoyHash; }

  // Failed password checks per account (its e-mail address) and per address.
  // An account closed by failures stays open to the addresses from which its
  // right password came within the window, so that guessing from elsewhere
  // can not lock its player out of a game in progress.
  bool PasswordChecksAllowed(const QString& Email, const QString& Peer) const;
  void PasswordFailed(const QString& Email, const QString& Peer);
  void PasswordAccepted(const QString& Email, const QString& Peer);
  // Whether a password check from the address failed within the window, or
  // it drew a captcha then: the slow work of such addresses waits behind
  // that of the others.
  bool FailedLately(const QString& Peer) const { return FFailedAddresses.Count(Peer, Now()) > 0; }
  bool DrewLately(const QString& Peer) const { return FCaptchaAddresses.Count(Peer, Now()) > 0; }

  struct TCaptcha {
    QString Text;
    qint64 Expires = 0;
    int Tries = 0;
  };
  // A new captcha's id, or 0 when this address drew too many lately.
  qint64 AddCaptcha(const QString& Text, const QString& Peer);
  // The captcha, taken out while its guess is judged: Take gives false when
  // it does not exist or expired. A right guess spends it; Restore puts it
  // back unchanged when the registration is refused for another reason.
  bool TakeCaptcha(qint64 Id, TCaptcha& Captcha);
  void RestoreCaptcha(qint64 Id, const TCaptcha& Captcha);

  // Drops stale online marks, captchas and throttle windows; run now and then.
  void Prune();

 private:
  QByteArray Digest(const QByteArray& Password) const;

  QElapsedTimer FClock;
  const std::function<qint64()> FSetClock;
  QByteArray FPepper;
  QString FDecoyHash;

  mutable std::mutex FSeenLock;
  QHash<quint64, qint64> FSeen;  // (game, account) -> time of the last poll

  mutable std::mutex FVerifiedLock;
  QHash<QString, QByteArray> FVerified;

  struct TKnownAddress {
    QString Peer;
    qint64 Accepted = 0;
  };
  const qint64 FThrottleWindowMs;
  mutable std::mutex FKnownLock;
  QHash<QString, QList<TKnownAddress>> FKnown;  // by account, as the throttle names it

  TWindowCounter FFailedAccounts;
  TWindowCounter FFailedAddresses;
  TWindowCounter FCaptchaAddresses;

  std::mutex FCaptchaLock;
  std::map<qint64, TCaptcha> FCaptchas;  // by id, so the oldest comes first
  qint64 FNextCaptchaId = 1;
};
