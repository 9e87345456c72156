// The metafile player on the fuzzer's slow files, side by side with the bound a record can be
// held to: writing every pixel of the target once per record (memset of the same bytes). Compare
// the rates within one run; each file should take a small multiple of its bound.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/text.h"
#include "graphics/wmf_player.h"
#include "graphics/wmf_reader.h"

namespace {

constexpr std::int32_t kSide = 160;

std::filesystem::path SlowDir() {
  const char* shared = std::getenv("PINTORA_SHARED_DIR");
  return std::filesystem::path(shared ? shared : "../shared") / "corpus/wmf-slow";
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_PlaySlowFile(benchmark::State& state, const std::string& name) {
  const auto bytes = ReadFile(SlowDir() / name);
  auto doc = graphics::wmf::ReadWmf(bytes);
  if (!doc.ok()) {
    state.SkipWithError("slow file missing or unreadable (set PINTORA_SHARED_DIR)");
    return;
  }
  gdi::Surface surface(kSide, kSide);
  gdi::BackgroundOnlyTextRenderer text;
  for (auto _ : state) {
    gdi::DeviceContext dc(surface);
    graphics::wmf::Play(doc.value(), dc, {0, 0, kSide, kSide}, &text);
    benchmark::ClobberMemory();
  }
  state.counters["records"] = static_cast<double>(doc.value().records.size());
}

// The bound: one pass over the target's pixels per record of the file (13 records each).
void BM_MemsetTargetPerRecord(benchmark::State& state) {
  std::vector<gdi::Pixel> target(std::size_t(kSide) * kSide);
  for (auto _ : state) {
    for (int record = 0; record < 13; ++record)
      std::memset(target.data(), record, target.size() * sizeof(gdi::Pixel));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_MemsetTargetPerRecord)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlaySlowFile, slow_1, std::string("slow-1.wmf"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlaySlowFile, slow_2, std::string("slow-2.wmf"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlaySlowFile, slow_3, std::string("slow-3.wmf"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PlaySlowFile, slow_4, std::string("slow-4.wmf"))->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
