// Passwords are kept only as salted PBKDF2-HMAC-SHA256 digests.
#pragma once

#include <QByteArray>
#include <QString>

// "pbkdf2-sha256$<iterations>$<salt>$<digest>", salt and digest in Base64.
// The iterations are the server's own unless a test asks for a cheaper hash.
QString HashPassword(const QByteArray& Password, int Iterations = 0);
bool VerifyPassword(const QByteArray& Password, const QString& Stored);
