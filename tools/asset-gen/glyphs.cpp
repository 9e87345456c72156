// The tool-button glyphs: 16-colour pictures on a silver background. The bottom-left pixel is
// always background, and no subject uses silver, so the buttons' transparency keeps every
// pixel of the subject.
#include <cstdlib>
#include <functional>

#include "pictures.h"

namespace asset_gen {
namespace {

constexpr Colour16 kBackground = kSilver;

IndexedImage Blank(int w, int h) {
  return IndexedImage(w, h, kBackground);
}

void Line(IndexedImage& g, int x0, int y0, int x1, int y1, std::uint8_t c) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    g.Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Both corners included.
void Frame(IndexedImage& g, int x0, int y0, int x1, int y1, std::uint8_t c) {
  Line(g, x0, y0, x1, y0, c);
  Line(g, x1, y0, x1, y1, c);
  Line(g, x1, y1, x0, y1, c);
  Line(g, x0, y1, x0, y0, c);
}

void Fill(IndexedImage& g, int x0, int y0, int x1, int y1, std::uint8_t c) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) g.Set(x, y, c);
  }
}

// A little window: black border, blue title bar, white client area.
void Window(IndexedImage& g, int x0, int y0, int x1, int y1) {
  Fill(g, x0, y0, x1, y1, kWhite);
  Frame(g, x0, y0, x1, y1, kBlack);
  Fill(g, x0 + 1, y0 + 1, x1 - 1, y0 + 2, kNavy);
}

// A pen-style sample: one row of a 21 x 5 glyph, on where the pattern (a list of on and off
// run lengths, starting with on) says.
IndexedImage PenStyle(std::initializer_list<int> runs, std::uint8_t colour) {
  IndexedImage g = Blank(21, 5);
  int x = 0;
  bool on = true;
  while (x < 21) {
    for (int run : runs) {
      for (int i = 0; i < run && x < 21; ++i, ++x) {
        if (on) g.Set(x, 2, colour);
      }
      on = !on;
    }
  }
  return g;
}

// A brush-style sample: a black frame at 2 .. 17 with a white inside that `ink` marks.
template <typename Ink>
IndexedImage BrushStyle(Ink ink) {
  IndexedImage g = Blank(20, 20);
  Fill(g, 3, 3, 16, 16, kWhite);
  for (int y = 3; y <= 16; ++y) {
    for (int x = 3; x <= 16; ++x) {
      if (ink(x, y)) g.Set(x, y, kBlack);
    }
  }
  Frame(g, 2, 2, 17, 17, kBlack);
  return g;
}

IndexedImage ColourWindow(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  IndexedImage g = Blank(19, 20);
  Window(g, 1, 1, 17, 18);
  Fill(g, 3, 5, 8, 10, a);
  Fill(g, 10, 5, 15, 10, b);
  Fill(g, 3, 11, 8, 16, c);
  Fill(g, 10, 11, 15, 16, d);
  return g;
}

using AddGlyph = std::function<void(const char* name, IndexedImage glyph)>;

