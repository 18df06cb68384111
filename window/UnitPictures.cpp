#include "UnitPictures.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "UnitColors.h"

QPixmap TImageList::Picture(int Index) const {
  if (Index < 0 || Index >= FItems.size()) return {};
  return FItems[Index];
}

void TImageList::Draw(QPainter& Painter, int X, int Y, int Index) const {
  if (Index < 0 || Index >= FItems.size()) return;
  Painter.drawPixmap(X, Y, FItems[Index]);
}

namespace {

// The lines of light pieces are black, those of dark pieces nearly white, so
// that every piece stands out on every level colour.
QColor InkOf(int ColorIndex) {
  return ColorIndex == ciWhite || ColorIndex == ciYellow ? QColor(0, 0, 0) : QColor(0xF2, 0xF2, 0xF2);
}

QPainterPath GlyphPath(char32_t Glyph) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(100);
  font.setStyleStrategy(QFont::PreferAntialias);
  QPainterPath path;
  path.addText(0, 0, font, QString::fromUcs4(&Glyph, 1));
  return path;
}

// Solid silhouette (U+265A..) in the tone, the outlined glyph (U+2654..) with
// its inner lines in the ink, both fitted into the picture with a margin.
QPixmap DrawChessPiece(int Kind, int ColorIndex) {
  const QPainterPath solid = GlyphPath(U'\u265A' + (Kind - pkKing));
  const QPainterPath lines = GlyphPath(U'\u2654' + (Kind - pkKing));
  const QRectF box = solid.boundingRect().united(lines.boundingRect());
  const double inner = FigureSize - 3.0;
  const double scale = inner / std::max(box.width(), box.height());
  QTransform t;
  t.translate(FigureSize / 2.0, FigureSize / 2.0);
  t.scale(scale, scale);
  t.translate(-box.center().x(), -box.center().y());

  QPixmap pic(FigureSize, FigureSize);
  pic.fill(Qt::transparent);
  QPainter p(&pic);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = InkOf(ColorIndex);
  // A thin halo in the ink keeps the silhouette apart from a cell of its tone.
  p.setPen(QPen(ink, 1.6 / scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(ColorFromValue(ColorTones[ColorIndex]));
  p.setTransform(t);
  p.drawPath(solid);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(lines);
  return pic;
}

// The Vexar freezes the lines through it: a crystal with its axes.
QPixmap DrawVexar(int ColorIndex) {
  QPixmap pic(FigureSize, FigureSize);
  pic.fill(Qt::transparent);
  QPainter p(&pic);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = InkOf(ColorIndex);
  const QPointF c(FigureSize / 2.0, FigureSize / 2.0);
  const double r = FigureSize / 2.0 - 2.0;
  QPolygonF star;
  for (int i = 0; i < 16; ++i) {
    const double a = i * std::numbers::pi / 8.0 - std::numbers::pi / 2.0;
    const double d = (i % 2 == 0) ? (i % 4 == 0 ? r : r * 0.78) : r * 0.42;
    star << c + QPointF(d * std::cos(a), d * std::sin(a));
  }
  p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(ColorFromValue(ColorTones[ColorIndex]));
  p.drawPolygon(star);
  p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + QPointF(0, -r * 0.62), c + QPointF(0, r * 0.62));
  p.drawLine(c + QPointF(-r * 0.62, 0), c + QPointF(r * 0.62, 0));
  p.setBrush(ink);
  p.drawEllipse(c, 2.2, 2.2);
  return pic;
}

}  // namespace

void FillFigureImages(TImageList& List) {
  List.Clear();
  for (int code = 0; code < 28; ++code) {
    const int colorIndex = code / 7;
    const int kind = code % 7;
    List.Add(kind == pkVexar ? DrawVexar(colorIndex) : DrawChessPiece(kind, colorIndex));
  }
}

void FillCommandImages(TImageList& List) {
  List.Clear();
  const QColor tint(0x1F, 0x4E, 0x79);
  for (int i = 0; i < CommandIconCount; ++i) {
    QPixmap pic(CommandIconSize, CommandIconSize);
    pic.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(i, 2, 10, QLatin1Char('0')));
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(2, 2, CommandIconSize - 4, CommandIconSize - 4));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pic.rect(), tint);
    p.end();
    List.Add(pic);
  }
}
