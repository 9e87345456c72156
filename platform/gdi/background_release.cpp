#include "background_release.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace gdi {

namespace {

// One worker for the whole process, started on first use. It is never stopped: buffers still
// queued when the program ends are returned by the system with the rest of the process.
class Releaser {
 public:
  static Releaser* Instance() {
    // Deliberately never destroyed, so that surfaces released during static destruction still
    // find it; the worker thread outlives main.
    static Releaser* const instance = Start();
    return instance;
  }

  void Push(std::shared_ptr<const void> holder) {
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(std::move(holder));
    }
    wake_.notify_one();
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  static Releaser* Start() {
    auto* releaser = new Releaser;
    try {
      std::thread([releaser] { releaser->Run(); }).detach();
    } catch (const std::system_error&) {
      delete releaser;
      return nullptr;
    }
    return releaser;
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !queue_.empty(); });
      std::shared_ptr<const void> holder = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      holder.reset();
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<const void>> queue_;
  bool busy_ = false;
};

}  // namespace

void ReleaseInBackground(std::shared_ptr<const void> holder) {
  if (!holder) return;
  if (Releaser* releaser = Releaser::Instance()) {
    releaser->Push(std::move(holder));
  }
  // Without a worker the holder is dropped here, on the caller's thread.
}

void WaitForBackgroundReleases() {
  if (Releaser* releaser = Releaser::Instance()) releaser->WaitIdle();
}

}  // namespace gdi
