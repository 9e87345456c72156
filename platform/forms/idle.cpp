#include "forms/idle.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/dirty_list.h"

namespace forms {
namespace {

struct IdleTasks {
  // A task destroyed while the tasks run leaves a null here until the run ends.
  std::vector<IdleTask*> tasks;
  int running = 0;
  // The surface marks seen at the start of the last run, and whether anything woke the tasks
  // since.
  std::uint64_t marks_seen = 0;
  bool woken = true;
  long runs = 0;
  // The dispatcher the hook hangs on; a new one (a new application) gets the hook anew.
  QPointer<QAbstractEventDispatcher> hooked;
};

IdleTasks& Tasks() {
  static IdleTasks tasks;
  return tasks;
}

void Hook() {
  IdleTasks& all = Tasks();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr || dispatcher == all.hooked) return;
  all.hooked = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                   [] { (void)RunIdleTasksIfDue(); });
}

}  // namespace

IdleTask::IdleTask(std::function<void()> work) : work_(std::move(work)) {
  Hook();
  Tasks().tasks.push_back(this);
  WakeIdleTasks();
}

IdleTask::~IdleTask() {
  IdleTasks& all = Tasks();
  const auto found = std::find(all.tasks.begin(), all.tasks.end(), this);
  if (found == all.tasks.end()) return;
  if (all.running > 0) {
    *found = nullptr;
  } else {
    all.tasks.erase(found);
  }
}

void RunIdleTasks() {
  IdleTasks& all = Tasks();
  // Taken before the tasks run: a mark that a task itself makes brings one more run.
  all.marks_seen = gdi::DirtyList::MarksEver();
  all.woken = false;
  ++all.runs;
  ++all.running;
  // By index: a task may make or destroy others (the new ones run in this pass too).
  for (std::size_t i = 0; i < all.tasks.size(); ++i) {
    if (const IdleTask* task = all.tasks[i]) task->Run();
  }
  if (--all.running == 0) std::erase(all.tasks, nullptr);
}

void WakeIdleTasks() {
  Tasks().woken = true;
}

bool RunIdleTasksIfDue() {
  const IdleTasks& all = Tasks();
  if (!all.woken && all.marks_seen == gdi::DirtyList::MarksEver()) return false;
  RunIdleTasks();
  return true;
}

long IdleRuns() {
  return Tasks().runs;
}

}  // namespace forms
