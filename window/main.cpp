#include <QApplication>
#include <QFile>

#include "UnitDialogs.h"
#include "UnitQuorvalint.h"

namespace {

// Tests that run the program as a child process name a file here: every
// message box is then written to it as one line (caption, tab, text) instead
// of being shown, and answered with OK or No.
void AnswerBoxesInto(const QString& FileName) {
  SetMessageAnswerer([FileName](const TMsgRequest& Box) {
    QFile log(FileName);
    if (log.open(QIODevice::Append | QIODevice::Text))
      log.write((Box.Caption + u'\t' + QString(Box.Text).replace(u'\n', u' ') + u'\n').toUtf8());
    return Box.Buttons == TMsgButtons::Ok ? TMsgResult::Ok : TMsgResult::No;
  });
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (const QString log = qEnvironmentVariable("QUORVALINT_BOX_LOG"); !log.isEmpty()) AnswerBoxesInto(log);
  CreateApplicationWindows();
  // Without its database the program has said so and ends here, before the
  // main window shows anything that would need the database.
  if (DataModuleDM->TerminateRequested()) {
    DestroyApplicationWindows();
    return 1;
  }
  FormQuorvalint->show();
  const int result = app.exec();
  DestroyApplicationWindows();
  return result;
}
