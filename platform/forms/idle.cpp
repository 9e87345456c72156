#include "forms/idle.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <algorithm>
#include <vector>

namespace forms {
namespace {

struct IdleTasks {
  // A task destroyed while the tasks run leaves a null here until the run ends.
  std::vector<IdleTask*> tasks;
  int running = 0;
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
                   [] { RunIdleTasks(); });
}

}  // namespace

IdleTask::IdleTask(std::function<void()> work) : work_(std::move(work)) {
  Hook();
  Tasks().tasks.push_back(this);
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
  ++all.running;
  // By index: a task may make or destroy others (the new ones run in this pass too).
  for (std::size_t i = 0; i < all.tasks.size(); ++i) {
    if (const IdleTask* task = all.tasks[i]) task->Run();
  }
  if (--all.running == 0) std::erase(all.tasks, nullptr);
}

}  // namespace forms
