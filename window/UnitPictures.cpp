#include "UnitPictures.h"

#include <QFont>
#include <QIconEngine>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "UnitColors.h"

void TImageList::SetDrawer(int Count, std::function<QPixmap(int)> Drawer) {
  FItems->Pictures = QVector<QPixmap>(Count);
  FItems->Drawer = std::move(Drawer);
}

QPixmap TImageList::TItems::Picture(int Index) {
  if (Index < 0 || Index >= Pictures.size()) return {};
  if (Pictures[Index].isNull() && Drawer) Pictures[Index] = Drawer(Index);
  return Pictures[Index];
}

namespace {

// Hands every request to a plain icon of the picture, made at the first one:
// the disabled and active looks stay the style's own.
class TListIconEngine : public QIconEngine {
 public:
  TListIconEngine(std::shared_ptr<TImageList::TItems> Items, int Index) : FItems(std::move(Items)), FIndex(Index) {}
  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override {
    Real().paint(Painter, Rect, Qt::AlignCenter, Mode, State);
  }
  QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
    return Real().pixmap(Size, Mode, State);
  }
  QSize actualSize(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
    return Real().actualSize(Size, Mode, State);
  }
  QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override {
    return Real().availableSizes(Mode, State);
  }
  QIconEngine* clone() const override { return new TListIconEngine(*this); }
  QString key() const override { return QStringLiteral("TListIconEngine"); }

 private:
  QIcon& Real() {
    if (FReal.isNull()) FReal = QIcon(FItems->Picture(FIndex));
    return FReal;
  }
  std::shared_ptr<TImageList::TItems> FItems;
  int FIndex;
  QIcon FReal;
};

}  // namespace

QIcon TImageList::Icon(int Index) const {
  if (Index < 0 || Index >= Count()) return {};
  return QIcon(new TListIconEngine(FItems, Index));
}

void TImageList::Draw(QPainter& Painter, int X, int Y, int Index) const {
  if (Index < 0 || Index >= Count()) return;
  Painter.drawPixmap(X, Y, Picture(Index));
}

namespace {

// The lines of light pieces are black, those of dark pieces nearly white, so
// that every piece stands out on every level colour.
QColor InkOf(int ColorIndex) {
  return ColorIndex == ciWhite || ColorIndex == ciYellow ? QColor(0, 0, 0) : QColor(0xF2, 0xF2, 0xF2);
}

// Black and red pieces are dark: a light halo with a thin dark edge around
// them reads on the dark levels and on the light ones alike.
bool IsDarkColor(int ColorIndex) { return ColorIndex == ciBlack || ColorIndex == ciBrown; }
const QColor HaloLight(0xF2, 0xF2, 0xF2);
const QColor HaloEdge(0x10, 0x10, 0x10);

// The halo of a dark piece: the edge, then the light inside it.
void DrawHalo(QPainter& Painter, const QPainterPath& Shape, qreal EdgeWidth, qreal LightWidth) {
  for (const auto& [colour, width] : {std::pair{HaloEdge, EdgeWidth}, {HaloLight, LightWidth}}) {
    Painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    Painter.setBrush(colour);
    Painter.drawPath(Shape);
  }
}

QPainterPath GlyphPath(char32_t Glyph) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(100);
  font.setStyleStrategy(QFont::PreferAntialias);
  QPainterPath path;
  path.addText(0, 0, font, QString::fromUcs4(&Glyph, 1));
  return path;
}

