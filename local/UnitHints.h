// The editor of the cell hints: per theme one Russian and one English text
// for every cell of the cube. Every cell visited gets its row.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include "UnitOnDemand.h"

class QDataWidgetMapper;
class TEditQuery;
class TNavigator;
namespace Ui {
class TFormHints;
}

class TFormHints : public QDialog {
  Q_OBJECT

 public:
  explicit TFormHints(QWidget* Parent = nullptr);
  ~TFormHints() override;

  // The edited cell.
  int32_t Level = 0;
  int32_t Col = 0;
  int32_t Row = 8;

  void FormShow();
  void FormClose();
  bool FormCloseQuery();
  void TabControlHintsChange(int Index);
  void SpeedButtonColClick(int Index);
  void SpeedButtonRowClick(int Index);
  void LoadHint();
  void SpeedButtonCheckClick();
  bool Editing() const;
  void Post();
  // Whether the hints row is open (the window is shown).
  bool HintsOpen() const;
  // The _id of the current theme, 0 when there is none.
  int CurrentThemeId() const;

  TEditQuery* SQLQueryThemesEdit = nullptr;
  TEditQuery* SQLQueryHintsEdit = nullptr;
  TNavigator* DBNavigatorHints = nullptr;
  std::unique_ptr<Ui::TFormHints> ui;

 public slots:
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void CreateQueries();
  void ShowCell();
  class QToolButton* ColButton(int Index) const;
  class QToolButton* RowButton(int Index) const;
  QDataWidgetMapper* FMapper = nullptr;
  bool FShowingCell = false;
};

extern TOnDemand<TFormHints> FormHints;
