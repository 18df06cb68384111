// The view of one level of the cube: paints the level's cells, marks,
// coordinates, freeze dots and pieces from the game object, and turns a mouse
// release over a cell into a cell click of the main window.
#pragma once

#include <QWidget>

class TBoard : public QWidget {
  Q_OBJECT

 public:
  explicit TBoard(QWidget* Parent = nullptr);

  int32_t Level = 0;
  void SetLevel(int32_t Value) { Level = Value; }

  // X and Y in the board's pixels; any button counts.
  void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
  void Paint(QPainter& Canvas);

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
};
