#include "UnitBoard.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "UnitColors.h"
#include "UnitGame.h"
#include "UnitPlay.h"
#include "UnitQuorvalint.h"
#include "UnitSettings.h"

namespace {

constexpr int MarkWidth = 3;

// The nearest integer, a half going to the even one.
int Round(float Value) { return static_cast<int>(std::nearbyint(Value)); }

// Rectangles and ellipses span (X1, Y1) to (X2, Y2) with the right and bottom
// edges outside the shape.
void Rectangle(QPainter& Canvas, int X1, int Y1, int X2, int Y2) {
  Canvas.drawRect(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

void Ellipse(QPainter& Canvas, int X1, int Y1, int X2, int Y2) {
  Canvas.drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
}

// The tone of a colour number 2..5; false for any other value.
bool ToneOfColorNumber(int Color, QColor& Tone) {
  if (Color < cnWhite || Color > cnBrown) return false;
  Tone = ColorFromValue(ColorTones[Color - cnWhite]);
  return true;
}

// The edge that sets a mark or a freeze dot apart from the cell under it:
// near white on a dark cell, black on a light one, so that every colour's
// marks read on every level colour.
QColor EdgeOn(const QColor& Cell) {
  const int luma = (299 * Cell.red() + 587 * Cell.green() + 114 * Cell.blue()) / 1000;
  return luma < 128 ? QColor(0xF2, 0xF2, 0xF2) : QColor(0, 0, 0);
}

}  // namespace

TBoard::TBoard(QWidget* Parent) : QWidget(Parent) { setFixedSize(270, 270); }

void TBoard::mouseReleaseEvent(QMouseEvent* Event) {
  QWidget::mouseReleaseEvent(Event);
  const QPoint p = Event->position().toPoint();
  MouseUp(Event->button(), Event->modifiers(), p.x(), p.y());
}

void TBoard::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
  TGame* game = FormQuorvalint->Game;
  if (game->Status == gsNoGame || game->Status == gsOver) return;
  const int s = width() / 9;
  // Division truncates toward zero: a release just left of or above the
  // board still counts as column or row 0.
  const int col = X / s;
  const int row = Y / s;
  if (col < 0 || col > 8 || row < 0 || row > 8) return;
  const TPieceCode p = game->GetPiece(Level, col, row);
  if (game->GetMark(Level, col, row) != cmTarget) {
    // Cells frozen by another colour than the piece's own take no clicks.
    if (Play::IsFrozenAgainst(*game, Level, col, row)) return;
    if (p >= 0 && p <= 27) game->ActiveColor = 2 + p / 7;
    if (FormQuorvalint->PieceSelected) FormQuorvalint->NextTurn(false);
  }
  FormQuorvalint->CellClick(Level, col, row);
}

void TBoard::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  Paint(canvas);
}

