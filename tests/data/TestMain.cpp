#include <gtest/gtest.h>

#include <QApplication>

// The data module shows its failures through the message-box helper and the
// demonstration lets the event loop paint: both want an application object.
int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
