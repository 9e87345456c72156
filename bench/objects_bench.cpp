// The object editor's once-a-second preview tick on a large card and with a large object
// picture. Peers in the same run: the
// tick on a 1000 x 1000 card (an unchanged card should cost the same on 8000 x 8000: nothing of
// it is read), and a memcpy of the card's bytes (the bound for a tick after the card changed,
// which makes the scaled overview again; drawing on the card after a tick must not copy it).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "graphics/bitmap.h"

namespace {

std::unique_ptr<pintora::TForm1> FormWithCard(int side) {
  auto form = std::make_unique<pintora::TForm1>(nullptr);
  form->DoCreate();
  form->Image.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(side, side));
  // The object picture as start-up leaves it: the 16 x 17 "Edit1" picture.
  form->ie.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(16, 17));
  form->Timer3.Tick();
  return form;
}

void BM_TickUnchangedCard(benchmark::State& state) {
  auto form = FormWithCard(static_cast<int>(state.range(0)));
  for (auto _ : state) form->Timer3.Tick();
}

// One pixel drawn on the card, then the tick: the drawing must not copy the card (the overview
// shares none of its pixels), and the tick makes the overview again.
void BM_DrawThenTick(benchmark::State& state) {
  auto form = FormWithCard(static_cast<int>(state.range(0)));
  graphics::TCanvas& card = form->Image.Canvas();
  int step = 0;
  for (auto _ : state) {
    card.SetPixel(step & 255, 7, graphics::TColor(step));
    ++step;
    form->Timer3.Tick();
  }
}

// A large object picture left alone: the tick finds what the last one left and does nothing (it
// used to copy the object picture three times a tick), against a memcpy of the object's bytes.
void BM_TickUnchangedObject(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  auto form = FormWithCard(1000);
  form->ie.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(side, side));
  form->Timer3.Tick();
  for (auto _ : state) form->Timer3.Tick();
}

// The same object picture after a pixel of it changed each time: the whole tick runs.
void BM_DrawOnObjectThenTick(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  auto form = FormWithCard(1000);
  form->ie.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(side, side));
  form->Timer3.Tick();
  int step = 0;
  for (auto _ : state) {
    form->ie.Canvas().SetPixel(step & 255, 7, graphics::TColor(step));
    ++step;
    form->Timer3.Tick();
  }
}

void BM_MemcpyCard(benchmark::State& state) {
  const std::size_t count = std::size_t(state.range(0)) * std::size_t(state.range(0));
  std::vector<std::uint32_t> from(count, 0x00FFFFFF);
  std::vector<std::uint32_t> to(count);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), count * sizeof(std::uint32_t));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_TickUnchangedCard)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawThenTick)->Arg(1000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickUnchangedObject)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOnObjectThenTick)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyCard)->Arg(1000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  forms::Application->Initialize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
