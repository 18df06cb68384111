#include <QApplication>

#include "UnitQuorvalint.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  CreateApplicationWindows();
  FormQuorvalint->show();
  const int result = app.exec();
  DestroyApplicationWindows();
  return result;
}
