/*
 * Runs a blocking function on a temporary thread while the calling thread processes events, or in
 * place when that is not possible. One flag, held by a scope object for the whole call, turns
 * nested calls away. The worker announces its end by an atomic flag and an empty posted call.
 */
#include "forms/clipboard_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace forms {
namespace {

bool& Waiting() {
  static bool waiting = false;
  return waiting;
}

[[nodiscard]] bool CanRunEventLoop() {
  QCoreApplication* application = QCoreApplication::instance();
  return application != nullptr && !QCoreApplication::closingDown() &&
         QThread::currentThread() == application->thread() &&
         QAbstractEventDispatcher::instance() != nullptr;
}

class WaitingScope {
 public:
  WaitingScope() { Waiting() = true; }
  ~WaitingScope() { Waiting() = false; }
  WaitingScope(const WaitingScope&) = delete;
  WaitingScope& operator=(const WaitingScope&) = delete;
};

}  // namespace

bool RunServingEvents(const std::function<void()>& work) {
  if (Waiting()) return false;
  const WaitingScope scope;
  if (!CanRunEventLoop()) {
    // An exception thrown here leaves directly, and the scope object still clears the flag.
    work();
    return true;
  }
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::exception_ptr failure;
  std::thread worker;
  try {
    worker = std::thread([&work, &failure, done] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      // Stored before the wake-up is posted, so the loop finds it true once woken. The post stays
      // queued if the loop is not asleep yet, so the wake-up is not lost.
      done->store(true, std::memory_order_release);
      // Wakes the loop below, which may be asleep waiting for an event.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    // No thread to be had: the window waits, but the work is done.
    work();
    return true;
  }
  while (!done->load(std::memory_order_acquire)) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  // The worker holds references to work and failure, so it must have ended before failure is read
  // or this frame goes away.
  worker.join();
  if (failure) std::rethrow_exception(failure);
  return true;
}

}  // namespace forms
