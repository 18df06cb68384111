// The one way the program shows a message box, and the one way it reads a
// text of the shared text table in the interface language.
#pragma once

#include <QString>
#include <functional>

class QWidget;

enum class TMsgIcon { Information, Warning, Error, Question };
// YesNoDefaultNo: Enter answers No, for a question whose Yes starts again.
enum class TMsgButtons { Ok, YesNo, YesNoDefaultNo };
enum class TMsgResult { Ok, Yes, No };

struct TMsgRequest {
  QString Text;
  QString Caption;
  TMsgIcon Icon = TMsgIcon::Information;
  TMsgButtons Buttons = TMsgButtons::Ok;
};

// A modal message box over the program's window in front (the modal window
// on top, else the active window, else the main window), so that it never
// hides behind the program while another application is active; returns the
// button chosen.
TMsgResult ShowMessageBox(const QString& Text, const QString& Caption, TMsgIcon Icon,
                          TMsgButtons Buttons = TMsgButtons::Ok);

// The common forms: a notice ("Attention!"), a local failure ("Error!") and a
// Yes/No question ("Attention!").
void ShowNotice(const QString& Text);
void ShowError(const QString& Text);
bool AskYesNo(const QString& Text);

// While the program ends, no box is shown any more: questions read No,
// notices are dropped.
void SetMessageBoxesEnded(bool Ended);

// Tests answer the boxes themselves: while an answerer is set, no box is shown
// and every request goes to it.
using TMsgAnswerer = std::function<TMsgResult(const TMsgRequest&)>;
void SetMessageAnswerer(TMsgAnswerer Answerer);

// The hourglass while a request waits, the default cursor on every way out.
class TWaitCursor {
 public:
  TWaitCursor();
  ~TWaitCursor();
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// A text of the shared table (the "unittype" context), translated.
QString TypeText(const char* Text);
