#include "row_bands.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace graphics {
namespace {

// Each thread gets at least this many pixels: below it, starting a thread costs more than the
// thread saves.
constexpr std::int64_t kPixelsPerThread = std::int64_t{1} << 20;
// Beyond this many threads the memory bus, not the conversion, sets the pace.
constexpr int kMaxThreads = 8;

}  // namespace

int BandCount(std::int32_t width, std::int32_t height, int threads) {
  if (threads <= 0) {
    const std::int64_t pixels = std::int64_t(width) * height;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    threads =
        int(std::clamp<std::int64_t>(pixels / kPixelsPerThread, 1, std::min(kMaxThreads, cores)));
  }
  return std::max(1, std::min(threads, height));
}

void ForEachBand(int count, std::int32_t height,
                 const std::function<void(int, std::int32_t, std::int32_t)>& band) {
  const auto run = [&](int i) {
    band(i, std::int32_t(std::int64_t(height) * i / count),
         std::int32_t(std::int64_t(height) * (i + 1) / count));
  };
  std::vector<std::thread> helpers;
  int started = 1;
  for (; started < count; ++started) {
    try {
      helpers.emplace_back(run, started);
    } catch (const std::system_error&) {
      break;
    }
  }
  run(0);
  for (int i = started; i < count; ++i) run(i);
  for (std::thread& t : helpers) t.join();
}

}  // namespace graphics
