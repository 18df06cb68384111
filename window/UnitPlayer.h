// The panel of one colour's player: gradient, name, flag, Vexar moves left,
// state badge, turn badge and online badge. It keeps only what it is told;
// everything else is read from the game object at each painting.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "UnitType.h"

class TPlayer : public QWidget {
  Q_OBJECT

 public:
  explicit TPlayer(QWidget* Parent = nullptr);

  int32_t KingCode = kcWhite;
  TColorValue PanelColor = ColorTones[ciWhite];
  QString Title;
  int32_t VexarMovesLeft = -1;
  QString Country;
  QPixmap Flag;
  int32_t Online = 0;

  // The given colour is replaced by the panel colour of the king code.
  void SetPlayer(int32_t AKingCode, TColorValue Color);
  void SetInfo(const QString& Name, const QString& ACountry);
  void SetOnline(int32_t Value);
  QString GetCountry() const { return Country; }

  void Paint(QPainter& Canvas);
  // The badge of the state, check and draw offer as the panel shows it now.
  QString BadgeText() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
};
