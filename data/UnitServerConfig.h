// The game-server settings shared by the program and the server: the
// endpoint, the cipher material, the captcha token and the request time-out.
// Both read the same defaults from here, so an unconfigured pair always fits.
#pragma once

#include <QByteArray>
#include <QString>

struct TServerConfig {
  QString Url;
  QByteArray KeyText;     // 32 scrambled characters; the AES key is built from it
  QByteArray VectorText;  // 16 scrambled characters; the initialisation vector
  QByteArray ShiftKey;    // 4 digits read as shifts
  quint8 Constant = 0;    // mixed into every byte of the plain text
  QString CaptchaToken;   // 4 decimal digits
  int TimeoutSeconds = 0; // connect and whole-request limit of the client
  QString CaFile;         // certificates to trust for an https:// Url; empty: the system's
};

// The compiled-in values.
TServerConfig DefaultServerConfig();

// The section "Server" of an ini file over the defaults; a missing or
// malformed value keeps its default, so a broken file cannot break the cipher.
TServerConfig ReadServerConfig(const QString& IniPath);
