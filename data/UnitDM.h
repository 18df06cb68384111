// The data module: the local database with its storage routines, and the
// transport of every game-server request. It keeps no game state of its own:
// it works on the one game object and calls back into the main window.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <atomic>
#include <functional>
#include <string>

class TGame;
class TReply;
struct TMsgRequest;

// A request ready to go: the body with the enciphered credentials and where
// it goes. Made where the game and the settings live (the GUI thread); its
// post touches nothing else, so any thread may post it.
struct TServerPost {
  QByteArray Url;
  QByteArray Body;
  QByteArray CaFile;
  long TimeoutMs = 0;
};
class QSqlRecord;
class QSqlTableModel;

// What the storage routines call in the main window; the main window
// implements it, and so do the tests.
//
// Loading a stored position (LoadLocalGame, PlayDemo) ends with
// AfterMove(false, false) while TDataModuleDM::LoadingPosition() is true.
// Such a position must be shown, never stored or sent: a finished position
// picked from the local move list has status 6, and the evaluation would
// otherwise store it as a new row. AfterMove skips its storing step while the
// flag is set; SaveLocalMove refuses to write then as well.
class TMainWindowHooks {
 public:
  virtual ~TMainWindowHooks() = default;
  virtual void SetGameInfo(const QString& Title, const QString& WhiteName, const QString& WhiteCountry,
                           const QString& BlackName, const QString& BlackCountry, const QString& YellowName,
                           const QString& YellowCountry, const QString& BrownName,
                           const QString& BrownCountry) = 0;
  virtual void AfterMove(bool Send, bool Pass) = 0;
  virtual void RepeatGame() = 0;
};

// The SQL of the named queries. Parameters are bound by name, never
// formatted into the text.
inline constexpr const char* SQLQuerySaveText =
    "insert into moves (status, state_white, state_black, state_yellow, state_brown, vexar_white, vexar_black, "
    "vexar_yellow, vexar_brown, pawn_white, pawn_black, pawn_yellow, pawn_brown, draw, level_1, level_2, level_3, "
    "level_4, level_5, level_6, level_7, level_8, level_9, moves) values (:status, :state_white, :state_black, "
    ":state_yellow, :state_brown, :vexar_white, :vexar_black, :vexar_yellow, :vexar_brown, :pawn_white, "
    ":pawn_black, :pawn_yellow, :pawn_brown, :draw, :level_1, :level_2, :level_3, :level_4, :level_5, :level_6, "
    ":level_7, :level_8, :level_9, :moves)";
inline constexpr const char* SQLQueryMovesText = "select _id, moves from moves order by _id";
inline constexpr const char* SQLQueryCountryText = "select _id, flag from country order by _id";
inline constexpr const char* SQLQueryHintsText =
    "select p.\"rus\" as rus_piece, p.\"eng\" as eng_piece, h.\"rus\" as rus_hint, h.\"eng\" as eng_hint "
    "from pieces p left join hints h on h.\"themes\" = p.\"themes\" where p.\"themes\" = :THEMES and "
    "p.\"pieces\" = :PIECES and h.\"level\" = :LEVEL and h.\"col\" = :COL and h.\"row\" = :ROW";
inline constexpr const char* SQLQueryPiecesText = "select rus, eng from pieces where themes = :THEMES and pieces = :PIECES";
inline constexpr const char* SQLQueryThemesEditText = "select _id, rus, eng from themes order by rus";
inline constexpr const char* SQLQueryPiecesEditText =
    "select _id, themes, pieces, rus, eng from pieces where pieces = :PIECES order by pieces";
inline constexpr const char* SQLQueryHintsEditText =
    "select _id, themes, level, col, row, rus, eng from hints where themes = :THEMES and level = :LEVEL and "
    "col = :COL and row = :ROW";

class TDataModuleDM : public QObject {
  Q_OBJECT

 public:
  explicit TDataModuleDM(QObject* Parent = nullptr);
  ~TDataModuleDM() override;

  TGame* Game = nullptr;             // the one game object
  TMainWindowHooks* Hooks = nullptr; // the main window
  // The editors' part in two dataset events below, wired where the windows
  // are made, so that the data module calls no window: the piece kind chosen
  // in the pieces editor, and the hints editor's reload of its cell.
  std::function<int()> PieceIndex;
  std::function<void()> ThemeChanged;

  // ---- Local database -------------------------------------------------
  // Opens the database beside the executable (its name with ".dat") and
  // starts the one transaction that stays open for the whole run. A missing
  // file is reported and the application asked to quit once its event loop
  // runs; no file is ever created. Any other failure is reported and the
  // program goes on without a database: each routine then reports its own.
  void DataModuleCreate();
  void DataModuleDestroy();
  // Set when DataModuleCreate found no database file and asked to quit.
  bool TerminateRequested() const { return FTerminateRequested; }

  // The storage routines: each reports its own failure with "Error!" and
  // returns; a failed write leaves the database as it was.
  void SaveGameParams(const QString& Title, const QString& White, const QString& Black, const QString& Yellow,
                      const QString& Brown, int VexarMoves, int FirstMove);
  void ClearMoves();
  // The copy of a server game: the header, the emptied history and the game
  // object's position as its one row, all or nothing; true when stored.
  bool SaveServerCopy(const QString& Title, const QString& White, const QString& Black, const QString& Yellow,
                      const QString& Brown, int VexarMoves, int FirstMove);
  // 0 loads the header and the latest position (a finished one restarts the
  // game through RepeatGame); an id loads that row only. No matching row
  // loads as no game: status 1, an empty board, AfterMove not called.
  void LoadLocalGame(int MoveId);
  void SaveLocalMove();
  void DeleteMovesAfter(int MoveId);
  // Shows every row of the demonstration; DemoPauseMs between rows, while
  // the events are served. StopDemo, called meanwhile, ends it after the row
  // on show.
  void PlayDemo();
  void StopDemo();
  int DemoPauseMs = 500;

