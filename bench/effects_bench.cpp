// The Effects menu on a 4096 x 4096 card, through the menu items as the user chooses them, with
// the system clipboard of the forms layer under the offscreen platform and the card's one
// repaint when the command ends. The peer in the same run is one memcpy of the card's bytes
// (64 MiB), into a buffer already in memory and into a fresh one, since a pass on a card whose
// pixels the clipboard and the restore point share gives the card new pixels, once.
//
// Goals: a one-pass effect at most 3 memcpys, the others 3 per pass; the sprays under 2 ms
// beyond their passes ("Etas" is measured beside its three passes alone).
//
// Each command starts on a card left alone for a moment and after the Effects menu opened and
// closed, as one chosen from the menu does, so the editor has readied the next snapshot's rows
// (see SpareSnapshot); the "AtOnce" runs start right after the card was replaced, before that. The "Opened" runs take each command on an
// 8000 x 8000 card just opened from a file, after what the editor does while the person reaches
// for the menu (readying the spare rows and the memory for a whole-card change); their peer is
// BM_MemcpyIntoFreshMemory/8000, a copy of the card into memory never touched before. "Etas" and
// "Color Tram-Effect" run there also with a colour chosen in their dialogs, once as the editor
// runs them (the passes after the dialog made in one go) and once with their passes one by one.
#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>

#include <array>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "forms/clipboard.h"
#include "forms/dialogs_file_scripted.h"
#include "forms/image_view.h"
#include "gdi/background_release.h"
#include "gdi/band_reserve.h"
#include "gdi/constants.h"
#include "gdi/ready_memory.h"
#include "gdi/warm_bands.h"
#include "graphics/bitmap.h"
#include "pass_fusion.h"

namespace {

constexpr int kSide = 4096;
constexpr std::size_t kCardBytes = std::size_t(kSide) * kSide * sizeof(gdi::Pixel);
// The card a person opens from a file: as large as the cards people compare editors with.
constexpr int kOpenedSide = 8000;
constexpr std::size_t kOpenedBytes = std::size_t(kOpenedSide) * kOpenedSide * sizeof(gdi::Pixel);

// Cells of colour, so that no operation meets a uniform card.
gdi::Surface CellCard(int side = kSide) {
  gdi::Surface pixels(side, side);
  for (int y = 0; y < side; ++y) {
    gdi::Pixel* row = pixels.MutableRow(y);
    for (int x = 0; x < side; ++x)
      row[x] = gdi::Pixel((x / 50 * 53) & 0xFF) << 16 | (y / 36 * 71 & 0xFF) << 8 | 0x5A;
  }
  return pixels;
}

// The large cell card as a 24-bit BMP file, written once per run and removed at the end.
const std::string& OpenedCardFile() {
  static const std::string path = [] {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("effects_bench_" + std::to_string(::getpid()) + ".bmp");
    std::vector<std::uint8_t> bytes;
    graphics::TBitmap(CellCard(kOpenedSide)).SaveToStream(bytes);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file.string();
  }();
  return path;
}

// Every colour dialog and question is answered at once: Cancel, except the question of
// "Canvas Brush-Pixels", which goes ahead.
forms::ScriptedDialogHost& Answers() {
  static forms::ScriptedDialogHost host;
  return host;
}

struct EffectBench {
  EffectBench() : card(CellCard()) {
    form = std::make_unique<pintora::TForm1>(nullptr);
    form->DoCreate();
    form->SetClientWidth(1280);
    form->SetClientHeight(960);
    form->Show();
  }
  // The card as the user left it: its pixels, a solid brush, SRCCOPY.
  void Reset() {
    form->Image.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(card));
    form->Image.Canvas().Brush().SetColor(0x3080C0);
  }
  // The repaint when the command ends: what the view shows of the card, once.
  void Repaint() {
    forms::SurfaceView& view = form->Image.View();
    view.FlushDirty();
    view.repaint();
  }

  gdi::Surface card;
  std::unique_ptr<pintora::TForm1> form;
};

