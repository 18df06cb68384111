#include <QApplication>
#include <QMainWindow>

#include "UnitType.h"
#include "UnitDialogs.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(TypeText(cap_main_title));
  window.setFixedSize(1354, 660);
  window.show();
  return app.exec();
}
