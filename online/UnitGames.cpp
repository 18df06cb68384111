/*
 * Runs the server games window and the open server game behind the main window. The list side asks
 * the server for the games of the chosen view, sorts them by date, and enables Join and Start from
 * the selected entry. The game side opens a chosen game into the main window's game, polls its
 * position and sends moves. FRound counts the changes made to the game, so a poll reply from
 * before one of them is dropped. A decode error is shown once until a read succeeds, and a failing
 * server once until a poll gets through.
 */
#include "UnitGames.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <algorithm>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitLists.h"
#include "UnitNew.h"
#include "UnitPlace.h"
#include "UnitPosition.h"
#include "UnitQuorvalint.h"
#include "UnitRequests.h"
#include "UnitSettings.h"
#include "ui_UnitGames.h"
#include "ui_UnitQuorvalint.h"

TOnDemand<TFormGames> FormGames;

namespace {

// The widths of the eight list columns: title, date, status, options, then one login per colour.
constexpr int ColumnWidths[8] = {210, 80, 125, 110, 140, 140, 140, 140};

// Seats holds a player id, with 0 for nobody, as the comparison with PlayerId in
// ListViewGamesSelectItem also shows.
bool SeatFree(const TGameListEntry& Entry, int Color) {
  return Entry.Seats[Color] == 0 && Entry.States[Color] != psAbsent;
}

// Paints the row background and the grid lines of the list.
class TGamesDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // Each row's background comes from ReportRowColor by row number. paint then draws light lines
  // along each cell's bottom and right edges, which together form the grid.
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    Option->backgroundBrush = TFormGames::ListViewGamesCustomDrawItem(Index.row());
  }
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::paint(Painter, Option, Index);
    Painter->save();
    Painter->setPen(QColor(0xD8, 0xD8, 0xD8));
    const QRect r = Option.rect;
    Painter->drawLine(r.bottomLeft(), r.bottomRight());
    Painter->drawLine(r.topRight(), r.bottomRight());
    Painter->restore();
  }
};

// A 16-pixel round light: a disc lit from its upper left and outlined in a darker shade of the
// same colour.
QPixmap Disc(const QColor& Color) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Color.darker(160), 1));
  QRadialGradient fill(QPointF(6, 6), 8);
  fill.setColorAt(0, Color.lighter(150));
  fill.setColorAt(1, Color);
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
  return p;
}

// A 16-pixel label with tiny bold white text on a rounded bar, used for the OFF and ON marks.
QPixmap Badge(const QColor& Color, const QString& Text) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Color);
  painter.drawRoundedRect(QRectF(0, 3, 16, 10), 2, 2);
  QFont font(QStringLiteral("DejaVu Sans Condensed"));
  font.setPixelSize(7);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 3, 16, 10), Qt::AlignCenter, Text);
  return p;
}

}  // namespace

