// The question shown when the move list is left while an earlier position is
// shown: back to the last position, stay, or cut the game back.
#pragma once

#include <QDialog>
#include <memory>
#include "UnitOnDemand.h"

namespace Ui {
class TFormLast;
}

class TFormLast : public QDialog {
  Q_OBJECT

 public:
  // The modal results of the three buttons.
  enum { mrOk = 1, mrCancel = 2, mrAbort = 3 };

  explicit TFormLast(QWidget* Parent = nullptr);
  ~TFormLast() override;

  void FormShow();

  std::unique_ptr<Ui::TFormLast> ui;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
};

extern TOnDemand<TFormLast> FormLast;
