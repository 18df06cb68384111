// The main window: the login page and the game page with its tool bar, nine
// level boards, four player panels, hint line and status bar; the fields the
// rest of the program reaches through FormQuorvalint; the polling thread.
#pragma once

#include <QMutex>
#include <QThread>
#include <QTranslator>
#include <QWaitCondition>
#include <QWidget>
#include <atomic>
#include <memory>

#include "UnitDM.h"
#include "UnitGame.h"
#include "UnitPictures.h"
#include "UnitType.h"

class TBoard;
class TPlayer;
struct TPoll;
class TFormQuorvalint;
class QLabel;
class QToolButton;
namespace Ui {
class TFormQuorvalint;
}

// Polls the open server game every five seconds. The GUI thread makes the
// poll and applies its reply; the wait for the server happens here, so that
// a silent server never holds the window. Stop ends it from the GUI thread,
// aborting a waiting poll, without ever waiting on a hand-over that waits
// for it.
class TRefreshThread : public QThread {
  Q_OBJECT

 public:
  explicit TRefreshThread(TFormQuorvalint* Form);
  // Asks the thread to end and aborts its poll, without waiting.
  void RequestStop();
  // RequestStop, then waits until the thread has ended: true then. Called
  // from inside a hand-over (a box of the poll is open), it cannot wait for
  // the thread that waits for it: false, the thread ends once the hand-over
  // returns, and a later Stop finds it ended.
  bool Stop();
  // The pause between two polls; the one running now ends at once.
  void SetInterval(int Ms);

 protected:
  void run() override { Execute(); }

 private:
  void Execute();
  // Runs Work in the GUI thread and waits for it; skipped once stopping.
  template <typename Work>
  void HandOver(Work&& Body);
  TFormQuorvalint* FForm;
  QMutex FMutex;
  QWaitCondition FWake;
  int FIntervalMs = 5000;
  std::atomic_bool FStopping = false;
  // Read and written in the GUI thread only.
  bool FHandingOver = false;
};

class TFormQuorvalint : public QWidget, public TMainWindowHooks, public TGameUi {
  Q_OBJECT

 public:
  explicit TFormQuorvalint(QWidget* Parent = nullptr);
  ~TFormQuorvalint() override;

  TGame* Game = nullptr;
  bool PieceSelected = false;
  TBoard* Boards[9] = {};
  TPlayer* Players[4] = {};
  bool Busy = false;
  bool ShowTooltip = true;
  int32_t ThemeId = 1;
  TRefreshThread* RefreshThread = nullptr;

  // The account the open server game (Game->GameId) belongs to: the e-mail
  // of the login that opened it, or of the settings file that remembered it.
  QString GameAccount;
  // The list the games window shows first, as the settings file says.
  int GamesView() const { return FGamesView; }

  // The help file beside the executable.
  QString HelpFile;
  // Shows the command Games in server play and New in local play.
  QToolButton* ToolButtonGames = nullptr;

  TImageList ImageListFigure;
  TImageList ImageListQuorvalint;

  // The controls, for the parts of the program that work on them.
  std::unique_ptr<Ui::TFormQuorvalint> ui;

  void FormShow();
  void FormResize();
  // Writes the settings file; false when it could not be written.
  bool FormClose();
  // The close box was clicked while a modal window blocked the main window:
  // every box and dialog closes and the program ends.
  void CloseBlocked();
  void RefreshTick();
  // RefreshTick in two halves around the wait, for the polling thread:
  // false when no poll is due.
  bool StartTick(TPoll& Poll);
  void FinishTick(const TPoll& Poll);
  // Ends the polling thread and frees it. From inside one of its hand-overs
  // it only asks; a later call, once the hand-over has returned, frees it.
  void StopRefreshThread();
  static bool IsRussianSpeakingLocale();
  static bool IsRussianSpeakingLanguage(const QString& EnglishName);

  // TMainWindowHooks
  void SetGameInfo(const QString& Title, const QString& WhiteName, const QString& WhiteCountry,
                   const QString& BlackName, const QString& BlackCountry, const QString& YellowName,
                   const QString& YellowCountry, const QString& BrownName, const QString& BrownCountry) override;
  void AfterMove(bool Send, bool Pass) override;
  void RepeatGame() override;

