// One step of a rubber-band drag on a 4000 x 4000 card with the ellipse tool and a solid brush:
// the mouse move takes the old band away and draws the new one, both under NOTXOR, straight into
// the card bitmap. Peers in the same run: one ellipse of the same box in copy mode and under
// NOTXOR (a step should cost about two NOTXOR ellipses, since it draws two bands and nothing
// else), and a memset of the bytes of the two bands' boxes (the memory bound of touching those
// pixels once each).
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

constexpr int kSide = 4000;
// The band runs from the anchor to a pointer that moves back and forth by one pixel.
constexpr int kAnchor = 100;
constexpr int kFar = 3900;

std::unique_ptr<pintora::TForm1> DraggingForm() {
  auto form = std::make_unique<pintora::TForm1>(nullptr);
  form->DoCreate();
  form->EllipseButton.Click();
  form->Image.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(kSide, kSide));
  form->Image.Canvas().Brush().SetColor(0x3080C0);
  form->FormMouseDown(&form->Image, forms::mbLeft, forms::TShiftState(), kAnchor, kAnchor);
  form->FormMouseMove(&form->Image, forms::TShiftState(), kFar, kFar);
  return form;
}

// One move of the line tool's band, a 1000 x 750 line on the 4000 x 4000 card, with the part
// the move lists for repainting against the pixels it changed (counters, from one move).
void BM_LineDragStep(benchmark::State& state) {
  auto form = std::make_unique<pintora::TForm1>(nullptr);
  form->DoCreate();
  form->LineButton.Click();
  form->Image.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(kSide, kSide));
  form->FormMouseDown(&form->Image, forms::mbLeft, forms::TShiftState(), kAnchor, kAnchor);
  form->FormMouseMove(&form->Image, forms::TShiftState(), kAnchor + 1000, kAnchor + 750);
  auto& card = const_cast<gdi::Surface&>(form->Image.Picture().Bitmap().Surface());
  {
    const gdi::Surface before = card;
    (void)card.TakeDirty();
    form->FormMouseMove(&form->Image, forms::TShiftState(), kAnchor + 1000, kAnchor + 700);
    std::int64_t changed = 0;
    for (int y = 0; y < kSide; ++y) {
      const gdi::Pixel* a = before.Row(y);
      const gdi::Pixel* b = card.Row(y);
      for (int x = 0; x < kSide; ++x) changed += a[x] != b[x];
    }
    state.counters["changed_px"] = double(changed);
    state.counters["listed_px"] = double(card.dirty_list().Area());
    state.counters["bounding_box_px"] = double(card.dirty().Width() * card.dirty().Height());
  }
  int step = 0;
  for (auto _ : state) {
    (void)card.TakeDirty();
    const int far = kAnchor + 750 - 50 * (step++ & 1);
    form->FormMouseMove(&form->Image, forms::TShiftState(), kAnchor + 1000, far);
  }
}

void BM_DragStep(benchmark::State& state) {
  auto form = DraggingForm();
  int step = 0;
  for (auto _ : state) {
    const int far = kFar + (step++ & 1);
    form->FormMouseMove(&form->Image, forms::TShiftState(), far, far);
  }
  benchmark::DoNotOptimize(form->Image.Canvas().Pixel(kSide / 2, kSide / 2));
}

void Ellipses(benchmark::State& state, graphics::TPenMode mode) {
  graphics::TBitmap card(kSide, kSide);
  graphics::TCanvas& canvas = card.Canvas();
  canvas.Brush().SetColor(0x3080C0);
  canvas.Pen().SetMode(mode);
  int step = 0;
  for (auto _ : state) {
    const int far = kFar + (step++ & 1);
    canvas.Ellipse(kAnchor, kAnchor, far, far);
  }
  benchmark::DoNotOptimize(canvas.Pixel(kSide / 2, kSide / 2));
}

void BM_CopyEllipse(benchmark::State& state) {
  Ellipses(state, graphics::pmCopy);
}
void BM_NotXorEllipse(benchmark::State& state) {
  Ellipses(state, graphics::pmNotXor);
}

void BM_MemsetTwoBoxes(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(std::size_t(kSide) * kSide);
  const int side = kFar - kAnchor;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int y = kAnchor; y < kAnchor + side; ++y) {
        std::memset(&pixels[std::size_t(y) * kSide + kAnchor], pass, std::size_t(side) * 4);
      }
    }
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyEllipse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotXorEllipse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemsetTwoBoxes)->Unit(benchmark::kMillisecond);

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
