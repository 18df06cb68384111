/*
 * Edits the pieces table one piece kind at a time. The combo box index becomes the :PIECES filter
 * value, the grid shows only the theme column of the matching rows, and a widget mapper ties the
 * two text boxes to the grid's current row. The model is built at the first showing, and each
 * showing and each combo change reselect it. Writes go through the data module's after-post step.
 * Editing also compares the boxes with the stored values, so text not yet submitted blocks closing
 * and refreshing too.
 */
#include "UnitPieces.h"

#include <QDataWidgetMapper>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlRelationalDelegate>
#include <stdexcept>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitEditQuery.h"
#include "UnitInputs.h"
#include "UnitLocalForms.h"
#include "UnitThemes.h"
#include "ui_UnitPieces.h"

TOnDemand<TFormPieces> FormPieces;

TFormPieces::TFormPieces(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TFormPieces>()) {
  ui->setupUi(this);
  SetupDialogFrame(this);
  InstallEscapeClose(this);
  RestrictToSingleLine(ui->DBMemoRussian);
  RestrictToSingleLine(ui->DBMemoEnglish);
  DBNavigatorPieces = new TNavigator(ui->PlaceNavigator, TNavigator::nbInsert | TNavigator::nbDelete |
                                                             TNavigator::nbPost | TNavigator::nbRefresh);
  DBNavigatorPieces->setGeometry(ui->PlaceNavigator->rect());
  ui->DBGridPieces->verticalHeader()->setDefaultSectionSize(20);
  ui->DBGridPieces->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  ui->DBGridPieces->setSelectionMode(QAbstractItemView::SingleSelection);
  ui->DBGridPieces->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui->ComboBoxPiece->setCurrentIndex(0);
  connect(ui->ComboBoxPiece, &QComboBox::activated, this, &TFormPieces::ComboBoxPieceChange);

  // Pending grid and box edits are submitted first, so they are not lost when the current row
  // moves. The new row goes at the end and its theme cell opens for editing; primeInsert lets the
  // data module fill the new record.
  DBNavigatorPieces->OnInsert = [this] {
    CommitGridEditor(ui->DBGridPieces);
    FMapper->submit();
    const int row = SQLQueryPiecesEdit->rowCount();
    if (!SQLQueryPiecesEdit->insertRow(row)) return;
    const QModelIndex cell = SQLQueryPiecesEdit->index(row, FThemesColumn);
    ui->DBGridPieces->setCurrentIndex(cell);
    ui->DBGridPieces->edit(cell);
  };
  DBNavigatorPieces->OnDelete = [this] {
    const QModelIndex current = ui->DBGridPieces->currentIndex();
    if (!current.isValid() || !AskYesNo(tr("Delete record?"))) return;
    // If the data module's step throws, revertAll drops every change still pending in the model,
    // so the removed row comes back.
    try {
      SQLQueryPiecesEdit->removeRow(current.row());
      DataModuleDM->SQLQueryPiecesEditAfterPost(*SQLQueryPiecesEdit);
    } catch (const std::exception& e) {
      SQLQueryPiecesEdit->revertAll();
      ShowEditingError(QString::fromUtf8(e.what()));
    }
  };
  DBNavigatorPieces->OnPost = [this] { Post(); };
  // Refresh would throw unsaved edits away: it asks like closing does.
  DBNavigatorPieces->OnRefresh = [this] {
    if (EditorCloseQuery(Editing())) ComboBoxPieceChange();
  };
}

TFormPieces::~TFormPieces() = default;

void TFormPieces::CreateQuery() {
  SQLQueryPiecesEdit = new TEditQuery(QStringLiteral("pieces"), DataModuleDM->SQLite3ConnectionDB, this);
  // The lookup column takes the name of the theme's column once selected.
  FThemesColumn = SQLQueryPiecesEdit->Column("themes");
  // The theme is shown and picked by its English name.
  SQLQueryPiecesEdit->setRelation(FThemesColumn,
                                  QSqlRelation(QStringLiteral("themes"), QStringLiteral("_id"), QStringLiteral("eng")));
  // The filter is bound to the :PIECES parameter, which ComboBoxPieceChange sets before each
  // select.
  SQLQueryPiecesEdit->setFilter(QStringLiteral("\"pieces\".\"pieces\" = :PIECES"));
  connect(SQLQueryPiecesEdit, &QSqlTableModel::primeInsert, this,
          [](int, QSqlRecord& Record) { DataModuleDM->SQLQueryPiecesEditAfterInsert(Record); });
  ui->DBGridPieces->setModel(SQLQueryPiecesEdit);
  ui->DBGridPieces->setItemDelegate(new QSqlRelationalDelegate(ui->DBGridPieces));
  FMapper = new QDataWidgetMapper(this);
  FMapper->setModel(SQLQueryPiecesEdit);
  // AutoSubmit writes a box into the model when the box loses focus, so Post and Insert submit
  // explicitly for a box that still has focus.
  FMapper->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
  FMapper->addMapping(ui->DBMemoRussian, SQLQueryPiecesEdit->Column("rus"));
  FMapper->addMapping(ui->DBMemoEnglish, SQLQueryPiecesEdit->Column("eng"));
  connect(ui->DBGridPieces->selectionModel(), &QItemSelectionModel::currentRowChanged, FMapper,
          &QDataWidgetMapper::setCurrentModelIndex);
}

