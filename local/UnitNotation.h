// The legend of the move texts shown in both move lists.
#pragma once

#include <QDialog>
#include <memory>
#include "UnitOnDemand.h"

namespace Ui {
class TFormNotation;
}

class TFormNotation : public QDialog {
  Q_OBJECT

 public:
  explicit TFormNotation(QWidget* Parent = nullptr);
  ~TFormNotation() override;

  std::unique_ptr<Ui::TFormNotation> ui;

 protected:
  void changeEvent(QEvent* Event) override;

 private:
  void FillLegend();
};

extern TOnDemand<TFormNotation> FormNotation;
