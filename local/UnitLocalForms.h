// What the windows of this folder share: the dialog frame, the key preview
// that turns Esc into a close request, the list and tool-bar conventions of
// the list windows, and the way web pages and the help file are opened.
#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class QDialog;
class QPlainTextEdit;
class QTableWidget;
class QToolBar;
class QWidget;

// Single border with the system menu only, Tahoma 13 pixels, fixed size.
void SetupDialogFrame(QDialog* Form);

// Keys previewed by the form: Esc pressed anywhere inside it is consumed and
// asks the window to close, so that its close checks run.
void InstallEscapeClose(QDialog* Form);

// The memos take no line breaks: Enter starts no new line.
void BlockLineBreaks(QPlainTextEdit* Memo);

// A read-only report list: whole-row selection, grid lines, the selection
// still shown without focus, header clicks ignored, vertical scrolling only.
void SetupReportList(QTableWidget* List);
// Scrolls the row into view, selects it and gives it the focus.
void SelectListRow(QTableWidget* List, int Row);

// 32 x 32 buttons with hints; the icons come from the main window's list.
void SetupListToolBar(QToolBar* Bar);

// Opens a web page or a local file in the system's browser; false when the
// system could not. Tests put their own opener in place.
using TUrlOpener = std::function<bool(const QUrl&)>;
bool OpenInBrowser(const QUrl& Url);
void SetUrlOpener(TUrlOpener Opener);