// Made on first use and ended by main while the application still exists.
std::unique_ptr<EffectBench>& TheBench() {
  static std::unique_ptr<EffectBench> bench;
  return bench;
}

EffectBench& Bench() {
  if (!TheBench()) TheBench() = std::make_unique<EffectBench>();
  return *TheBench();
}

// How the card stands when the command starts.
enum class Settled {
  kYes,  // left alone for a moment, as before any command chosen from a menu
  kNo,   // just replaced: the command follows at once
};

void RunItem(benchmark::State& state, forms::TMenuItem pintora::TForm1::*item, int passes,
             Settled settled = Settled::kYes) {
  EffectBench& bench = Bench();
  for (auto _ : state) {
    state.PauseTiming();
    // No memory readied for a change of a run before.
    gdi::ReleaseReadyMemory();
    gdi::WaitForBackgroundReleases();
    bench.Reset();
    // What the editor does once the card has stayed unchanged for a moment, and as the Effects
    // menu opens and closes before the item runs.
    if (settled == Settled::kYes) {
      bench.form->Spare.Prepare();
      bench.form->Spare.ExpectChange();
      bench.form->Spare.StopExpectingChange();
      // The background work that follows ends before the user picks the command.
      gdi::WaitForBackgroundReleases();
      gdi::WaitForWarmBandReserve();
      gdi::WaitForReadyMemory();
    }
    Answers().Clear();
    if (item == &pintora::TForm1::Brush1) Answers().Answer(forms::IDCONTINUE);
    state.ResumeTiming();
    ((*bench.form).*item).Click();
    bench.Repaint();
  }
  state.counters["passes"] = passes;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kCardBytes));
}

// The command on a card just opened from a file, as a person meets it: the program as it stands
// after start-up (the standard card on screen and as the restore point, no large memory kept
// from earlier work, no memory kept warm or readied), the file opened as File > Open does, the
// editor's own work while the card is left alone and while the Effects menu is open before the
// key, and then the command and its repaint. The peer is BM_MemcpyIntoFreshMemory of the same card.
// The colour dialog answered with Cancel, or with a colour other than the brush's, and the passes
// that can be made in one go made so, or one by one as the reference.
enum class OpenedAnswer { kCancel, kChosenColour };
enum class Passes { kAsTheEditorDoes, kOneByOne };

void RunOpened(benchmark::State& state, forms::TMenuItem pintora::TForm1::*item,
               OpenedAnswer answer = OpenedAnswer::kCancel,
               Passes passes = Passes::kAsTheEditorDoes) {
  EffectBench& bench = Bench();
  pintora::SetPassFusionEnabled(passes == Passes::kAsTheEditorDoes);
  const std::string& file = OpenedCardFile();
  for (auto _ : state) {
    state.PauseTiming();
    // The menu of the run before closed.
    bench.form->Spare.StopExpectingChange();
    bench.form->Image.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(256, 256));
    bench.form->TakeSnapshot();
    forms::Clipboard().Clear();
    gdi::WaitForBackgroundReleases();
    gdi::ReleaseWarmBands();
    gdi::ReleaseReadyMemory();
    gdi::WaitForBackgroundReleases();
    gdi::ReleaseFreeBandChunks();
    bench.form->Image.Picture().LoadFromFile(file);
    bench.form->Image.Canvas().Brush().SetColor(0x3080C0);
    bench.Repaint();
    bench.form->Spare.Prepare();
    bench.form->Spare.ExpectChange();
    gdi::WaitForBackgroundReleases();
    gdi::WaitForWarmBandReserve();
    gdi::WaitForReadyMemory();
    Answers().Clear();
    if (item == &pintora::TForm1::Brush1) Answers().Answer(forms::IDCONTINUE);
    if (answer == OpenedAnswer::kChosenColour) Answers().AnswerColor(0x6A9CF0);
    state.ResumeTiming();
    ((*bench.form).*item).Click();
    bench.Repaint();
  }
  pintora::SetPassFusionEnabled(true);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kOpenedBytes));
}

