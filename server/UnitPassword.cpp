/*
 * Hashes a password with PBKDF2-HMAC-SHA256 under a fresh random salt and packs the scheme,
 * iteration count, salt and digest into one dollar-separated string. Verifying splits such a
 * string, derives again with its own salt and count, and compares the digests. Both go through
 * Derive, so a failed derivation makes hashing return an empty string and verifying return false.
 */
#include "UnitPassword.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QStringList>

namespace {

constexpr int Iterations = 100000;
constexpr int SaltBytes = 16;
constexpr int DigestBytes = 32;

QByteArray Derive(const QByteArray& Password, const QByteArray& Salt, int Iter) {
  QByteArray digest(DigestBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(Password.constData(), static_cast<int>(Password.size()),
                        reinterpret_cast<const unsigned char*>(Salt.constData()), static_cast<int>(Salt.size()), Iter,
                        EVP_sha256(), DigestBytes, reinterpret_cast<unsigned char*>(digest.data())) != 1)
    return {};
  return digest;
}

}  // namespace

QString HashPassword(const QByteArray& Password, int Iter) {
  // A zero or negative count, the default, falls back to the server's 100000 iterations.
  if (Iter <= 0) Iter = Iterations;
  QByteArray salt(SaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), SaltBytes) != 1) return {};
  const QByteArray digest = Derive(Password, salt, Iter);
  if (digest.isEmpty()) return {};
  return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
      .arg(Iter)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(digest.toBase64()));
}

bool VerifyPassword(const QByteArray& Password, const QString& Stored) {
  const QStringList parts = Stored.split(u'$');
  if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
  bool ok = false;
  const int iter = parts[1].toInt(&ok);
  // Counts outside 1..10000000 are refused before deriving, so a stored string can not demand an
  // endless hash.
  if (!ok || iter < 1 || iter > 10000000) return false;
  const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
  const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
  const QByteArray digest = Derive(Password, salt, iter);
  // A digest of another length fails before CRYPTO_memcmp, which compares in time independent of
  // where the bytes differ.
  return !digest.isEmpty() && digest.size() == expected.size() &&
         CRYPTO_memcmp(digest.constData(), expected.constData(), static_cast<size_t>(digest.size())) == 0;
}
