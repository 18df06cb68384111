// The games window: the server's games in one of three views, where a game is
// created, joined or opened; it also keeps the open server game in step with
// the server (open, poll, send).
#pragma once

#include <QDialog>
#include <QTreeWidgetItem>
#include <cstdint>
#include <memory>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitPictures.h"
#include "UnitRequests.h"
#include "UnitServerPlay.h"
#include "UnitOnDemand.h"

namespace Ui {
class TFormGames;
}

// One game of the list, as the row keeps it.
struct TGameListEntry {
  int32_t Id = 0;
  int32_t Status = 0;
  int32_t Seats[4] = {0, 0, 0, 0};   // account ids, 0 for an empty seat
  int32_t States[4] = {0, 0, 0, 0};  // 1: the colour does not take part
};

// One poll of the open game that waits outside the GUI thread: made and
// applied in the GUI thread, posted in between by the polling thread.
struct TPoll {
  int32_t GameId = 0;
  // The game's round when the poll was made; a reply from an older round
  // is dropped.
  uint64_t Round = 0;
  TServerPost Post;
  bool Accepted = false;
  TReply Reply;
  TMsgRequest Failure;
};

enum TGameListView : int32_t { glvMy = 1, glvOwn = 2, glvSuggestions = 3 };

// A row of the list; its entry lives and dies with it.
class TGameListItem : public QTreeWidgetItem {
 public:
  TGameListEntry Entry;
};

class TFormGames : public QDialog, public TServerPlay {
  Q_OBJECT

 public:
  explicit TFormGames(QWidget* Parent = nullptr);
  ~TFormGames() override;

  // TServerPlay
  void OpenGame(int32_t GameId) override;
  void SendMove() override;
  // The poll of the open game, from the main window's tick.
  void RefreshGame();
  // The poll in three steps, for the polling thread: StartPoll says whether
  // a poll is due and makes it, the thread posts it, FinishPoll applies the
  // reply as RefreshGame would, unless the game moved on meanwhile.
  bool StartPoll(TPoll& Poll);
  void FinishPoll(const TPoll& Poll);

  void LoadGames();
  void JoinGame(int32_t Color);
  void ClearGames();
  int32_t GetView() const;
  void SetView(int32_t View);
  static QString StatusText(int32_t Status);
  static QString ParamText(int32_t Param);

  void FormShow();
  void FormClose();
  void ActionCloseExecute();
  void ActionNewExecute();
  void ActionJoinExecute();
  void ActionStartExecute();
  void ActionUpdateExecute();
  void ActionHelpExecute();
  // Negative when the first row comes first: the later date.
  static int ListViewGamesCompare(const QTreeWidgetItem* Item1, const QTreeWidgetItem* Item2);
  // The background of the row with this index.
  static QColor ListViewGamesCustomDrawItem(int Row);
  void ListViewGamesDblClick();
  void ListViewGamesSelectItem();
  // The entry of the selected row, or null.
  const TGameListEntry* SelectedEntry() const;

  TImageList ImageListGames;
  std::unique_ptr<Ui::TFormGames> ui;

 public slots:
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  // A level string that does not decode is reported once until a poll
  // applies cleanly again.
  bool FDecodeErrorShown = false;
  // The last poll failed and was reported: the next failures are quiet.
  bool FPollFailing = false;
  // Counts the changes of the open game: an open, a send, an applied poll.
  uint64_t FRound = 0;
  bool PollDue() const;
  void ApplyPoll(const TPoll& Poll);
  void ReportDecodeError(const char* Text);
};

extern TOnDemand<TFormGames> FormGames;

// The 16 x 16 pictures of the list: discs, ON/OFF badges and four kings.
void FillGameImages(TImageList& List, const TImageList& Figures);
