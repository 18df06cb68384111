/*
 * Converts between the program's packed colour values, toolkit colours and their text, a name from
 * the table below or a "$" hexadecimal form. The red byte is the lowest of the value and the blue
 * byte the third.
 */
#include "UnitColors.h"

namespace {
struct TColorName {
  const char* Name;
  TColorValue Value;
};
// The first entry of a value gives its written name.
constexpr TColorName ColorNames[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080},     {"clGreen", 0x008000},   {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080},     {"clTeal", 0x808000},    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},        {"clLime", 0x00FF00},    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},   {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},  {"clDkGray", 0x808080},
};
}  // namespace

QColor ColorFromValue(TColorValue Value) {
  // For example 0x123456 gives red 0x56, green 0x34 and blue 0x12; the top byte is ignored.
  return QColor(Value & 0xFF, (Value >> 8) & 0xFF, (Value >> 16) & 0xFF);
}

TColorValue ValueFromColor(const QColor& Color) {
  return static_cast<TColorValue>(Color.red()) | (static_cast<TColorValue>(Color.green()) << 8) |
         (static_cast<TColorValue>(Color.blue()) << 16);
}

QString ColorToString(TColorValue Value) {
  for (const TColorName& c : ColorNames)
    if (c.Value == Value) return QString::fromLatin1(c.Name);
  // Width 8, base 16 and fill '0', then upper case: 0xFCFCFC becomes "$00FCFCFC".
  return QLatin1Char('$') + QStringLiteral("%1").arg(Value, 8, 16, QLatin1Char('0')).toUpper();
}

bool StringToColor(const QString& Text, TColorValue& Value) {
  const QString t = Text.trimmed();
  for (const TColorName& c : ColorNames)
    if (t.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
      Value = c.Value;
      return true;
    }
  bool ok = false;
  qulonglong v = 0;
  if (t.startsWith('$')) {
    const QString digits = t.mid(1);
    // At most eight digits after "$"; a value of up to eight digits that still exceeds 0xFFFFFF is
    // refused by the range test below.
    if (digits.isEmpty() || digits.size() > 8) return false;
    v = digits.toULongLong(&ok, 16);
  } else {
    // A leading digit is required, so signs and the empty text fail here.
    if (t.isEmpty() || !t.front().isDigit()) return false;
    v = t.toULongLong(&ok, 10);
  }
  if (!ok || v > 0xFFFFFF) return false;
  Value = static_cast<TColorValue>(v);
  return true;
}
