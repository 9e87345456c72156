// The card editor at idle against a bare Qt window with a do-nothing 10 ms timer, the cheapest
// window that would wake as often as the editor's refresh timer is set to. (The editor's ticks
// rest while they find nothing to do, so at idle it should not wake at all: its wakes per tick
// are then only the run's own end.) Each runs the event loop for a
// fixed time; the figures are the process's CPU time over that run (getrusage, all threads),
// the allocations (malloc calls), paint events, wake-ups of the loop and runs of the idle tasks
// per 10 ms tick. The editor's standard card load is switched off: its error box would stop the
// loop.
//
// The comparison is kept fair: both windows live in the same process (same platform plugin,
// same accessibility setting), both are maximised (the editor maximises itself at start-up), and
// both are made once and kept, so that no run pays for making or destroying the editor or for
// the heap that leaves behind. Only the window measured has its timers running: between its
// runs the editor's refresh and preview timers are switched off, and each run starts with a
// second of settling after they were switched on again. Runs of the two alternate; the ratio is
// reported as the median and range over the pairs of runs.
//
// CPU time at idle is mostly the kernel's wake-up and varies by a tenth or more between runs on
// a busy machine. For figures without that noise run it under callgrind:
//   valgrind --tool=callgrind --separate-threads=yes idle_bench
// Each measured run is written to a file of its own (named after the window in its "desc:
// Trigger" line): its instruction count over the ticks of the run is the user-space work per tick.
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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "form1.h"
#include "forms/application.h"
#include "forms/idle.h"

// Under callgrind each measured run is counted on its own and written to a file of its own;
// outside valgrind the requests do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define IDLE_COUNT_START() CALLGRIND_ZERO_STATS
#define IDLE_COUNT_STOP(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define IDLE_COUNT_START()
#define IDLE_COUNT_STOP(name)
#endif

namespace {

constexpr int kRunMs = 3000;
constexpr int kSettleMs = 1000;
constexpr int kTickMs = 10;
constexpr int kRepetitions = 7;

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

// The two windows, made on first use and kept for the whole program.
struct BareWindow {
  QWidget window;
  QTimer timer;
  BareWindow() {
    QObject::connect(&timer, &QTimer::timeout, [] {});
    window.showMaximized();
  }
};

// Both go before the application does (see main).
std::unique_ptr<BareWindow> g_bare;
std::unique_ptr<pintora::TForm1> g_editor;

BareWindow& Bare() {
  if (!g_bare) g_bare = std::make_unique<BareWindow>();
  return *g_bare;
}

pintora::TForm1& Editor() {
  if (!g_editor) {
    g_editor = std::make_unique<pintora::TForm1>(nullptr);
    g_editor->DoCreate();
    g_editor->Timer1.SetEnabled(false);
    g_editor->Show();
    // The start-up step (uncovering and maximising the window) and the first paints.
    RunLoopFor(2000);
  }
  return *g_editor;
}

void SetEditorTimers(bool running) {
  Editor().Timer2.SetEnabled(running);
  Editor().Timer3.SetEnabled(running);
}

// Settles the window (its timers were just started), then measures one fixed run.
void MeasureIdle(benchmark::State& state, const char* name) {
  RunLoopFor(kSettleMs);
  PaintCounter counter;
  qApp->installEventFilter(&counter);
  long wakes = 0;
  const QMetaObject::Connection counting =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                       [&wakes] { ++wakes; });
  const long idle_runs = forms::IdleRuns();
  for (auto _ : state) {
    const long allocations = allocation_count::SoFar();
    const double cpu = CpuSeconds();
    IDLE_COUNT_START();
    RunLoopFor(kRunMs);
    IDLE_COUNT_STOP(name);
    state.SetIterationTime(CpuSeconds() - cpu);
    const double ticks = double(kRunMs) / kTickMs;
    state.counters["allocs_per_tick"] = double(allocation_count::SoFar() - allocations) / ticks;
  }
  qApp->removeEventFilter(&counter);
  QObject::disconnect(counting);
  const double ticks = double(kRunMs) / kTickMs * double(state.iterations());
  state.counters["paints_per_tick"] = double(counter.paints) / ticks;
  state.counters["wakes_per_tick"] = double(wakes) / ticks;
  state.counters["idle_runs_per_tick"] = double(forms::IdleRuns() - idle_runs) / ticks;
}

void BM_IdleBareWindowWithTimer(benchmark::State& state) {
  (void)Editor();
  SetEditorTimers(false);
  Bare().timer.start(kTickMs);
  MeasureIdle(state, "bare");
  Bare().timer.stop();
}

void BM_IdleCardEditor(benchmark::State& state) {
  (void)Bare();
  Bare().timer.stop();
  SetEditorTimers(true);
  MeasureIdle(state, "editor");
  SetEditorTimers(false);
}

// The runs in turn, bare window first, so that a busy moment of the machine falls on both alike
// and each pair was measured side by side.
void RegisterRuns() {
  for (int run = 0; run < kRepetitions; ++run) {
    const std::string suffix = "/run:" + std::to_string(run);
    benchmark::RegisterBenchmark(("BM_IdleBareWindowWithTimer" + suffix).c_str(),
                                 BM_IdleBareWindowWithTimer)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_IdleCardEditor" + suffix).c_str(), BM_IdleCardEditor)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
}

// The console report, then the editor's CPU time over the bare window's: the medians of each,
// and the median and range of the ratios of the runs taken in turn.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name();
      times_[name.substr(0, name.find('/'))].push_back(run.GetAdjustedRealTime());
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::vector<double>& bare = times_["BM_IdleBareWindowWithTimer"];
    const std::vector<double>& editor = times_["BM_IdleCardEditor"];
    const std::size_t pairs = std::min(bare.size(), editor.size());
    if (pairs == 0) return;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < pairs; ++i) ratios.push_back(editor[i] / bare[i]);
    std::printf("CPU at idle over %d ms: editor %.1f ms, bare window %.1f ms (medians of %zu)\n",
                kRunMs, Median(editor), Median(bare), pairs);
    std::printf("Ratio editor / bare window: median %.2f, range %.2f - %.2f over %zu pairs\n",
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), pairs);
  }

 private:
  [[nodiscard]] static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  forms::Application->Initialize();
  RegisterRuns();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  g_editor.reset();
  g_bare.reset();
  return 0;
}
