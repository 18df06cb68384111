// What the transport tests share: a data module pointed at a settings file of
// the test's own, and a record of every message box instead of showing it.
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitPaths.h"

struct TShownBox {
  QString Text;
  QString Caption;
  TMsgIcon Icon;
};

class TClientFixture {
 public:
  TClientFixture() {
    SetProgramBasePath(FDir.path() + QStringLiteral("/quorvalint"));
    SetMessageAnswerer([this](const TMsgRequest& r) {
      Boxes.push_back({r.Text, r.Caption, r.Icon});
      return TMsgResult::Ok;
    });
    if (!DataModuleDM) DataModuleDM = new TDataModuleDM;
  }
  ~TClientFixture() { SetMessageAnswerer(nullptr); }

  // Writes the section "Server" and makes the data module read it again.
  void Configure(const QString& Url, int TimeoutSeconds = 15) {
    {
      QSettings ini(FDir.path() + QStringLiteral("/quorvalint.ini"), QSettings::IniFormat);
      ini.setValue(QStringLiteral("Server/Url"), Url);
      ini.setValue(QStringLiteral("Server/Timeout"), TimeoutSeconds);
    }
    DataModuleDM->LoadServerConfig();
  }

  void LogInAs(const std::string& Email, const std::string& Password) {
    DataModuleDM->Game->Email = Email;
    DataModuleDM->Game->Codeword = Password;
  }

  QString Folder() const { return FDir.path(); }

  std::vector<TShownBox> Boxes;

 private:
  QTemporaryDir FDir;
};
