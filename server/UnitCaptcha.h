// Captcha pictures: a few characters drawn askew over noise, as a PNG file.
#pragma once

#include <QByteArray>
#include <QString>

// Characters that cannot be mistaken for one another.
QString NewCaptchaText();
QByteArray RenderCaptcha(const QString& Text);
