// The program's windows as the program creates them, on a folder of their
// own, with an in-memory keyring and message boxes answered by the test.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QVector>

#include "UnitDialogs.h"
#include "UnitPasswordStore.h"
#include "UnitPaths.h"
#include "UnitQuorvalint.h"

class TMemoryPasswordStore : public TPasswordStore {
 public:
  QMap<QString, QString> Items;
  bool Read(const QString& Email, QString& Password) override {
    if (!Items.contains(Email)) return false;
    Password = Items.value(Email);
    return true;
  }
  bool Write(const QString& Email, const QString& Password) override {
    if (Email.isEmpty()) return false;
    Items[Email] = Password;
    return true;
  }
  void Remove(const QString& Email) override { Items.remove(Email); }
};

class TWindowFixture {
 public:
  QTemporaryDir Dir;
  TMemoryPasswordStore Keyring;
  QVector<TMsgRequest> Messages;

  TWindowFixture() {
    SetProgramBasePath(Dir.path() + QStringLiteral("/quorvalint"));
    // The program expects its prepared database beside it.
    QFile::copy(QStringLiteral(QV_PREPARED_DATABASE), Dir.path() + QStringLiteral("/quorvalint.dat"));
    SetPasswordStore(&Keyring);
    SetMessageAnswerer([this](const TMsgRequest& r) {
      Messages.append(r);
      return TMsgResult::Ok;
    });
  }
  ~TWindowFixture() {
    DestroyApplicationWindows();
    SetMessageAnswerer({});
    SetPasswordStore(nullptr);
    SetProgramBasePath(QString());
  }

  QString IniPath() const { return Dir.path() + QStringLiteral("/quorvalint.ini"); }
  void WriteIni(const QByteArray& Text) const {
    QFile f(IniPath());
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(Text);
  }
  QByteArray ReadIni() const {
    QFile f(IniPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Creates the windows and shows the main window, as the program starts.
  void Start() {
    CreateApplicationWindows();
    FormQuorvalint->show();
  }
  // Closes the main window as its close box does, then removes the windows.
  void Stop() {
    if (FormQuorvalint) FormQuorvalint->close();
    DestroyApplicationWindows();
  }
};
