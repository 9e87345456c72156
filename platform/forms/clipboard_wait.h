// Work that blocks on another program, run on a thread of its own while this thread's event loop
// goes on: the window repaints and the timers tick. Input (keys, the mouse, the close box) waits
// until the work is done, so that no command starts in the middle of the one that waits and
// every handler still runs to its end before the next command is taken.
#pragma once

#include <functional>

namespace forms {

// Runs the work and returns once it is done; false, with nothing run, when another such wait is
// already running on this thread (a timer's handler that reads the clipboard during a paste
// finds nothing there rather than waiting inside the wait). Where no event loop can run (no
// application, another thread, the application closing down) the work runs here, blocking.
// An exception of the work is thrown here.
[[nodiscard]] bool RunServingEvents(const std::function<void()>& work);

}  // namespace forms
