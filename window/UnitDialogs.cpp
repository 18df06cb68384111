/*
 * Shows every message box of the program, unless the program has ended or an answerer takes the
 * requests instead. ShowMessageBox checks GEnded first, then GAnswerer, and only then builds a
 * real box parented to FrontWindow; the notice, error and question forms all pass through it.
 */
#include "UnitDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "UnitType.h"

namespace {
// While set, it receives every request that GEnded lets through.
TMsgAnswerer GAnswerer;
bool GEnded = false;

// The program's window in front: the modal window on top, else the active
// window, else the main window, so that a box never hides behind the program
// while it is not the active application.
QWidget* FrontWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // Only a visible, parentless plain window qualifies; with none, the result is null and the box
  // opens without a parent.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->isWindow() && !w->parentWidget() && w->windowType() == Qt::Window) return w;
  return nullptr;
}
}  // namespace

void SetMessageBoxesEnded(bool Ended) { GEnded = Ended; }

void SetMessageAnswerer(TMsgAnswerer Answerer) { GAnswerer = std::move(Answerer); }

QString TypeText(const char* Text) { return QCoreApplication::translate("unittype", Text); }

TMsgResult ShowMessageBox(const QString& Text, const QString& Caption, TMsgIcon Icon, TMsgButtons Buttons) {
  // Any Yes/No form reads No here, so a question never confirms an action once the program is
  // ending.
  if (GEnded) return Buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::No;
  if (GAnswerer) return GAnswerer(TMsgRequest{Text, Caption, Icon, Buttons});

  QMessageBox box(FrontWindow());
  box.setText(Text);
  box.setWindowTitle(Caption);
  switch (Icon) {
    case TMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case TMsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case TMsgIcon::Question: box.setIcon(QMessageBox::Question); break;
  }
  // The program carries its own button texts: the toolkit's translations
  // need not be installed.
  if (Buttons != TMsgButtons::Ok) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // YesNo makes Yes the default and YesNoDefaultNo makes No; Escape answers No in both cases.
    box.setDefaultButton(Buttons == TMsgButtons::YesNo ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("TMessageBox", "Yes"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("TMessageBox", "No"));
    return box.exec() == QMessageBox::Yes ? TMsgResult::Yes : TMsgResult::No;
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("TMessageBox", "OK"));
  // With one button the result of exec is ignored: the box always reports Ok.
  box.exec();
  return TMsgResult::Ok;
}

void ShowNotice(const QString& Text) { ShowMessageBox(Text, TypeText(cap_attention), TMsgIcon::Information); }

void ShowError(const QString& Text) { ShowMessageBox(Text, TypeText(cap_error), TMsgIcon::Error); }

bool AskYesNo(const QString& Text) {
  return ShowMessageBox(Text, TypeText(cap_attention), TMsgIcon::Question, TMsgButtons::YesNo) == TMsgResult::Yes;
}

// The toolkit stacks override cursors, so nested wait cursors each restore only their own level.
TWaitCursor::TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

TWaitCursor::~TWaitCursor() { QApplication::restoreOverrideCursor(); }
