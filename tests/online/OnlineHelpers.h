// The program logged in to the real game server, and the other players of a
// game driven by direct requests through the same transport.
#pragma once

#include <QtTest>
#include <functional>

#include "ServerProcess.h"
#include "UnitDM.h"
#include "UnitGame.h"
#include "UnitGames.h"
#include "UnitRequests.h"
#include "WindowFixture.h"
#include "ui_UnitQuorvalint.h"

namespace online {

struct TAccount {
  const char* Email;
  const char* Login;
  const char* Country;
};
// White, black, yellow and red seats of the tests' games, in this order.
inline const TAccount Accounts[4] = {{"ann@example.org", "Ann", "FRA"},
                                     {"bob@example.org", "Bob", "DEU"},
                                     {"cid@example.org", "Cid", "ITA"},
                                     {"dan@example.org", "Dan", "ESP"}};
inline const QString Password = QStringLiteral("secret");

inline bool AddAccount(TServerProcess& Server, const TAccount& Account) {
  return Server.Admin({QStringLiteral("add-account"), QString::fromLatin1(Account.Email), Password,
                       QString::fromLatin1(Account.Login), QString::fromLatin1(Account.Country)}) == 0;
}

inline bool AddAccounts(TServerProcess& Server) {
  for (const TAccount& a : Accounts)
    if (!AddAccount(Server, a)) return false;
  return true;
}

// Starts the program pointed at Server; More goes on in its [Server] section.
inline void StartOn(TWindowFixture& F, TServerProcess& Server, const QByteArray& More = {}) {
  F.WriteIni("[Server]\nUrl=" + Server.Url().toUtf8() + "\n" + More);
  F.Start();
}

// Types the credentials on the login page and clicks OK.
inline void Login(const QString& Email, const QString& Secret) {
  Ui::TFormQuorvalint* u = FormQuorvalint->ui.get();
  u->EditEmail->setText(Email);
  u->EditPassword->setText(Secret);
  QTest::mouseClick(u->BitBtnOk, Qt::LeftButton);
}

// Runs Work with the credentials of another account, then restores them.
inline void AsPlayer(int Account, const std::function<void()>& Work) {
  TGame* g = FormQuorvalint->Game;
  const std::string email = g->Email, codeword = g->Codeword;
  const int32_t playerId = g->PlayerId;
  g->Email = Accounts[Account].Email;
  g->Codeword = Password.toStdString();
  TReply reply;
  if (DataModuleDM->ServerExchange(BuildLogin(), reply)) g->PlayerId = ReadLogin(reply).PlayerId;
  Work();
  g->Email = email;
  g->Codeword = codeword;
  g->PlayerId = playerId;
}

// One request of the current credentials; true when accepted.
inline bool Request(const QString& Fragment, TReply* Out = nullptr) {
  TReply reply;
  const bool ok = DataModuleDM->ServerExchange(Fragment, reply);
  if (Out) *Out = reply;
  return ok;
}

// A game made by Ann with the given colours, each taken by its account, so
// that it has started with white to move. Its id.
inline int32_t StartedGame(const QString& Title, const bool Colors[4], int32_t Params = 0xC0) {
  int32_t id = 0;
  AsPlayer(0, [&] {
    TReply reply;
    if (Request(BuildCreateGame(Title, Colors[0], Colors[1], Colors[2], Colors[3], Params, 7, cnWhite), &reply))
      id = ReadCreateGame(reply);
  });
  for (int c = 0; c < 4; ++c)
    if (Colors[c]) AsPlayer(c, [&] { Request(BuildJoinGame(id, c + cnWhite)); });
  return id;
}

// The server's view of a game, as the poll reads it.
inline TServerPosition ServerPosition(int32_t GameId) {
  TReply reply;
  Request(BuildPollGame(GameId), &reply);
  const QList<TServerPosition> list = ReadPollGame(reply);
  return list.isEmpty() ? TServerPosition() : list.first();
}

// Points the program at a port nobody listens on, or back at the server.
inline void UseServer(TWindowFixture& F, const QString& Url) {
  F.WriteIni("[Server]\nUrl=" + Url.toUtf8() + "\nTimeout=3\n");
  DataModuleDM->LoadServerConfig();
}

inline QString DeadUrl() { return QStringLiteral("http://127.0.0.1:9/actionV.php"); }

}  // namespace online