// The work the opening of the Effects menu costs the editor on the UI thread, on a large card
// left alone for a moment: the client rows of the card made its own and a spare copy of them
// for the next restore point (two copies of 15 MiB at most), and the memory for a whole-card
// change asked for from the background.
void BM_ReadyTheRestorePoint(benchmark::State& state) {
  EffectBench& bench = Bench();
  for (auto _ : state) {
    state.PauseTiming();
    gdi::ReleaseReadyMemory();
    gdi::WaitForBackgroundReleases();
    bench.Reset();
    bench.form->Spare.Prepare();
    gdi::WaitForBackgroundReleases();
    gdi::WaitForWarmBandReserve();
    state.ResumeTiming();
    bench.form->Spare.ExpectChange();
    state.PauseTiming();
    bench.form->Spare.StopExpectingChange();
    gdi::WaitForReadyMemory();
    state.ResumeTiming();
  }
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<gdi::Pixel> from(std::size_t(kSide) * kSide, 0x123456);
  std::vector<gdi::Pixel> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kCardBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kCardBytes));
}

// As the first write to a shared card does: new memory, touched for the first time. The
// argument is the card's side.
void BM_MemcpyIntoFreshMemory(benchmark::State& state) {
  const auto pixels = std::size_t(state.range(0)) * std::size_t(state.range(0));
  std::vector<gdi::Pixel> from(pixels, 0x123456);
  for (auto _ : state) {
    std::unique_ptr<gdi::Pixel[]> to(new gdi::Pixel[pixels]);
    std::memcpy(to.get(), from.data(), pixels * sizeof(gdi::Pixel));
    benchmark::DoNotOptimize(to.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) *
                          std::int64_t(pixels * sizeof(gdi::Pixel)));
}

// The same into memory advised to take huge pages, as a card's pixels could be given.
void BM_MemcpyIntoFreshHugePages(benchmark::State& state) {
  std::vector<gdi::Pixel> from(std::size_t(kSide) * kSide, 0x123456);
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  for (auto _ : state) {
    void* to = std::aligned_alloc(kHuge, kCardBytes);
    madvise(to, kCardBytes, MADV_HUGEPAGE);
    std::memcpy(to, from.data(), kCardBytes);
    benchmark::DoNotOptimize(to);
    benchmark::ClobberMemory();
    std::free(to);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kCardBytes));
}

// Sprays alone on a card with pixels of its own (no restore point shares them): 3 for
// "Especially Light", 9 for "Etas".
void BM_SpraysAlone(benchmark::State& state) {
  EffectBench& bench = Bench();
  bench.Reset();
  bench.form->Image.Canvas().SetPixel(0, 0, 0);
  const std::array<graphics::TColor, 16> colors = {0xFFFFFF, 0, 0xFF0000};
  for (auto _ : state) {
    for (int spray = 0; spray < state.range(0); ++spray) bench.form->SprayPixels(colors);
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0) * 9999);
}

// "Etas"'s three passes alone, to tell its sprays from them.
void BM_EtasPassesAlone(benchmark::State& state) {
  EffectBench& bench = Bench();
  for (auto _ : state) {
    state.PauseTiming();
    bench.Reset();
    state.ResumeTiming();
    bench.form->RasterPass(gdi::MERGECOPY, 1000, 1000, gdi::MERGECOPY, 0, 0);
    bench.form->Image.Canvas().Brush().SetColor(0xFF0000);
    bench.form->RasterPass(gdi::WHITENESS, -1000, -1000, gdi::SRCCOPY, 1, 1);
    bench.form->RasterPass(gdi::MERGECOPY, 0, 0, gdi::MERGECOPY, 0, 0);
    bench.Repaint();
  }
}

// The repaint alone, after a change to the whole card.
void BM_RepaintAlone(benchmark::State& state) {
  EffectBench& bench = Bench();
  for (auto _ : state) {
    state.PauseTiming();
    bench.Reset();
    bench.form->Image.Canvas().FillRect({0, 0, kSide, kSide});
    state.ResumeTiming();
    bench.Repaint();
  }
}

