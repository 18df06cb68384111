/*
 * Lists the moves of the local game, numbered from 1, each row keeping its move id hidden in the
 * first cell. Selecting a row loads that position through the data module; Prior and Next move the
 * selection one row. FShownRow and CurrentMoveId hold the row and move now shown. Closing while an
 * earlier row is shown asks the FormLast question: go to the last position, cut off the later
 * moves, or keep the window open.
 */
#include "UnitLocal.h"

#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlQuery>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitLast.h"
#include "UnitLists.h"
#include "UnitLocalForms.h"
#include "UnitNotation.h"
#include "UnitQuorvalint.h"
#include "ui_UnitLocal.h"

TOnDemand<TFormLocal> FormLocal;

TFormLocal::TFormLocal(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TFormLocal>()) {
  ui->setupUi(this);
  SetupDialogFrame(this);
  InstallEscapeClose(this);
  const TImageList& images = FormQuorvalint->ImageListQuorvalint;
  ui->ActionClose->setIcon(images.Icon(14));
  ui->ActionPrior->setIcon(images.Icon(19));
  ui->ActionNext->setIcon(images.Icon(20));
  ui->ActionNotation->setIcon(images.Icon(24));
  ui->ActionHelp->setIcon(images.Icon(12));
  SetupListToolBar(ui->ToolBarLocal);
  SetupReportList(ui->ListViewLocal);
  // Vertical scrolling only: the columns fit the window.
  ui->ListViewLocal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ui->ListViewLocal->setColumnWidth(0, 60);
  ui->ListViewLocal->setColumnWidth(1, 200);
  connect(ui->ActionClose, &QAction::triggered, this, &TFormLocal::ActionCloseExecute);
  connect(ui->ActionPrior, &QAction::triggered, this, &TFormLocal::ActionPriorExecute);
  connect(ui->ActionNext, &QAction::triggered, this, &TFormLocal::ActionNextExecute);
  connect(ui->ActionNotation, &QAction::triggered, this, &TFormLocal::ActionNotationExecute);
  connect(ui->ActionHelp, &QAction::triggered, this, &TFormLocal::ActionHelpExecute);
  connect(ui->ListViewLocal->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TFormLocal::SelectionChanged);
}

TFormLocal::~TFormLocal() = default;

void TFormLocal::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FormShow();
}

void TFormLocal::FormShow() {
  QTableWidget* list = ui->ListViewLocal;
  list->clearSelection();
  // Each show rebuilds the list; FShownRow -1 and CurrentMoveId 0 mean nothing is loaded yet, so
  // the first selection always loads a position.
  list->setRowCount(0);
  FShownRow = -1;
  CurrentMoveId = 0;
  QSqlQuery& moves = DataModuleDM->SQLQueryMoves;
  // Texts longer than the declared field width are shown whole.
  if (!moves.exec(QString::fromUtf8(SQLQueryMovesText))) {
    ShowError(moves.lastError().text());
  } else {
    // Repainting is suspended while the rows are added one at a time.
    list->setUpdatesEnabled(false);
    int counter = 1;
    while (moves.next()) {
      const int row = list->rowCount();
      list->insertRow(row);
      auto* number = new QTableWidgetItem(QString::number(counter++));
      // The shown number is a running counter, not the id; the id rides in UserRole for
      // ListViewLocalSelectItem.
      number->setData(Qt::UserRole, moves.value(0).toInt());
      list->setItem(row, 0, number);
      list->setItem(row, 1, new QTableWidgetItem(moves.value(1).toString()));
    }
    list->setUpdatesEnabled(true);
  }
  // The shared query is finished even after a failed exec.
  moves.finish();
  // An empty table: nothing to show or step through; the game stays as it is.
  ui->ActionPrior->setEnabled(false);
  ui->ActionNext->setEnabled(false);
  SelectReportRow(list, list->rowCount() - 1);
}

int TFormLocal::SelectedRow() const {
  const QModelIndexList rows = ui->ListViewLocal->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TFormLocal::SelectionChanged() {
  // Set while selectRow below runs, so the selection change it causes is not handled a second
  // time.
  if (FKeepSelection) return;
  const int selected = SelectedRow();
  // The old row is first treated as unselected, which only recomputes Prior and Next; a newly
  // selected row then sets them again and loads its position.
  if (FShownRow >= 0 && FShownRow != selected) ListViewLocalSelectItem(FShownRow, false);
  if (selected >= 0 && selected != FShownRow) {
    ListViewLocalSelectItem(selected, true);
    return;
  }
  // A click on the empty part of the list would leave no row selected: the
  // shown row stays selected, so stepping and closing always start from it.
  if (selected < 0 && FShownRow >= 0 && FShownRow < ui->ListViewLocal->rowCount()) {
    FKeepSelection = true;
    ui->ListViewLocal->selectRow(FShownRow);
    FKeepSelection = false;
    ListViewLocalSelectItem(FShownRow, true);
  }
}

void TFormLocal::ListViewLocalSelectItem(int Row, bool Selected) {
  // For example, with 5 rows, row 0 disables Prior and row 4 disables Next; rows 1 to 3 enable
  // both.
  ui->ActionPrior->setEnabled(Row > 0);
  ui->ActionNext->setEnabled(Row < ui->ListViewLocal->rowCount() - 1);
  if (!Selected) return;
  const bool changed = Row != FShownRow;
  FShownRow = Row;
  // A position is loaded only when the row changed or no move is loaded yet.
  if (!changed && CurrentMoveId != 0) return;
  CurrentMoveId = ui->ListViewLocal->item(Row, 0)->data(Qt::UserRole).toInt();
  DataModuleDM->LoadLocalGame(CurrentMoveId);
}

void TFormLocal::ActionCloseExecute() { close(); }

void TFormLocal::ActionPriorExecute() {
  const int row = SelectedRow();
  // On the first row, or with no selection, nothing happens.
  if (row > 0) SelectReportRow(ui->ListViewLocal, row - 1);
}

void TFormLocal::ActionNextExecute() {
  const int row = SelectedRow();
  if (row >= 0) SelectReportRow(ui->ListViewLocal, row + 1);
}

void TFormLocal::ActionNotationExecute() { FormNotation->exec(); }

void TFormLocal::ActionHelpExecute() { FormQuorvalint->ActionHelpExecute(); }

bool TFormLocal::FormCloseQuery() {
  // Closing goes ahead at once with no selection or on the last row; otherwise the answer decides.
  const int last = ui->ListViewLocal->rowCount() - 1;
  const int row = SelectedRow();
  if (row < 0 || row == last) return true;
  switch (FormLast->exec()) {
    case TFormLast::mrOk:
      // Moving to the last row loads the latest position before the window closes.
      SelectReportRow(ui->ListViewLocal, last);
      return true;
    case TFormLast::mrAbort:
      // Delete passes the shown move to DeleteMovesAfter and then lets the window close.
      DataModuleDM->DeleteMovesAfter(CurrentMoveId);
      return true;
    default:
      // Cancel, or closing the question itself, keeps the window open.
      return false;
  }
}

// The close box, Esc and Close all end here.
void TFormLocal::done(int Result) {
  // A refused question stops here, so the dialog stays open.
  if (!FormCloseQuery()) return;
  QDialog::done(Result);
}

void TFormLocal::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}
