/*
 * Makes a captcha: NewCaptchaText picks a short random text and RenderCaptcha draws a given text
 * as a 200 by 80 PNG picture with coloured noise lines under tilted, jittered characters. The two
 * share no state; RenderCaptcha serialises its drawing with a mutex of its own.
 */
#include "UnitCaptcha.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <mutex>

QString NewCaptchaText() {
  static constexpr char Alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  auto* random = QRandomGenerator::system();
  const int length = 4 + random->bounded(3);  // four to six
  QString text;
  // sizeof counts the closing NUL, so the bound is 32 and every index falls on a real character.
  for (int i = 0; i < length; ++i) text += QLatin1Char(Alphabet[random->bounded(int(sizeof Alphabet - 1))]);
  return text;
}

QByteArray RenderCaptcha(const QString& Text) {
  // Drawing text reaches the font system, which one thread at a time enters best.
  static std::mutex drawing;
  std::lock_guard lock(drawing);
  auto* random = QRandomGenerator::global();
  QImage image(200, 80, QImage::Format_RGB32);
  image.fill(QColor(245, 245, 235));
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 8; ++i) {
      painter.setPen(QPen(QColor(random->bounded(100, 200), random->bounded(100, 200), random->bounded(100, 200)), 2));
      painter.drawLine(random->bounded(200), random->bounded(80), random->bounded(200), random->bounded(80));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(38);
    font.setBold(true);
    painter.setFont(font);
    // Each character gets an equal share of 180 pixels, e.g. six characters get 30 each; qMax
    // keeps an empty text from dividing by zero.
    const int step = 180 / qMax<int>(1, Text.size());
    for (int i = 0; i < Text.size(); ++i) {
      painter.save();
      // Moves the origin to the centre of the character's cell, so the rotation below turns the
      // glyph about its own middle.
      painter.translate(12 + i * step + step / 2, 42 + random->bounded(-6, 7));
      painter.rotate(random->bounded(-25, 26));
      painter.setPen(QColor(random->bounded(0, 90), random->bounded(0, 90), random->bounded(60, 140)));
      painter.drawText(QRect(-step / 2, -30, step, 60), Qt::AlignCenter, QString(Text[i]));
      painter.restore();
    }
  }
  // The painter's scope has closed here, so drawing is finished before the image is encoded.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // The game server's Captcha refuses the request when this comes back empty.
  return png;
}
