// Work done inside the modal windows of these tests, and the database reads
// they check.
#pragma once

#include <QDialog>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "UnitDM.h"

namespace local {

// Runs Work once Dialog is shown and active, inside its modal loop; a
// window still open afterwards is left to the caller's Work to close.
inline void WhenShown(QDialog* Dialog, std::function<void()> Work) {
  QTimer::singleShot(0, Dialog, [Dialog, Work] {
    QTRY_VERIFY_WITH_TIMEOUT(Dialog->isVisible(), 2000);
    (void)QTest::qWaitForWindowActive(Dialog, 2000);
    Work();
    // A failed check must not leave the test waiting in the window's loop.
    if (QTest::currentTestFailed() && Dialog->isVisible()) Dialog->hide();
  });
}

inline int Count(const QString& Sql) {
  QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
  if (!q.exec(Sql) || !q.next()) return -1;
  return q.value(0).toInt();
}

inline void Exec(const QString& Sql) {
  QSqlQuery q(DataModuleDM->SQLite3ConnectionDB);
  QVERIFY2(q.exec(Sql), qPrintable(Sql));
  q.finish();
  DataModuleDM->CommitRetaining();
}

}  // namespace local