void TBoard::Paint(QPainter& Canvas) {
  const TGame* game = FormQuorvalint->Game;
  const float s = width() / 9.0f;
  auto at = [s](int k) { return Round(k * s); };
  const QColor grey(0x80, 0x80, 0x80);
  const QColor black(0, 0, 0);

  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  Canvas.setFont(font);
  Canvas.setBackgroundMode(Qt::TransparentMode);
  Canvas.setPen(QPen(grey, 1));
  const QFontMetrics metrics(font);

  // Background: level V always light grey, the others in the player's colour.
  Canvas.setBrush(Level == 4 ? ColorFromValue(LevelColors[4]) : ColorFromValue(FormSettings->GetBackgroundColor()));
  Rectangle(Canvas, 0, 0, width(), height());

  const QColor cross = ColorFromValue(LevelColors[4]);
  const QColor dark = ColorFromValue(LevelColors[Level]);
  const QColor light = ColorFromValue(FormSettings->GetBackgroundColor());
  for (int col = 0; col <= 8; ++col) {
    for (int row = 0; row <= 8; ++row) {
      const int x1 = at(col), y1 = at(row), x2 = at(col + 1), y2 = at(row + 1);
      const QColor under = Level == 4 || col == 4 || row == 4 ? cross : DarkSquares[col][row] ? dark : light;
      if (Level != 4) {
        if (col == 4 || row == 4) {
          Canvas.setPen(cross);
          Canvas.setBrush(cross);
          Rectangle(Canvas, x1, y1, x2, y2);
        } else if (DarkSquares[col][row]) {
          Canvas.setPen(dark);
          Canvas.setBrush(dark);
          Rectangle(Canvas, x1, y1, x2, y2);
        }
      }

      const TCell cell = game->GetCell(Level, col, row);
      if (cell.Mark != cmNone) {
        // Another active colour keeps the brush as it was.
        QColor markBrush = Canvas.brush().color();
        ToneOfColorNumber(game->ActiveColor, markBrush);
        // A ring of three pixels: a one-pixel line is lost beside the pieces;
        // two pixels of edge around it.
        Canvas.setPen(QPen(EdgeOn(under), MarkWidth + 4));
        Canvas.setBrush(Qt::NoBrush);
        Ellipse(Canvas, x1 + 4, y1 + 4, x2 - 3, y2 - 3);
        Canvas.setPen(QPen(ColorFromValue(cell.Mark == cmSelected ? FormSettings->GetSelectColor()
                                                                  : FormSettings->GetAllowedColor()),
                           MarkWidth));
        Canvas.setBrush(markBrush);
        Ellipse(Canvas, x1 + 4, y1 + 4, x2 - 3, y2 - 3);
        Canvas.setPen(QPen(grey, 1));
      }

      if (FormSettings->GetMark()) {
        Canvas.setPen(grey);
        if (col == 0) {
          const QString number = QString::number(9 - row);
          Canvas.drawText(QRect(2, y1, metrics.horizontalAdvance(number) + 1, metrics.height()),
                          Qt::AlignLeft | Qt::AlignTop, number);
        }
        if (row == 8) {
          const QString letter(QLatin1Char(ColumnLetters[col]));
          const int w = metrics.horizontalAdvance(letter);
          const int h = metrics.height();
          Canvas.drawText(QRect(x2 - w - 2, at(9) - h - 1, w + 1, h), Qt::AlignLeft | Qt::AlignTop, letter);
        }
        if (col == 8 && row == 0) {
          const QString name = QString::fromLatin1(LevelNames[Level]);
          const int w = metrics.horizontalAdvance(name);
          Canvas.drawText(QRect(at(9) - w - 2, 0, w + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop, name);
        }
      }

      Canvas.setPen(EdgeOn(under));
      if (FormSettings->GetFreeze() || cell.Piece != pcEmpty) {
        struct TCorner { int X1, Y1, X2, Y2; };
        const TCorner corners[4] = {
            {x1, y2 - 10, x1 + 10, y2},  // white: bottom left
            {x1, y1, x1 + 10, y1 + 10},  // black: top left
            {x2 - 10, y2 - 10, x2, y2},  // yellow: bottom right
            {x2 - 10, y1, x2, y1 + 10},  // brown: top right
        };
        for (int c = ciWhite; c <= ciBrown; ++c) {
          if (!cell.Frozen[c]) continue;
          Canvas.setBrush(ColorFromValue(ColorTones[c]));
          Ellipse(Canvas, corners[c].X1, corners[c].Y1, corners[c].X2, corners[c].Y2);
        }
      }
    }
  }

  // Grid lines lie over the pictures drawn before them, the frame over all.
  Canvas.setPen(grey);
  const int d = (Round(s) - FigureSize) / 2;
  for (int col = 0; col <= 8; ++col) {
    for (int row = 0; row <= 8; ++row) {
      const TPieceCode p = game->GetPiece(Level, col, row);
      if (p >= 0 && p <= 27) FormQuorvalint->ImageListFigure.Draw(Canvas, at(col) + d, at(row) + d, p);
      if (row >= 1) Canvas.drawLine(0, at(row), width(), at(row));
    }
    if (col >= 1) Canvas.drawLine(at(col), 0, at(col), height());
  }
  Canvas.setPen(black);
  Canvas.setBrush(Qt::NoBrush);
  Rectangle(Canvas, 0, 0, width(), height());
}
