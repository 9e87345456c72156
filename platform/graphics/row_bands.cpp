#include "row_bands.h"

#include <algorithm>
#include <exception>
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
  // An exception must not leave a helper thread (that would end the program); the first one is
  // thrown again here once every band is done.
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(count));
  const auto run = [&](int i) {
    try {
      band(i, std::int32_t(std::int64_t(height) * i / count),
           std::int32_t(std::int64_t(height) * (i + 1) / count));
    } catch (...) {
      failures[std::size_t(i)] = std::current_exception();
    }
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
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace graphics
