// The enciphered field of the credentials and the captcha token: the UTF-8
// bytes XORed with a constant, AES-128-CBC with PKCS#7 padding, Base64, and
// the Base64 text reversed. The program enciphers, the server deciphers.
#pragma once

#include <QByteArray>
#include <QString>

struct TServerConfig;

// Every byte of Text shifted down by the digit of Key at its position
// (Key repeated), wrapping below 0 into 0..255.
QByteArray UnscrambleText(const QByteArray& Text, const QByteArray& Key);

// False only when the cipher library fails.
bool EncipherField(const QByteArray& Plain, const TServerConfig& Config, QString& Cipher);

// False on anything that is not a field enciphered with this material.
bool DecipherField(const QString& Cipher, const TServerConfig& Config, QByteArray& Plain);
