// The join dialog: the player picks one of the free colours of a game.
#pragma once

#include <QDialog>
#include <memory>
#include "UnitOnDemand.h"

namespace Ui {
class TFormPlace;
}

class TFormPlace : public QDialog {
  Q_OBJECT

 public:
  explicit TFormPlace(QWidget* Parent = nullptr);
  ~TFormPlace() override;

  // Each argument tells whether that colour's seat is free. The chosen
  // colour number 2 to 5, or 0 when the dialog was not closed with OK.
  int Execute(bool White, bool Black, bool Yellow, bool Brown);

  std::unique_ptr<Ui::TFormPlace> ui;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void changeEvent(QEvent* Event) override;
};

extern TOnDemand<TFormPlace> FormPlace;
