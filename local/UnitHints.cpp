/*
 * Edits the two hint texts of one cell (level, column, row) for the theme selected in the grid.
 * The tab picks the level and two button groups pick the column and the row; each change reloads
 * the hints query, whose filter binds theme, level, column and row, and a missing row is created
 * with empty texts first. A data-widget mapper ties the two memos to row 0 of that query. Post
 * pushes the memo texts into the model and hands the query to the data module; Refresh and closing
 * ask first whenever Editing reports text not yet posted. Both queries are created on the first
 * show.
 */
#include "UnitHints.h"

#include <QButtonGroup>
#include <QDataWidgetMapper>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <stdexcept>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitEditQuery.h"
#include "UnitInputs.h"
#include "UnitLocalForms.h"
#include "UnitThemes.h"
#include "ui_UnitHints.h"

TOnDemand<TFormHints> FormHints;

TFormHints::TFormHints(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TFormHints>()) {
  ui->setupUi(this);
  SetupDialogFrame(this);
  InstallEscapeClose(this);
  RestrictToSingleLine(ui->DBMemoRussian);
  RestrictToSingleLine(ui->DBMemoEnglish);
  // The bar offers only Post and Refresh, and fills the placeholder widget.
  DBNavigatorHints = new TNavigator(ui->PlaceNavigator, TNavigator::nbPost | TNavigator::nbRefresh);
  DBNavigatorHints->setGeometry(ui->PlaceNavigator->rect());
  DBNavigatorHints->OnPost = [this] { Post(); };
  // Refresh would throw unsaved edits away: it asks like closing does.
  DBNavigatorHints->OnRefresh = [this] {
    if (EditorCloseQuery(Editing())) LoadHint();
  };

  QTableView* grid = ui->DBGridThemes;
  // The grid is read-only: it serves only to pick the theme.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->verticalHeader()->setDefaultSectionSize(20);
  grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

  // The row buttons form one group and the column buttons another.
  auto* cols = new QButtonGroup(this);
  auto* rows = new QButtonGroup(this);
  // Nine column and nine row buttons, found by object name; a button group is exclusive by
  // default, so checking one button unchecks the others of its group.
  for (int i = 0; i < 9; ++i) {
    cols->addButton(ColButton(i));
    rows->addButton(RowButton(i));
    connect(ColButton(i), &QToolButton::clicked, this, [this, i] { SpeedButtonColClick(i); });
    connect(RowButton(i), &QToolButton::clicked, this, [this, i] { SpeedButtonRowClick(i); });
  }
  connect(ui->TabControlHints, &QTabWidget::currentChanged, this, &TFormHints::TabControlHintsChange);
  connect(ui->SpeedButtonCheck, &QToolButton::clicked, this, &TFormHints::SpeedButtonCheckClick);
}

TFormHints::~TFormHints() = default;

QToolButton* TFormHints::ColButton(int Index) const {
  // Index 0 gives SpeedButtonCola, index 8 gives SpeedButtoni.
  return findChild<QToolButton*>(QStringLiteral("SpeedButtonCol") + QChar(u'a' + Index));
}

// Row 0 is the top row, shown as 9.
QToolButton* TFormHints::RowButton(int Index) const {
  // Index 0 gives SpeedButtonRow9, index 8 gives SpeedButtonRow1.
  return findChild<QToolButton*>(QStringLiteral("SpeedButtonRow%1").arg(9 - Index));
}

void TFormHints::CreateQueries() {
  const QSqlDatabase& db = DataModuleDM->SQLite3ConnectionDB;
  SQLQueryThemesEdit = new TEditQuery(QStringLiteral("themes"), db, this);
  SQLQueryThemesEdit->setSort(SQLQueryThemesEdit->Column("rus"), Qt::AscendingOrder);
  ui->DBGridThemes->setModel(SQLQueryThemesEdit);
  connect(ui->DBGridThemes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [] { DataModuleDM->DataSourceThemesEditDataChange(); });

  SQLQueryHintsEdit = new TEditQuery(QStringLiteral("hints"), db, this);
  // The placeholders are filled from Params when TEditQuery::select runs, so LoadHint must set
  // Params before each select.
  SQLQueryHintsEdit->setFilter(
      QStringLiteral("themes = :THEMES and level = :LEVEL and col = :COL and \"row\" = :ROW"));
  FMapper = new QDataWidgetMapper(this);
  FMapper->setModel(SQLQueryHintsEdit);
  // AutoSubmit moves a memo's text into the model only once the memo loses focus, which is why
  // Editing also compares the memo texts directly.
  FMapper->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
  FMapper->addMapping(ui->DBMemoRussian, SQLQueryHintsEdit->Column("rus"));
  FMapper->addMapping(ui->DBMemoEnglish, SQLQueryHintsEdit->Column("eng"));
}

