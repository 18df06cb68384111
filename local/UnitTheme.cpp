/*
 * Runs the theme chooser as a modal window. Execute rebuilds the list from the themes query,
 * stores each theme's id in its item's user data, remembers the row of the current theme and then
 * calls exec. showEvent scrolls to the remembered row. Once the window ends, the id of the
 * selected row is read back.
 */
#include "UnitTheme.h"

#include <QSqlError>
#include <QSqlQuery>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitLists.h"
#include "UnitLocalForms.h"
#include "UnitSettings.h"
#include "ui_UnitTheme.h"

TOnDemand<TFormTheme> FormTheme;

TFormTheme::TFormTheme(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TFormTheme>()) {
  ui->setupUi(this);
  SetupDialogFrame(this);
  InstallEscapeClose(this);
  SetupReportList(ui->ListViewThemes);
  // Vertical scrolling only: the columns fit the window.
  ui->ListViewThemes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ui->ListViewThemes->setColumnWidth(0, 320);
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TFormTheme::~TFormTheme() = default;

int TFormTheme::Execute(int CurrentThemeId) {
  QTableWidget* list = ui->ListViewThemes;
  // The list is rebuilt on every call. FSelectRow stays -1 when the current id is not among the
  // themes, and then no row is selected.
  list->clearSelection();
  list->setRowCount(0);
  FSelectRow = -1;
  // In the order of the Russian names, whatever the interface language.
  QSqlQuery themes(DataModuleDM->SQLite3ConnectionDB);
  if (!themes.exec(QString::fromUtf8(SQLQueryThemesEditText))) {
    ShowError(themes.lastError().text());
  } else {
    const bool english = FormSettings->GetEnglish();
    while (themes.next()) {
      const int row = list->rowCount();
      list->insertRow(row);
      // Column 0 of the query holds the id, column 1 the Russian name and column 2 the English
      // one, so the interface language picks the text shown.
      auto* item = new QTableWidgetItem(themes.value(english ? 2 : 1).toString());
      item->setData(Qt::UserRole, themes.value(0).toInt());
      list->setItem(row, 0, item);
      if (themes.value(0).toInt() == CurrentThemeId) FSelectRow = row;
    }
  }
  themes.finish();
  SelectReportRow(list, FSelectRow);
  // OK, Esc and the close box end the window alike.
  exec();
  const QModelIndexList rows = list->selectionModel()->selectedRows();
  return rows.isEmpty() ? 1 : list->item(rows.first().row(), 0)->data(Qt::UserRole).toInt();
}

void TFormTheme::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FormShow();
}

void TFormTheme::FormShow() {
  ui->ListViewThemes->setFocus();
  if (FSelectRow >= 0) ui->ListViewThemes->scrollToItem(ui->ListViewThemes->item(FSelectRow, 0));
}

void TFormTheme::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}
