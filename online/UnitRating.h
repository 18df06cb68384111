// The rating window: the players of the game server with their flags and
// their won, drawn and lost games, ranked.
#pragma once

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QVector>
#include "UnitOnDemand.h"

class QAction;
struct TRatingRecord;
class QTableWidget;
class QToolBar;

class TFormRating : public QDialog {
  Q_OBJECT

 public:
  explicit TFormRating(QWidget* Parent = nullptr);

  void FormShow();
  void LoadRating();
  // The rows and flags of a rating reply, sorted, ranked, the first selected.
  void FillRating(const QList<TRatingRecord>& Records);
  // More wins first, then more draws, then fewer losses.
  int ListViewRatingCompare(int Row1, int Row2) const;
  // Writes the ranks 1, 2, ... in the current order.
  void NumberRows();
  // The image index a row shows (its record's place in the reply).
  int RowImage(int Row) const;

  QToolBar* ToolBarRating = nullptr;
  QAction* ActionClose = nullptr;
  QAction* ActionUpdate = nullptr;
  QAction* ActionHelp = nullptr;
  QTableWidget* ListViewRating = nullptr;
  // Flags of 21 x 16, image k that of record k.
  QVector<QPixmap> ImageListFlag;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void RetranslateUi();
};

extern TOnDemand<TFormRating> FormRating;