// Nine images, each drawn when first asked for. 0 and 1 are the discs, 2 is empty, 3 and 4 are the
// OFF and ON badges, and 5 to 8 are the kings of the four colours scaled down from Figures.
// Figures is captured by reference, so it has to outlive the drawer.
void FillGameImages(TImageList& List, const TImageList& Figures) {
  List.Clear();
  // Drawn when the list first shows them, not while the program starts.
  List.SetDrawer(9, [&Figures](int Index) {
    constexpr int Kings[4] = {kcWhite, kcBlack, kcYellow, kcBrown};
    switch (Index) {
      case 0: return Disc(QColor(0xF0, 0xC8, 0x00));
      case 1: return Disc(QColor(0x20, 0xA0, 0x20));
      case 2: {
        QPixmap none(16, 16);
        none.fill(Qt::transparent);
        return none;
      }
      case 3: return Badge(QColor(0xD0, 0x20, 0x20), QStringLiteral("OFF"));
      case 4: return Badge(QColor(0x20, 0x90, 0x20), QStringLiteral("ON"));
      default: return Figures.Picture(Kings[Index - 5]).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
  });
}

TFormGames::TFormGames(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TFormGames>()) {
  ui->setupUi(this);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  // Same font and fixed size as the other windows. Esc is handled by keyPressEvent instead of the
  // filter.
  setFixedSize(size());

  const TImageList& icons = FormQuorvalint->ImageListQuorvalint;
  const std::pair<QAction*, int> actionImages[] = {{ui->ActionClose, 14}, {ui->ActionNew, 15},
                                                   {ui->ActionJoin, 16},  {ui->ActionStart, 17},
                                                   {ui->ActionUpdate, 18}, {ui->ActionHelp, 12}};
  for (const auto& [action, image] : actionImages) action->setIcon(icons.Icon(image));
  SetupListToolBar(ui->ToolBarGames);
  // Six buttons and three separators fit the strip's 300 pixels only unpadded.
  ui->ToolBarGames->setStyleSheet(
      QStringLiteral("QToolBar { padding: 0px; spacing: 0px; border: none; } QToolButton { padding: 0px; }"));

  FillGameImages(ImageListGames, FormQuorvalint->ImageListFigure);
  QTreeWidget* list = ui->ListViewGames;
  list->setItemDelegate(new TGamesDelegate(list));
  QHeaderView* header = list->header();
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setStretchLastSection(false);
  header->setSortIndicatorShown(true);
  // The indicator only shows the date order. Header clicks are off, and the sorting itself is done
  // once in LoadGames.
  header->setSortIndicator(1, Qt::DescendingOrder);
  for (int c = 0; c < 8; ++c) list->setColumnWidth(c, ColumnWidths[c]);
  KeepSelectionVisible(list);
  // The context menu: Create, Join, Start, a separator and Update.
  auto* separator = new QAction(list);
  separator->setSeparator(true);
  list->addActions({ui->ActionNew, ui->ActionJoin, ui->ActionStart, separator, ui->ActionUpdate});

  connect(ui->ActionClose, &QAction::triggered, this, &TFormGames::ActionCloseExecute);
  connect(ui->ActionNew, &QAction::triggered, this, &TFormGames::ActionNewExecute);
  connect(ui->ActionJoin, &QAction::triggered, this, &TFormGames::ActionJoinExecute);
  connect(ui->ActionStart, &QAction::triggered, this, &TFormGames::ActionStartExecute);
  connect(ui->ActionUpdate, &QAction::triggered, this, &TFormGames::ActionUpdateExecute);
  connect(ui->ActionHelp, &QAction::triggered, this, &TFormGames::ActionHelpExecute);
  // A change of view fires for the button left and the one checked: one load.
  for (QRadioButton* radio : {ui->RadioButtonMy, ui->RadioButtonOwn, ui->RadioButtonSuggestions})
    connect(radio, &QRadioButton::toggled, this, [this](bool Checked) {
      if (Checked) ActionUpdateExecute();
    });
  connect(list, &QTreeWidget::itemDoubleClicked, this, &TFormGames::ListViewGamesDblClick);
  connect(list, &QTreeWidget::itemSelectionChanged, this, &TFormGames::ListViewGamesSelectItem);
  ui->ActionJoin->setEnabled(false);
  ui->ActionStart->setEnabled(false);

  // ServerPlay points at this window while it exists, and the destructor clears it only if it
  // still does.
  ServerPlay = this;
}

TFormGames::~TFormGames() {
  if (ServerPlay == this) ServerPlay = nullptr;
}

// ---- The open server game ---------------------------------------------------

void TFormGames::OpenGame(int32_t GameId) {
  // FRound moves first, so a poll started before this open finds its round stale and is dropped in
  // FinishPoll.
  ++FRound;
  TWaitCursor wait;
  TFormQuorvalint* main = FormQuorvalint;
  TGame* game = main->Game;
  TReply reply;
  if (!DataModuleDM->ServerExchange(BuildOpenGame(GameId, game->PlayerId), reply)) return;
  try {
    for (const TOpenGameRecord& r : ReadOpenGame(reply)) {
      const TServerPosition& p = r.Position;
      if (p.Status == 0) {
        // The open game itself reads as missing (gone, or not this
        // account's): it goes, quietly. Another id leaves the game shown.
        if (GameId == game->GameId) main->ForgetServerGame();
        return;
      }
      // Checked before anything changes: a level that does not decode leaves
      // the game and the turn as they were.
      CheckLevels(p);
      // NextTurn, the position and AfterMove run in the same order as for a polled move, with the
      // ids and options set before AfterMove. ComputeFreeze comes last, once the whole position is
      // in place.
      main->NextTurn(false);
      game->ClearPieces();
      ApplyPosition(*game, p);
      game->MyColor = r.Color;
      game->OptShowVexarMoves = (r.Param & gpShowVexarMoves) != 0;
      game->OptFreeze = (r.Param & gpFreeze) != 0;
      game->OptCooperative = (r.Param & gpCooperative) != 0;
      game->VexarMovesPerPlayer = r.VexarMove;
      game->FirstMove = r.FirstMove;
      game->GameId = GameId;
      main->GameAccount = QString::fromStdString(game->Email);
      main->SetGameInfo(r.Title, r.Login[ciWhite], r.Country[ciWhite], r.Login[ciBlack], r.Country[ciBlack],
                        r.Login[ciYellow], r.Country[ciYellow], r.Login[ciBrown], r.Country[ciBrown]);
      main->SetPlayersOnline(p.Online[ciWhite], p.Online[ciBlack], p.Online[ciYellow], p.Online[ciBrown]);
      main->AfterMove(false, false);
      game->ComputeFreeze();
    }
  } catch (const EConvertError& e) {
    // The game did not load whole: the list stays open to try again.
    ReportDecodeError(e.what());
    return;
  }
  FDecodeErrorShown = false;
  // Only a complete load closes the list and lets the next decode error be shown.
  close();
}

// A poll is due only for a server game that has an id and whose status is neither gsNoGame nor
// gsOver, and never while the main window is Busy, which ApplyPoll and SendMove set while they
// run.
bool TFormGames::PollDue() const {
  const TFormQuorvalint* main = FormQuorvalint;
  const TGame* game = main->Game;
  return !main->Busy && game->Mode == gmServer && game->GameId != 0 && game->Status != gsNoGame &&
         game->Status != gsOver;
}

// A poll comes in three steps: StartPoll prepares the post, the exchange runs, and FinishPoll
// applies the reply if it is still current; RefreshGame runs them one after another. A post that
// cannot be prepared is handed straight to ApplyPoll, which reports its Failure when Accepted is
// not set.
bool TFormGames::StartPoll(TPoll& Poll) {
  if (!PollDue()) return false;
  Poll.GameId = FormQuorvalint->Game->GameId;
  Poll.Round = FRound;
  if (DataModuleDM->PreparePost(BuildPollGame(Poll.GameId), Poll.Post, Poll.Failure)) return true;
  ApplyPoll(Poll);
  return false;
}

void TFormGames::RefreshGame() {
  TPoll poll;
  if (!StartPoll(poll)) return;
  poll.Accepted = TDataModuleDM::PostExchange(poll.Post, poll.Reply, poll.Failure);
  FinishPoll(poll);
}

// For example, a poll started at FRound 7 whose reply arrives after SendMove has raised the round
// to 8 is dropped.
void TFormGames::FinishPoll(const TPoll& Poll) {
  // Another game opened, a move sent, a logout or a poll applied meanwhile:
  // this reply may be older than what the game shows, and the next poll
  // comes soon enough.
  if (!PollDue() || FormQuorvalint->Game->GameId != Poll.GameId || FRound != Poll.Round) return;
  ApplyPoll(Poll);
}

void TFormGames::ApplyPoll(const TPoll& Poll) {
  TFormQuorvalint* main = FormQuorvalint;
  TGame* game = main->Game;
  // Busy stays set until the function returns by any path, so no new poll becomes due while the
  // move is applied. FRound is raised so that replies already on their way are dropped.
  const QScopedValueRollback busy(main->Busy, true);
  ++FRound;
  // A server that stays away is reported by the first failed poll only; the
  // polls after it wait quietly until one gets through again.
  if (!Poll.Accepted) {
    if (FPollFailing) return;
    FPollFailing = true;
    ShowMessageBox(Poll.Failure.Text, Poll.Failure.Caption, Poll.Failure.Icon);
    return;
  }
  FPollFailing = false;
  try {
    for (const TServerPosition& p : ReadPollGame(Poll.Reply)) {
      if (p.Status == 0) {
        // The server has no such game (any more): it is told once and not
        // polled again, nor opened at the next login, and nothing of it is
        // left on the page to play, resign or save.
        main->ForgetServerGame();
        ShowNotice(tr("This game is no longer on the server."));
        return;
      }
      // Only a changed status means a new move. The levels are then checked before anything
      // changes, a sound plays, and the position is applied. The online marks are refreshed on
      // every poll.
      if (p.Status != game->Status) {
        CheckLevels(p);
        FormSettings->PlaySound(QStringLiteral("Move.wav"));
        main->NextTurn(false);
        ApplyPosition(*game, p);
        main->AfterMove(false, false);
      }
      main->SetPlayersOnline(p.Online[ciWhite], p.Online[ciBlack], p.Online[ciYellow], p.Online[ciBrown]);
    }
  } catch (const EConvertError& e) {
    // Nothing was applied and the status stays old, so the next poll tries
    // the position again.
    ReportDecodeError(e.what());
    return;
  }
  // A poll that read in full lets the next decode error show again.
  FDecodeErrorShown = false;
}

void TFormGames::SendMove() {
  // Raised before sending, so a poll started earlier cannot overwrite the position being sent.
  ++FRound;
  const QScopedValueRollback busy(FormQuorvalint->Busy, true);
  // Every attempt sends the same position. Enter answers No: only a
  // deliberate Yes tries again.
  const QString fragment = BuildSendMove(*FormQuorvalint->Game);
  // The loop ends on the first successful exchange or on any answer but Yes, so a failing send
  // repeats only while Yes is chosen.
  for (;;) {
    TReply reply;
    if (DataModuleDM->ServerExchange(fragment, reply)) return;
    if (ShowMessageBox(TypeText(msg_err_saving_move), TypeText(cap_attention), TMsgIcon::Question,
                       TMsgButtons::YesNoDefaultNo) != TMsgResult::Yes)
      return;
  }
}

// One error box per run of failures: OpenGame and ApplyPoll reset the flag after their next
// complete read.
void TFormGames::ReportDecodeError(const char* Text) {
  if (FDecodeErrorShown) return;
  FDecodeErrorShown = true;
  ShowError(QString::fromLocal8Bit(Text));
}

// ---- The list ---------------------------------------------------------------

void TFormGames::LoadGames() {
  TWaitCursor wait;
  // The selected game's id is kept before the list is cleared, so that game is selected again
  // after the reload if it is still listed; otherwise the first row is selected.
  const TGameListEntry* selected = SelectedEntry();
  const int32_t selectedId = selected ? selected->Id : 0;
  ui->ActionJoin->setEnabled(false);
  ui->ActionStart->setEnabled(false);
  QTreeWidget* list = ui->ListViewGames;
  // Painting is off while the list is rebuilt. TResume turns it back on however the function
  // returns, including the early return when the exchange fails.
  list->setUpdatesEnabled(false);
  struct TResume {
    QTreeWidget* List;
    ~TResume() { List->setUpdatesEnabled(true); }
  } resume{list};
  ClearGames();

  TReply reply;
  if (!DataModuleDM->ServerExchange(BuildGameList(GetView(), FormSettings->GetEnglish()), reply)) return;
  QList<QTreeWidgetItem*> rows;
  for (const TGameListRecord& r : ReadGameList(reply)) {
    auto* item = new TGameListItem;
    item->Entry.Id = r.Id;
    item->Entry.Status = r.Status;
    for (int c = ciWhite; c <= ciBrown; ++c) {
      item->Entry.Seats[c] = r.Seat[c];
      item->Entry.States[c] = r.State[c];
    }
    item->setText(0, r.Title);
    item->setText(1, r.Date);
    item->setText(2, StatusText(r.Status));
    item->setText(3, ParamText(r.Param));
    // The icon index is the value plus 3, so a FirstMove or Online of 0 shows the OFF badge and 1
    // the ON badge.
    item->setIcon(3, ImageListGames.Icon(r.FirstMove + 3));
    for (int c = ciWhite; c <= ciBrown; ++c) {
      item->setText(4 + c, r.Login[c]);
      item->setIcon(4 + c, ImageListGames.Icon(r.Online[c] + 3));
    }
    // Disc 0 marks a game whose status is gsNoGame, disc 1 any other.
    item->setIcon(0, ImageListGames.Icon(r.Status == gsNoGame ? 0 : 1));
    rows.append(item);
  }
  // Sorted once, after the last row; rows of one date keep the server's order.
  std::stable_sort(rows.begin(), rows.end(), [](const QTreeWidgetItem* A, const QTreeWidgetItem* B) {
    return ListViewGamesCompare(A, B) < 0;
  });
  list->addTopLevelItems(rows);

  QTreeWidgetItem* select = nullptr;
  for (QTreeWidgetItem* item : rows)
    if (static_cast<TGameListItem*>(item)->Entry.Id == selectedId) {
      select = item;
      break;
    }
  if (!select && !rows.isEmpty()) select = rows.first();
  if (select) {
    list->setCurrentItem(select);
    list->setFocus();
  }
}

void TFormGames::JoinGame(int32_t Color) {
  TWaitCursor wait;
  const TGameListEntry* entry = SelectedEntry();
  if (!entry) return;
  TReply reply;
  // The list is reloaded only after a successful join, so the new seat shows at once.
  if (DataModuleDM->ServerExchange(BuildJoinGame(entry->Id, Color), reply)) LoadGames();
}

void TFormGames::ClearGames() { ui->ListViewGames->clear(); }

int32_t TFormGames::GetView() const {
  if (ui->RadioButtonMy->isChecked()) return glvMy;
  if (ui->RadioButtonOwn->isChecked()) return glvOwn;
  return glvSuggestions;
}

void TFormGames::SetView(int32_t View) {
  (View == glvMy ? ui->RadioButtonMy : View == glvOwn ? ui->RadioButtonOwn : ui->RadioButtonSuggestions)
      ->setChecked(true);
}

// cnWhite to cnBrown name the colour to move. gsNoGame gets the create text, and any other value
// the finish text.
QString TFormGames::StatusText(int32_t Status) {
  switch (Status) {
    case gsNoGame: return TypeText(capt_create);
    case cnWhite: return TypeText(capt_white_move);
    case cnBlack: return TypeText(capt_black_move);
    case cnYellow: return TypeText(capt_yellow_move);
    case cnBrown: return TypeText(capt_brown_move);
    default: return TypeText(capt_finish);
  }
}

// For example, a Param with gpFreeze and gpCooperative set gives "Fre, LvsD"; with no flags set
// the text is empty.
QString TFormGames::ParamText(int32_t Param) {
  QStringList tokens;
  if (Param & gpShowVexarMoves) tokens << QStringLiteral("Vex");
  if (Param & gpFreeze) tokens << QStringLiteral("Fre");
  if (Param & gpCooperative) tokens << QStringLiteral("LvsD");
  return tokens.join(QStringLiteral(", "));
}

// Returns -1 when Item1 goes first, that is, when it has the newer date or a readable date against
// an unreadable one. Two unreadable dates compare equal, so the stable sort keeps their server
// order.
int TFormGames::ListViewGamesCompare(const QTreeWidgetItem* Item1, const QTreeWidgetItem* Item2) {
  // The server writes dd.MM.yyyy; a date that does not read sorts last.
  const QDate d1 = QDate::fromString(Item1->text(1), QStringLiteral("dd.MM.yyyy"));
  const QDate d2 = QDate::fromString(Item2->text(1), QStringLiteral("dd.MM.yyyy"));
  if (d1.isValid() != d2.isValid()) return d1.isValid() ? -1 : 1;
  if (d1 == d2 || !d1.isValid()) return 0;
  return d1 > d2 ? -1 : 1;
}

QColor TFormGames::ListViewGamesCustomDrawItem(int Row) {
  return ReportRowColor(Row);
}

void TFormGames::ListViewGamesDblClick() {
  if (ui->ActionStart->isEnabled()) ActionStartExecute();
}

void TFormGames::ListViewGamesSelectItem() {
  const TGameListEntry* entry = SelectedEntry();
  if (!entry) {
    ui->ActionStart->setEnabled(false);
    ui->ActionJoin->setEnabled(false);
    return;
  }
  // Start is offered only while a colour is to move. Join needs at least one free seat and no seat
  // held by this player.
  ui->ActionStart->setEnabled(entry->Status >= cnWhite && entry->Status <= cnBrown);
  bool free = false, mine = false;
  for (int c = ciWhite; c <= ciBrown; ++c) {
    free = free || SeatFree(*entry, c);
    mine = mine || entry->Seats[c] == FormQuorvalint->Game->PlayerId;
  }
  ui->ActionJoin->setEnabled(free && !mine);
}

// The pointer is valid only until the list is cleared, which LoadGames and FormClose both do.
const TGameListEntry* TFormGames::SelectedEntry() const {
  const QList<QTreeWidgetItem*> items = ui->ListViewGames->selectedItems();
  return items.isEmpty() ? nullptr : &static_cast<const TGameListItem*>(items.first())->Entry;
}

// ---- Commands and events ----------------------------------------------------

void TFormGames::ActionCloseExecute() { close(); }

void TFormGames::ActionNewExecute() {
  if (FormNew->Execute(QString()) == QDialog::Accepted) LoadGames();
}

void TFormGames::ActionJoinExecute() {
  const TGameListEntry* entry = SelectedEntry();
  if (!entry) return;
  const int color = FormPlace->Execute(SeatFree(*entry, ciWhite), SeatFree(*entry, ciBlack),
                                       SeatFree(*entry, ciYellow), SeatFree(*entry, ciBrown));
  // FormPlace gets one flag per colour telling whether that seat is free. Only a result above 0 is
  // taken as the colour to join.
  if (color > 0) JoinGame(color);
}

void TFormGames::ActionStartExecute() {
  const TGameListEntry* entry = SelectedEntry();
  if (!entry) return;
  OpenGame(entry->Id);
}

void TFormGames::ActionUpdateExecute() {
  // Called by the radio toggles and by FormShow. While the window is hidden nothing loads, and
  // FormClose empties the list on closing.
  if (isVisible()) LoadGames();
}

void TFormGames::ActionHelpExecute() {
  // The main window's help command, whatever it is connected to.
  FormQuorvalint->ui->ActionHelp->trigger();
}

void TFormGames::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FormShow();
}

void TFormGames::FormShow() {
  // Help is offered where the main window offers it.
  const bool help = FormQuorvalint->ui->ActionHelp->isVisible();
  const QList<QAction*> actions = ui->ToolBarGames->actions();
  ui->ActionHelp->setVisible(help);
  const qsizetype at = actions.indexOf(ui->ActionHelp);
  // The separator just before Help follows Help's visibility.
  if (at > 0 && actions[at - 1]->isSeparator()) actions[at - 1]->setVisible(help);
  ActionUpdateExecute();
}

void TFormGames::FormClose() { ClearGames(); }

void TFormGames::done(int Result) {
  // Both done and closeEvent empty the list, since the dialog may end through either one.
  FormClose();
  QDialog::done(Result);
}

void TFormGames::closeEvent(QCloseEvent* Event) {
  FormClose();
  QDialog::closeEvent(Event);
}

void TFormGames::keyPressEvent(QKeyEvent* Event) {
  // Esc goes through close, the same way the close box does.
  if (Event->key() == Qt::Key_Escape) {
    Event->accept();
    close();
    return;
  }
  QDialog::keyPressEvent(Event);
}

void TFormGames::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}
