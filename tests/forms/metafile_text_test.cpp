// Metafile text drawn with the toolkit's fonts: glyphs in the text colour where the alignment
// puts them, the opaque box and background, clipping, rotation and the character sets.
#include <gtest/gtest.h>

#include <QStringDecoder>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/text_renderer.h"
#include "gdi/dc.h"
#include "graphics/canvas.h"
#include "graphics/metafile.h"

namespace forms {
namespace {

constexpr gdi::Pixel kWhite = 0x00FFFFFF;
constexpr gdi::ColorRef kRed = gdi::RGB(255, 0, 0);
constexpr gdi::ColorRef kBlue = gdi::RGB(0, 0, 255);

// A plain metafile, record by record, with 16-bit parameters in file order.
class Wmf {
 public:
  Wmf& Record(std::uint16_t function, std::vector<int> params) {
    Put32(body_, std::uint32_t(3 + params.size()));
    Put16(body_, function);
    for (const int p : params) Put16(body_, std::uint16_t(p));
    max_record_ = std::max<std::uint32_t>(max_record_, std::uint32_t(3 + params.size()));
    return *this;
  }
  // A font of the given height, Arial, in the ANSI set.
  Wmf& Font(int height) {
    std::vector<int> params = {height, 0, 0, 0, 400, 0, 0, 0, 0};
    const std::vector<int> face = Words("Arial", 32);
    params.insert(params.end(), face.begin(), face.end());
    Record(0x02FB, params);      // CreateFontIndirect
    return Record(0x012D, {0});  // SelectObject
  }
  // The bytes of a string as words, padded with zeros to `size` bytes (at least to even).
  static std::vector<int> Words(const std::string& text, std::size_t size = 0) {
    std::string bytes = text;
    bytes.resize(std::max(size, bytes.size() + (bytes.size() & 1)), '\0');
    std::vector<int> words;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
      words.push_back(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8));
    }
    return words;
  }
  [[nodiscard]] std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    Put32(out, std::uint32_t(9 + body_.size() / 2 + 3));
    Put16(out, 1);
    Put32(out, max_record_);
    Put16(out, 0);
    out.insert(out.end(), body_.begin(), body_.end());
    const std::uint8_t eof[6] = {3, 0, 0, 0, 0, 0};
    out.insert(out.end(), eof, eof + 6);
    return out;
  }

 private:
  static void Put16(std::vector<std::uint8_t>& v, std::uint16_t w) {
    v.push_back(std::uint8_t(w));
    v.push_back(std::uint8_t(w >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& v, std::uint32_t w) {
    Put16(v, std::uint16_t(w));
    Put16(v, std::uint16_t(w >> 16));
  }
  std::vector<std::uint8_t> body_;
  std::uint32_t max_record_ = 3;
};

// The smallest rectangle around the pixels of one colour, and how many there are.
struct Ink {
  gdi::Rect box;
  int count = 0;
};
Ink InkOf(const gdi::Surface& surface, gdi::Pixel colour) {
  Ink ink{{surface.width(), surface.height(), 0, 0}, 0};
  for (std::int32_t y = 0; y < surface.height(); ++y) {
    for (std::int32_t x = 0; x < surface.width(); ++x) {
      if (surface.At(x, y) != colour) continue;
      ++ink.count;
      ink.box = {std::min(ink.box.left, x), std::min(ink.box.top, y),
                 std::max(ink.box.right, x + 1), std::max(ink.box.bottom, y + 1)};
    }
  }
  return ink;
}

// Plays the metafile 1:1 onto a white surface of its size.
gdi::Surface Play(const Wmf& wmf, int width, int height) {
  graphics::TMetafile metafile;
  metafile.LoadFromStream(wmf.Bytes());
  gdi::Surface surface(width, height, kWhite);
  auto canvas = graphics::MakeSurfaceCanvas(surface);
  metafile.Draw(*canvas, surface.bounds());
  return surface;
}

// Counts the pixels that are neither of the given colours.
int Others(const gdi::Surface& surface, gdi::Pixel a, gdi::Pixel b) {
  int n = 0;
  for (std::int32_t y = 0; y < surface.height(); ++y) {
    for (std::int32_t x = 0; x < surface.width(); ++x) {
      if (surface.At(x, y) != a && surface.At(x, y) != b) ++n;
    }
  }
  return n;
}

TEST(MetafileText, TextOutDrawsGlyphsInTheTextColourInsideTheTextCell) {
  Wmf wmf;
  wmf.Record(0x020C, {60, 120})  // SetWindowExt: 120 x 60
      .Font(-20)
      .Record(0x0209, {0x00FF, 0x0000})  // SetTextColor red
      .Record(0x0102, {1});              // SetBkMode TRANSPARENT
  std::vector<int> text_out = {4};
  for (const int w : Wmf::Words("HHHH")) text_out.push_back(w);
  text_out.insert(text_out.end(), {10, 20});  // y, x
  wmf.Record(0x0521, text_out);
  const gdi::Surface surface = Play(wmf, 120, 60);
  const Ink ink = InkOf(surface, gdi::PixelFromColorRef(kRed));
  // Four capitals of a 20-pixel face: each about 14 pixels wide and high, sitting in the cell
  // below the top-left reference point (20, 10); nothing but red is drawn.
  ASSERT_GT(ink.count, 100);
  EXPECT_EQ(Others(surface, kWhite, gdi::PixelFromColorRef(kRed)), 0);
  EXPECT_GE(ink.box.left, 20);
  EXPECT_LE(ink.box.left, 23);
  EXPECT_GE(ink.box.top, 10);
  EXPECT_LE(ink.box.bottom, 10 + 24);
  EXPECT_GE(ink.box.Height(), 12);
  EXPECT_LE(ink.box.Height(), 16);
  EXPECT_GE(ink.box.Width(), 4 * 11);
  EXPECT_LE(ink.box.Width(), 4 * 16);
}

TEST(MetafileText, OpaqueOptionFillsTheBoxAndClippedOptionKeepsTheGlyphsInIt) {
  struct Case {
    const char* name;
    int options;
    gdi::ColorRef box_colour;  // what fills the box around the glyphs
    bool ink_outside;          // glyphs drawn beyond the box
  };
  // The text starts inside the box (8, 8)..(40, 30) and runs on past its right edge.
  const Case cases[] = {
      {"ETO_OPAQUE", 0x0002, kBlue, true},
      {"ETO_OPAQUE | ETO_CLIPPED", 0x0006, kBlue, false},
      {"ETO_CLIPPED", 0x0004, gdi::RGB(255, 255, 255), false},
  };
  for (const Case& c : cases) {
    Wmf wmf;
    wmf.Record(0x020C, {40, 100})
        .Font(-20)
        .Record(0x0209, {0x00FF, 0x0000})  // text red
        .Record(0x0201, {0x0000, 0x00FF})  // background blue
        .Record(0x0102, {1});              // transparent: only the box is filled
    std::vector<int> ext = {10, 12, 6, c.options, 8, 8, 40, 30};
    for (const int w : Wmf::Words("HHHHHH")) ext.push_back(w);
    wmf.Record(0x0A32, ext);
    const gdi::Surface surface = Play(wmf, 100, 40);
    const gdi::Pixel red = gdi::PixelFromColorRef(kRed);
    int box_pixels = 0;
    bool outside_ink = false;
    bool outside_other = false;
    for (std::int32_t y = 0; y < 40; ++y) {
      for (std::int32_t x = 0; x < 100; ++x) {
        const gdi::Pixel p = surface.At(x, y);
        const bool inside = x >= 8 && x < 40 && y >= 8 && y < 30;
        if (inside) {
          box_pixels += p == gdi::PixelFromColorRef(c.box_colour);
          EXPECT_TRUE(p == red || p == gdi::PixelFromColorRef(c.box_colour))
              << c.name << " at " << x << ", " << y;
        } else if (p == red) {
          outside_ink = true;
        } else if (p != kWhite) {
          outside_other = true;
        }
      }
    }
    EXPECT_GT(box_pixels, 32 * 22 / 2) << c.name;
    EXPECT_GE(InkOf(surface, red).box.left, 12) << c.name;
    EXPECT_EQ(outside_ink, c.ink_outside) << c.name;
    EXPECT_FALSE(outside_other) << c.name;
  }
}

// Direct calls of the renderer, on a 160 x 100 white surface.
class Renderer : public ::testing::Test {
 protected:
  Ink Draw(const std::string& text, std::uint32_t align, gdi::Font font = Arial(-20),
           std::vector<std::int32_t> advances = {}) {
    surface = gdi::Surface(160, 100, kWhite);
    gdi::DeviceContext dc(surface);
    dc.SetTextColor(kRed);
    dc.SetBkMode(gdi::TRANSPARENT);
    gdi::TextRun run;
    run.origin = {80, 50};
    run.text = text;
    run.align = align;
    run.advances = std::move(advances);
    moved = renderer.DrawText(dc, font, run);
    return InkOf(surface, gdi::PixelFromColorRef(kRed));
  }
  static gdi::Font Arial(int height) {
    gdi::Font font;
    font.height = height;
    font.face_name = "Arial";
    return font;
  }

  QtTextRenderer renderer;
  gdi::Surface surface{1, 1};
  std::int32_t moved = 0;
};

TEST_F(Renderer, AlignmentPlacesTheTextAroundTheReferencePoint) {
  struct Case {
    const char* name;
    std::uint32_t align;
    bool left_of, right_of, above, below;  // ink reaches that side of (80, 50)
  };
  const Case cases[] = {
      {"left top", gdi::TA_LEFT | gdi::TA_TOP, false, true, false, true},
      {"right top", gdi::TA_RIGHT | gdi::TA_TOP, true, false, false, true},
      {"centre top", gdi::TA_CENTER | gdi::TA_TOP, true, true, false, true},
      {"left baseline", gdi::TA_LEFT | gdi::TA_BASELINE, false, true, true, false},
      {"left bottom", gdi::TA_LEFT | gdi::TA_BOTTOM, false, true, true, false},
  };
  for (const Case& c : cases) {
    const Ink ink = Draw("HH", c.align);
    ASSERT_GT(ink.count, 0) << c.name;
    EXPECT_EQ(ink.box.left < 80, c.left_of) << c.name;
    EXPECT_EQ(ink.box.right > 80, c.right_of) << c.name;
    EXPECT_EQ(ink.box.top < 50, c.above) << c.name;
    EXPECT_EQ(ink.box.bottom > 50, c.below) << c.name;
  }
  // On the baseline a capital ends on the row above it; at the bottom the descent lies between.
  EXPECT_EQ(Draw("H", gdi::TA_BASELINE).box.bottom, 50);
  EXPECT_LE(Draw("H", gdi::TA_BOTTOM).box.bottom, 50 - 3);
  // The centred text's middle is the reference point.
  const Ink centred = Draw("HHHH", gdi::TA_CENTER);
  EXPECT_LE(std::abs((centred.box.left + centred.box.right) / 2 - 80), 2);
}

TEST_F(Renderer, CurrentPositionMovesOverLeftTextBackOverRightTextAndStaysForCentredText) {
  Draw("HH", gdi::TA_LEFT, Arial(-20), {30, 20});
  EXPECT_EQ(moved, 50);
  Draw("HH", gdi::TA_RIGHT, Arial(-20), {30, 20});
  EXPECT_EQ(moved, -50);
  Draw("HH", gdi::TA_CENTER, Arial(-20), {30, 20});
  EXPECT_EQ(moved, 0);
}

TEST_F(Renderer, GivenAdvancesPlaceEachCharacter) {
  // Two I's, the second 40 pixels right of the first: two narrow stems far apart.
  const Ink ink = Draw("II", gdi::TA_LEFT, Arial(-20), {40, 10});
  EXPECT_GE(ink.box.Width(), 40);
  EXPECT_LE(ink.box.Width(), 48);
  for (std::int32_t x = 90; x < 118; ++x) {
    EXPECT_NE(surface.At(x, 60), gdi::PixelFromColorRef(kRed)) << "between the stems at " << x;
  }
}

TEST_F(Renderer, NegativeHeightIsTheCharacterHeightAndPositiveTheCellHeight) {
  const int character = Draw("H", gdi::TA_TOP, Arial(-30)).box.Height();
  const int cell = Draw("H", gdi::TA_TOP, Arial(30)).box.Height();
  // A capital is about 0.72 of the em; the cell is about 1.15 em.
  EXPECT_NEAR(character, 21, 2);
  EXPECT_NEAR(cell, 19, 2);
  EXPECT_LT(cell, character);
}

TEST_F(Renderer, EscapementTurnsTheTextCounterClockwise) {
  gdi::Font font = Arial(-20);
  font.escapement = 900;
  const Ink ink = Draw("HHHH", gdi::TA_LEFT | gdi::TA_TOP, font);
  // Turned by a right angle, the line runs upwards from the reference point; the tops of the
  // letters face left, so the cell below the top edge lies to the right of the point.
  EXPECT_GT(ink.box.Height(), 3 * ink.box.Width() / 2);
  EXPECT_LE(ink.box.bottom, 50 + 1);
  EXPECT_LT(ink.box.top, 50 - 4 * 11);
  EXPECT_GE(ink.box.left, 80 - 1);
  EXPECT_LE(ink.box.right, 80 + 24);
}

TEST_F(Renderer, OpaqueBackgroundFillsTheCellAndTheClipCutsEverything) {
  surface = gdi::Surface(160, 100, kWhite);
  gdi::DeviceContext dc(surface);
  dc.SetTextColor(kRed);
  dc.SetBkColor(kBlue);
  dc.SetBkMode(gdi::OPAQUE);
  dc.IntersectClipRect({0, 0, 100, 100});
  gdi::TextRun run;
  run.origin = {60, 20};
  run.text = "HHHHHHHH";
  renderer.DrawText(dc, Arial(-20), run);
  const Ink blue = InkOf(surface, gdi::PixelFromColorRef(kBlue));
  const Ink red = InkOf(surface, gdi::PixelFromColorRef(kRed));
  // The cell starts at the reference point and is ascent plus descent high; the clip ends it at
  // x = 100.
  EXPECT_EQ(blue.box.left, 60);
  EXPECT_EQ(blue.box.top, 20);
  EXPECT_NEAR(blue.box.Height(), 23, 2);
  EXPECT_EQ(blue.box.right, 100);
  EXPECT_LE(red.box.right, 100);
  EXPECT_EQ(Others(surface, kWhite, gdi::PixelFromColorRef(kBlue)), red.count);
}

TEST(Charsets, BytesAreReadInTheFontsCharacterSet) {
  struct Case {
    std::uint8_t charset;
    std::string bytes;
    std::u16string text;
    bool needs_codec;  // the toolkit's codec for the set, absent without ICU
  };
  const Case cases[] = {
      {ANSI_CHARSET, "A\x80\xE9", u"A\u20AC\u00E9", false},
      {DEFAULT_CHARSET, "\x93x\x94", u"\u201Cx\u201D", false},
      {77, "\x85", u"\u2026", false},  // an unknown set reads as Windows-1252
      {SYMBOL_CHARSET, "aBp1", u"\u03B1\u0392\u03C01", false},
      {SHIFTJIS_CHARSET, "\x82\xA0\x41", u"\u3042A", true},
      {GB2312_CHARSET, "\xC4\xE3", u"\u4F60", true},
      {CHINESEBIG5_CHARSET, "\xA4\xA4", u"\u4E2D", true},
  };
  for (const Case& c : cases) {
    QString text;
    std::size_t offset = 0;
    for (const int length : CharacterLengths(c.bytes, c.charset)) {
      text += DecodeCharacter(std::string_view(c.bytes).substr(offset, length), c.charset);
      offset += length;
    }
    EXPECT_EQ(offset, c.bytes.size());
    if (c.needs_codec && !QStringDecoder("Shift_JIS").isValid()) continue;
    EXPECT_EQ(text.toStdU16String(), c.text) << int(c.charset);
  }
  // A lead byte at the end stands alone.
  EXPECT_EQ(CharacterLengths("a\x82", SHIFTJIS_CHARSET), (std::vector<int>{1, 1}));
  EXPECT_EQ(CharacterLengths("\x82\xA0\x82", SHIFTJIS_CHARSET), (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace forms
