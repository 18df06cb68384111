// The move list of local play: every stored position of the local game; the
// selected one is shown on the boards, so the players can step back, return
// to the last position or cut the game back to the shown one.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include "UnitOnDemand.h"

namespace Ui {
class TFormLocal;
}

class TFormLocal : public QDialog {
  Q_OBJECT

 public:
  explicit TFormLocal(QWidget* Parent = nullptr);
  ~TFormLocal() override;

  // The _id of the moves row shown on the boards; 0 while the list is empty.
  int32_t CurrentMoveId = 0;

  void FormShow();
  void ListViewLocalSelectItem(int Row, bool Selected);
  void ActionCloseExecute();
  void ActionPriorExecute();
  void ActionNextExecute();
  void ActionNotationExecute();
  void ActionHelpExecute();
  bool FormCloseQuery();
  // The row selected, -1 for none.
  int SelectedRow() const;

  std::unique_ptr<Ui::TFormLocal> ui;

 public slots:
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void SelectionChanged();
  int FShownRow = -1;
  bool FKeepSelection = false;
};

extern TOnDemand<TFormLocal> FormLocal;
