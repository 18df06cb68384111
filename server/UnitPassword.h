// Passwords are kept only as salted PBKDF2-HMAC-SHA256 digests.
#pragma once

#include <QByteArray>
#include <QString>

// "pbkdf2-sha256$<iterations>$<salt>$<digest>", salt and digest in Base64.
QString HashPassword(const QByteArray& Password);
bool VerifyPassword(const QByteArray& Password, const QString& Stored);
