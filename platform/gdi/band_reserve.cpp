#include "band_reserve.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include "pixel_memory.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace gdi {

namespace {

constexpr std::size_t kChunkBytes = kHugePageBytes;
constexpr std::size_t kPiecesPerChunk = kChunkBytes / kBandPieceBytes;
constexpr std::size_t kMaxChunks = kBandReserveCapBytes / kChunkBytes;
static_assert(kChunkBytes % kBandPieceBytes == 0);

// A reserve that nobody took from for this long gives its free chunks back.
constexpr auto kIdleRelease = std::chrono::minutes(2);

// The first write of a fresh page makes the system supply it: one fault for a huge page, or one
// per small page where huge pages are not to be had.
void MakePresent(void* chunk) {
  constexpr std::size_t kSmallPage = 4096;
  auto* bytes = static_cast<volatile unsigned char*>(chunk);
  for (std::size_t offset = 0; offset < kChunkBytes; offset += kSmallPage) bytes[offset] = 0;
}

// One reserve for the whole process, like the memory allocator it stands beside. Never
// destroyed: pieces may come back during static destruction.
class Reserve {
 public:
  static Reserve& Instance() {
    static Reserve* const instance = new Reserve;
    return *instance;
  }

  std::size_t Take(std::size_t wanted, std::vector<void*>& pieces) {
    wanted = std::min(wanted, kMaxChunks * kPiecesPerChunk);
    // Made room for first, so that no piece is lost to a failed allocation under the lock.
    pieces.reserve(pieces.size() + wanted);
    std::size_t taken = 0;
    std::size_t fill_to = 0;
    {
      const std::lock_guard lock(mutex_);
      taken_since_check_ = true;
      while (taken < wanted && !free_.empty()) {
        pieces.push_back(free_.back());
        free_.pop_back();
        ++taken;
      }
      // Fresh chunks cost what any fresh memory costs, but their pieces come back warm.
      while (taken < wanted && chunks_.size() + chunks_in_making_ < kMaxChunks) {
        auto* chunk = static_cast<unsigned char*>(MapOnHugePages(kChunkBytes));
        if (chunk == nullptr) break;
        chunks_.push_back(chunk);
        for (std::size_t i = 0; i < kPiecesPerChunk; ++i) {
          void* piece = chunk + i * kBandPieceBytes;
          if (taken < wanted) {
            pieces.push_back(piece);
            ++taken;
          } else {
            free_.push_back(piece);
          }
        }
      }
      // Twice the largest request of late is kept ready, up to the target: a program whose
      // surfaces are small never holds the memory that a large card's copies want.
      const std::size_t request = wanted * kBandPieceBytes;
      wanted_free_bytes_ =
          std::min(kBandReserveTargetBytes, std::max(wanted_free_bytes_, 2 * request));
      fill_to = free_.size() * kBandPieceBytes < wanted_free_bytes_ ? wanted_free_bytes_ : 0;
    }
    if (fill_to != 0) RequestFill(fill_to);
    return taken;
  }

  std::size_t TakeFree(std::size_t wanted, std::vector<void*>& pieces) {
    const std::lock_guard lock(mutex_);
    wanted = std::min(wanted, free_.size());
    pieces.reserve(pieces.size() + wanted);
    if (wanted != 0) taken_since_check_ = true;
    for (std::size_t i = 0; i < wanted; ++i) {
      pieces.push_back(free_.back());
      free_.pop_back();
    }
    return wanted;
  }

  void Return(void* piece) {
    const std::lock_guard lock(mutex_);
    // The capacity was reserved for every piece there can be, so this never allocates.
    free_.push_back(piece);
  }

  void RequestFill(std::size_t free_bytes) {
    {
      const std::lock_guard lock(mutex_);
      wanted_free_bytes_ =
          std::max(wanted_free_bytes_, std::min(free_bytes, kBandReserveTargetBytes));
      if (!filler_started_) StartFiller();
      if (!filler_running_) return;
      fill_requested_ = true;
    }
    wake_.notify_one();
  }

  void ReleaseFreeChunks() {
    const std::lock_guard lock(mutex_);
    ReleaseFreeChunksLocked();
    wanted_free_bytes_ = 0;
  }

