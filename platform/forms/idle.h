// Work that runs each time the event loop is about to wait, after every handler: picture views
// turning drawing into repaints, scroll boxes following children that grew.
//
// All of it hangs on one hook of the event loop, not one per control: the card editor has some
// sixty views and four scroll boxes and wakes every 10 ms for its refresh timer, and a signal
// with sixty-four receivers cost more than all the work they did. Each piece of work is expected
// to find nothing to do cheaply, without touching a widget.
//
// Most waits follow a timer tick that changed nothing, so the hook runs the tasks only when
// something they look at may have changed since their last run: a mark on any surface (drawing)
// or a wake-up (a control that moved, resized, showed, hid or changed its parent, a new task).
// A quiet wake-up of the loop then touches none of the views and boxes.
#pragma once

#include <functional>

namespace forms {

class IdleTask {
 public:
  // Runs the work before each wait of the event loop of this thread, from now until the task
  // is destroyed. Tasks run in the order they were made.
  explicit IdleTask(std::function<void()> work);
  ~IdleTask();
  IdleTask(const IdleTask&) = delete;
  IdleTask& operator=(const IdleTask&) = delete;

  void Run() const { work_(); }

 private:
  std::function<void()> work_;
};

// Runs every task once.
void RunIdleTasks();

// Something the tasks look at may have changed: the next wait runs them.
void WakeIdleTasks();

// What the event loop does before it waits: runs every task once if anything was drawn or woke
// them since their last run. Returns whether they ran.
bool RunIdleTasksIfDue();

// How often the tasks ran, for tests that count the work of a wait.
[[nodiscard]] long IdleRuns();

}  // namespace forms
