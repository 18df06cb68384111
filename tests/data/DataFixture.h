// A data module on a fresh copy of the prepared database in a temporary
// folder, a main window stand-in that records the calls, and the message
// boxes recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <vector>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitPaths.h"
#include "UnitPlay.h"
#include "UnitType.h"

// Readable failures for Qt's strings.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

// Does what the main window does with these calls, as far as storage goes.
class TTestHooks : public TMainWindowHooks {
 public:
  explicit TTestHooks(TDataModuleDM& Dm) : FDm(Dm) {}

  struct TInfo {
    QString Title, White, Black, Yellow, Brown;
  };
  std::vector<TInfo> Infos;
  struct TAfterMove {
    bool Send, Pass, Loading;
    int Status;
  };
  std::vector<TAfterMove> AfterMoves;
  int Repeats = 0;
  bool HonourLoadingFlag = true;

  void SetGameInfo(const QString& Title, const QString&, const QString& WhiteCountry, const QString&,
                   const QString& BlackCountry, const QString&, const QString& YellowCountry, const QString&,
                   const QString& BrownCountry) override {
    Infos.push_back({Title, WhiteCountry, BlackCountry, YellowCountry, BrownCountry});
  }

  // The evaluation, then its storing step: local play stores a finished
  // position and every position that is sent.
  void AfterMove(bool Send, bool Pass) override {
    AfterMoves.push_back({Send, Pass, FDm.LoadingPosition(), FDm.Game->Status});
    Play::AfterMove(*FDm.Game, Pass);
    const bool skip = HonourLoadingFlag && FDm.LoadingPosition();
    if (!skip && FDm.Game->Mode == gmLocal && (FDm.Game->Status == gsOver || Send)) FDm.SaveLocalMove();
  }

  // The local restart.
  void RepeatGame() override {
    ++Repeats;
    FDm.ClearMoves();
    Play::RepeatGame(*FDm.Game);
    FDm.SaveLocalMove();
    AfterMove(false, false);
  }

 private:
  TDataModuleDM& FDm;
};

class DataFixture : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString DbFile;
  std::vector<TMsgRequest> Boxes;
  std::unique_ptr<TDataModuleDM> Dm;
  std::unique_ptr<TTestHooks> Hooks;
  TGame* Game = nullptr;

  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    SetProgramBasePath(Dir.filePath("quorvalint"));
    DbFile = Dir.filePath("quorvalint.dat");
    SetMessageAnswerer([this](const TMsgRequest& r) {
      Boxes.push_back(r);
      return TMsgResult::Ok;
    });
    TGame::FreeGame();
    Game = TGame::GetGame();
    Game->Mode = gmLocal;
  }

  void TearDown() override {
    if (Dm) Dm->DataModuleDestroy();
    Dm.reset();
    SetMessageAnswerer(nullptr);
    SetProgramBasePath({});
    TGame::FreeGame();
  }

  void CopyPrepared() { ASSERT_TRUE(QFile::copy(QV_PREPARED_DATABASE, DbFile)); }

  // Changes the copy before the module opens it.
  void Alter(const QString& Sql) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "alter");
      db.setDatabaseName(DbFile);
      ASSERT_TRUE(db.open());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(Sql)) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("alter");
  }

  void Open() {
    Dm = std::make_unique<TDataModuleDM>();
    Hooks = std::make_unique<TTestHooks>(*Dm);
    Dm->Hooks = Hooks.get();
    Dm->DemoPauseMs = 0;
    Dm->DataModuleCreate();
  }

  void OpenCopy() {
    CopyPrepared();
    Open();
  }

  // Reads the file through a connection of its own, so that only committed
  // rows are seen.
  QVariant Scalar(const QString& Sql) {
    QVariant v;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
      db.setDatabaseName(DbFile);
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(Sql)) << q.lastError().text().toStdString();
      if (q.next()) v = q.value(0);
    }
    QSqlDatabase::removeDatabase("check");
    return v;
  }
  int Count(const QString& Table) { return Scalar("select count(*) from " + Table).toInt(); }
  int MaxId() { return Scalar("select max(_id) from moves").toInt(); }

  // Writes through the module's own connection, committed at once.
  void Write(const QString& Sql) {
    QSqlQuery q(Dm->SQLite3ConnectionDB);
    ASSERT_TRUE(q.exec(Sql)) << q.lastError().text().toStdString();
    q.finish();
    Dm->CommitRetaining();
  }

  // Stores a start position with the given status and move text.
  void StoreStart(int Status, const char* MoveText) {
    Game->Status = Status;
    for (int i = 0; i < 4; ++i) {
      Game->State[i] = psBothCastlings;
      Game->VexarMovesLeft[i] = 7;
      Game->Pawn[i] = -1;
    }
    Game->Draw = 0;
    Game->VexarMovesPerPlayer = 7;
    Game->SetupStartPosition();
    Game->MoveText = MoveText;
    Dm->SaveLocalMove();
  }
};
