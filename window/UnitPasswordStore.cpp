/*
 * A password store kept in the system keyring under one service name, keyed by e-mail. Each call
 * runs one QtKeychain job to its end inside a local event loop bounded by the store's time-out.
 * PasswordStore() hands out a store set by a test, or else a function-static keyring.
 */
#include "UnitPasswordStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {
const QString KeyringService = QStringLiteral("Quorvalint");

TPasswordStore* GStore = nullptr;

// Runs a keyring job to its end or to the time-out; true when it succeeded.
bool RunJob(QKeychain::Job& Job, int TimeoutMs) {
  // The job lives on the caller's stack, so it must not delete itself when it finishes.
  Job.setAutoDelete(false);
  QEventLoop loop;
  bool finished = false;
  QObject::connect(&Job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  // Whichever comes first, finished or the timer, quits the loop. A time-out counts as failure.
  QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
  Job.start();
  // The job may finish inside start(). User input is held back while the loop waits.
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  return finished && Job.error() == QKeychain::NoError;
}
}  // namespace

bool TKeyringPasswordStore::Read(const QString& Email, QString& Password) {
  // An empty e-mail is never a keyring key.
  if (Email.isEmpty()) return false;
  QKeychain::ReadPasswordJob job(KeyringService);
  job.setKey(Email);
  if (!RunJob(job, FTimeoutMs)) return false;
  Password = job.textData();
  return true;
}

bool TKeyringPasswordStore::Write(const QString& Email, const QString& Password) {
  if (Email.isEmpty()) return false;
  QKeychain::WritePasswordJob job(KeyringService);
  job.setKey(Email);
  job.setTextData(Password);
  return RunJob(job, FTimeoutMs);
}

void TKeyringPasswordStore::Remove(const QString& Email) {
  if (Email.isEmpty()) return;
  QKeychain::DeletePasswordJob job(KeyringService);
  job.setKey(Email);
  RunJob(job, FTimeoutMs);
}

TPasswordStore& PasswordStore() {
  // Built at the first call.
  static TKeyringPasswordStore keyring;
  return GStore ? *GStore : keyring;
}

void SetPasswordStore(TPasswordStore* Store) { GStore = Store; }
