// The program's windows as the program creates them, on a folder of their
// own, with an in-memory keyring and message boxes answered by the test.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>
#include <QtTest>
#include <functional>
#include <memory>

#include "UnitDialogs.h"
#include "UnitLocalForms.h"
#include "UnitPasswordStore.h"
#include "UnitPaths.h"
#include "UnitQuorvalint.h"
#include "UnitTooltip.h"

class TMemoryPasswordStore : public TPasswordStore {
 public:
  QMap<QString, QString> Items;
  // A system without a keyring: nothing is read or kept.
  bool Missing = false;
  int Writes = 0;
  bool Read(const QString& Email, QString& Password) override {
    if (Missing || !Items.contains(Email)) return false;
    Password = Items.value(Email);
    return true;
  }
  bool Write(const QString& Email, const QString& Password) override {
    ++Writes;
    if (Missing || Email.isEmpty()) return false;
    Items[Email] = Password;
    return true;
  }
  void Remove(const QString& Email) override { Items.remove(Email); }
};

// The rules window opens by itself after the first login of a run; the
// fixture counts it and, unless a test wants it, closes it again.
class TRulesWindowWatch : public QObject {
 public:
  bool CloseAtOnce = true;
  int Shown = 0;
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Show && Watched == FormTooltip) {
      ++Shown;
      if (CloseAtOnce)
        QTimer::singleShot(0, FormTooltip, [] {
          // Closed once it is active, so that the activation does not come
          // after the close and leave a hidden window active.
          (void)QTest::qWaitForWindowActive(FormTooltip, 2000);
          FormTooltip->reject();
        });
    }
    return false;
  }
};

namespace modal {
inline QByteArray NotOpened(const QDialog* Dialog) {
  return QByteArray(Dialog->metaObject()->className()) + " did not open";
}

// Work inside Dialog's modal loop, run by a timer on Context.
inline void RunInside(QObject* Context, QDialog* Dialog, std::function<void()> Work) {
  QTimer::singleShot(0, Context, [Dialog, Work] {
    QTRY_VERIFY2_WITH_TIMEOUT(Dialog->isVisible(), modal::NotOpened(Dialog).constData(), 2000);
    (void)QTest::qWaitForWindowActive(Dialog, 2000);
    Work();
    // A failed check must not leave the test waiting in the window's loop.
    if (QTest::currentTestFailed() && Dialog->isVisible()) Dialog->hide();
  });
}
}  // namespace modal

// Runs Work once Dialog is shown and active, inside its modal loop: the test
// goes on to open it. A dialog that does not show within two seconds of the
// next event processing fails the test; one Work leaves open is the caller's.
inline void WhenShown(QDialog* Dialog, std::function<void()> Work) { modal::RunInside(Dialog, Dialog, std::move(Work)); }

// The same around Open, the code that shows Dialog modally: a dialog that
// Open did not show fails the test as soon as Open returns, and a dialog
// Work leaves open is closed.
inline void WhenShown(QDialog* Dialog, const std::function<void()>& Open, std::function<void()> Work) {
  auto ran = std::make_shared<bool>(false);
  {
    QObject pending;  // ends the timer with this scope when Open showed nothing
    modal::RunInside(&pending, Dialog, [Dialog, Work, ran] {
      *ran = true;
      Work();
      if (Dialog->isVisible()) Dialog->reject();
    });
    Open();
  }
  QVERIFY2(*ran, modal::NotOpened(Dialog).constData());
}

class TWindowFixture {
 public:
  TRulesWindowWatch RulesWindow;
  QTemporaryDir Dir;
  TMemoryPasswordStore Keyring;
  QVector<TMsgRequest> Messages;

  TWindowFixture() {
    SetProgramBasePath(Dir.path() + QStringLiteral("/quorvalint"));
    // The program expects its prepared database beside it.
    QFile::copy(QStringLiteral(QV_PREPARED_DATABASE), Dir.path() + QStringLiteral("/quorvalint.dat"));
    SetPasswordStore(&Keyring);
    QCoreApplication::instance()->installEventFilter(&RulesWindow);
    // No test opens a real browser; those that look at the address set their own.
    SetUrlOpener([](const QUrl&) { return true; });
    Answer(TMsgResult::Ok);
  }
  ~TWindowFixture() {
    DestroyApplicationWindows();
    QCoreApplication::instance()->removeEventFilter(&RulesWindow);
    SetMessageAnswerer({});
    SetUrlOpener({});
    SetPasswordStore(nullptr);
    SetProgramBasePath(QString());
  }

  // Every box is kept in Messages; a question is answered Question, any
  // other box OK.
  void Answer(TMsgResult Question) {
    SetMessageAnswerer([this, Question](const TMsgRequest& r) {
      Messages.append(r);
      return r.Buttons == TMsgButtons::Ok ? TMsgResult::Ok : Question;
    });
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
