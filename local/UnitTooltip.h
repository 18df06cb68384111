// The rules window: a picture of the game page with the way through the
// levels, the main rules in five lines, and the help file.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <memory>
#include "UnitOnDemand.h"

namespace Ui {
class TFormTooltip;
}

class TFormTooltip : public QDialog {
  Q_OBJECT

 public:
  explicit TFormTooltip(QWidget* Parent = nullptr);
  ~TFormTooltip() override;

  void SpeedButtonHelpClick();
  // The 949 x 380 picture: the nine boards around the four panels as the
  // game page places them, and a dotted ring of arrows through the levels.
  static QPixmap DrawRulesPicture();

  std::unique_ptr<Ui::TFormTooltip> ui;

 protected:
  void changeEvent(QEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  void FillRules();
};

extern TOnDemand<TFormTooltip> FormTooltip;
