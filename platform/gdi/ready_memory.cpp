#include "ready_memory.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "background_release.h"
#include "pixel_memory.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace gdi {

namespace {

// Each background thread asks the system for this much at a time, so that the threads share
// the work and a taker that comes early finds the front supplied first.
constexpr std::size_t kPopulateChunk = std::size_t{16} << 20;

std::size_t RoundToHugePages(std::size_t bytes) {
  return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

// Has the system supply the pages of a range without writing to them, so that someone who
// already took the range may write there meanwhile. Where the system cannot, the pages are
// supplied at the first write as usual.
void Populate(unsigned char* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  (void)::madvise(start, bytes, MADV_POPULATE_WRITE);
#else
  (void)start;
  (void)bytes;
#endif
}

// How many threads share the supplying of pages: a few, so that the system's page clearing runs
// in parallel without taking the whole machine.
unsigned PopulateThreads() {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::clamp(cores / 4, 1u, 4u);
}

// A mapping given back on the background release thread: returning hundreds of megabytes of
// present pages takes a while.
void UnmapInBackground(unsigned char* start, std::size_t bytes) {
  if (start == nullptr || bytes == 0) return;
  try {
    ReleaseInBackground(std::shared_ptr<const void>(
        start, [bytes](const void* p) { UnmapPixels(const_cast<void*>(p), bytes); }));
  } catch (...) {
    // No memory for the holder: its deleter has unmapped the range here.
  }
}

// One for the whole process, never destroyed: its threads outlive main.
class Ready {
 public:
  static Ready& Instance() {
    static Ready* const instance = new Ready;
    return *instance;
  }

  void Request(std::size_t bytes) {
    bytes = RoundToHugePages(bytes);
    unsigned char* old_start = nullptr;
    std::size_t old_bytes = 0;
    {
      const std::lock_guard lock(mutex_);
      if (std::size_t(end_ - front_) >= bytes) return;
      old_start = front_;
      old_bytes = std::size_t(end_ - front_);
      front_ = end_ = next_ = nullptr;
      auto* start = static_cast<unsigned char*>(MapOnHugePages(bytes));
      if (start != nullptr) {
        front_ = next_ = start;
        end_ = start + bytes;
        StartWorkers();
      }
    }
    UnmapInBackground(old_start, old_bytes);
    wake_.notify_all();
  }

  void* Take(std::size_t bytes, std::size_t& taken) {
    const std::size_t rounded = RoundToHugePages(bytes);
    const std::lock_guard lock(mutex_);
    if (rounded == 0 || std::size_t(end_ - front_) < rounded) return nullptr;
    unsigned char* start = front_;
    front_ += rounded;
    next_ = std::max(next_, front_);
    taken = rounded;
    return start;
  }

  void Release() {
    unsigned char* start = nullptr;
    std::size_t bytes = 0;
    {
      const std::lock_guard lock(mutex_);
      start = front_;
      bytes = std::size_t(end_ - front_);
      front_ = end_ = next_ = nullptr;
    }
    UnmapInBackground(start, bytes);
  }

  std::size_t Bytes() {
    const std::lock_guard lock(mutex_);
    return std::size_t(end_ - front_);
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return next_ >= end_ && busy_ == 0; });
  }

 private:
  // Called with the lock held.
  void StartWorkers() {
    if (workers_started_) return;
    workers_started_ = true;
    for (unsigned i = 0; i < PopulateThreads(); ++i) {
      try {
        std::thread([this] { Run(); }).detach();
      } catch (const std::system_error&) {
        // Fewer threads, or none: the pages are then supplied at their first write.
      }
    }
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return next_ < end_; });
      unsigned char* start = next_;
      const std::size_t bytes = std::min(kPopulateChunk, std::size_t(end_ - next_));
      next_ += bytes;
      ++busy_;
      lock.unlock();
      Populate(start, bytes);
      lock.lock();
      --busy_;
      if (next_ >= end_ && busy_ == 0) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  // The ready memory is [front_, end_); the pages from next_ on are not yet asked for.
  unsigned char* front_ = nullptr;
  unsigned char* end_ = nullptr;
  unsigned char* next_ = nullptr;
  int busy_ = 0;
  bool workers_started_ = false;
};

}  // namespace

void ReadyLargeMemory(std::size_t bytes) {
  if (bytes < kLargePixelBytes) return;
  Ready::Instance().Request(bytes);
}

void* TakeReadyMemory(std::size_t bytes, std::size_t& taken) {
  return Ready::Instance().Take(bytes, taken);
}

void ReleaseReadyMemory() {
  Ready::Instance().Release();
}

void PopulateInParallel(void* start, std::size_t bytes) {
  auto* const first = static_cast<unsigned char*>(start);
  const std::size_t chunks = (bytes + kPopulateChunk - 1) / kPopulateChunk;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < chunks; i = next++)
      Populate(first + i * kPopulateChunk, std::min(kPopulateChunk, bytes - i * kPopulateChunk));
  };
  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(PopulateThreads(), chunks) - 1;
  for (std::size_t i = 0; i < wanted; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the caller does the rest
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

std::size_t ReadyMemoryBytes() {
  return Ready::Instance().Bytes();
}

void WaitForReadyMemory() {
  Ready::Instance().WaitIdle();
}

}  // namespace gdi