  BandReserveState State() {
    const std::lock_guard lock(mutex_);
    return {chunks_.size() * kChunkBytes, free_.size() * kBandPieceBytes};
  }

  void WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !fill_requested_ && !filling_; });
  }

 private:
  Reserve() {
    free_.reserve(kMaxChunks * kPiecesPerChunk);
    chunks_.reserve(kMaxChunks);
  }

  // Called with the lock held.
  void StartFiller() {
    filler_started_ = true;
    try {
      std::thread([this] { RunFiller(); }).detach();
      filler_running_ = true;
    } catch (const std::system_error&) {
      // Without a filler, pieces still come from chunks cut on the taker's thread.
    }
  }

  void RunFiller() {
#if defined(__linux__) && defined(SCHED_IDLE)
    // Preparing memory ahead must never take time from the thread that draws.
    const sched_param lowest{};
    (void)pthread_setschedparam(pthread_self(), SCHED_IDLE, &lowest);
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
      const bool requested = wake_.wait_for(lock, kIdleRelease, [this] { return fill_requested_; });
      if (!requested) {
        if (!taken_since_check_) {
          ReleaseFreeChunksLocked();
          wanted_free_bytes_ = 0;
        }
        taken_since_check_ = false;
        continue;
      }
      fill_requested_ = false;
      filling_ = true;
      while (free_.size() * kBandPieceBytes < wanted_free_bytes_ &&
             chunks_.size() + chunks_in_making_ < kMaxChunks) {
        ++chunks_in_making_;
        lock.unlock();
        auto* chunk = static_cast<unsigned char*>(MapOnHugePages(kChunkBytes));
        if (chunk != nullptr) MakePresent(chunk);
        lock.lock();
        --chunks_in_making_;
        if (chunk == nullptr) break;
        chunks_.push_back(chunk);
        for (std::size_t i = 0; i < kPiecesPerChunk; ++i)
          free_.push_back(chunk + i * kBandPieceBytes);
      }
      filling_ = false;
      idle_.notify_all();
    }
  }

  // In place, so that it allocates nothing.
  void ReleaseFreeChunksLocked() {
    std::size_t kept = 0;
    for (unsigned char* chunk : chunks_) {
      const auto inside = [chunk](void* piece) {
        const auto* p = static_cast<unsigned char*>(piece);
        return p >= chunk && p < chunk + kChunkBytes;
      };
      if (std::size_t(std::count_if(free_.begin(), free_.end(), inside)) == kPiecesPerChunk) {
        free_.erase(std::remove_if(free_.begin(), free_.end(), inside), free_.end());
        UnmapPixels(chunk, kChunkBytes);
      } else {
        chunks_[kept++] = chunk;
      }
    }
    chunks_.resize(kept);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<void*> free_;
  std::vector<unsigned char*> chunks_;
  std::size_t chunks_in_making_ = 0;  // mapped by the filler outside the lock, counted to the cap
  bool filler_started_ = false;
  bool filler_running_ = false;
  bool fill_requested_ = false;
  bool filling_ = false;
  bool taken_since_check_ = false;
  std::size_t wanted_free_bytes_ = 0;  // what the filler fills the free pieces up to
};

}  // namespace

std::size_t TakeBandPieces(std::size_t wanted, std::vector<void*>& pieces) {
  if (wanted == 0) return 0;
  return Reserve::Instance().Take(wanted, pieces);
}

std::size_t TakeFreeBandPieces(std::size_t wanted, std::vector<void*>& pieces) {
  if (wanted == 0) return 0;
  return Reserve::Instance().TakeFree(wanted, pieces);
}

void ReturnBandPiece(void* piece) {
  Reserve::Instance().Return(piece);
}

void WarmBandReserve(std::size_t free_bytes) {
  Reserve::Instance().RequestFill(free_bytes);
}

void ReleaseFreeBandChunks() {
  Reserve::Instance().ReleaseFreeChunks();
}

BandReserveState CurrentBandReserve() {
  return Reserve::Instance().State();
}

void WaitForWarmBandReserve() {
  Reserve::Instance().WaitIdle();
}

}  // namespace gdi