void TFormPieces::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CentreOnScreen(this);
  FormShow();
}

void TFormPieces::FormShow() {
  if (!SQLQueryPiecesEdit) CreateQuery();
  // The theme names come fresh from the themes table.
  if (QSqlTableModel* themes = SQLQueryPiecesEdit->relationModel(FThemesColumn))
    themes->select();
  ComboBoxPieceChange();
}

void TFormPieces::ComboBoxPieceChange() {
  // The query is closed and rebound to the combo index before selecting. For example, combo index
  // 2 selects the rows whose pieces column is 2.
  SQLQueryPiecesEdit->Close();
  SQLQueryPiecesEdit->Params[QStringLiteral(":PIECES")] = GetPieceIndex();
  if (!SQLQueryPiecesEdit->select()) {
    ShowEditingError(SQLQueryPiecesEdit->lastError().text());
    return;
  }
  QTableView* grid = ui->DBGridPieces;
  // Only the theme column is visible; the texts are edited in the boxes.
  for (int column = 0; column < SQLQueryPiecesEdit->columnCount(); ++column)
    grid->setColumnHidden(column, column != FThemesColumn);
  SQLQueryPiecesEdit->setHeaderData(FThemesColumn, Qt::Horizontal, tr("Themes"));
  grid->setColumnWidth(FThemesColumn, 325);
  grid->setCurrentIndex(SQLQueryPiecesEdit->index(0, FThemesColumn));
  FMapper->setCurrentIndex(0);
  // An empty result has no row 0 for the mapper to show, so the boxes are cleared by hand rather
  // than left holding the previous kind's texts.
  if (SQLQueryPiecesEdit->rowCount() == 0) {
    ui->DBMemoRussian->clear();
    ui->DBMemoEnglish->clear();
  }
}

int TFormPieces::GetPieceIndex() const { return ui->ComboBoxPiece->currentIndex(); }

bool TFormPieces::Editing() const {
  if (!SQLQueryPiecesEdit || !SQLQueryPiecesEdit->IsOpen()) return false;
  if (SQLQueryPiecesEdit->isDirty() || GridEditing(ui->DBGridPieces)) return true;
  // Box text that differs from the stored value also counts as editing, which catches typing that
  // AutoSubmit has not yet written.
  const int row = FMapper->currentIndex();
  if (row < 0) return false;
  return ui->DBMemoRussian->toPlainText() != SQLQueryPiecesEdit->Value(row, "rus").toString() ||
         ui->DBMemoEnglish->toPlainText() != SQLQueryPiecesEdit->Value(row, "eng").toString();
}

void TFormPieces::Post() {
  CommitGridEditor(ui->DBGridPieces);
  FMapper->submit();
  if (!SQLQueryPiecesEdit->isDirty()) return;
  const int row = FMapper->currentIndex();
  try {
    DataModuleDM->SQLQueryPiecesEditAfterPost(*SQLQueryPiecesEdit);
  } catch (const std::exception& e) {
    ShowEditingError(QString::fromUtf8(e.what()));
    return;
  }
  // After the write, the cursor returns to the same row, clamped to the last one. For example, row
  // 5 in a model that now holds 3 rows shows row 2.
  const int shown = std::min(row, SQLQueryPiecesEdit->rowCount() - 1);
  ui->DBGridPieces->setCurrentIndex(SQLQueryPiecesEdit->index(shown, FThemesColumn));
  FMapper->setCurrentIndex(shown);
}

bool TFormPieces::FormCloseQuery() { return EditorCloseQuery(Editing()); }

void TFormPieces::FormClose() {
  if (SQLQueryPiecesEdit) SQLQueryPiecesEdit->Close();
}

// OK, the close box and the Esc filter all end in done, so this query is what keeps unsaved edits
// from being lost; a refusal leaves the window open.
void TFormPieces::done(int Result) {
  if (!FormCloseQuery()) return;
  FormClose();
  QDialog::done(Result);
}

void TFormPieces::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) {
    // The chosen kind is saved around retranslateUi, so the combo keeps showing the kind the grid
    // is filtered by.
    const int kind = ui->ComboBoxPiece->currentIndex();
    ui->retranslateUi(this);
    ui->ComboBoxPiece->setCurrentIndex(kind);
  }
  QDialog::changeEvent(Event);
}
