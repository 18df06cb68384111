/*
 * Detects, on X11, the window manager's request to close a window while a modal window blocks it,
 * and passes it on as a queued callback. WatchBlockedClose interns the two protocol atoms once,
 * installs a TBlockedCloseFilter on the application and removes and deletes it when the watched
 * window is destroyed.
 */
#include "UnitCloseRequest.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

#if QT_CONFIG(xcb)
// Interns Name, creating the atom if the server lacks it, and waits for the reply; on failure the
// result is XCB_ATOM_NONE, and freeing a null reply does nothing.
xcb_atom_t Atom(xcb_connection_t* Connection, const char* Name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(Name)), Name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The window manager's WM_DELETE_WINDOW message for the watched window.
class TBlockedCloseFilter : public QAbstractNativeEventFilter {
 public:
  TBlockedCloseFilter(QWidget* Window, std::function<void()> OnBlockedClose, xcb_atom_t Protocols,
                      xcb_atom_t Delete)
      : FWindow(Window), FOnBlockedClose(std::move(OnBlockedClose)), FProtocols(Protocols), FDelete(Delete) {}

  bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
    if (Type != "xcb_generic_event_t" || !FWindow) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(Message);
    // The mask drops the high bit of the response type, which marks an event sent by another
    // client, as a close request from the window manager is.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (message->format != 32 || message->type != FProtocols || message->data.data32[0] != FDelete) return false;
    if (message->window != FWindow->winId() || !QApplication::activeModalWidget()) return false;
    // Not from inside the window system's dispatch: the handler closes windows.
    QMetaObject::invokeMethod(FWindow, FOnBlockedClose, Qt::QueuedConnection);
    // False in every case, so the toolkit still handles the event as it would without the filter.
    return false;
  }

 private:
  // A guarded pointer: it becomes null when the window goes, and the first test above then lets
  // every event pass.
  QPointer<QWidget> FWindow;
  std::function<void()> FOnBlockedClose;
  xcb_atom_t FProtocols;
  xcb_atom_t FDelete;
};
#endif

}  // namespace

void WatchBlockedClose(QWidget* Window, std::function<void()> OnBlockedClose) {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // No X11 connection, as under another platform plugin: nothing is watched.
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  auto* filter = new TBlockedCloseFilter(Window, std::move(OnBlockedClose), Atom(connection, "WM_PROTOCOLS"),
                                         Atom(connection, "WM_DELETE_WINDOW"));
  qApp->installNativeEventFilter(filter);
  // The filter lives exactly as long as Window.
  QObject::connect(Window, &QObject::destroyed, qApp, [filter] {
    qApp->removeNativeEventFilter(filter);
    delete filter;
  });
#else
  (void)Window;
  (void)OnBlockedClose;
#endif
}
