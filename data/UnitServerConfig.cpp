/*
 * Builds the game-server settings in two steps: DefaultServerConfig fills every field from the
 * compiled-in constants, then ReadServerConfig lays the "Server" section of an ini file over that
 * result. Each ini entry replaces its default only when it passes that field's own check of form,
 * length or range, so a missing, mistyped or malformed entry quietly keeps the default.
 */
#include "UnitServerConfig.h"

#include <QSettings>

namespace {

constexpr char DefaultUrl[] = "http://127.0.0.1:8080/actionV.php";
constexpr char DefaultKeyText[] = "r8Kq5Vw2LmZapX7dqTf4HsN9mbYc6Ge1";
constexpr char DefaultVectorText[] = "Qz5hkWm8Ra3eUp7J";
constexpr char DefaultShiftKey[] = "3719";
constexpr quint8 DefaultConstant = 0x5A;
constexpr char DefaultCaptchaToken[] = "4721";
constexpr int DefaultTimeoutSeconds = 15;

// These checks hold the defaults to the same lengths ReadServerConfig demands of ini values: 32
// characters for the key, 16 for the vector, 4 for the shift key and for the token.
static_assert(sizeof DefaultKeyText - 1 == 32);
static_assert(sizeof DefaultVectorText - 1 == 16);
static_assert(sizeof DefaultShiftKey - 1 == 4);
static_assert(sizeof DefaultCaptchaToken - 1 == 4);

// Returns true for an empty array; both callers test for a length of exactly 4 first.
bool AllDigits(const QByteArray& Text) {
  for (char c : Text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

TServerConfig DefaultServerConfig() {
  TServerConfig c;
  c.Url = QString::fromLatin1(DefaultUrl);
  c.KeyText = DefaultKeyText;
  c.VectorText = DefaultVectorText;
  c.ShiftKey = DefaultShiftKey;
  c.Constant = DefaultConstant;
  c.CaptchaToken = QString::fromLatin1(DefaultCaptchaToken);
  c.TimeoutSeconds = DefaultTimeoutSeconds;
  return c;
}

TServerConfig ReadServerConfig(const QString& IniPath) {
  TServerConfig c = DefaultServerConfig();
  QSettings ini(IniPath, QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("Server"));

  const QString url = ini.value(QStringLiteral("Url")).toString().trimmed();
  if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
      url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    c.Url = url;

  // A key of 31 or 33 characters is ignored as a whole rather than cut or padded to fit.
  const QByteArray key = ini.value(QStringLiteral("Key")).toString().toLatin1();
  if (key.size() == 32) c.KeyText = key;
  const QByteArray vector = ini.value(QStringLiteral("Vector")).toString().toLatin1();
  if (vector.size() == 16) c.VectorText = vector;
  const QByteArray shift = ini.value(QStringLiteral("Shift")).toString().toLatin1();
  if (shift.size() == 4 && AllDigits(shift)) c.ShiftKey = shift;

  bool ok = false;
  // Base 0 lets the entry be written as "90", "0x5A" or "0132"; anything unparsable or outside
  // 0..255 keeps the default.
  const int constant = ini.value(QStringLiteral("Constant")).toString().toInt(&ok, 0);
  if (ok && constant >= 0 && constant <= 255) c.Constant = static_cast<quint8>(constant);

  const QByteArray token = ini.value(QStringLiteral("CaptchaToken")).toString().toLatin1();
  if (token.size() == 4 && AllDigits(token)) c.CaptchaToken = QString::fromLatin1(token);

  const int timeout = ini.value(QStringLiteral("Timeout")).toString().toInt(&ok);
  if (ok && timeout >= 1 && timeout <= 600) c.TimeoutSeconds = timeout;

  // CaFile has no default and no check: a missing entry leaves it empty.
  c.CaFile = ini.value(QStringLiteral("CaFile")).toString().trimmed();
  return c;
}
