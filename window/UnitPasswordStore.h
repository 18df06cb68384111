// Where the saved password lives: the system keyring, one entry per e-mail
// address. The settings file never holds it.
#pragma once

#include <QString>

class TPasswordStore {
 public:
  virtual ~TPasswordStore() = default;
  // False when nothing is stored or no keyring answers.
  virtual bool Read(const QString& Email, QString& Password) = 0;
  virtual bool Write(const QString& Email, const QString& Password) = 0;
  virtual void Remove(const QString& Email) = 0;
};

// The system keyring; every job waits at most TimeoutMs, so that a machine
// without a keyring only loses the saved password.
class TKeyringPasswordStore : public TPasswordStore {
 public:
  explicit TKeyringPasswordStore(int TimeoutMs = 3000) : FTimeoutMs(TimeoutMs) {}
  bool Read(const QString& Email, QString& Password) override;
  bool Write(const QString& Email, const QString& Password) override;
  void Remove(const QString& Email) override;

 private:
  int FTimeoutMs;
};

// The store the program uses: the keyring unless a test has set another.
TPasswordStore& PasswordStore();
// Tests put an in-memory store here; nullptr returns to the keyring.
void SetPasswordStore(TPasswordStore* Store);
