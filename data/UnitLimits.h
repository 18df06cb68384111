// What the game server accepts of what players type. The program checks the
// same rules before it sends anything, so that the player learns which field
// is wrong; the server refuses whatever breaks them.
#pragma once

#include <QByteArray>
#include <QString>

namespace limits {

constexpr int MaxEmailLength = 254;
constexpr int MaxLoginLength = 64;
constexpr int MaxPasswordBytes = 256;
constexpr int CountryLength = 3;
constexpr int MaxTitleLength = 100;
// The local database's longest theme name, in either language.
constexpr int MaxThemeNameLength = 128;

// One "@" with text on both sides, no blank, at most MaxEmailLength.
inline bool EmailOk(const QString& Email) {
  const auto at = Email.indexOf(u'@');
  return Email.size() <= MaxEmailLength && at > 0 && at < Email.size() - 1 && !Email.contains(u' ');
}
// Not only blanks, at most MaxLoginLength.
inline bool LoginOk(const QString& Login) { return !Login.trimmed().isEmpty() && Login.size() <= MaxLoginLength; }
// The UTF-8 bytes of a password: at least one, at most MaxPasswordBytes, no
// NUL (the server's hash would not tell "pw" from "pw\0").
inline bool PasswordOk(const QByteArray& Password) {
  return !Password.isEmpty() && Password.size() <= MaxPasswordBytes && !Password.contains('\0');
}
// Three ASCII letters.
inline bool CountryOk(const QString& Country) {
  if (Country.size() != CountryLength) return false;
  for (const QChar c : Country)
    if (!c.isLetter() || c.unicode() > 127) return false;
  return true;
}
// Not empty, at most MaxTitleLength.
inline bool TitleOk(const QString& Title) { return !Title.isEmpty() && Title.size() <= MaxTitleLength; }

}  // namespace limits