// The outlined glyph (U+2654..) gives the lines; everything it encloses is
// filled in the tone. Drawn four times larger and scaled down, so that the
// edges come out smooth.
QPixmap DrawChessPiece(int Kind, int ColorIndex) {
  constexpr int Big = FigureSize * 4;
  const QPainterPath glyph = GlyphPath(U'\u2654' + (Kind - pkKing));
  const QRectF box = glyph.boundingRect();
  // The margin leaves room for the halo of the dark pieces; the light ones
  // keep the same size.
  const double scale = (Big - 24.0) / std::max(box.width(), box.height());
  QTransform t;
  t.translate(Big / 2.0, Big / 2.0);
  t.scale(scale, scale);
  t.translate(-box.center().x(), -box.center().y());

  // The lines as drawn, and a heavier copy that closes the small gaps of some
  // glyphs (the bishop's mitre) for the flood below.
  auto draw = [&](double Width) {
    QImage image(Big, Big, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, Width));
    p.setBrush(Qt::black);
    p.drawPath(t.map(glyph));
    return image;
  };
  const QImage lines = draw(2.0);
  const QImage closed = draw(7.0);

  // Flood the outside from the border; what stays unreached lies inside.
  std::vector<uint8_t> outside(Big * Big, 0);
  std::vector<int> todo;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= Big || y >= Big) return;
    const int i = y * Big + x;
    if (outside[i] || qAlpha(closed.pixel(x, y)) != 0) return;
    outside[i] = 1;
    todo.push_back(i);
  };
  for (int i = 0; i < Big; ++i) {
    visit(i, 0);
    visit(i, Big - 1);
    visit(0, i);
    visit(Big - 1, i);
  }
  while (!todo.empty()) {
    const int i = todo.back();
    todo.pop_back();
    const int x = i % Big, y = i / Big;
    visit(x + 1, y);
    visit(x - 1, y);
    visit(x, y + 1);
    visit(x, y - 1);
  }

  const QRgb ink = InkOf(ColorIndex).rgba();
  const QRgb tone = ColorFromValue(ColorTones[ColorIndex]).rgba();
  QImage big(Big, Big, QImage::Format_ARGB32);
  big.fill(Qt::transparent);
  if (IsDarkColor(ColorIndex)) {
    QPainter p(&big);
    DrawHalo(p, t.map(glyph), 22.0, 15.0);
  }
  for (int y = 0; y < Big; ++y)
    for (int x = 0; x < Big; ++x) {
      const int i = y * Big + x;
      if (!outside[i]) big.setPixel(x, y, qAlpha(lines.pixel(x, y)) != 0 ? ink : tone);
    }
  return QPixmap::fromImage(
      big.scaled(FigureSize, FigureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The Vexar freezes the lines through it: a crystal with its axes. Drawn
// as the other pieces are, large and scaled down, with their line width and
// halo, so that its body shows the colour's tone as theirs does.
QPixmap DrawVexar(int ColorIndex) {
  constexpr int Big = FigureSize * 4;
  const QPointF c(Big / 2.0, Big / 2.0);
  const double r = (Big - 24.0) / 2.0;
  QPainterPath star;
  for (int i = 0; i < 16; ++i) {
    const double a = i * std::numbers::pi / 8.0 - std::numbers::pi / 2.0;
    const double d = (i % 2 == 0) ? (i % 4 == 0 ? r : r * 0.8) : r * 0.58;
    const QPointF at = c + QPointF(d * std::cos(a), d * std::sin(a));
    if (i == 0)
      star.moveTo(at);
    else
      star.lineTo(at);
  }
  star.closeSubpath();

  QImage big(Big, Big, QImage::Format_ARGB32);
  big.fill(Qt::transparent);
  QPainter p(&big);
  p.setRenderHint(QPainter::Antialiasing);
  // The halo is a little wider than the other pieces': thin at the sharp
  // points, it would not read on the orange level.
  if (IsDarkColor(ColorIndex)) DrawHalo(p, star, 24.0, 16.0);
  const QColor ink = InkOf(ColorIndex);
  p.setPen(QPen(ink, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(ColorFromValue(ColorTones[ColorIndex]));
  p.drawPath(star);
  p.setPen(QPen(ink, 3.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c + QPointF(0, -r * 0.5), c + QPointF(0, r * 0.5));
  p.drawLine(c + QPointF(-r * 0.5, 0), c + QPointF(r * 0.5, 0));
  p.setBrush(ink);
  p.drawEllipse(c, 6.0, 6.0);
  p.end();
  return QPixmap::fromImage(big.scaled(FigureSize, FigureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

void FillFigureImages(TImageList& List) {
  List.Clear();
  List.SetDrawer(28, [](int Code) {
    const int colorIndex = Code / 7;
    const int kind = Code % 7;
    return kind == pkVexar ? DrawVexar(colorIndex) : DrawChessPiece(kind, colorIndex);
  });
}

void FillCommandImages(TImageList& List) {
  List.Clear();
  List.SetDrawer(CommandIconCount, [](int Index) {
    const QColor tint(0x1F, 0x4E, 0x79);
    QPixmap pic(CommandIconSize, CommandIconSize);
    pic.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(Index, 2, 10, QLatin1Char('0')));
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(2, 2, CommandIconSize - 4, CommandIconSize - 4));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(pic.rect(), tint);
    p.end();
    return pic;
  });
}
