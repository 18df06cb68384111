/*
 * Builds and drives the program's lists and their toolbars. NewListAction creates the actions that
 * NewListToolBar lays out and SetupListToolBar sizes. SetupReportList fixes a table as a
 * read-only, single-row, unsorted list. SortReportList, ReloadReportList, PaintReportRows and
 * SelectReportRow then reorder, refill, colour and select its rows without the table's own
 * sorting.
 */
#include "UnitLists.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>
#include <algorithm>
#include <numeric>

#include "UnitPictures.h"
#include "UnitQuorvalint.h"
#include "ui_UnitQuorvalint.h"

void SetupListToolBar(QToolBar* Bar) {
  Bar->setMovable(false);
  Bar->setFloatable(false);
  Bar->setIconSize(QSize(CommandIconSize, CommandIconSize));
  Bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Only actions already on the bar get fixed 32-pixel buttons, so this runs after all of them are
  // added, as NewListToolBar does.
  for (QAction* action : Bar->actions())
    if (QWidget* button = Bar->widgetForAction(action); button && !action->isSeparator())
      button->setFixedSize(32, 32);
}

QToolBar* NewListToolBar(QWidget* Parent, std::initializer_list<QAction*> Actions) {
  auto* bar = new QToolBar(Parent);
  // A null entry in Actions stands for a separator.
  for (QAction* action : Actions)
    if (action)
      bar->addAction(action);
    else
      bar->addSeparator();
  SetupListToolBar(bar);
  return bar;
}

QAction* NewListAction(QWidget* Parent, const QString& Caption, const QString& Hint, int Image) {
  auto* action = new QAction(Caption, Parent);
  action->setToolTip(Hint);
  // Without the main form the action has no icon.
  if (FormQuorvalint) action->setIcon(FormQuorvalint->ImageListQuorvalint.Icon(Image));
  // Adding it to Parent lets its shortcut work inside that window.
  Parent->addAction(action);
  return action;
}

QAction* NewCloseAction(QDialog* Window) {
  QAction* close = NewListAction(Window, QString(), QString(), 14);
  close->setShortcut(Qt::Key_Escape);
  QObject::connect(close, &QAction::triggered, Window, &QDialog::reject);
  return close;
}

QAction* NewHelpAction(QWidget* Parent) {
  QAction* help = NewListAction(Parent, QString(), QString(), 12);
  help->setShortcut(Qt::Key_F1);
  // Without the main form this stays a plain F1 action that does nothing.
  if (!FormQuorvalint) return help;
  QAction* main = FormQuorvalint->ui->ActionHelp;
  help->setVisible(main->isVisible());
  // Keeps this action shown or hidden with the main window's help action, and hands each trigger
  // on to it.
  QObject::connect(main, &QAction::changed, help, [help, main] { help->setVisible(main->isVisible()); });
  QObject::connect(help, &QAction::triggered, main, [main] { main->trigger(); });
  return help;
}

void KeepSelectionVisible(QAbstractItemView* List) {
  QPalette palette = List->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
  List->setPalette(palette);
}

void SetupReportList(QTableWidget* List, const QStringList& Columns) {
  // An empty Columns keeps the columns the table already has.
  if (!Columns.isEmpty()) {
    List->setColumnCount(static_cast<int>(Columns.size()));
    List->setHorizontalHeaderLabels(Columns);
  }
  List->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List->setSelectionBehavior(QAbstractItemView::SelectRows);
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setShowGrid(true);
  // Sorting stays off so that setItem in SortReportList places each item at the row it is given.
  List->setSortingEnabled(false);
  List->setWordWrap(false);
  List->verticalHeader()->hide();
  // Room for the 16-pixel pictures of the rows as well as for the text.
  List->verticalHeader()->setDefaultSectionSize(19);
  List->horizontalHeader()->setSectionsClickable(false);
  List->horizontalHeader()->setHighlightSections(false);
  List->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  KeepSelectionVisible(List);
}

void SortReportList(QTableWidget* List, const std::function<int(int, int)>& Compare) {
  const int rows = List->rowCount();
  const int cols = List->columnCount();
  std::vector<int> order(static_cast<size_t>(rows));
  std::iota(order.begin(), order.end(), 0);
  // Compare receives original row numbers while every item is still in place; ties keep their
  // order. For three rows sorted to {2, 0, 1}, row 0 receives old row 2.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(a, b) < 0; });
  std::vector<std::vector<QTableWidgetItem*>> taken(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) taken[static_cast<size_t>(r)].push_back(List->takeItem(r, c));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      List->setItem(r, c, taken[static_cast<size_t>(order[static_cast<size_t>(r)])][static_cast<size_t>(c)]);
}

void ReloadReportList(QTableWidget* List, const std::function<void()>& Load) {
  List->setUpdatesEnabled(false);
  {
    // Clearing raises no selection signals; those raised inside Load come through, since the
    // blocker ends first.
    const QSignalBlocker block(List->selectionModel());
    List->clearSelection();
    List->setRowCount(0);
  }
  Load();
  List->setUpdatesEnabled(true);
}

void PaintReportRows(QTableWidget* List) {
  for (int r = 0; r < List->rowCount(); ++r)
    for (int c = 0; c < List->columnCount(); ++c)
      if (QTableWidgetItem* item = List->item(r, c)) item->setBackground(ReportRowColor(r));
}

void SelectReportRow(QTableWidget* List, int Row) {
  // An out-of-range Row leaves the list unchanged.
  if (Row < 0 || Row >= List->rowCount()) return;
  List->scrollToItem(List->item(Row, 0), QAbstractItemView::EnsureVisible);
  List->selectRow(Row);
  // NoUpdate moves the current cell to column 0 without undoing the row selection just made.
  List->setCurrentCell(Row, 0, QItemSelectionModel::NoUpdate);
  List->setFocus();
}
