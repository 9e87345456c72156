// Work that runs each time the event loop is about to wait, after every handler: picture views
// turning drawing into repaints, scroll boxes following children that grew.
//
// All of it hangs on one hook of the event loop, not one per control: the card editor has some
// sixty views and four scroll boxes and wakes every 10 ms for its refresh timer, and a signal
// with sixty-four receivers cost more than all the work they did. Each piece of work is expected
// to find nothing to do cheaply, without touching a widget.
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

// Runs every task once, as the event loop does before it waits.
void RunIdleTasks();

}  // namespace forms
