// The picture lists of the main window: the 28 piece pictures (indexed by the
// piece code) and the command icons shared by every tool bar. Both are drawn
// when the program starts, so no picture file has to ship beside it.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QVector>

class QPainter;

class TImageList {
 public:
  void Clear() { FItems.clear(); }
  void Add(const QPixmap& Picture) { FItems.append(Picture); }
  int Count() const { return static_cast<int>(FItems.size()); }
  // An index outside the list gives an empty picture and draws nothing.
  QPixmap Picture(int Index) const;
  QIcon Icon(int Index) const { return QIcon(Picture(Index)); }
  void Draw(QPainter& Painter, int X, int Y, int Index) const;

 private:
  QVector<QPixmap> FItems;
};

constexpr int FigureSize = 30;
constexpr int CommandIconSize = 24;
constexpr int CommandIconCount = 25;

// Chess glyphs of the DejaVu Sans font filled in the colour's tone with an
// outline that contrasts with it; the Vexar is a crystal of its own.
void FillFigureImages(TImageList& List);
// The symbolic icons compiled into the program, tinted alike.
void FillCommandImages(TImageList& List);
