// The picture lists of the main window: the 28 piece pictures (indexed by the
// piece code) and the command icons shared by every tool bar. The program
// draws them itself, so no picture file has to ship beside it.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QVector>
#include <algorithm>
#include <functional>

class QPainter;

class TImageList {
 public:
  void Clear() {
    FItems.clear();
    FDrawer = {};
  }
  void Add(const QPixmap& Picture) { FItems.append(Picture); }
  // Count pictures, each drawn by Drawer the first time it is asked for:
  // drawing them all would hold up the start of the program.
  void SetDrawer(int Count, std::function<QPixmap(int)> Drawer);
  int Count() const { return static_cast<int>(FItems.size()); }
  // How many pictures have been drawn so far.
  int Drawn() const { return static_cast<int>(std::count_if(FItems.cbegin(), FItems.cend(), [](const QPixmap& P) { return !P.isNull(); })); }
  // An index outside the list gives an empty picture and draws nothing.
  QPixmap Picture(int Index) const;
  QIcon Icon(int Index) const { return QIcon(Picture(Index)); }
  void Draw(QPainter& Painter, int X, int Y, int Index) const;

 private:
  // A picture still to be drawn is null.
  mutable QVector<QPixmap> FItems;
  std::function<QPixmap(int)> FDrawer;
};

constexpr int FigureSize = 30;
constexpr int CommandIconSize = 24;
constexpr int CommandIconCount = 25;

// Chess glyphs of the DejaVu Sans font filled in the colour's tone with an
// outline that contrasts with it; the Vexar is a crystal of its own.
void FillFigureImages(TImageList& List);
// The symbolic icons compiled into the program, tinted alike.
void FillCommandImages(TImageList& List);
