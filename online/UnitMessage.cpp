/*
 * Message window: a toolbar, a two-column list of dates and titles, and a read-only pane for the
 * text of one message. Each show caused by the program clears the pane and reloads the list;
 * Update does the same from F8, the toolbar or the list's context menu. FillMessages adds the rows
 * with selection signals blocked and sorts them newest first by their parsed date. LoadMessages
 * then selects row 0, and that selection change fetches the text through the message id stored in
 * the date cell.
 */
#include "UnitMessage.h"

#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitLists.h"
#include "UnitRequests.h"

TOnDemand<TFormMessage> FormMessage;

namespace {
// The date cell keeps the message id under this role, because BuildMessageText needs the id. The
// id moves with its row when the list is sorted.
constexpr int IdRole = Qt::UserRole;
}

TFormMessage::TFormMessage(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(630, 420);

  ActionClose = NewCloseAction(this);
  ActionUpdate = NewListAction(this, QString(), QString(), 18);
  ActionUpdate->setShortcut(Qt::Key_F8);
  ActionHelp = NewHelpAction(this);
  ToolBarMessage = NewListToolBar(this, {ActionClose, nullptr, ActionUpdate, nullptr, ActionHelp});
  connect(ActionUpdate, &QAction::triggered, this, &TFormMessage::LoadMessages);

  ListViewMessage = new QTableWidget(this);
  SetupReportList(ListViewMessage, {QString(), QString()});
  ListViewMessage->setFixedHeight(151);
  ListViewMessage->setColumnWidth(0, 100);
  ListViewMessage->setColumnWidth(1, 500);
  ListViewMessage->horizontalHeader()->setSortIndicatorShown(true);
  ListViewMessage->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
  ListViewMessage->setContextMenuPolicy(Qt::ActionsContextMenu);
  ListViewMessage->addAction(ActionUpdate);
  connect(ListViewMessage->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& Selected) {
            // Only the newly selected indexes arrive here. A change that selects nothing new
            // leaves the text pane as it is. The row of the first index names the message.
            if (!Selected.indexes().isEmpty()) ListViewMessageSelectItem(Selected.indexes().first().row());
          });

  MemoContent = new QPlainTextEdit(this);
  MemoContent->setReadOnly(true);
  MemoContent->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBarMessage);
  layout->addWidget(ListViewMessage);
  layout->addWidget(MemoContent, 1);
  RetranslateUi();
}

void TFormMessage::RetranslateUi() {
  setWindowTitle(tr("Messages"));
  ActionClose->setText(tr("Close"));
  ActionClose->setToolTip(tr("Close this window"));
  ActionUpdate->setText(tr("Update"));
  ActionUpdate->setToolTip(tr("Update the data"));
  ActionHelp->setText(tr("Help"));
  ActionHelp->setToolTip(tr("Help file"));
  ListViewMessage->setHorizontalHeaderLabels({tr("Date"), tr("Title")});
}

void TFormMessage::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(Event);
}

void TFormMessage::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!Event->spontaneous()) FormShow();
}

void TFormMessage::FormShow() {
  MemoContent->clear();
  LoadMessages();
}

void TFormMessage::LoadMessages() {
  TWaitCursor wait;
  // The one selection at the end fetches a text.
  ReloadReportList(ListViewMessage, [this] {
    TReply reply;
    // When the exchange fails, the list is not refilled and no row is selected, so no text is
    // fetched.
    if (!DataModuleDM->ServerExchange(BuildMessageList(), reply)) return;
    FillMessages(ReadMessageList(reply));
    SelectReportRow(ListViewMessage, 0);
  });
}

void TFormMessage::FillMessages(const QList<TMessageRecord>& Records) {
  // With signals blocked, clearing and inserting rows cannot start a text fetch for each selection
  // change. The blocker is released when FillMessages returns, before the caller selects row 0.
  const QSignalBlocker block(ListViewMessage->selectionModel());
  ListViewMessage->setRowCount(0);
  for (const TMessageRecord& m : Records) {
    const int row = ListViewMessage->rowCount();
    ListViewMessage->insertRow(row);
    auto* caption = new QTableWidgetItem(m.Date);
    caption->setData(IdRole, m.Id);
    ListViewMessage->setItem(row, 0, caption);
    ListViewMessage->setItem(row, 1, new QTableWidgetItem(m.Title));
  }
  // The sort runs once, after all rows are in, using ListViewMessageCompare for the order.
  SortReportList(ListViewMessage, [this](int a, int b) { return ListViewMessageCompare(a, b); });
  PaintReportRows(ListViewMessage);
}

QDate TFormMessage::MessageDate(const QString& Caption) {
  // The server writes day, month and year in this order.
  const QStringList parts = Caption.trimmed().split(u'.');
  // A caption without exactly three dot-separated parts gives an invalid date. A numeric part that
  // is out of range, such as day 31 with month 2, also makes the QDate invalid.
  if (parts.size() != 3) return {};
  bool okD = false, okM = false, okY = false;
  const int d = parts[0].toInt(&okD), m = parts[1].toInt(&okM), y = parts[2].toInt(&okY);
  return okD && okM && okY ? QDate(y, m, d) : QDate();
}

int TFormMessage::ListViewMessageCompare(int Row1, int Row2) const {
  const QDate a = MessageDate(ListViewMessage->item(Row1, 0)->text());
  const QDate b = MessageDate(ListViewMessage->item(Row2, 0)->text());
  // Rows with a valid date come before rows with an invalid one. Among valid dates the later one
  // returns -1 and so comes first. Equal dates, or two invalid ones, compare as 0.
  if (a.isValid() != b.isValid()) return a.isValid() ? -1 : 1;
  if (!a.isValid() || a == b) return 0;
  return a > b ? -1 : 1;
}

void TFormMessage::ListViewMessageSelectItem(int Row) {
  const QTableWidgetItem* caption = ListViewMessage->item(Row, 0);
  // An empty cell, or a row with no item, fetches nothing and leaves the pane untouched.
  if (!caption) return;
  TWaitCursor wait;
  // The pane is cleared before the request so that a failed fetch leaves it empty instead of
  // showing the previous message's text.
  MemoContent->clear();
  TReply reply;
  if (DataModuleDM->ServerExchange(BuildMessageText(caption->data(IdRole).toInt()), reply))
    MemoContent->setPlainText(ReadMessageText(reply));
}
