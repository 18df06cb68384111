// The picture lists of the main window: the 28 piece pictures (indexed by the
// piece code) and the command icons shared by every tool bar. The program
// draws them itself, so no picture file has to ship beside it.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>

class QPainter;

class TImageList {
 public:
  void Clear() { FItems = std::make_shared<TItems>(); }
  void Add(const QPixmap& Picture) { FItems->Pictures.append(Picture); }
  // Count pictures, each drawn by Drawer the first time it is asked for:
  // drawing them all would hold up the start of the program.
  void SetDrawer(int Count, std::function<QPixmap(int)> Drawer);
  int Count() const { return static_cast<int>(FItems->Pictures.size()); }
  // How many pictures have been drawn so far.
  int Drawn() const {
    return static_cast<int>(std::count_if(FItems->Pictures.cbegin(), FItems->Pictures.cend(),
                                          [](const QPixmap& P) { return !P.isNull(); }));
  }
  // An index outside the list gives an empty picture and draws nothing.
  QPixmap Picture(int Index) const { return FItems->Picture(Index); }
  // The icon draws its picture when it is first painted, so that a command
  // on a page not shown yet costs nothing at the start.
  QIcon Icon(int Index) const;
  void Draw(QPainter& Painter, int X, int Y, int Index) const;

  // Shared with the icons handed out, which may outlive a Clear.
  struct TItems {
    // A picture still to be drawn is null.
    QVector<QPixmap> Pictures;
    std::function<QPixmap(int)> Drawer;
    QPixmap Picture(int Index);
  };

 private:
  std::shared_ptr<TItems> FItems = std::make_shared<TItems>();
};

constexpr int FigureSize = 30;
constexpr int CommandIconSize = 24;
constexpr int CommandIconCount = 25;

// Chess glyphs of the DejaVu Sans font filled in the colour's tone with an
// outline that contrasts with it; the Vexar is a crystal of its own.
void FillFigureImages(TImageList& List);
// The symbolic icons compiled into the program, tinted alike.
void FillCommandImages(TImageList& List);