  // TGameUi
  void ShowPieceCodeError(const char* Text) override;
  void ExecuteTransform(uint8_t Level, uint8_t Col, uint8_t Row) override;

  void NextTurn(bool Pass);
  void UpdateStatus();
  bool CanAct(bool CheckTurn);
  void ActionResignExecute();
  void ActionDrawExecute();
  void SetPlayersOnline(int32_t White, int32_t Black, int32_t Yellow, int32_t Brown);
  // The game page of server play without a game: the empty board at status
  // 1, no title, names, options, marks or freeze dots.
  void ShowNoServerGame();
  // The open server game reads as missing: it is dropped, and nothing of it
  // is left to play, resign, offer or save.
  void ForgetServerGame();
  // The one road from a click on a cell to a change of the game.
  void CellClick(int32_t Level, int32_t Col, int32_t Row);
  void ShowCellHint(int32_t Level, int32_t Col, int32_t Row, bool IsPiece);
  // The last cell clicked and the number of clicks, for the board's tests.
  TCoord LastCellClick{-1, -1, -1};
  int CellClickCount = 0;

  // The login page.
  void BitBtnOkClick();
  void ActionLoginExecute();
  // Closing: the program is ending, so no box and a short wait.
  void Logout(bool Closing = false);
  void EnableActions();
  void EditEmailChange();
  // False drops the typed character.
  static bool EditEmailKeyPress(QChar Key);
  void CheckBoxShowChange();
  void RadioButtonServerChange();
  void LabelDemoClick();
  void LabelRegistryClick();

  // Tool-bar commands.
  void ActionNewExecute();
  void ActionGamesExecute();
  void ActionSaveExecute();
  void ActionInfoExecute();
  void ActionRatingExecute();
  void ActionMessageExecute();
  void ActionMovesExecute();
  void ShowTheme();
  void ActionThemeExecute();
  void ActionTooltipExecute();
  void ActionAboutExecute();
  void ActionHelpExecute();
  // The pop-up menu of LabelVer: the theme editors.
  void MenuItemThemesClick();
  void MenuItemPiecesClick();
  void MenuItemHintsClick();
  class QMenu* PopupMenuEdit = nullptr;

  // Repaints the boards and panels at once (the settings window's changes).
  void RepaintGamePage();
  void SetStatusPanel(int Index, const QString& Text);
  QString StatusPanel(int Index) const;

 protected:
  void showEvent(QShowEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void SelectLanguage();
  void TranslatePopupMenuEdit();
  void ReadDisplaySettings(class TSettingsFile& Ini);
  void ReadAccountSettings(class TSettingsFile& Ini);
  bool WriteSettings();
  // Puts the password into the keyring; where none answers, says so and
  // turns "Save password" off.
  bool KeepPassword(const QString& Email, const QString& Codeword);
  // The move of the selected piece onto the marked target.
  void MoveSelectedPiece(int32_t Level, int32_t Col, int32_t Row);

  // Shows the command on the button that holds Games or New.
  void SetGamesButton(QAction* Action);
  // Shows only the commands whose windows exist, without stray separators.
  void ArrangeToolBar();

  bool FShown = false;
  int FGamesView = 1;
  // What the keyring holds, as far as this run has read or written it.
  struct TKeyringEntry {
    QString Email, Codeword;
    bool Holds = false;
  } FKeyring;
  // The stored place was mended to fit the client area; the frame is fitted
  // as soon as the window manager has drawn it.
  bool FFitFrame = false;
  bool FDemoPlaying = false;
  // The link label a left button went down on.
  QLabel* FPressedLink = nullptr;
  QAction* FGamesButtonAction = nullptr;
  QLabel* FStatusPanels[5] = {};
  QTranslator FTranslator;
};

extern TFormQuorvalint* FormQuorvalint;

// The program's windows in their start-up order, each under its global name,
// and their removal at the end.
void CreateApplicationWindows();
void DestroyApplicationWindows();
