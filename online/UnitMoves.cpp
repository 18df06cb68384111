/*
 * Shows the moves of the open server game as a table, one row per turn with a turn-number column
 * and one column per colour. Each show raised by the program, not by the window system, enables
 * the Notation action only while the static ShowNotation hook holds a function, then asks the
 * server for the move list again. A successful reply goes to FillMoves, which rebuilds every row,
 * fills empty move texts from each colour's current state, sorts by turn number and selects the
 * last row.
 */
#include "UnitMoves.h"

#include <QAction>
#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitLists.h"
#include "UnitQuorvalint.h"
#include "UnitRequests.h"

TOnDemand<TFormMoves> FormMoves;
// An empty function object until something assigns one; FormShow and the Notation action both test
// it before use.
std::function<void()> TFormMoves::ShowNotation;

TFormMoves::TFormMoves(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  // A fixed size, with a toolbar above the table and the table taking all the remaining height.
  setFixedSize(560, 324);

  ActionClose = NewCloseAction(this);
  ActionNotation = NewListAction(this, QString(), QString(), 24);
  ActionHelp = NewHelpAction(this);
  ToolBarMoves = NewListToolBar(this, {ActionClose, nullptr, ActionNotation, ActionHelp});
  // The hook is tested again at trigger time, so an action that was enabled at show time does
  // nothing if the hook has since been emptied.
  connect(ActionNotation, &QAction::triggered, this, [] {
    if (ShowNotation) ShowNotation();
  });

  ListViewMoves = new QTableWidget(this);
  SetupReportList(ListViewMoves, {QString(), QString(), QString(), QString(), QString()});
  ListViewMoves->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListViewMoves->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ListViewMoves->setColumnWidth(0, DefaultColumnWidth);
  // Columns 1 to 4 hold the four colours in the order of the game's State array.
  for (int c = 1; c <= 4; ++c) ListViewMoves->setColumnWidth(c, 120);
  ListViewMoves->horizontalHeader()->setSortIndicatorShown(true);
  // The indicator matches ListViewMovesCompare, which sorts turns in ascending order.
  ListViewMoves->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBarMoves);
  layout->addWidget(ListViewMoves, 1);
  RetranslateUi();
}

void TFormMoves::RetranslateUi() {
  setWindowTitle(tr("Moves"));
  ActionClose->setText(tr("Close"));
  ActionClose->setToolTip(tr("Close window"));
  ActionNotation->setText(tr("Notation"));
  ActionNotation->setToolTip(tr("Show notation"));
  ActionHelp->setText(tr("Help"));
  ActionHelp->setToolTip(tr("Help file"));
  ListViewMoves->setHorizontalHeaderLabels(
      {QStringLiteral("№"), tr("White"), tr("Black"), tr("Yellow"), tr("Red")});
}

void TFormMoves::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(Event);
}

void TFormMoves::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Spontaneous shows, such as restoring a minimised window, keep the list as it is; only shows
  // opened by the program reload it.
  if (!Event->spontaneous()) FormShow();
}

void TFormMoves::FormShow() {
  // The legend opens only where the program has one.
  ActionNotation->setEnabled(static_cast<bool>(ShowNotation));
  LoadMoves();
}

void TFormMoves::LoadMoves() {
  ReloadReportList(ListViewMoves, [this] {
    TReply reply;
    // FillMoves runs only when the exchange succeeds.
    if (DataModuleDM->ServerExchange(BuildMoveList(FormQuorvalint->Game->GameId), reply))
      FillMoves(ReadMoveList(reply));
  });
}

void TFormMoves::FillMoves(const QList<TMoveListRecord>& Records) {
  const TGame* game = FormQuorvalint->Game;
  // Clearing the rows first means a reply replaces the whole table rather than adding to it.
  ListViewMoves->setRowCount(0);
  for (const TMoveListRecord& m : Records) {
    const int row = ListViewMoves->rowCount();
    ListViewMoves->insertRow(row);
    ListViewMoves->setItem(row, 0, new QTableWidgetItem(m.Num));
    for (int c = 0; c < 4; ++c)
      ListViewMoves->setItem(row, c + 1, new QTableWidgetItem(CellText(game->State[c], m.Text[c])));
  }
  SortReportList(ListViewMoves, [this](int a, int b) { return ListViewMovesCompare(a, b); });
  SelectReportRow(ListViewMoves, ListViewMoves->rowCount() - 1);
}

QString TFormMoves::CellText(TPlayerState State, const QString& Text) {
  // A move text always wins; the state caption only fills an empty cell, and any other state
  // leaves the cell blank.
  if (!Text.isEmpty()) return Text;
  switch (State) {
    case psAbsent: return QStringLiteral("-");
    case psStalemated: return TypeText(cap_stale);
    case psMated: return TypeText(cap_mate);
    case psResigned: return TypeText(cap_resign);
    default: return QString();
  }
}

int TFormMoves::ListViewMovesCompare(int Row1, int Row2) const {
  // A number that does not read as one counts as 0.
  return CompareInts(ListViewMoves->item(Row1, 0)->text().toInt(), ListViewMoves->item(Row2, 0)->text().toInt());
}
