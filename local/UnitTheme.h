// The theme chooser: the themes by name in the interface language; returns
// the id of the theme chosen.
#pragma once

#include <QDialog>
#include <memory>
#include "UnitOnDemand.h"

namespace Ui {
class TFormTheme;
}

class TFormTheme : public QDialog {
  Q_OBJECT

 public:
  explicit TFormTheme(QWidget* Parent = nullptr);
  ~TFormTheme() override;

  // Lists the themes with the current one selected, shows the window and
  // returns the selected theme's id, 1 when none is selected.
  int Execute(int CurrentThemeId);
  void FormShow();

  std::unique_ptr<Ui::TFormTheme> ui;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  int FSelectRow = -1;
};

extern TOnDemand<TFormTheme> FormTheme;
