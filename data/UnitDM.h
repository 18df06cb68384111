// The data module: the local database with its storage routines, and the
// transport of every game-server request. It keeps no game state of its own:
// it works on the one game object and calls back into the main window.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class TGame;

// What the storage routines call in the main window; the main window
// implements it, and so do the tests.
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

class TDataModuleDM : public QObject {
  Q_OBJECT

 public:
  explicit TDataModuleDM(QObject* Parent = nullptr);
  ~TDataModuleDM() override;

  TGame* Game = nullptr;             // the one game object
  TMainWindowHooks* Hooks = nullptr; // the main window

  // ---- Local database -------------------------------------------------
  // Opens the database beside the executable (its name with ".dat").
  void DataModuleCreate();
  void DataModuleDestroy();

  void SaveGameParams(const QString& Title, const QString& White, const QString& Black, const QString& Yellow,
                      const QString& Brown, int VexarMoves, int FirstMove);
  void ClearMoves();
  void LoadLocalGame(int MoveId);
  void SaveLocalMove();
  void DeleteMovesAfter(int MoveId);
  void PlayDemo();

  // The country table: the code of record RecordNo (1-based, in code order),
  // empty when there is none; and the flag picture of a code.
  QString CountryCodeAt(int RecordNo);
  bool CountryFlag(const QString& Code, QByteArray& Picture);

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
  bool EncryptField(const QString& Plain, QString& Cipher);
  QByteArray UnscrambleText(const QByteArray& Text, const QByteArray& Key);
  bool CheckReply(const class TReply& Reply);
  // ServerRequest, parsing and CheckReply in one: true when accepted.
  bool ServerExchange(const QString& ActionAndParams, class TReply& Reply);
  // The parameter of the captcha request: the token reversed and enciphered.
  QString CaptchaTokenField();
  const struct TServerConfig& ServerConfig();
};

extern TDataModuleDM* DataModuleDM;
