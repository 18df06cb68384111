// What the list windows share, locally and in server play: the tool bar of
// 32 x 32 buttons with the main window's icons, and the read-only report
// list with its one sort, its row colours and the way one row is selected.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

class QAbstractItemView;
class QAction;
class QDialog;
class QTableWidget;
class QToolBar;
class QWidget;

// The light background of every odd row (counted from 0).
inline const QColor OddRowColor(255, 251, 240);
// Odd rows light, even rows white.
inline QColor ReportRowColor(int Row) { return Row % 2 ? OddRowColor : QColor(Qt::white); }

// Fixed 32 x 32 icon buttons with hints, the bar not movable. Call it once
// the actions are on the bar.
void SetupListToolBar(QToolBar* Bar);
// A new such bar with Actions in order; a null action places a separator.
QToolBar* NewListToolBar(QWidget* Parent, std::initializer_list<QAction*> Actions);
// An action for such a tool bar: icon Image of the main window's list.
QAction* NewListAction(QWidget* Parent, const QString& Caption, const QString& Hint, int Image);

// The Close command (Esc) of a list window: it rejects Window.
QAction* NewCloseAction(QDialog* Window);

// The Help command (F1) of a list window: it runs the main window's help
// command and shows only while the main window shows that command.
QAction* NewHelpAction(QWidget* Parent);

// The selection looks the same with and without focus.
void KeepSelectionVisible(QAbstractItemView* List);

// Read-only, whole-row selection, grid lines, the selection shown without
// focus, no reaction to header clicks, no automatic sorting. Without
// Columns the list keeps the columns it has.
void SetupReportList(QTableWidget* List, const QStringList& Columns = {});

// Reorders the rows once by Compare (negative: Row1 first), which reads the
// rows by their current index.
void SortReportList(QTableWidget* List, const std::function<int(int Row1, int Row2)>& Compare);

// Odd rows light, even rows white; only the background.
void PaintReportRows(QTableWidget* List);

// Empties List and runs Load, which asks the server and fills it, without
// repainting in between. Emptying selects nothing: a window that acts on its
// selection sees only the one Load makes.
void ReloadReportList(QTableWidget* List, const std::function<void()>& Load);

// Brings a row into view, selects it, makes it the keyboard's current row
// and focuses the list.
void SelectReportRow(QTableWidget* List, int Row);

// The width of a column left at its default.
constexpr int DefaultColumnWidth = 50;

// Both ints as the compare handlers answer: 1, -1 or 0.
inline int CompareInts(int A, int B) { return A > B ? 1 : A < B ? -1 : 0; }