using pintora::TForm1;

// The benchmarks that set the card up again, untimed, before each run take a fixed number of
// runs: their untimed part is far longer than the timed one.
constexpr int kRuns = 20;

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyIntoFreshMemory)->Arg(kSide)->Arg(kOpenedSide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyIntoFreshHugePages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpraysAlone)->Arg(3)->Arg(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadyTheRestorePoint)->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_RepaintAlone)->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, NormalCutAtOnce, &TForm1::Normal1, 1, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, NormalCut, &TForm1::Normal1, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, CutBlackAtOnce, &TForm1::Cutx1, 1, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, CutBlack, &TForm1::Cutx1, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, ColorRefAllCopyAtOnce, &TForm1::as1, 1, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, ColorRefAllCopy, &TForm1::as1, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, ColorTramEffectAtOnce, &TForm1::ColorTram1, 4, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, ColorTramEffect, &TForm1::ColorTram1, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, PenColorEffectAtOnce, &TForm1::PenColorref1, 1, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, PenColorEffect, &TForm1::PenColorref1, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, ColorTrCutAtOnce, &TForm1::ColorrefCopy1, 1, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, ColorTrCut, &TForm1::ColorrefCopy1, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, TramAs2AtOnce, &TForm1::as21, 1, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, TramAs2, &TForm1::as21, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, TramAs3AtOnce, &TForm1::as31, 1, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, TramAs3, &TForm1::as31, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, TheBlackAtOnce, &TForm1::as41, 1, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, TheBlack, &TForm1::as41, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, EspeciallyLight, &TForm1::Light1, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, EspeciallyLightAtOnce, &TForm1::Light1, 0, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, CanvasBrushPixels, &TForm1::Brush1, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, Etas, &TForm1::Etas1, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(RunItem, EtasAtOnce, &TForm1::Etas1, 3, Settled::kNo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns);
BENCHMARK(BM_EtasPassesAlone)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

// Every whole-card command on the large card just opened; fewer runs, as each opens the file.
constexpr int kOpenedRuns = 5;
BENCHMARK_CAPTURE(RunOpened, NormalCutOpened, &TForm1::Normal1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, CutBlackOpened, &TForm1::Cutx1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, ColorRefAllCopyOpened, &TForm1::as1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, ColorTramEffectOpened, &TForm1::ColorTram1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, PenColorEffectOpened, &TForm1::PenColorref1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, ColorTrCutOpened, &TForm1::ColorrefCopy1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, TramAs2Opened, &TForm1::as21)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, TramAs3Opened, &TForm1::as31)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, TheBlackOpened, &TForm1::as41)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, EspeciallyLightOpened, &TForm1::Light1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, CanvasBrushPixelsOpened, &TForm1::Brush1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, EtasOpened, &TForm1::Etas1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
// The two effects whose passes after the dialog are made in one go, with a colour chosen, beside
// the same passes run one by one.
BENCHMARK_CAPTURE(RunOpened, EtasChosenOpened, &TForm1::Etas1, OpenedAnswer::kChosenColour)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, EtasChosenOpenedOneByOne, &TForm1::Etas1,
                  OpenedAnswer::kChosenColour, Passes::kOneByOne)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, ColorTramEffectChosenOpened, &TForm1::ColorTram1,
                  OpenedAnswer::kChosenColour)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);
BENCHMARK_CAPTURE(RunOpened, ColorTramEffectChosenOpenedOneByOne, &TForm1::ColorTram1,
                  OpenedAnswer::kChosenColour, Passes::kOneByOne)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOpenedRuns);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  forms::Application->Initialize();
  Answers().SetUnansweredResult(forms::IDCANCEL);
  forms::Application->SetModalHost(&Answers());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheBench().reset();
  std::error_code ignored;
  std::filesystem::remove(OpenedCardFile(), ignored);
  return 0;
}
