/*
 * Builds file paths from one base: the executable's folder and name without extension, or, once
 * SetProgramBasePath has set one, that base for every later call.
 */
#include "UnitPaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString GBasePath;  // folder and base name, without extension

QString BasePath() {
  if (!GBasePath.isEmpty()) return GBasePath;
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  return exe.absolutePath() + '/' + exe.completeBaseName();
}
}  // namespace

QString ProgramFilePath(const QString& Extension) { return BasePath() + Extension; }

QString ProgramFolder() { return QFileInfo(BasePath()).absolutePath(); }

void SetProgramBasePath(const QString& FolderAndBaseName) { GBasePath = FolderAndBaseName; }
