#include "warm_bands.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "background_release.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace gdi {

namespace {

// Returning the pages of a dead band inside a live block is worth a system call from here on.
constexpr std::size_t kReturnPagesBytes = std::size_t{64} << 10;
// No more than this is kept; beyond it a dying band hands its pages back as before.
constexpr std::size_t kMostWarmBytes = std::size_t{1} << 30;

struct WarmRange {
  std::shared_ptr<const void> owner;
  Pixel* pixels = nullptr;
  std::size_t count = 0;
};

// Gives the range's pages back where its block lives on, then lets go of the block.
void HandBack(WarmRange range) {
  if (range.owner.use_count() > 1) ReturnPages(range.pixels, range.count);
}

class WarmBands {
 public:
  static WarmBands& Instance() {
    // Never destroyed: bands may die during static destruction.
    static WarmBands* const instance = new WarmBands;
    return *instance;
  }

  // False when the range was not kept. A block that nothing holds any more but ranges kept
  // here and this one is dead as a whole: its ranges are moved to `dead` instead, for the
  // caller to let go of outside the lock.
  bool Keep(std::shared_ptr<const void>& owner, Pixel* pixels, std::size_t count,
            std::vector<WarmRange>& dead) {
    const std::lock_guard lock(mutex_);
    const auto mine = [&owner](const WarmRange& range) { return range.owner == owner; };
    const auto kept = std::count_if(ranges_.begin(), ranges_.end(), mine);
    if (owner.use_count() == kept + 1) {
      // Made room for first, so that nothing moves when it fails.
      dead.reserve(std::size_t(kept));
      for (WarmRange& range : ranges_) {
        if (!mine(range)) continue;
        bytes_ -= range.count * sizeof(Pixel);
        dead.push_back(std::move(range));
      }
      ranges_.erase(std::remove_if(ranges_.begin(), ranges_.end(),
                                   [](const WarmRange& range) { return !range.owner; }),
                    ranges_.end());
      return false;
    }
    if (bytes_ + count * sizeof(Pixel) > kMostWarmBytes) return false;
    bytes_ += count * sizeof(Pixel);
    if (!ranges_.empty()) {
      WarmRange& last = ranges_.back();
      if (last.owner == owner && last.pixels + last.count == pixels) {
        last.count += count;
        return true;
      }
    }
    ranges_.push_back({std::move(owner), pixels, count});
    return true;
  }

  Pixel* Take(std::size_t count, std::shared_ptr<const void>& owner) {
    const std::lock_guard lock(mutex_);
    for (std::size_t i = ranges_.size(); i-- > 0;) {
      WarmRange& range = ranges_[i];
      if (range.count < count) continue;
      Pixel* pixels = range.pixels;
      owner = range.owner;
      range.pixels += count;
      range.count -= count;
      bytes_ -= count * sizeof(Pixel);
      if (range.count == 0) ranges_.erase(ranges_.begin() + std::ptrdiff_t(i));
      return pixels;
    }
    return nullptr;
  }

  std::vector<WarmRange> TakeAll() {
    const std::lock_guard lock(mutex_);
    bytes_ = 0;
    return std::exchange(ranges_, {});
  }

  std::size_t Bytes() {
    const std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  std::mutex mutex_;
  std::vector<WarmRange> ranges_;
  std::size_t bytes_ = 0;
};

}  // namespace

void ReturnPages(Pixel* pixels, std::size_t count) {
#if defined(__linux__)
  const std::size_t bytes = count * sizeof(Pixel);
  if (bytes < kReturnPagesBytes) return;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(pixels);
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t last = (begin + bytes) / page * page;
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
  (void)pixels;
  (void)count;
#endif
}

void KeepWarmBand(std::shared_ptr<const void> owner, Pixel* pixels, std::size_t count) {
  if (count * sizeof(Pixel) < kReturnPagesBytes) return;
  std::vector<WarmRange> dead;
  try {
    if (WarmBands::Instance().Keep(owner, pixels, count, dead)) return;
  } catch (...) {
    // No memory to note the range in: its pages go back now.
  }
  // A block dying as a whole goes back with its mapping when the last holder lets go here.
  if (!dead.empty()) return;
  ReturnPages(pixels, count);
}

Pixel* TakeWarmBand(std::size_t count, std::shared_ptr<const void>& owner) {
  if (count == 0) return nullptr;
  return WarmBands::Instance().Take(count, owner);
}

void ReleaseWarmBands() {
  std::vector<WarmRange> ranges = WarmBands::Instance().TakeAll();
  for (WarmRange& range : ranges) {
    Pixel* const pixels = range.pixels;
    try {
      // Returning the pages and perhaps a whole block takes a while: not on the caller's thread.
      ReleaseInBackground(std::shared_ptr<const void>(
          pixels, [range = std::move(range)](const void*) mutable { HandBack(std::move(range)); }));
    } catch (...) {
      // The holder could not be made: its deleter has run here.
    }
  }
}

std::size_t WarmBandBytes() {
  return WarmBands::Instance().Bytes();
}

}  // namespace gdi