void TFormHints::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CentreOnScreen(this);
  FormShow();
}

void TFormHints::FormShow() {
  if (!SQLQueryThemesEdit) CreateQueries();
  // Each show starts again at level 0, column 0, row 8 (the button labelled 1).
  Level = 0;
  Col = 0;
  Row = 8;
  ShowCell();
  if (!SQLQueryThemesEdit->select()) ShowEditingError(SQLQueryThemesEdit->lastError().text());
  QTableView* grid = ui->DBGridThemes;
  for (int column = 0; column < SQLQueryThemesEdit->columnCount(); ++column)
    grid->setColumnHidden(column, column != SQLQueryThemesEdit->Column("eng"));
  SQLQueryThemesEdit->setHeaderData(SQLQueryThemesEdit->Column("eng"), Qt::Horizontal, tr("Themes"));
  grid->setColumnWidth(SQLQueryThemesEdit->Column("eng"), 325);
  {
    // The first theme becomes current; its hint is loaded once, below.
    const QSignalBlocker block(grid->selectionModel());
    grid->setCurrentIndex(SQLQueryThemesEdit->index(0, SQLQueryThemesEdit->Column("eng")));
  }
  LoadHint();
  // The cell count is refreshed for the theme just made current.
  SpeedButtonCheckClick();
}

void TFormHints::ShowCell() {
  // Setting the tab fires currentChanged; the flag makes TabControlHintsChange ignore it, so no
  // hint is loaded halfway through setting the cell.
  FShowingCell = true;
  ui->TabControlHints->setCurrentIndex(Level);
  ColButton(Col)->setChecked(true);
  RowButton(Row)->setChecked(true);
  FShowingCell = false;
}

int TFormHints::CurrentThemeId() const {
  const QModelIndex current = ui->DBGridThemes->currentIndex();
  // No query yet or no current row gives 0, which LoadHint treats as no theme.
  if (!SQLQueryThemesEdit || !current.isValid()) return 0;
  return SQLQueryThemesEdit->Value(current.row(), "_id").toInt();
}

void TFormHints::TabControlHintsChange(int Index) {
  if (FShowingCell) return;
  Level = Index;
  LoadHint();
}

void TFormHints::SpeedButtonColClick(int Index) {
  Col = Index;
  LoadHint();
}

void TFormHints::SpeedButtonRowClick(int Index) {
  Row = Index;
  LoadHint();
}

