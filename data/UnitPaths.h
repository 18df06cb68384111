// Files that the program keeps beside its executable, named after it:
// the settings (".ini"), the database (".dat"), the help (".chm").
#pragma once

#include <QString>

// The executable's full path with its extension replaced by Extension
// (given with its dot).
QString ProgramFilePath(const QString& Extension);
// The folder of the executable: translations and sounds live there.
QString ProgramFolder();

// Tests point the program at a folder and base name of their own.
void SetProgramBasePath(const QString& FolderAndBaseName);
