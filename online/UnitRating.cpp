/*
 * Shows the server's player rating as a table with a flag icon, login, rank and won, drawn and
 * lost games. Each show raised by the program, and each Update, asks the server again. FillRating
 * builds one flag per record from the country table, keeping it in ImageListFlag at the record's
 * index and storing that index in the row. It then sorts by wins, draws and losses, writes the
 * ranks in the sorted order, paints the rows and selects the first.
 */
#include "UnitRating.h"

#include <QAction>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QShowEvent>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitLists.h"
#include "UnitRequests.h"

TOnDemand<TFormRating> FormRating;

namespace {

// The row's image index is kept under this role, so it survives the sort that moves rows around.
constexpr int ImageRole = Qt::UserRole;
constexpr int FlagWidth = 21;
constexpr int FlagHeight = 16;
// Column indices, in header order.
enum { colGamer, colRate, colWin, colDraw, colLoss };

// Every flag of the database by code, read once per load.
QHash<QString, QByteArray> ReadFlags() {
  QHash<QString, QByteArray> flags;
  // Without an open database the map is empty, and every row gets a blank flag.
  if (!DataModuleDM || !DataModuleDM->SQLite3ConnectionDB.isOpen()) return flags;
  QSqlQuery& query = DataModuleDM->SQLQueryCountry;
  if (query.exec())
    while (query.next())
      flags.insert(query.value(QStringLiteral("_id")).toString(), query.value(QStringLiteral("flag")).toByteArray());
  // Finishing releases the shared country query, so later readers of the same query start from a
  // clean state.
  query.finish();
  return flags;
}

// The flag stretched to 21 x 16; a code without a flag gives a blank image.
QPixmap FlagImage(const QHash<QString, QByteArray>& Flags, const QString& Code) {
  QPixmap image(FlagWidth, FlagHeight);
  image.fill(Qt::transparent);
  QPixmap flag;
  // Both a missing code and data that will not decode leave the transparent image.
  if (const auto it = Flags.constFind(Code); it != Flags.constEnd() && flag.loadFromData(it.value())) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing into the full rectangle stretches any flag size to 21 x 16.
    painter.drawPixmap(image.rect(), flag);
  }
  return image;
}

}  // namespace

TFormRating::TFormRating(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(545, 425);

  ActionClose = NewCloseAction(this);
  ActionUpdate = NewListAction(this, QString(), QString(), 18);
  ActionHelp = NewHelpAction(this);
  ToolBarRating = NewListToolBar(this, {ActionClose, nullptr, ActionUpdate, nullptr, ActionHelp});
  // Update reloads from the server, exactly as a show does.
  connect(ActionUpdate, &QAction::triggered, this, &TFormRating::LoadRating);

  ListViewRating = new QTableWidget(this);
  SetupReportList(ListViewRating, {QString(), QString(), QString(), QString(), QString()});
  // The icon size equals the flag image size, so the flags are shown unscaled.
  ListViewRating->setIconSize(QSize(FlagWidth, FlagHeight));
  ListViewRating->setColumnWidth(colGamer, 240);
  ListViewRating->setColumnWidth(colRate, DefaultColumnWidth);
  for (int c : {colWin, colDraw, colLoss}) ListViewRating->setColumnWidth(c, 75);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBarRating);
  layout->addWidget(ListViewRating, 1);
  RetranslateUi();
}

void TFormRating::RetranslateUi() {
  setWindowTitle(tr("Rating"));
  ActionClose->setText(tr("Close"));
  ActionClose->setToolTip(tr("Close this window"));
  ActionUpdate->setText(tr("Update"));
  ActionUpdate->setToolTip(tr("Update the data"));
  ActionHelp->setText(tr("Help"));
  ActionHelp->setToolTip(tr("Help file"));
  ListViewRating->setHorizontalHeaderLabels({tr("Gamer"), tr("Rate"), tr("Win"), tr("Draw"), tr("Loss")});
}

void TFormRating::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(Event);
}

void TFormRating::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!Event->spontaneous()) FormShow();
}

void TFormRating::FormShow() { LoadRating(); }

void TFormRating::LoadRating() {
  // The wait cursor lasts for the whole exchange and refill.
  TWaitCursor wait;
  ReloadReportList(ListViewRating, [this] {
    TReply reply;
    if (DataModuleDM->ServerExchange(BuildRating(), reply)) FillRating(ReadRating(reply));
  });
}

void TFormRating::FillRating(const QList<TRatingRecord>& Records) {
  ListViewRating->setRowCount(0);
  // The images are cleared along with the rows, so image k always belongs to the k-th record of
  // the current reply.
  ImageListFlag.clear();
  const QHash<QString, QByteArray> flags = ReadFlags();
  for (const TRatingRecord& r : Records) {
      // Rows and images grow together, so k is both the new row and the image index at the moment
      // of insertion.
      const int k = static_cast<int>(ImageListFlag.size());
      ImageListFlag.append(FlagImage(flags, r.Country));
      ListViewRating->insertRow(k);
      auto* caption = new QTableWidgetItem(QIcon(ImageListFlag.last()), r.Login);
      // After sorting, RowImage reads this index back to find the row's flag.
      caption->setData(ImageRole, k);
      ListViewRating->setItem(k, colGamer, caption);
      // The rank stays empty until NumberRows runs after the sort.
      ListViewRating->setItem(k, colRate, new QTableWidgetItem);
      ListViewRating->setItem(k, colWin, new QTableWidgetItem(QString::number(r.Win)));
      ListViewRating->setItem(k, colDraw, new QTableWidgetItem(QString::number(r.Draw)));
      // Losses are derived: 20 games with 12 wins and 3 draws give 5 losses.
      ListViewRating->setItem(k, colLoss, new QTableWidgetItem(QString::number(r.Games - r.Win - r.Draw)));
    }
  // Ranks are numbered only after the sort, so rank 1 is the top of the sorted list.
  SortReportList(ListViewRating, [this](int a, int b) { return ListViewRatingCompare(a, b); });
  NumberRows();
  PaintReportRows(ListViewRating);
  SelectReportRow(ListViewRating, 0);
}

int TFormRating::ListViewRatingCompare(int Row1, int Row2) const {
  const auto number = [this](int Row, int Col) { return ListViewRating->item(Row, Col)->text().toInt(); };
  // The arguments are swapped for wins and draws to rank higher counts first. With wins equal at
  // 5, a row with 4 draws comes before one with 2.
  if (const int c = CompareInts(number(Row2, colWin), number(Row1, colWin))) return c;
  if (const int c = CompareInts(number(Row2, colDraw), number(Row1, colDraw))) return c;
  // Losses are compared in normal order, so with wins and draws equal, 1 loss ranks above 3.
  return CompareInts(number(Row1, colLoss), number(Row2, colLoss));
}

void TFormRating::NumberRows() {
  for (int r = 0; r < ListViewRating->rowCount(); ++r)
    if (QTableWidgetItem* rate = ListViewRating->item(r, colRate)) rate->setText(QString::number(r + 1));
}

int TFormRating::RowImage(int Row) const {
  const QTableWidgetItem* caption = ListViewRating->item(Row, colGamer);
  // A row without a gamer item gives -1.
  return caption ? caption->data(ImageRole).toInt() : -1;
}
