// The server move list: one row per turn of the open server game, one column
// per colour. Every opening asks the server again.
#pragma once

#include <QDialog>
#include <QList>
#include <functional>

#include "UnitType.h"
#include "UnitOnDemand.h"

class QAction;
struct TMoveListRecord;
class QTableWidget;
class QToolBar;

class TFormMoves : public QDialog {
  Q_OBJECT

 public:
  explicit TFormMoves(QWidget* Parent = nullptr);

  void FormShow();
  void LoadMoves();
  // The rows of a move-list reply in turn order, the last one selected.
  void FillMoves(const QList<TMoveListRecord>& Records);
  // A colour's cell: its move text, or for an empty text its state now.
  static QString CellText(TPlayerState State, const QString& Text);
  // Ascending turn numbers.
  int ListViewMovesCompare(int Row1, int Row2) const;

  QToolBar* ToolBarMoves = nullptr;
  QAction* ActionClose = nullptr;
  QAction* ActionNotation = nullptr;
  QAction* ActionHelp = nullptr;
  QTableWidget* ListViewMoves = nullptr;

  // Shows the notation legend; unset while the program has none.
  static std::function<void()> ShowNotation;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void RetranslateUi();
};

extern TOnDemand<TFormMoves> FormMoves;
