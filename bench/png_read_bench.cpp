// Reading an 8192 x 8192 PNG that another program put on the clipboard, at 1 and at 16 bits per
// sample: our row-by-row reader against the toolkit's reader with the band conversion that read
// these pictures before, and against stb_image (to four 8-bit channels). The physical bound beside
// them is the first touch of a fresh surface of the same size (a fill), which every reader pays:
// the ratios say how far above it each one is. Peak resident size is reported per reader as
// "peak_MiB" above the resident size before the read.
//
// Surfaces reuse memory that earlier surfaces of the process let go of, so each benchmark is
// run in a process of its own for figures that count the first touch fairly:
//   scripts/png_read_bench.sh BUILD_DIR
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "forms/clipboard_foreign.h"
#include "graphics/png_reader.h"
#include "support/png.h"

namespace {

constexpr std::uint32_t kSide = 8192;

const std::vector<std::uint8_t>& File(int depth) {
  static std::map<int, std::vector<std::uint8_t>> files;
  auto& file = files[depth];
  if (file.empty()) {
    // Grey at 1 bit, RGB at 16: the two cases where the toolkit's own image was largest and
    // smallest against the surface.
    const std::uint8_t type = depth == 1 ? 0 : 2;
    const std::size_t row_bytes = (std::size_t{kSide} * depth * (type == 2 ? 3 : 1) + 7) / 8;
    std::vector<std::uint8_t> row(row_bytes);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 37 % 7);
    file = testsupport::MakeUniformPng({kSide, kSide, static_cast<std::uint8_t>(depth), type}, row);
  }
  return file;
}

[[nodiscard]] long StatusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  }
  return 0;
}

// Runs the read and reports the peak resident size it reached above the size before it.
template <typename Read>
void Measure(benchmark::State& state, Read read) {
  double peak = 0;
  for (auto _ : state) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKiB("VmRSS:");
    read();
    peak = std::max(peak, double(StatusKiB("VmHWM:") - before) / 1024);
  }
  state.counters["peak_MiB"] = peak;
}

void BM_FirstTouch(benchmark::State& state) {
  Measure(state, [] {
    gdi::Surface surface(kSide, kSide, 0x00FFFFFF);
    benchmark::DoNotOptimize(surface.Row(kSide - 1));
  });
}

void BM_OurReader(benchmark::State& state) {
  const auto& file = File(int(state.range(0)));
  Measure(state, [&] {
    auto decoded = graphics::DecodePng(file);
    if (!decoded) std::abort();
    benchmark::DoNotOptimize(decoded.value().Row(0));
  });
}

void BM_Toolkit(benchmark::State& state) {
  const auto& file = File(int(state.range(0)));
  QImageReader::setAllocationLimit(4096);
  Measure(state, [&] {
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    auto surface = forms::SurfaceFromImage(image);
    if (!surface) std::abort();
    benchmark::DoNotOptimize(surface->Row(0));
  });
}

void BM_Stb(benchmark::State& state) {
  const auto& file = File(int(state.range(0)));
  Measure(state, [&] {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &channels, 4);
    if (pixels == nullptr) std::abort();
    benchmark::DoNotOptimize(pixels[std::size_t(w) * h * 4 - 1]);
    stbi_image_free(pixels);
  });
}

BENCHMARK(BM_FirstTouch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OurReader)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Toolkit)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Stb)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* depth : {"1", "16"}) {
      for (const char* reader : {"BM_OurReader", "BM_Toolkit", "BM_Stb"}) {
        const std::string name = std::string(reader) + "/" + depth;
        if (times_.count(name) && times_.count("BM_FirstTouch")) {
          std::printf("%-18s / BM_FirstTouch = %.2f\n", name.c_str(),
                      times_[name] / times_["BM_FirstTouch"]);
        }
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  File(1);
  File(16);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
