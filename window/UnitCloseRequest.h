// A close box clicked while a modal window is open: the toolkit drops the
// window system's request for the blocked window. On X11 the request is seen
// here before that, so that closing the program never waits for its boxes.
#pragma once

#include <functional>

class QWidget;

// Calls OnBlockedClose, from the event loop, whenever the window system asks
// to close Window while a modal window blocks it. Without X11 it does nothing.
// Ends with Window.
void WatchBlockedClose(QWidget* Window, std::function<void()> OnBlockedClose);
