// What the windows of this folder share: the dialog frame, the key preview
// that turns Esc into a close request, and the way web pages and the help
// file are opened. The list windows' conventions are in window/UnitLists.h.
#pragma once

#include <QObject>
#include <QUrl>
#include <functional>

class QDialog;
class QWidget;

// Single border with the system menu only, Tahoma 13 pixels, fixed size.
void SetupDialogFrame(QDialog* Form);

// Keys previewed by the form: Esc pressed anywhere inside it is consumed and
// asks the window to close, so that its close checks run.
void InstallEscapeClose(QDialog* Form);

// Opens a web page or a local file in the system's browser; false when the
// system could not. Tests put their own opener in place.
using TUrlOpener = std::function<bool(const QUrl&)>;
bool OpenInBrowser(const QUrl& Url);
void SetUrlOpener(TUrlOpener Opener);
