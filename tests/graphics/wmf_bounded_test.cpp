// The player's work on hostile metafiles: a record costs what it can touch on the target, not
// what its coordinates or pen width claim. Work is counted (spans handed to brushes and wide
// strokes, pen pixels visited), never timed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/text.h"
#include "graphics/wmf_player.h"
#include "graphics/wmf_reader.h"
#include "graphics/wmf_records.h"
#include "wmf_builder.h"

namespace {

namespace wmf = graphics::wmf;
using wmftest::WmfBuilder;

struct Played {
  gdi::DrawingWork work;
  std::size_t records = 0;
  gdi::Surface picture;
};

Played PlayInto(const std::vector<std::uint8_t>& bytes, std::int32_t w, std::int32_t h) {
  auto doc = wmf::ReadWmf(bytes);
  EXPECT_TRUE(doc.ok());
  if (!doc.ok()) return {};
  gdi::Surface surface(w, h);
  gdi::DeviceContext dc(surface);
  gdi::BackgroundOnlyTextRenderer text;
  wmf::Play(doc.value(), dc, {0, 0, w, h}, &text);
  return {dc.work(), doc.value().records.size(), surface};
}

// The most work one record may cost, in units of the target's pixels. A figure covering the
// whole target with a wide pen visits each row a few times per pixel of its outline near the
// target, so the bound is a small multiple of the area, whatever the figure's size.
constexpr std::uint64_t kWorkPerRecordPerPixel = 8;

std::uint64_t Bound(const Played& p, std::int32_t w, std::int32_t h) {
  return kWorkPerRecordPerPixel * std::uint64_t(w) * std::uint64_t(h) * p.records;
}

// ---- The fuzzer's slow files ----------------------------------------------------------------

const std::filesystem::path kSlow = std::filesystem::path(PINTORA_SHARED_DIR) / "corpus/wmf-slow";

TEST(WmfBoundedWork, SlowFilesFromTheFuzzerPlayWithinTheTarget) {
  if (!std::filesystem::is_directory(kSlow)) GTEST_SKIP() << "no corpus at " << kSlow;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSlow)) {
    if (entry.path().extension() != ".wmf") continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const Played p = PlayInto(bytes, 160, 160);
    const std::uint64_t work = p.work.spans + p.work.pixels;
    EXPECT_LE(work, Bound(p, 160, 160)) << entry.path().filename();
  }
  EXPECT_EQ(files, 4);
}

// ---- Built files: figures far larger than the target, pens far wider ---------------------------

// A placeable 64 x 64 picture whose window is one unit: each logical unit is 64 device pixels,
// so 16-bit coordinates reach two million pixels.
WmfBuilder Magnified() {
  WmfBuilder b;
  b.Placeable({0, 0, 64, 64, 96});
  b.Record(wmf::kSetWindowExt, {1, 1});
  return b;
}

WmfBuilder& Pen(WmfBuilder& b, int style, int width) {
  b.Record(wmf::kCreatePenIndirect, {style, width, 0, 0x00FF, 0});
  return b.Record(wmf::kSelectObject, {0});
}

WmfBuilder& HatchBrush(WmfBuilder& b) {
  b.Record(wmf::kCreateBrushIndirect, {2, 0xFF00, 0, 5});
  return b.Record(wmf::kSelectObject, {1});
}

struct HostileCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases;
  auto add = [&](const char* name, WmfBuilder b) { cases.push_back({name, b.Bytes()}); };
  {
    WmfBuilder b = Magnified();
    Pen(b, 0, 3);  // 192 pixels wide
    add("wide pen on an ellipse two million pixels across",
        b.Record(wmf::kEllipse, {16000, 16000, -16000, -16000}));
  }
  {
    WmfBuilder b = Magnified();
    Pen(b, 0, 30000);
    add("pen two million pixels wide on a small ellipse", b.Record(wmf::kEllipse, {2, 2, 0, 0}));
  }
  {
    WmfBuilder b = Magnified();
    Pen(b, 0, 30000);
    add("pen two million pixels wide on a polyline far off the target",
        b.Record(wmf::kPolyline, {3, -9000, -9000, -8000, -9000, -8000, -8000}));
  }
  {
    WmfBuilder b = Magnified();
    Pen(b, 2, 0);
    HatchBrush(b);
    add("dotted round rectangle with corners a million pixels across",
        b.Record(wmf::kRoundRect, {16000, 16000, 16000, 16000, -16000, -16000}));
  }
  {
    WmfBuilder b = Magnified();
    Pen(b, 0, 2);
    HatchBrush(b);
    add("wide pen on a pie a million pixels across",
        b.Record(wmf::kPie, {0, 16000, -16000, 0, 8000, 8000, -8000, -8000}));
  }
  {
    WmfBuilder b = Magnified();
    Pen(b, 1, 0);
    add("dashed chord a million pixels across",
        b.Record(wmf::kChord, {16000, 0, 0, 16000, 8000, 8000, -8000, -8000}));
  }
  {
    WmfBuilder b = Magnified();
    Pen(b, 0, 1);  // 64 pixels wide, on a figure whose outline never comes near the target
    add("wide pen on an ellipse around the target", b.Record(wmf::kEllipse, {20, 20, -20, -20}));
  }
  return cases;
}

TEST(WmfBoundedWork, FiguresFarLargerThanTheTargetCostWhatTheTargetShows) {
  for (const HostileCase& c : HostileCases()) {
    for (const std::int32_t size : {32, 64}) {
      const Played p = PlayInto(c.bytes, size, size);
      const std::uint64_t work = p.work.spans + p.work.pixels;
      EXPECT_LE(work, Bound(p, size, size)) << c.name << " at " << size << " x " << size;
    }
  }
}

// Bounding a pen by the target keeps what it shows where its path crosses the target: a pen
// far wider than the target, drawn around a figure inside it, still covers every pixel.
TEST(WmfBoundedWork, BoundedPenStillCoversTheTargetFromInside) {
  WmfBuilder b = Magnified();
  Pen(b, 0, 30000);
  HatchBrush(b);
  const std::vector<std::uint8_t> bytes = b.Record(wmf::kEllipse, {2, 2, 0, 0}).Bytes();
  for (const std::int32_t size : {32, 64}) {
    const Played p = PlayInto(bytes, size, size);
    std::int32_t other = 0;
    for (std::int32_t y = 0; y < size; ++y)
      for (std::int32_t x = 0; x < size; ++x) other += (p.picture.At(x, y) & 0xFFFFFF) != 0xFF0000;
    EXPECT_EQ(other, 0) << "pixels not in the pen's colour at " << size << " x " << size;
  }
}

}  // namespace
