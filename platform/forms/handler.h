// The one road by which the layer runs the program's event handlers.
#pragma once

#include <functional>
#include <utility>

namespace forms {

// Runs one handler. An exception that escapes it ends the handler there; a silent abort
// (EAbort) shows nothing, anything else is reported by the application's standard error box,
// after any mouse capture was released. The program then goes on with the next event.
void RunHandler(const std::function<void()>& body);

// How many handlers are running now, one inside another: a handler that waits for a modal box
// or dialog counts while the handlers of the box's own loop run. 0 outside every handler.
[[nodiscard]] int RunningHandlers();

// Raises an event if a handler is assigned to it.
template <class Event, class... Args>
void Fire(const Event& event, Args&&... args) {
  if (!event) return;
  RunHandler([&] { event(std::forward<Args>(args)...); });
}

}  // namespace forms
