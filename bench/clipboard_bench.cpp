// Another program reading a Copy of an 8000 x 8000 card from the clipboard: the time from its
// request to the bytes, for BMP against the BMP encoder alone (goal: within 2x) and for PNG
// against the toolkit's PNG at its default setting, which served the request before. Each serve
// starts from a fresh copy, so nothing is cached; the window's 10 ms timer keeps running, and
// the ticks it got during the serve are counted (a serve on the user-interface thread alone
// would let none through).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bmp_bench_files.h"
#include "forms/application.h"
#include "forms/clipboard_mime.h"
#include "graphics/bmp_writer.h"
#include "graphics/png_writer.h"

namespace {

constexpr int kTickMs = 10;

// The card-like picture the BMP benchmarks read and write.
const gdi::Surface& Card() {
  return bench::Picture();
}

// A request served as the toolkit asks our data for it, with the window's timer running.
void Serve(benchmark::State& state, const char* type) {
  long ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(kTickMs);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    forms::BitmapMimeData data(Card());
    const QByteArray file = data.data(QString::fromLatin1(type));
    if (file.isEmpty()) state.SkipWithError("no bytes");
    bytes = file.size();
  }
  state.counters["MB"] = double(bytes) / 1e6;
  state.counters["ticks_during_serve"] =
      benchmark::Counter(double(ticks), benchmark::Counter::kAvgIterations);
}

void BM_ServeBmp(benchmark::State& state) {
  Serve(state, "image/bmp");
}
void BM_ServePng(benchmark::State& state) {
  Serve(state, "image/png");
}

void BM_EncodeBmp(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<std::uint8_t> file = graphics::EncodeBmp(Card());
    benchmark::DoNotOptimize(file.data());
  }
}

void BM_EncodePngOneThread(benchmark::State& state) {
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> file = graphics::EncodePng(Card(), {1, 1});
    bytes = std::int64_t(file.size());
  }
  state.counters["MB"] = double(bytes) / 1e6;
}

// What served a PNG request before: the whole card as a QImage, saved at the default setting.
void BM_QtPngDefault(benchmark::State& state) {
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const QImage image = forms::OpaqueImageFromSurface(Card());
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    bytes = file.size();
  }
  state.counters["MB"] = double(bytes) / 1e6;
}

BENCHMARK(BM_EncodeBmp)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ServeBmp)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_EncodePngOneThread)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ServePng)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_QtPngDefault)->Unit(benchmark::kMillisecond)->Iterations(1);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name();
      times_[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ratio = [&](const char* a, const char* b) {
      if (times_.count(a) == 0 || times_.count(b) == 0) return;
      std::printf("%-22s / %-22s = %.2f\n", a, b, times_[a] / times_[b]);
    };
    ratio("BM_ServeBmp", "BM_EncodeBmp");
    ratio("BM_QtPngDefault", "BM_ServePng");
    ratio("BM_EncodePngOneThread", "BM_ServePng");
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  forms::Application->Initialize();
  benchmark::Initialize(&argc, argv);
  // The card is drawn before any timing: otherwise the first benchmark's first iteration would
  // carry the seconds it takes.
  benchmark::DoNotOptimize(Card().Row(0));
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
