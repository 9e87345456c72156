// The card editor at idle against a bare Qt window with a do-nothing 10 ms timer, the cheapest
// window that wakes as often as the editor's refresh timer does. Each runs the event loop for a
// fixed time; the figures are the process's CPU time over that run (getrusage, all threads),
// the allocations (malloc calls) and the paint events per 10 ms tick. The editor's standard
// card load is switched off: its error box would stop the loop.
//
// Runs under Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise (for example xcb on
// a running X server, which adds the server round trips of real windows).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "form1.h"
#include "forms/application.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Every allocation of the process passes here, the toolkit's included.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);
extern "C" void* malloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(pointer, size);
}

namespace {

constexpr int kRunMs = 3000;
constexpr int kTickMs = 10;

// Counts paint events of every widget.
class PaintCounter final : public QObject {
 public:
  long paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

[[nodiscard]] double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RunLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Settles the window first (its first paints, layout and the editor's start-up timers, which
// end within a second or two), then measures one fixed run.
void MeasureIdle(benchmark::State& state) {
  RunLoopFor(2000);
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  long wakes = 0;
  const QMetaObject::Connection counting =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                       [&wakes] { ++wakes; });
  for (auto _ : state) {
    const long allocations = g_allocations.load();
    const double cpu = CpuSeconds();
    RunLoopFor(kRunMs);
    state.SetIterationTime(CpuSeconds() - cpu);
    const double ticks = double(kRunMs) / kTickMs;
    state.counters["allocs_per_tick"] = double(g_allocations.load() - allocations) / ticks;
  }
  qApp->removeEventFilter(&counter);
  QObject::disconnect(counting);
  const double ticks = double(kRunMs) / kTickMs * double(state.iterations());
  state.counters["paints_per_tick"] = double(counter.paints) / ticks;
  state.counters["wakes_per_tick"] = double(wakes) / ticks;
}

void BM_IdleBareWindowWithTimer(benchmark::State& state) {
  QWidget window;
  window.resize(800, 600);
  window.show();
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start(kTickMs);
  MeasureIdle(state);
}

void BM_IdleCardEditor(benchmark::State& state) {
  auto form = std::make_unique<pintora::TForm1>(nullptr);
  form->DoCreate();
  form->Timer1.SetEnabled(false);
  form->Show();
  MeasureIdle(state);
}

// Five runs each, interleaved unless told otherwise, so that a busy moment of the machine falls
// on both alike.
BENCHMARK(BM_IdleBareWindowWithTimer)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleCardEditor)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

// The console report, then the editor's CPU time over the bare window's, medians of the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
        continue;
      std::string name = run.benchmark_name();
      times_[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double bare = times_["BM_IdleBareWindowWithTimer"];
    const double editor = times_["BM_IdleCardEditor"];
    if (bare > 0 && editor > 0) {
      std::printf("CPU at idle over %d ms: editor %.1f ms, bare window %.1f ms, ratio %.2f\n",
                  kRunMs, editor, bare, editor / bare);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  forms::Application->Initialize();
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
