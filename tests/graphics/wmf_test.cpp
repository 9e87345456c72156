// The metafile reader and player: files built byte by byte, golden scenes rendered by the GDI
// oracle (tests/graphics/wmf_golden, made by make_fixtures.py), and the shared corpus.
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
#include "support/bmp.h"
#include "support/corpus.h"
#include "support/golden.h"
#include "wmf_builder.h"

namespace {

using graphics::wmf::Damage;
using graphics::wmf::ReadWmf;
using testsupport::RgbHash;
using wmftest::WmfBuilder;
namespace wmf = graphics::wmf;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// vector rather than an error, and ReadWmf refuses empty data, so in the callers a missing file
// shows up as a failed doc.ok().
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The destination rectangle is the whole new surface, so the caller's w and h alone set the scale:
// a size other than the natural one stretches the picture. The device context draws into the local
// surface, which is handed back by value once playing is done.
gdi::Surface Render(const wmf::Document& doc, std::int32_t w, std::int32_t h) {
  gdi::Surface surface(w, h);
  gdi::DeviceContext dc(surface);
  gdi::BackgroundOnlyTextRenderer text;
  wmf::Play(doc, dc, {0, 0, w, h}, &text);
  return surface;
}

// ---- Reading -------------------------------------------------------------------------------

TEST(WmfReader, RefusesDataWithoutAMetafileHeader) {
  // Cases two to four below each change one byte of this accepted file, so a refusal can be laid
  // to that field alone.
  auto good = WmfBuilder().Bytes();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // The six bytes are a correct beginning: type 1, a header of 9 words, version 0x0300, low byte
  // first. Only the missing rest of the 18-byte header is left as a reason to refuse them.
  std::vector<Case> cases = {{"empty", {}}, {"shorter than the header", {1, 0, 9, 0, 0, 3}}};
  auto bad_type = good;
  bad_type[0] = 3;
  cases.push_back({"type 3", bad_type});
  auto bad_header_size = good;
  bad_header_size[2] = 8;
  cases.push_back({"header of 8 words", bad_header_size});
  auto bad_version = good;
  // The version word starts at byte 4 with its low byte, so byte 5 is the high one: 0x0300 becomes
  // 0x0200.
  bad_version[5] = 2;
  cases.push_back({"version 0x200", bad_version});
  auto placeable = WmfBuilder().Placeable({0, 0, 10, 10, 96}).Bytes();
  // The placeable header takes 22 bytes, so 30 leaves 8 of the 18 bytes of the metafile header
  // behind it.
  placeable.resize(30);
  cases.push_back({"placeable header, metafile header cut", placeable});
  for (const Case& c : cases) EXPECT_FALSE(ReadWmf(c.bytes).ok()) << c.what;
}

TEST(WmfReader, ReadsThePlaceableBoxAndIgnoresItsChecksumAndTheHeaderCounts) {
  // Record parameters are given in file order, which puts y before x and bottom before top; the
  // placeable box is the exception, with left, top, right, bottom and units per inch.
  auto bytes = WmfBuilder()
                   .Placeable({-1821, -2387, 64, -365, 1000})
                   .Record(wmf::kSetWindowOrg, {0, 0})
                   .Bytes();
  // The size field counting the placeable header too, and a largest record beyond any.
  bytes[22 + 6] += 11;
  // Offset 12 of the metafile header, behind the 22 placeable bytes, is the low byte of the
  // largest record's size. It now claims at least 255 words, while the one record written has
  // five: two of size, one of function and two parameters.
  bytes[22 + 12] = 0xFF;
  auto doc = ReadWmf(bytes);
  ASSERT_TRUE(doc.ok());
  // This has to stop the test, since the optional is dereferenced next.
  ASSERT_TRUE(doc.value().placeable);
  const auto& p = *doc.value().placeable;
  EXPECT_EQ(p.left, -1821);
  EXPECT_EQ(p.top, -2387);
  EXPECT_EQ(p.right, 64);
  EXPECT_EQ(p.bottom, -365);
  EXPECT_EQ(p.inch, 1000);
  // The end record is not counted; one Record call gives one entry.
  EXPECT_EQ(doc.value().records.size(), 1u);
  EXPECT_EQ(doc.value().damage, Damage::kNone);
}

TEST(WmfReader, EndsTheRecordListWhereTheChainBreaks) {
  struct Case {
    const char* what;
    WmfBuilder file;
    std::size_t records;
    Damage damage;
  };
  // Damage does not make the reader refuse the file: the intact records before it are kept and the
  // reason is reported beside them. A record's size counts its own size and function fields, three
  // words in all, so 2 is too short to step over. In both broken chains the one SaveDc in front
  // survives, hence a count of 1.
  const Case cases[] = {
      {"clean", WmfBuilder().Record(wmf::kSaveDc, {}).Record(wmf::kSaveDc, {}), 2,
       Damage::kNone},
      {"size below the record header",
       WmfBuilder().Record(wmf::kSaveDc, {}).RawRecord(2, wmf::kSaveDc), 1,
       Damage::kRecordTooShort},
      {"size past the end (the fuzzed corpus file's damage)",
       WmfBuilder().Record(wmf::kSaveDc, {}).RawRecord(4849692, wmf::kPolygon, {1, 2, 3}).NoEof(),
       1, Damage::kRecordPastEnd},
      {"no end record", WmfBuilder().Record(wmf::kSaveDc, {}).NoEof(), 1, Damage::kNoEof},
  };
  for (const Case& c : cases) {
    auto doc = ReadWmf(c.file.Bytes());
    // An ASSERT leaves the whole test, so cases after a refused file are not tried; the EXPECTs
    // below let the loop go on.
    ASSERT_TRUE(doc.ok()) << c.what;
    EXPECT_EQ(doc.value().records.size(), c.records) << c.what;
    EXPECT_EQ(doc.value().damage, c.damage) << c.what;
  }
}

TEST(WmfReader, NaturalSizeIsThePlaceableBoxAt96DpiOrThePlainWindowExtent) {
  struct Case {
    const char* what;
    WmfBuilder file;
    std::int32_t width, height;
  };
  // A placeable side is its length times 96 over the units per inch, rounded to nearest: 673 * 96
  // / 606 = 106.6 gives 107, where cutting off would give 106. Zero units per inch must give an
  // empty size, not a division by zero. The plain files store the extent as y, x, so {182, 443} is
  // 443 wide and 182 high, and a negative extent counts by its magnitude.
  const Case cases[] = {
      {"1000 x 500 at 1000 per inch", WmfBuilder().Placeable({0, 0, 1000, 500, 1000}), 96, 48},
      // MulDiv rounds: 769.536 and 648.576.
      {"negative box", WmfBuilder().Placeable({-4008, -3378, 4008, 3378, 1000}), 770, 649},
      {"133.2 x 106.6", WmfBuilder().Placeable({0, 0, 841, 673, 606}), 133, 107},
      {"zero units per inch", WmfBuilder().Placeable({0, 0, 100, 100, 0}), 0, 0},
      {"plain, window extent", WmfBuilder().Record(wmf::kSetWindowExt, {182, 443}), 443, 182},
      {"plain, negative window extent", WmfBuilder().Record(wmf::kSetWindowExt, {-20, 30}), 30,
       20},
      {"plain, no window", WmfBuilder().Record(wmf::kSaveDc, {}), 0, 0},
  };
  for (const Case& c : cases) {
    auto doc = ReadWmf(c.file.Bytes());
    ASSERT_TRUE(doc.ok()) << c.what;
    const auto size = wmf::NaturalSize(doc.value());
    EXPECT_EQ(size.width, c.width) << c.what;
    EXPECT_EQ(size.height, c.height) << c.what;
  }
}

// ---- Mapping, hand-checked on a plain file played one to one ----------------------------

// A pixel set at logical (x, y) shows where the mapping records put it.
TEST(WmfPlayer, MappingModesPlaceAPixelWhereGdiPutsIt) {
  const std::uint32_t black = 0;
  struct Case {
    const char* what;
    std::vector<std::vector<int>> mapping;  // function, params...
    int x, y;                               // logical
    int dx, dy;                             // device, hand-computed
  };
  // Parameters are y before x, and for scaling, divisor after multiplier read backwards: {2, 3, 2,
  // 3} turns 10 into 10 * 3 / 2 = 15, so x 4 lands on 4 * 15 / 10 = 6. With both origins, x is 5 -
  // 1 + 3 = 7 and y is 5 - 2 + 7 = 10. The refused extent must be dropped whole: taking its x of 5
  // alone would put the pixel at 3 * 20 / 5 = 12 instead of 6. Cases that set no mode rely on
  // playback starting in one that honours the extents.
  const Case cases[] = {
      {"MM_TEXT, window origin -10, -5", {{wmf::kSetMapMode, 1}, {wmf::kSetWindowOrg, -5, -10}},
       0, 0, 10, 5},
      {"MM_TEXT ignores extents",
       {{wmf::kSetMapMode, 1}, {wmf::kSetWindowExt, 10, 10}, {wmf::kSetViewportExt, 20, 20}},
       7, 3, 7, 3},
      {"anisotropic 2 x 3",
       {{wmf::kSetWindowExt, 10, 10}, {wmf::kSetViewportExt, 30, 20}}, 4, 5, 8, 15},
      {"viewport origin then window origin offset",
       {{wmf::kSetViewportOrg, 7, 3}, {wmf::kOffsetWindowOrg, 2, 1}}, 5, 5, 7, 10},
      // Window 100 x 50 onto a viewport of 100 x 100: the y extent shrinks to 50.
      {"isotropic keeps the aspect",
       {{wmf::kSetMapMode, 7}, {wmf::kSetWindowExt, 50, 100}, {wmf::kSetViewportExt, 100, 100}},
       60, 40, 60, 40},
      // 0.1 mm per unit on the 271 mm wide, 1024 pixel screen, y upwards: 100 units are
      // 100 * 768 / 2030 = 37.8 pixels.
      {"MM_LOMETRIC", {{wmf::kSetMapMode, 2}}, 100, -100, 38, 38},
      {"zero extent refused",
       {{wmf::kSetWindowExt, 10, 10}, {wmf::kSetViewportExt, 20, 20},
        {wmf::kSetWindowExt, 0, 5}}, 3, 3, 6, 6},
      {"scale viewport 3/2",
       {{wmf::kSetWindowExt, 10, 10}, {wmf::kSetViewportExt, 10, 10},
        {wmf::kScaleViewportExt, 2, 3, 2, 3}}, 4, 6, 6, 9},
  };
  for (const Case& c : cases) {
    // An 80 x 80 box at 96 per inch, drawn at 80 x 80: one unit per pixel (to within the
    // 0.01 mm rounding of the box) until the mapping records say otherwise.
    WmfBuilder file;
    file.Placeable({0, 0, 80, 80, 96});
    // Written before the case's own records, so that they override it; a case that moves only
    // origins keeps this extent.
    file.Record(wmf::kSetWindowExt, {80, 80});
    for (const auto& r : c.mapping) {
      std::vector<int> p(r.begin() + 1, r.end());
      // Record is called with braced lists of fixed length, so each parameter count in the table
      // needs its own branch. A case with another count ends the test in the default branch until
      // one is added.
      switch (p.size()) {
        case 1: file.Record(std::uint16_t(r[0]), {p[0]}); break;
        case 2: file.Record(std::uint16_t(r[0]), {p[0], p[1]}); break;
        case 4: file.Record(std::uint16_t(r[0]), {p[0], p[1], p[2], p[3]}); break;
        default: FAIL() << c.what;
      }
    }
    // The pixel comes after the mapping records because the mapping in force when it is played
    // decides its place.
    file.Record(wmf::kSetPixel, {WmfBuilder::Lo(black), WmfBuilder::Hi(black), c.y, c.x});
    auto doc = ReadWmf(file.Bytes());
    ASSERT_TRUE(doc.ok()) << c.what;
    const gdi::Surface s = Render(doc.value(), 80, 80);
    int found = 0;
    for (std::int32_t y = 0; y < s.height(); ++y)
      for (std::int32_t x = 0; x < s.width(); ++x)
        if ((s.At(x, y) & 0xFFFFFF) == 0) {
          ++found;
          EXPECT_EQ(x, c.dx) << c.what;
          EXPECT_EQ(y, c.dy) << c.what;
        }
    // Without this count a pixel mapped off the surface would pass unnoticed, as the position
    // checks run only for black pixels that were found.
    EXPECT_EQ(found, 1) << c.what;
  }
}

// ---- Damaged and hostile records ---------------------------------------------------------

TEST(WmfPlayer, SkipsRecordsWhoseFieldsOrObjectsAreMissing) {
  // A COLORREF has red in its low byte, while the surface has it in the high one, so this pen
  // shows as 0xFF0000 below.
  const std::uint32_t red = 0x0000FF;
  // One object slot: the second pen is dropped, selecting slot 1 does nothing, and the
  // polygon claiming 1000 points in a 3-point record is skipped; only the last pixel shows.
  auto file = WmfBuilder()
                  .Placeable({0, 0, 8, 8, 96})
                  .Objects(1)
                  .Record(wmf::kCreatePenIndirect, {0, 0, 0, WmfBuilder::Lo(red), WmfBuilder::Hi(red)})
                  .Record(wmf::kCreatePenIndirect, {0, 0, 0, 0, 0})
                  .Record(wmf::kSelectObject, {1})
                  .Record(wmf::kSelectObject, {0})
                  .Record(wmf::kPolygon, {1000, 1, 1, 5, 5, 9})
                  .Record(wmf::kPolyPolygon, {2, 30000, 30000, 0, 0})
                  .Record(wmf::kRestoreDc, {-1})
                  .Record(wmf::kRestoreDc, {5})
                  .Record(wmf::kDeleteObject, {9})
                  .Record(wmf::kRectangle, {1})  // fields missing
                  .Record(0x0F0F, {1, 2, 3})     // unknown record
                  .Record(wmf::kMoveTo, {2, 2})
                  .Record(wmf::kLineTo, {2, 4})
                  .Bytes();
  auto doc = ReadWmf(file);
  ASSERT_TRUE(doc.ok());
  // The file saves no state, so neither RestoreDc may disturb the selected red pen. The
  // PolyPolygon claims two figures of 30000 points but carries a single point. If any of the bad
  // records drew or changed the pen, the exact comparison of all 64 pixels would show it.
  const gdi::Surface s = Render(doc.value(), 8, 8);
  for (std::int32_t y = 0; y < 8; ++y)
    for (std::int32_t x = 0; x < 8; ++x) {
      // The line runs from (2, 2) to (4, 2), and LineTo leaves out its end point, so x = 2 and 3
      // are drawn.
      const bool line = y == 2 && (x == 2 || x == 3);
      EXPECT_EQ(s.At(x, y) & 0xFFFFFF, line ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
    }
}

TEST(WmfPlayer, LeavesTheDeviceContextAsItFoundIt) {
  auto file = WmfBuilder()
                  .Record(wmf::kSetBkMode, {1})
                  .Record(wmf::kSetRop2, {7})
                  .Record(wmf::kSaveDc, {})
                  .Record(wmf::kSaveDc, {})
                  .Record(wmf::kIntersectClipRect, {4, 4, 1, 1})
                  .Record(wmf::kCreateBrushIndirect, {1, 0, 0, 0})
                  .Record(wmf::kSelectObject, {0})
                  .Bytes();
  auto doc = ReadWmf(file);
  ASSERT_TRUE(doc.ok());
  gdi::Surface surface(8, 8);
  gdi::DeviceContext dc(surface);
  // The caller's mode differs from the one the file sets, so a mode left over from the file would
  // be noticed.
  dc.SetROP2(gdi::R2_NOTXORPEN);
  // The file leaves two saves of its own open. This earlier one shows whether playback unwinds
  // exactly those two and no more.
  dc.SaveDC();
  wmf::Play(doc.value(), dc, {0, 0, 8, 8}, nullptr);
  // The state is checked before any RestoreDC, which would bring back the caller's saved values
  // and hide what playback left behind.
  EXPECT_EQ(dc.state().rop2, gdi::R2_NOTXORPEN);
  EXPECT_EQ(dc.state().bk_mode, gdi::OPAQUE);
  EXPECT_FALSE(dc.state().clip.has_value());
  EXPECT_EQ(dc.state().brush.style, gdi::BS_SOLID);
  EXPECT_TRUE(dc.RestoreDC(-1));  // the caller's own save is still there, and only it
  EXPECT_FALSE(dc.RestoreDC(-1));
}

// ---- Golden scenes rendered by the oracle ------------------------------------------------

class WmfGolden : public testing::TestWithParam<const char*> {};

TEST_P(WmfGolden, MatchesTheOracle) {
  const std::filesystem::path dir = PINTORA_WMF_GOLDEN_DIR;
  const std::string name = GetParam();
  auto doc = ReadWmf(ReadFile(dir / (name + ".wmf")));
  ASSERT_TRUE(doc.ok());
  const auto expected = testsupport::ReadBmp(dir / (name + ".bmp"));
  ASSERT_TRUE(expected);
  // The reference bitmap sets the size, not the file's natural size, so a scene can be tested at
  // any scale.
  const gdi::Surface actual = Render(doc.value(), expected->width(), expected->height());
  const auto diff = testsupport::CompareRgb(*expected, actual);
  if (diff.differing_pixels) {
    const auto out = std::filesystem::path(testing::TempDir()) / (name + ".actual.bmp");
    testsupport::WriteBmp(out, actual, 24);
    ADD_FAILURE() << name << ": " << diff.description << "; rendering written to " << out;
  }
}

// Each name stands for a .wmf and a .bmp in the golden directory, and a new scene needs both. No
// name generator is given, so the test names carry an index; the failure message gives the scene.
INSTANTIATE_TEST_SUITE_P(Scenes, WmfGolden,
                         testing::Values("scaled-pens", "window-records", "save-restore-clip",
                                         "fractional-scale", "regions-and-patterns",
                                         "dib-transfers", "plain-fit-to-content", "opaque-text-box",
                                         "scaled-arcs", "styled-rectangles", "thin-arcs",
                                         "zero-corner-roundrects", "far-window-origin",
                                         "inside-frame-rectangles"));

// ---- The corpus ----------------------------------------------------------------------------

const std::filesystem::path kCorpus = std::filesystem::path(PINTORA_SHARED_DIR) / "corpus/wmf";

TEST(WmfCorpus, EveryFileReadsAndPlaysAtItsSize) {
  SKIP_WITHOUT_CORPUS(kCorpus);
  int files = 0;
  // The iterator does not descend into subdirectories, which keeps the damaged file under bad/ out
  // of the count and out of the check for undamaged reading.
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    if (entry.path().extension() != ".wmf") continue;
    ++files;
    auto doc = ReadWmf(ReadFile(entry.path()));
    ASSERT_TRUE(doc.ok()) << entry.path();
    EXPECT_EQ(doc.value().damage, Damage::kNone) << entry.path();
    auto size = wmf::NaturalSize(doc.value());
    EXPECT_GT(size.width, 0) << entry.path();
    EXPECT_GT(size.height, 0) << entry.path();
    (void)Render(doc.value(), size.width, size.height);
  }
  // An exact count also fails on an empty or partly fetched corpus; it has to change when files
  // are added.
  EXPECT_EQ(files, 14);
}

// Files without text whose oracle rendering (playwmf at the natural size) the player
// reproduces exactly; the digests were taken from the oracle's BMPs.
TEST(WmfCorpus, FilesWithoutTextMatchTheOracle) {
  SKIP_WITHOUT_CORPUS(kCorpus);
  struct Case {
    const char* file;
    std::int32_t width, height;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {"libgdiplus-test.wmf", 770, 649, 0x13054D2B3120740Dull},
      {"pillow-drawing.wmf", 110, 110, 0xB36DDC6CE0CCDD6Cull},
      {"poi-santa.wmf", 181, 194, 0xEC1BE3BC9BF1EB68ull},
      {"twelvemonkeys-test.wmf", 133, 107, 0x7DA910301A7043A7ull},
      // Its viewport extent equals its window extent, so at the natural size nothing of the
      // drawing falls on the picture.
      {"wmf2svg-fulltest.wmf", 1056, 816, 0x62C5AE1C0AE68D25ull},
  };
  for (const Case& c : cases) {
    auto doc = ReadWmf(ReadFile(kCorpus / c.file));
    ASSERT_TRUE(doc.ok()) << c.file;
    const auto size = wmf::NaturalSize(doc.value());
    // The size is settled first, because a digest taken at another size would differ without
    // telling why.
    ASSERT_EQ(size.width, c.width) << c.file;
    ASSERT_EQ(size.height, c.height) << c.file;
    EXPECT_EQ(RgbHash(Render(doc.value(), c.width, c.height)), c.hash) << c.file;
  }
}

TEST(WmfCorpus, TheFuzzedFileStopsAtItsDamage) {
  SKIP_WITHOUT_CORPUS(kCorpus);
  auto doc = ReadWmf(ReadFile(kCorpus / "bad/poi-61338.wmf"));
  ASSERT_TRUE(doc.ok());
  // The records before the damage stay usable, and the Render call at the end plays them. Its
  // result is dropped: the point is that playing a cut-off list finishes.
  EXPECT_EQ(doc.value().damage, Damage::kRecordPastEnd);
  EXPECT_EQ(doc.value().records.size(), 21u);  // the 22nd claims 4,849,692 words
  (void)Render(doc.value(), 100, 100);
}

}  // namespace
