// Colour values of the program are $00BBGGRR (blue in the high byte), as the
// settings file and the tables of the rules write them. Every conversion
// between them, the toolkit's colours and their text form lives here.
#pragma once

#include <QColor>
#include <QString>

#include "UnitType.h"

// r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF.
QColor ColorFromValue(TColorValue Value);
TColorValue ValueFromColor(const QColor& Color);

// The text of a colour: its name where it has one ("clTeal"), otherwise "$"
// and eight hexadecimal digits ("$00FCFCFC").
QString ColorToString(TColorValue Value);
// Reads a name (any case), "$" with hexadecimal digits or a decimal number;
// false for any other text and for values beyond $00FFFFFF.
bool StringToColor(const QString& Text, TColorValue& Value);
