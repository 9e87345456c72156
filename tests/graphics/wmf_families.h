// Seeded families of small metafiles around the playback edges: each seed gives one picture,
// the rectangle it plays into, and the oracle script that renders the reference for it. The
// families are written out by wmf_family_writer for the oracle (see
// wmf_golden/family_hashes.py) and rebuilt here by the tests, which compare digests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wmf_builder.h"

namespace wmftest {

// The minimal standard generator, so that a seed gives the same picture everywhere. The seed is
// spread over the state and numbers are taken from the high bits: small seeds and the low bits
// of this generator follow each other closely.
class Lcg {
 public:
  explicit Lcg(unsigned seed) : state_(std::uint64_t(seed) * 2654435761u % 2147483646 + 1) {}
  // A number in [0, n).
  int operator()(int n) {
    state_ = state_ * 48271 % 2147483647;
    return static_cast<int>(state_ * std::uint64_t(n) >> 31);
  }

 private:
  std::uint64_t state_;
};

struct FamilyCase {
  std::vector<std::uint8_t> wmf;
  std::int32_t width = 0, height = 0;  // the surface; the picture plays onto all of it
  // The oracle script after its surface line; "{wmf}" stands for the metafile's file name.
  std::string oracle;
};

namespace family {

inline constexpr std::uint32_t kPenColor = 0xA00000;    // COLORREF of 0000A0
inline constexpr std::uint32_t kBrushColor = 0x00C8FF;  // COLORREF of FFC800

inline void Window(WmfBuilder& b, int x, int y, int w, int h) {
  b.Record(0x020B, {y, x});
  b.Record(0x020C, {h, w});
}
inline void PenAndBrush(WmfBuilder& b, int style, int width) {
  b.Record(0x02FA, {style, width, 0, WmfBuilder::Lo(kPenColor), WmfBuilder::Hi(kPenColor)});
  b.Record(0x012D, {0});
  b.Record(0x02FC, {0, WmfBuilder::Lo(kBrushColor), WmfBuilder::Hi(kBrushColor), 0});
  b.Record(0x012D, {1});
}
inline std::string Playwmf(int w, int h) {
  return "playwmf {wmf} 0 0 " + std::to_string(w) + " " + std::to_string(h) + "\n";
}

}  // namespace family

// Round rectangles whose corners come out zero, a pixel or two, or more, beside rectangles,
// under 1, 2 or 3 units a picture pixel and 1, 2 or 3 device pixels a picture pixel, with
// cosmetic, dashed and wide pens, the window sometimes mirrored.
inline FamilyCase ZeroCornerCase(unsigned seed) {
  Lcg r(seed);
  const int w = 60 + r(41), h = 40 + r(31);
  const int u = 1 + r(3), g = 1 + r(3);
  const int pen_units = r(4) * u;
  const int style = r(3) == 0 ? 1 : 0;
  const bool mirror = r(4) == 0;
  WmfBuilder b;
  b.Placeable({0, 0, std::int16_t(w), std::int16_t(h), 96});
  if (mirror) {
    family::Window(b, w * u, h * u, -w * u, -h * u);
  } else {
    family::Window(b, 0, 0, w * u, h * u);
  }
  family::PenAndBrush(b, style, pen_units);
  for (int i = 0; i < 4; ++i) {
    const int cx = (i % 2) * (w / 2), cy = (i / 2) * (h / 2);
    const int l = cx + 3 + r(4), t = cy + 3 + r(4);
    const int rt = cx + w / 2 - 3 - r(4), bt = cy + h / 2 - 3 - r(4);
    const int cw = r(3) == 0 ? 0 : r(4 * u), ch = r(3) == 0 ? 0 : r(4 * u);
    if (r(5) == 0) {
      b.Record(0x041B, {bt * u, rt * u, t * u, l * u});
    } else {
      b.Record(0x061C, {ch, cw, bt * u, rt * u, t * u, l * u});
    }
  }
  return {b.Bytes(), w * g, h * g, family::Playwmf(w * g, h * g)};
}

// A rectangle, ellipses and a line under a window whose origin lies far from 0, most often with
// the picture at one unit a pixel, else at 1/3 to 3 units a pixel; the box starts at the
// window's origin or at 0.
inline FamilyCase FarOriginCase(unsigned seed) {
  Lcg r(seed);
  static constexpr int kUnits[][2] = {{1, 1}, {1, 1}, {1, 1}, {1, 3}, {1, 2}, {2, 1}, {3, 1}};
  const int w = 100 + r(101), h = 60 + r(61);
  const int ox = r(6001) - 3000, oy = r(6001) - 3000;
  const bool box_at_origin = r(2) == 0;
  const auto& k = kUnits[r(7)];
  const int pen_width = r(4) * k[0] / k[1];
  // Picture pixels to logical units.
  const auto x = [&](int px) { return ox + px * k[0] / k[1]; };
  const auto y = [&](int py) { return oy + py * k[0] / k[1]; };
  WmfBuilder b;
  if (box_at_origin) {
    b.Placeable(
        {std::int16_t(ox), std::int16_t(oy), std::int16_t(ox + w), std::int16_t(oy + h), 96});
  } else {
    b.Placeable({0, 0, std::int16_t(w), std::int16_t(h), 96});
  }
  family::Window(b, ox, oy, x(w) - ox, y(h) - oy);
  family::PenAndBrush(b, 0, pen_width);
  b.Record(0x041B, {y(h - 4 - r(10)), x(w / 3 + r(10)), y(h / 2 + r(10)), x(4 + r(10))});
  b.Record(0x0418, {y(h - 4 - r(20)), x(w - 4 - r(20)), y(4 + r(10)), x(w / 3 + r(20))});
  b.Record(0x0214, {y(4 + r(20)), x(4 + r(20))});
  b.Record(0x0213, {y(h - 4 - r(20)), x(w - 4 - r(40))});
  for (int i = 0; i < 12; ++i) {
    const int l = r(w - 20), t = r(h - 20);
    b.Record(0x0418, {y(t + 12 + r(h - t - 11)), x(l + 12 + r(w - l - 11)), y(t), x(l)});
  }
  return {b.Bytes(), w, h, family::Playwmf(w, h)};
}

// The exact one-to-one mapping: a 6775 x 5075 box at 2540 units an inch is 256 x 192 pixels of
// the reference screen without remainder, and the window is 256 x 192 units.
inline void OneToOne(WmfBuilder& b) {
  b.Placeable({0, 0, 6775, 5075, 2540});
  family::Window(b, 0, 0, 256, 192);
}

// Rectangles and round rectangles with corners of two pixels or less, drawn with an inside-frame
// pen two to seven pixels wide at exactly one unit a pixel. The reference is the oracle drawing
// the same figures directly, which keeps the frame inside the box; its own playback strokes
// such pens centred on these figures alone (tools/gdi-compare/inside_frame_playback.py).
inline FamilyCase InsideFrameCase(unsigned seed) {
  Lcg r(seed);
  const int pen_width = 2 + r(6);
  WmfBuilder b;
  OneToOne(b);
  family::PenAndBrush(b, 6, pen_width);
  std::string direct =
      "pen insideframe " + std::to_string(pen_width) + " 0000A0\nbrush solid FFC800\n";
  for (int i = 0; i < 6; ++i) {
    const int cx = (i % 3) * 85, cy = (i / 3) * 96;
    const int l = cx + 2 + r(10), t = cy + 2 + r(10);
    const int rt = cx + 83 - r(20), bt = cy + 94 - r(20);
    const auto box = std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(rt) + " " +
                     std::to_string(bt);
    if (r(2) == 0) {
      b.Record(0x041B, {bt, rt, t, l});
    } else {
      b.Record(0x061C, {r(3), r(3), bt, rt, t, l});
    }
    direct += "rectangle " + box + "\n";
  }
  return {b.Bytes(), 256, 192, direct};
}

// Every other kind of figure at exactly one unit a pixel, with cosmetic, dashed, wide and
// inside-frame pens: the boxes count as including their right and bottom edges even so.
inline FamilyCase OneToOneCase(unsigned seed) {
  Lcg r(seed);
  static constexpr int kPens[][2] = {{0, 0}, {0, 1}, {0, 3}, {0, 5}, {1, 0},
                                     {2, 0}, {6, 3}, {6, 5}, {6, 0}};
  const auto& pen = kPens[r(9)];
  WmfBuilder b;
  OneToOne(b);
  family::PenAndBrush(b, pen[0], pen[1]);
  for (int i = 0; i < 6; ++i) {
    const int cx = (i % 3) * 85, cy = (i / 3) * 96;
    const int l = cx + 4 + r(11), t = cy + 4 + r(11);
    const int rt = cx + 81 - r(21), bt = cy + 92 - r(21);
    switch (r(6)) {
      case 0:
        b.Record(0x0418, {bt, rt, t, l});
        break;
      case 1:
        b.Record(0x061C, {4 + r(27), 4 + r(27), bt, rt, t, l});
        break;
      case 2:
      case 3: {
        // Arc, pie or chord with radials anywhere in the cell.
        static constexpr std::uint16_t kCurves[] = {0x0817, 0x081A, 0x0830};
        const std::uint16_t function = kCurves[r(3)];
        const int xs = cx + r(86), ys = cy + r(97), xe = cx + r(86), ye = cy + r(97);
        b.Record(function, {ye, xe, ys, xs, bt, rt, t, l});
        break;
      }
      case 4:
        b.Record(0x0324, {3, l, t, rt, t + 5, l + 10, bt});
        break;
      default:
        b.Record(0x0214, {t, l});
        b.Record(0x0213, {bt, rt});
    }
  }
  return {b.Bytes(), 256, 192, family::Playwmf(256, 192)};
}

// Round rectangles under 1/3 to 3 units a pixel, with the window's origin at 0 or far from it:
// the corners are mapped, as the pen's width is, as the span from the logical origin.
inline FamilyCase RoundRectCornerCase(unsigned seed) {
  Lcg r(seed);
  static constexpr int kInches[] = {96, 288, 1440};
  static constexpr int kUnits[][2] = {{1, 3}, {1, 2}, {1, 1}, {2, 1}, {3, 1}};
  const int inch = kInches[r(3)];
  const int w = 100 + r(101), h = 60 + r(61);
  const auto& k = kUnits[r(5)];
  const int ww = w * inch / 96 * k[0] / k[1], wh = h * inch / 96 * k[0] / k[1];
  const bool far = r(2) == 0;
  const int ox = far ? r(6001) - 3000 : 0, oy = far ? r(6001) - 3000 : 0;
  static constexpr int kPens[][2] = {{0, 0}, {0, 1}, {0, 3}, {2, 0}};
  const auto& pen = kPens[r(4)];
  WmfBuilder b;
  b.Placeable(
      {0, 0, std::int16_t(w * inch / 96), std::int16_t(h * inch / 96), std::uint16_t(inch)});
  family::Window(b, ox, oy, ww, wh);
  family::PenAndBrush(b, pen[0], pen[1] * ww / w);
  for (int i = 0; i < 6; ++i) {
    const int cx = (i % 3) * ww / 3, cy = (i / 3) * wh / 2;
    const int l = ox + cx + ww / 60 + r(ww / 30 + 1), t = oy + cy + wh / 40 + r(wh / 20 + 1);
    const int rt = ox + cx + ww / 3 - ww / 60 - r(ww / 12 + 1);
    const int bt = oy + cy + wh / 2 - wh / 40 - r(wh / 8 + 1);
    b.Record(0x061C, {(bt - t) / (2 + r(5)), (rt - l) / (2 + r(5)), bt, rt, t, l});
  }
  return {b.Bytes(), w, h, family::Playwmf(w, h)};
}

struct Family {
  const char* name;
  FamilyCase (*make)(unsigned seed);
};
inline constexpr Family kFamilies[] = {{"zero-corner", ZeroCornerCase},
                                       {"far-origin", FarOriginCase},
                                       {"inside-frame", InsideFrameCase},
                                       {"one-to-one", OneToOneCase},
                                       {"roundrect-corners", RoundRectCornerCase}};
inline constexpr unsigned kSeedsPerFamily = 20;

}  // namespace wmftest
