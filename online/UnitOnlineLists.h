// What the list windows of server play share: the tool bar of 32 x 32
// buttons, the read-only report list, its one sort and its row colours, and
// the hourglass while a request waits.
#pragma once

#include <QApplication>
#include <QColor>
#include <QPixmap>
#include <QString>
#include <functional>

class QAction;
class QDialog;
class QTableWidget;
class QToolBar;
class QWidget;

// The light background of every odd row (counted from 0).
inline const QColor OddRowColor(255, 251, 240);

// A tool bar of 32 x 32 icon buttons with hints.
QToolBar* NewListToolBar(QWidget* Parent);
// An action of such a tool bar: icon Image of the main window's list.
QAction* NewListAction(QWidget* Parent, const QString& Caption, const QString& Hint, int Image);

// The Close command (Esc) of a list window: it rejects Window.
QAction* NewCloseAction(QDialog* Window);

// The Help command (F1) of a list window: it runs the main window's help
// command and shows only while the main window shows that command.
QAction* NewHelpAction(QWidget* Parent);

// Read-only, whole-row selection, grid lines, the selection shown without
// focus, no reaction to header clicks, no automatic sorting.
void SetupReportList(QTableWidget* List, const QStringList& Columns);

// Reorders the rows once by Compare (negative: Row1 first), which reads the
// rows by their current index.
void SortReportList(QTableWidget* List, const std::function<int(int Row1, int Row2)>& Compare);

// Odd rows light, even rows white; only the background.
void PaintReportRows(QTableWidget* List);

// Empties List and runs Load, which asks the server and fills it, without
// repainting in between. Emptying selects nothing: a window that acts on its
// selection sees only the one Load makes.
void ReloadReportList(QTableWidget* List, const std::function<void()>& Load);

// Selects and focuses a row and brings it into view.
void SelectReportRow(QTableWidget* List, int Row);

// The width of a column left at its default.
constexpr int DefaultColumnWidth = 50;

// Both ints as the compare handlers answer: 1, -1 or 0.
inline int CompareInts(int A, int B) { return A > B ? 1 : A < B ? -1 : 0; }

// The flag of a country code from the database; a null picture when there
// is none.
QPixmap CountryFlagPicture(const QString& Code);