// The glyphs of the tool buttons: the figures and the pen and brush buttons.
void AddToolGlyphs(const AddGlyph& add) {
  // LineButton, 20 x 20: a diagonal line from the top left to the bottom right.
  IndexedImage line = Blank(20, 20);
  Line(line, 2, 2, 17, 17, kBlack);
  Line(line, 3, 2, 17, 16, kBlack);
  add("glyph-LineButton", line);

  // RectangleButton, 20 x 20: a square outline.
  IndexedImage rectangle = Blank(20, 20);
  Frame(rectangle, 2, 2, 17, 17, kBlack);
  add("glyph-RectangleButton", rectangle);

  // EllipseButton, 18 x 18: a circle outline around the centre (8.5, 8.5).
  IndexedImage ellipse = Blank(18, 18);
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 18; ++x) {
      const int d2 = (2 * x - 17) * (2 * x - 17) + (2 * y - 17) * (2 * y - 17);
      if (d2 >= 14 * 14 && d2 < 16 * 16) ellipse.Set(x, y, kBlack);
    }
  }
  add("glyph-EllipseButton", ellipse);

  // RoundRectButton, 18 x 18: a square outline from 1 to 16 with rounded corners.
  IndexedImage round = Blank(18, 18);
  Line(round, 4, 1, 13, 1, kBlack);
  Line(round, 4, 16, 13, 16, kBlack);
  Line(round, 1, 4, 1, 13, kBlack);
  Line(round, 16, 4, 16, 13, kBlack);
  for (const auto& [x, y] : {std::pair{2, 2}, {3, 2}, {2, 3}}) {
    round.Set(x, y, kBlack);
    round.Set(17 - x, y, kBlack);
    round.Set(x, 17 - y, kBlack);
    round.Set(17 - x, 17 - y, kBlack);
  }
  add("glyph-RoundRectButton", round);

  // SpeedButton1, 20 x 20: a square from 2 to 18 divided into four quarters at 10.
  IndexedImage quarters = Blank(20, 20);
  Frame(quarters, 2, 2, 18, 18, kBlack);
  Line(quarters, 10, 2, 10, 18, kBlack);
  Line(quarters, 2, 10, 18, 10, kBlack);
  add("glyph-SpeedButton1", quarters);

  // PenButton, 19 x 20: two overlapping windows and a red arrow below pointing right.
  IndexedImage pen = Blank(19, 20);
  Window(pen, 0, 0, 10, 9);
  Window(pen, 6, 4, 17, 13);
  Line(pen, 2, 17, 16, 17, kRed);
  for (int i = 1; i <= 2; ++i) Line(pen, 16 - i, 17 - i, 16 - i, 17 + i, kRed);
  add("glyph-PenButton", pen);

  // BrushButton, 19 x 20: a letter F beside a small grid crossed by two lines.
  IndexedImage brush = Blank(19, 20);
  Fill(brush, 1, 4, 2, 15, kBlack);
  Fill(brush, 1, 4, 6, 5, kBlack);
  Fill(brush, 1, 9, 5, 10, kBlack);
  for (int i = 8; i <= 17; i += 3) {
    Line(brush, i, 5, i, 14, kGrey);
    Line(brush, 8, i - 3, 17, i - 3, kGrey);
  }
  Line(brush, 8, 5, 17, 14, kBlue);
  Line(brush, 8, 14, 17, 5, kRed);
  add("glyph-BrushButton", brush);
}

// The glyphs of the pen style, colour and brush style buttons.
void AddStyleGlyphs(const AddGlyph& add) {
  // The pen styles, 21 x 5, drawn in the middle row.
  add("glyph-SolidPen", PenStyle({21}, kBlack));
  add("glyph-DashPen", PenStyle({5, 2}, kBlack));
  add("glyph-DotPen", PenStyle({1, 1}, kBlack));
  add("glyph-DashDotPen", PenStyle({5, 2, 1, 2}, kBlack));
  add("glyph-DashDotDotPen", PenStyle({5, 2, 1, 2, 1, 2}, kBlack));
  add("glyph-ClearPen", PenStyle({21}, kWhite));

  // PenColor and BrushColor, 19 x 20: a small window showing four coloured squares.
  add("glyph-PenColor", ColourWindow(kRed, kLime, kBlue, kYellow));
  add("glyph-BrushColor", ColourWindow(kAqua, kFuchsia, kGreen, kMaroon));

  // The brush styles, 20 x 20. The horizontal style shows vertical stripes and the vertical
  // one horizontal stripes, as the buttons have always shown them.
  add("glyph-SolidBrush", BrushStyle([](int, int) { return true; }));
  add("glyph-ClearBrush", BrushStyle([](int, int) { return false; }));
  add("glyph-HorizontalBrush", BrushStyle([](int x, int) { return x % 3 == 2; }));
  add("glyph-VerticalBrush", BrushStyle([](int, int y) { return y % 3 == 2; }));
  add("glyph-FDiagonalBrush", BrushStyle([](int x, int y) { return (x - y + 20) % 4 == 0; }));
  add("glyph-BDiagonalBrush", BrushStyle([](int x, int y) { return (x + y) % 4 == 0; }));
  add("glyph-CrossBrush", BrushStyle([](int x, int y) { return x % 3 == 2 || y % 3 == 2; }));
  add("glyph-DiagCrossBrush",
      BrushStyle([](int x, int y) { return (x - y + 20) % 4 == 0 || (x + y) % 4 == 0; }));
}

}  // namespace

std::vector<NamedIndexedImage> MakeGlyphs() {
  std::vector<NamedIndexedImage> glyphs;
  const AddGlyph add = [&](const char* name, IndexedImage g) {
    glyphs.push_back({name, std::move(g)});
  };
  AddToolGlyphs(add);
  AddStyleGlyphs(add);
  return glyphs;
}

}  // namespace asset_gen