void TFormHints::LoadHint() {
  if (!SQLQueryHintsEdit) return;
  // Close drops whatever the previous cell left unposted before the new cell is selected.
  SQLQueryHintsEdit->Close();
  const int theme = CurrentThemeId();
  // A theme id of 0 or less disables and clears both memos, and no row is selected or created.
  ui->DBMemoRussian->setEnabled(theme > 0);
  ui->DBMemoEnglish->setEnabled(theme > 0);
  if (theme <= 0) {
    ui->DBMemoRussian->clear();
    ui->DBMemoEnglish->clear();
    return;
  }
  // Failing selects and a failing insert all become exceptions, so one handler reverts the model
  // and reports the error text.
  try {
    SQLQueryHintsEdit->Params = {{QStringLiteral(":THEMES"), theme},
                                 {QStringLiteral(":LEVEL"), Level},
                                 {QStringLiteral(":COL"), Col},
                                 {QStringLiteral(":ROW"), Row}};
    if (!SQLQueryHintsEdit->select()) throw std::runtime_error(SQLQueryHintsEdit->lastError().text().toStdString());
    // For example, the first visit to theme 3, level 1, column 2, row 5 finds no row: one is
    // inserted holding those four values and two empty texts, handed to the data module, and
    // selected again so the mapper shows it as the query now returns it.
    if (SQLQueryHintsEdit->rowCount() == 0) {
      // Every cell visited gets its row, with empty texts until typed.
      if (!SQLQueryHintsEdit->insertRow(0))
        throw std::runtime_error(SQLQueryHintsEdit->lastError().text().toStdString());
      const std::pair<const char*, QVariant> values[] = {{"themes", theme}, {"level", Level}, {"col", Col},
                                                         {"row", Row},      {"rus", QStringLiteral("")}, {"eng", QStringLiteral("")}};
      for (const auto& [name, value] : values)
        SQLQueryHintsEdit->setData(SQLQueryHintsEdit->index(0, SQLQueryHintsEdit->Column(name)), value);
      DataModuleDM->SQLQueryHintsEditAfterPost(*SQLQueryHintsEdit);
      if (!SQLQueryHintsEdit->select()) throw std::runtime_error(SQLQueryHintsEdit->lastError().text().toStdString());
    }
  } catch (const std::exception& e) {
    // revertAll drops the half-built row left by a failed insert.
    SQLQueryHintsEdit->revertAll();
    ShowEditingError(QString::fromUtf8(e.what()));
  }
  // The mapper is set to row 0 even when there are no rows, as after an error.
  FMapper->setCurrentIndex(0);
}

void TFormHints::SpeedButtonCheckClick() {
  QSqlQuery& load = DataModuleDM->SQLQueryLoad;
  // SQLQueryLoad is shared with other code, so it is finished both before and after use; on any
  // failure the count stays 0.
  load.finish();
  int count = 0;
  if (load.prepare(QStringLiteral("select count(*) from hints where themes = :THEMES"))) {
    load.bindValue(QStringLiteral(":THEMES"), CurrentThemeId());
    if (load.exec() && load.next()) count = load.value(0).toInt();
  }
  load.finish();
  // Only the theme is bound, so the count covers the cell rows of all levels of the current theme.
  ui->SpeedButtonCheck->setText(QStringLiteral("Number of cells: ") + QString::number(count));
}

bool TFormHints::HintsOpen() const { return SQLQueryHintsEdit && SQLQueryHintsEdit->IsOpen(); }

// Unsaved means a dirty model or memo text that differs from row 0, which catches typing the
// mapper has not yet submitted.
bool TFormHints::Editing() const {
  if (!HintsOpen()) return false;
  if (SQLQueryHintsEdit->isDirty()) return true;
  if (SQLQueryHintsEdit->rowCount() == 0) return false;
  return ui->DBMemoRussian->toPlainText() != SQLQueryHintsEdit->Value(0, "rus").toString() ||
         ui->DBMemoEnglish->toPlainText() != SQLQueryHintsEdit->Value(0, "eng").toString();
}

void TFormHints::Post() {
  if (!HintsOpen()) return;
  // submit forces the memo texts into the model; if nothing changed, nothing is written.
  FMapper->submit();
  if (!SQLQueryHintsEdit->isDirty()) return;
  try {
    DataModuleDM->SQLQueryHintsEditAfterPost(*SQLQueryHintsEdit);
  } catch (const std::exception& e) {
    ShowEditingError(QString::fromUtf8(e.what()));
    return;
  }
  // The mapper is pointed at row 0 again after the data module has handled the query.
  FMapper->setCurrentIndex(0);
}

bool TFormHints::FormCloseQuery() { return EditorCloseQuery(Editing()); }

void TFormHints::FormClose() {
  if (SQLQueryHintsEdit) SQLQueryHintsEdit->Close();
  if (SQLQueryThemesEdit) SQLQueryThemesEdit->Close();
}

void TFormHints::done(int Result) {
  // Esc, the close box and accept all arrive here; a refused question keeps the dialog open, and
  // FormClose reverts both queries only once closing goes ahead.
  if (!FormCloseQuery()) return;
  FormClose();
  QDialog::done(Result);
}

void TFormHints::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}
