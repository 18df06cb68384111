/*
 * Edits the themes table in a grid and also holds the helpers shared by the editors: the error
 * box, the close query and centring. The model is built at the first showing, sorted by the
 * Russian name, and reselected at every showing. Insert, delete, post and refresh come from the
 * navigator. A deletion is written through the data module at once, other edits on Post, and done
 * refuses to end the window while anything is unposted.
 */
#include "UnitThemes.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSqlError>
#include <stdexcept>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitEditQuery.h"
#include "UnitInputs.h"
#include "UnitLimits.h"
#include "UnitLocalForms.h"
#include "ui_UnitThemes.h"

TOnDemand<TFormThemes> FormThemes;

void ShowEditingError(const QString& Text) {
  ShowMessageBox(Text, QStringLiteral("Editing!"), TMsgIcon::Error);
}

bool EditorCloseQuery(bool Editing) {
  if (!Editing) return true;
  ShowMessageBox(QStringLiteral("Need to save changes."), QStringLiteral("Editing!"), TMsgIcon::Information);
  return false;
}

void CentreOnScreen(QWidget* Form) {
  // Moves the form so that its centre meets the centre of the primary screen's available area; a
  // 600 x 400 form goes to that centre minus (300, 200). With no primary screen, the form stays
  // where it is.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    Form->move(screen->availableGeometry().center() - QPoint(Form->width() / 2, Form->height() / 2));
}

TFormThemes::TFormThemes(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TFormThemes>()) {
  ui->setupUi(this);
  SetupDialogFrame(this);
  InstallEscapeClose(this);
  DBNavigatorThemes = new TNavigator(ui->PlaceNavigator, TNavigator::nbInsert | TNavigator::nbDelete |
                                                             TNavigator::nbPost | TNavigator::nbRefresh);
  DBNavigatorThemes->setGeometry(ui->PlaceNavigator->rect());
  ui->DBGridThemes->verticalHeader()->setDefaultSectionSize(20);
  ui->DBGridThemes->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  ui->DBGridThemes->setSelectionMode(QAbstractItemView::SingleSelection);
  ui->DBGridThemes->setItemDelegate(new TSingleLineDelegate(limits::MaxThemeNameLength, ui->DBGridThemes));

  DBNavigatorThemes->OnInsert = [this] {
    QTableView* grid = ui->DBGridThemes;
    CommitGridEditor(grid);
    // The new row goes in at the current row, or at the top when no row is current, and its
    // Russian cell opens for editing.
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    if (!SQLQueryThemesEdit->insertRow(row)) return;
    const QModelIndex cell = SQLQueryThemesEdit->index(row, SQLQueryThemesEdit->Column("rus"));
    grid->setCurrentIndex(cell);
    grid->edit(cell);
  };
  DBNavigatorThemes->OnDelete = [this] {
    const QModelIndex current = ui->DBGridThemes->currentIndex();
    if (!current.isValid() || !AskYesNo(tr("Delete record?"))) return;
    try {
      SQLQueryThemesEdit->removeRow(current.row());
      DataModuleDM->SQLQueryThemesEditAfterPost(*SQLQueryThemesEdit);
    } catch (const std::exception& e) {
      // A failed write puts the model back, so the deleted row reappears.
      SQLQueryThemesEdit->revertAll();
      ShowEditingError(QString::fromUtf8(e.what()));
    }
  };
  DBNavigatorThemes->OnPost = [this] { Post(); };
  // Refresh would throw unsaved edits away: it asks like closing does.
  DBNavigatorThemes->OnRefresh = [this] {
    if (!EditorCloseQuery(Editing())) return;
    if (!SQLQueryThemesEdit->select()) ShowEditingError(SQLQueryThemesEdit->lastError().text());
  };
}

TFormThemes::~TFormThemes() = default;

void TFormThemes::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CentreOnScreen(this);
  FormShow();
}

void TFormThemes::FormShow() {
  if (!SQLQueryThemesEdit) {
    SQLQueryThemesEdit = new TEditQuery(QStringLiteral("themes"), DataModuleDM->SQLite3ConnectionDB, this);
    // Set once, this sort holds for every later select.
    SQLQueryThemesEdit->setSort(SQLQueryThemesEdit->Column("rus"), Qt::AscendingOrder);
    ui->DBGridThemes->setModel(SQLQueryThemesEdit);
  }
  if (!SQLQueryThemesEdit->select()) ShowEditingError(SQLQueryThemesEdit->lastError().text());
  QTableView* grid = ui->DBGridThemes;
  grid->setColumnHidden(SQLQueryThemesEdit->Column("_id"), true);
  // The header texts come from tr at each showing, because retranslateUi does not reach the
  // model's header data.
  SQLQueryThemesEdit->setHeaderData(SQLQueryThemesEdit->Column("rus"), Qt::Horizontal, tr("Russian"));
  SQLQueryThemesEdit->setHeaderData(SQLQueryThemesEdit->Column("eng"), Qt::Horizontal, tr("English"));
  grid->setColumnWidth(SQLQueryThemesEdit->Column("rus"), 300);
  grid->setColumnWidth(SQLQueryThemesEdit->Column("eng"), 300);
  grid->setCurrentIndex(SQLQueryThemesEdit->index(0, SQLQueryThemesEdit->Column("rus")));
  grid->setFocus();
}

bool TFormThemes::Editing() const {
  // Without a model, or with a closed one, nothing can be pending, so done works before the first
  // showing and after FormClose.
  return SQLQueryThemesEdit && SQLQueryThemesEdit->IsOpen() &&
         (SQLQueryThemesEdit->isDirty() || GridEditing(ui->DBGridThemes));
}

void TFormThemes::Post() {
  // The grid's open editor is committed first, so text still in a cell counts as a change.
  CommitGridEditor(ui->DBGridThemes);
  if (!SQLQueryThemesEdit->isDirty()) return;
  try {
    DataModuleDM->SQLQueryThemesEditAfterPost(*SQLQueryThemesEdit);
  } catch (const std::exception& e) {
    ShowEditingError(QString::fromUtf8(e.what()));
  }
}

bool TFormThemes::FormCloseQuery() { return EditorCloseQuery(Editing()); }

void TFormThemes::FormClose() {
  if (SQLQueryThemesEdit) SQLQueryThemesEdit->Close();
}

// The close box and the Esc filter reach done through close, so a refusal here keeps both the
// window and its edits.
void TFormThemes::done(int Result) {
  if (!FormCloseQuery()) return;
  FormClose();
  QDialog::done(Result);
}

void TFormThemes::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}
