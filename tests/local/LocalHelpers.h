// The database reads of these tests; work inside their modal windows is
// WhenShown of the window tests' fixture.
#pragma once

#include <QDialog>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "UnitDM.h"
#include "WindowFixture.h"

namespace local {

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
