// In-memory pictures of the generator: a true-colour picture and a 16-colour indexed one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace asset_gen {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

[[nodiscard]] constexpr std::uint8_t ClampByte(int v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

[[nodiscard]] constexpr Rgb MakeRgb(int r, int g, int b) {
  return Rgb{ClampByte(r), ClampByte(g), ClampByte(b)};
}

// Blends from a to b; t runs from 0 (all a) to 256 (all b).
[[nodiscard]] constexpr Rgb Mix(Rgb a, Rgb b, int t) {
  t = t < 0 ? 0 : (t > 256 ? 256 : t);
  return MakeRgb((a.r * (256 - t) + b.r * t) >> 8, (a.g * (256 - t) + b.g * t) >> 8,
                 (a.b * (256 - t) + b.b * t) >> 8);
}

// Scales brightness by factor / 256 and adds an offset to every channel.
[[nodiscard]] constexpr Rgb Shade(Rgb c, int factor, int offset = 0) {
  return MakeRgb(c.r * factor / 256 + offset, c.g * factor / 256 + offset,
                 c.b * factor / 256 + offset);
}

// A true-colour picture, rows top to bottom.
class Image {
 public:
  Image(int width, int height, Rgb fill = {}) : width_(width), height_(height) {
    pixels_.assign(static_cast<std::size_t>(width) * height, fill);
  }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] bool Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  [[nodiscard]] Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgb c) {
    if (Contains(x, y)) pixels_[Index(x, y)] = c;
  }

 private:
  [[nodiscard]] std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * width_ + x;
  }
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// The sixteen colours of the standard 4-bit palette, in the order icons and glyphs store them.
enum Colour16 : std::uint8_t {
  kBlack,
  kMaroon,
  kGreen,
  kOlive,
  kNavy,
  kPurple,
  kTeal,
  kSilver,
  kGrey,
  kRed,
  kLime,
  kYellow,
  kBlue,
  kFuchsia,
  kAqua,
  kWhite,
};
inline constexpr std::array<Rgb, 16> kPalette16 = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

// A 16-colour picture holding palette indices, rows top to bottom, with an optional mask of
// transparent pixels (used by icons).
class IndexedImage {
 public:
  IndexedImage(int width, int height, std::uint8_t fill)
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width) * height, fill),
        transparent_(static_cast<std::size_t>(width) * height, false) {}
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] bool Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_;
  }
  [[nodiscard]] std::uint8_t At(int x, int y) const { return pixels_[Index(x, y)]; }
  [[nodiscard]] bool IsTransparent(int x, int y) const { return transparent_[Index(x, y)]; }
  void Set(int x, int y, std::uint8_t index) {
    if (!Contains(x, y)) return;
    pixels_[Index(x, y)] = index;
    transparent_[Index(x, y)] = false;
  }
  void SetTransparent(int x, int y) {
    if (Contains(x, y)) transparent_[Index(x, y)] = true;
  }

 private:
  [[nodiscard]] std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * width_ + x;
  }
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  std::vector<bool> transparent_;
};

}  // namespace asset_gen
