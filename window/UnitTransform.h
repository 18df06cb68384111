// The promotion dialog: the player picks what a pawn on a promotion cell
// becomes. It cannot be cancelled: every way of closing it promotes.
#pragma once

#include <QDialog>
#include <memory>

#include "UnitType.h"
#include "UnitOnDemand.h"

namespace Ui {
class TFormTransform;
}

class TFormTransform : public QDialog {
  Q_OBJECT

 public:
  explicit TFormTransform(QWidget* Parent = nullptr);
  ~TFormTransform() override;

  TPieceCode Chosen = 0;
  int32_t Level = 0;
  int32_t Col = 0;
  int32_t Row = 0;

  // Shows the dialog modally for the pawn on the cell.
  int Execute(uint8_t ALevel, uint8_t ACol, uint8_t ARow);

  void FormShow();
  void ListViewTransformSelectItem();
  // True when the dialog may close; the chosen piece is then on the cell.
  bool FormCloseQuery();

  std::unique_ptr<Ui::TFormTransform> ui;

 public slots:
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void changeEvent(QEvent* Event) override;
};

extern TOnDemand<TFormTransform> FormTransform;