  // True while a loaded position is being evaluated: nothing may be stored.
  bool LoadingPosition() const { return FLoadingPosition; }

  // The country table: the code of record RecordNo (1-based, in code order),
  // empty when there is none; and the flag picture of a code.
  QString CountryCodeAt(int RecordNo);
  bool CountryFlag(const QString& Code, QByteArray& Picture);

  // Theme texts. Both report a failure with "Error!" and return false. A
  // theme or cell without rows gives empty texts and true.
  bool ThemeName(int ThemeId, bool English, QString& Name);
  bool CellHint(int ThemeId, int PieceKind, int Level, int Col, int Row, bool English, QString& PieceText,
                QString& HintText);

  // Every write is followed by this: the work is committed and a new
  // transaction begun at once, so the connection always has one open.
  void CommitRetaining();

  // The write-back of the theme editors' models: the pending changes are
  // written and committed at once. A failure throws with the database's text
  // for the editor that posted to show.
  void SQLQueryThemesEditAfterPost(QSqlTableModel& Query);
  void SQLQueryPiecesEditAfterPost(QSqlTableModel& Query);
  void SQLQueryHintsEditAfterPost(QSqlTableModel& Query);
  // A new pieces row starts with the piece kind chosen in the pieces editor.
  void SQLQueryPiecesEditAfterInsert(QSqlRecord& Record);
  // The current theme changed while the themes are browsed: the hints
  // editor, when its row is open, shows the same cell of that theme.
  void DataSourceThemesEditDataChange();

  // The connection and the named queries (valid after DataModuleCreate).
  // SQLQueryLoad is the scratch query: each user prepares its one statement.
  // The editors build their editable models on SQLite3ConnectionDB with the
  // *EditText statements above.
  QSqlDatabase SQLite3ConnectionDB;
  QSqlQuery SQLQueryLoad;
  QSqlQuery SQLQuerySave;
  QSqlQuery SQLQueryMoves;
  QSqlQuery SQLQueryCountry;
  QSqlQuery SQLQueryHints;
  QSqlQuery SQLQueryPieces;

 private:
  template <typename Work>
  void Guarded(bool Writes, Work&& Body);
  // The statements of the storage routines, each without commit.
  void WriteGameParams(const QString& Title, const QString& White, const QString& Black, const QString& Yellow,
                       const QString& Brown, int VexarMoves, int FirstMove);
  void DeleteAllMoves();
  void InsertMove();
  void Rollback();
  void ReleaseConnection();

  QString FConnectionName;
  bool FTerminateRequested = false;
  bool FLoadingPosition = false;
  bool FDemoStopped = false;
  class QEventLoop* FDemoPause = nullptr;

 public:
  // ---- Game-server transport -------------------------------------------
  // Every request takes one path: the caller builds the fragment (UnitRequests),
  // ServerRequest wraps it with the enciphered credentials and posts it, the
  // reply is parsed and CheckReply decides, showing the server's refusals.

  // Reads the section "Server" of the settings file beside the executable;
  // the first request does it when nobody did before.
  void LoadServerConfig();
  // On a transport failure shows its text with "Error!", leaves Reply as it
  // was and returns false; a request without answer ends after the time-out.
  bool ServerRequest(const QString& ActionAndParams, QString& Reply);
  // The two halves of ServerRequest, for a request that waits outside the GUI
  // thread. PreparePost wraps the fragment with the credentials (false with
  // the failure when they cannot be enciphered); TimeoutMs above 0 shortens
  // the wait. PostRequest shows no box and reads no member: it returns the
  // failure instead, and ends at once with it when Abort turns true.
  bool PreparePost(const QString& ActionAndParams, TServerPost& Post, TMsgRequest& Failure, int TimeoutMs = 0);
  static bool PostRequest(const TServerPost& Post, QString& Reply, TMsgRequest& Failure,
                          const std::atomic_bool* Abort = nullptr);
  // PostRequest, parsing and the reply check: true when accepted, else the
  // first box the exchange would have shown is in Failure.
  static bool PostExchange(const TServerPost& Post, TReply& Reply, TMsgRequest& Failure,
                           const std::atomic_bool* Abort = nullptr);
  bool EncryptField(const QString& Plain, QString& Cipher);
  QByteArray UnscrambleText(const QByteArray& Text, const QByteArray& Key);
  bool CheckReply(const class TReply& Reply);
  // The same check, with the box it would show returned in Failure.
  static bool CheckReply(const class TReply& Reply, TMsgRequest& Failure);
  // ServerRequest, parsing and CheckReply in one: true when accepted.
  bool ServerExchange(const QString& ActionAndParams, class TReply& Reply);
  // The same without any box (PreparePost and PostExchange in the calling
  // thread): the first box the exchange would have shown comes back in
  // Failure, for callers that report a failure their own way or not at all.
  // TimeoutMs above 0 shortens the wait.
  bool QuietExchange(const QString& ActionAndParams, class TReply& Reply, TMsgRequest& Failure, int TimeoutMs = 0);
  // The parameter of the captcha request: the token reversed and enciphered.
  QString CaptchaTokenField();
  const struct TServerConfig& ServerConfig();
};

extern TDataModuleDM* DataModuleDM;
