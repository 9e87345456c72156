// Lying and oversized pictures that another program offers on the clipboard: each is decoded or
// refused by the same rules as a file, and reading it never takes more memory than the bitmap it
// gives plus a small constant. The peak is the process's own high-water mark, reset before each
// read.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "forms/application.h"
#include "forms/clipboard.h"
#include "graphics/errors.h"
#include "support/jpeg.h"
#include "support/png.h"

namespace forms {
namespace {

// What reading may take beside the bitmap it gives.
constexpr std::int64_t kAllowance = std::int64_t{64} << 20;

enum class Outcome { kDecoded, kNoBitmap, kTooLarge };

struct PictureCase {
  std::string name;
  const char* type;
  std::function<QByteArray()> make;
  Outcome outcome;
  int width = 0;
  int height = 0;
  // Pixels that the decoded bitmap must hold: (x, y, colour).
  std::vector<std::tuple<int, int, gdi::Pixel>> pixels = {};
  // The pixels whose memory the read may take beside the allowance: the bitmap it gives, or for
  // a file found damaged only part way through its pixels, the bitmap it was filling.
  std::int64_t surface_pixels = std::int64_t{width} * height;

  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

[[nodiscard]] QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

void Put(QByteArray& out, std::uint32_t v, int size) {
  for (int i = 0; i < size; ++i) out.append(static_cast<char>(v >> (8 * i)));
}

// A 24-bit bitmap that declares width x height pixels and holds only data_bytes of them; with
// the file header or as the packed bitmap some programs offer.
[[nodiscard]] QByteArray LyingBitmap(std::uint32_t width, std::uint32_t height, int data_bytes,
                                     bool file_header = true) {
  QByteArray info;
  for (const auto& [v, size] : std::initializer_list<std::pair<std::uint32_t, int>>{{40, 4},
                                                                                    {width, 4},
                                                                                    {height, 4},
                                                                                    {1, 2},
                                                                                    {24, 2},
                                                                                    {0, 4},
                                                                                    {0, 4},
                                                                                    {2835, 4},
                                                                                    {2835, 4},
                                                                                    {0, 4},
                                                                                    {0, 4}}) {
    Put(info, v, size);
  }
  QByteArray out;
  if (file_header) {
    out.append("BM");
    Put(out, 14 + 40 + data_bytes, 4);
    Put(out, 0, 4);
    Put(out, 14 + 40, 4);
  }
  out.append(info);
  out.append(QByteArray(data_bytes, '\x40'));
  return out;
}

// The first bytes of a GIF: its screen of width x height, and nothing after.
[[nodiscard]] QByteArray GifHeader(std::uint16_t width, std::uint16_t height) {
  QByteArray out("GIF89a");
  Put(out, width, 2);
  Put(out, height, 2);
  out.append(QByteArray("\x80\x00\x00", 3));  // a global table of two colours
  out.append(QByteArray(6, '\0'));
  out.append(',');
  Put(out, 0, 4);
  Put(out, width, 2);
  Put(out, height, 2);
  out.append('\0');
  return out;
}

[[nodiscard]] QByteArray UniformPng(std::uint32_t size, std::uint8_t depth, std::uint8_t type,
                                    const std::vector<std::uint8_t>& pattern) {
  const std::size_t row_bytes = (std::size_t{size} * depth * (type == 2 ? 3 : 1) + 7) / 8;
  std::vector<std::uint8_t> row(row_bytes);
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = pattern[i % pattern.size()];
  return Bytes(testsupport::MakeUniformPng({size, size, depth, type}, row));
}

constexpr std::uint32_t kLarge = 16384;

// A JPEG of one grey level, 128 everywhere.
[[nodiscard]] QByteArray GreyJpeg(std::uint32_t width, std::uint32_t height, bool progressive) {
  return Bytes(testsupport::MakeJpeg({width, height, 1, progressive},
                                     [&](std::uint32_t, std::uint8_t* samples) {
                                       std::fill_n(samples, width, std::uint8_t{128});
                                     }));
}

std::vector<PictureCase> Cases() {
  return {
      {"BitmapOf5000SquaredWith1KB", "image/bmp", [] { return LyingBitmap(5000, 5000, 1024); },
       Outcome::kNoBitmap},
      {"BitmapOf16000SquaredWith1KB", "image/bmp", [] { return LyingBitmap(16000, 16000, 1024); },
       Outcome::kNoBitmap},
      {"PackedBitmapOf16000SquaredWith1KB", "image/bmp",
       [] { return LyingBitmap(16000, 16000, 1024, false); }, Outcome::kNoBitmap},
      {"BitmapOneByteShort", "image/x-ms-bmp",
       [] { return LyingBitmap(100, 50, 100 * 3 * 50 - 1); }, Outcome::kNoBitmap},
      {"BitmapWhole",
       "image/bmp",
       [] { return LyingBitmap(100, 50, 100 * 3 * 50); },
       Outcome::kDecoded,
       100,
       50,
       {{0, 0, 0x404040}, {99, 49, 0x404040}}},
      {"BitmapBeyondAnySurface", "image/bmp", [] { return LyingBitmap(20000, 20000, 1024); },
       Outcome::kTooLarge},
      // Samples 0x1234, 0xABCD, 0xFFFF rounded to 8 bits.
      {"Png16BitOf16384Squared",
       "image/png",
       [] {
         return UniformPng(kLarge, 16, 2, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF});
       },
       Outcome::kDecoded,
       kLarge,
       kLarge,
       {{0, 0, 0x12ABFF}, {kLarge - 1, kLarge - 1, 0x12ABFF}, {9000, 300, 0x12ABFF}}},
      // 0xAA: white and black pixels in turn.
      {"Png1BitOf16384Squared",
       "image/png",
       [] { return UniformPng(kLarge, 1, 0, {0xAA}); },
       Outcome::kDecoded,
       kLarge,
       kLarge,
       {{0, 0, 0xFFFFFF}, {1, 0, 0}, {kLarge - 2, kLarge - 1, 0xFFFFFF}, {kLarge - 1, 5, 0}}},
      {"Png16BitOf16384SquaredCutInHalf",
       "image/png",
       [] {
         QByteArray png = UniformPng(kLarge, 16, 2, {1, 2, 3});
         return png.left(png.size() / 2);
       },
       Outcome::kNoBitmap,
       0,
       0,
       {},
       std::int64_t{kLarge} * kLarge},
      {"PngBeyondAnySurface", "image/png", [] { return UniformPng(20000, 1, 0, {0}).left(64); },
       Outcome::kTooLarge},
      {"GreyJpegOf16384x8192",
       "image/jpeg",
       [] { return GreyJpeg(kLarge, kLarge / 2, false); },
       Outcome::kDecoded,
       kLarge,
       kLarge / 2,
       {{0, 0, 0x808080}, {kLarge - 1, kLarge / 2 - 1, 0x808080}}},
      {"GreyJpegOf16384x8192CutInHalf",
       "image/jpeg",
       [] {
         QByteArray jpeg = GreyJpeg(kLarge, kLarge / 2, false);
         return jpeg.left(jpeg.size() / 2);
       },
       Outcome::kNoBitmap,
       0,
       0,
       {},
       std::int64_t{kLarge} * kLarge / 2},
      // Its coefficients alone would take 256 MiB until the last scan.
      {"ProgressiveJpegOf16384x8192", "image/jpeg",
       [] { return GreyJpeg(kLarge, kLarge / 2, true); }, Outcome::kTooLarge},
      // The toolkit's reader would make an image of 64 MB of its own first.
      {"GifOf8000Squared", "image/gif", [] { return GifHeader(8000, 8000); }, Outcome::kTooLarge},
  };
}

[[nodiscard]] std::int64_t StatusBytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::string(key).size())) * 1024;
  }
  return -1;
}

// Makes the high-water mark start again from the resident size now.
[[nodiscard]] bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear.flush());
}

class ClipboardPictureTest : public ::testing::TestWithParam<PictureCase> {
 protected:
  void SetUp() override {
    Application->Initialize();
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_P(ClipboardPictureTest, IsDecodedOrRefusedWithinTheBitmapPlusASmallConstant) {
  const PictureCase& c = GetParam();
  {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(c.type), c.make());
    QGuiApplication::clipboard()->setMimeData(data);
  }
  if (StatusBytes("VmHWM:") < 0 || !ResetPeak()) GTEST_SKIP() << "no high-water mark to read";
  const std::int64_t before = StatusBytes("VmRSS:");

  std::optional<gdi::Surface> pixels;
  bool too_large = false;
  try {
    pixels = Clipboard().ReadBitmap();
  } catch (const graphics::EClipboardTooLarge&) {
    too_large = true;
  }
  const std::int64_t peak = StatusBytes("VmHWM:");

  switch (c.outcome) {
    case Outcome::kTooLarge:
      EXPECT_TRUE(too_large);
      break;
    case Outcome::kNoBitmap:
      EXPECT_FALSE(too_large);
      EXPECT_FALSE(pixels.has_value());
      break;
    case Outcome::kDecoded:
      ASSERT_TRUE(pixels.has_value());
      EXPECT_EQ(pixels->width(), c.width);
      EXPECT_EQ(pixels->height(), c.height);
      for (const auto& [x, y, colour] : c.pixels) {
        EXPECT_EQ(pixels->At(x, y), colour) << "at " << x << "," << y;
      }
      break;
  }
  const std::int64_t surface = c.surface_pixels * 4;
  EXPECT_LE(peak - before, surface + kAllowance)
      << "resident size rose by " << (peak - before) / (1 << 20) << " MiB for a bitmap of "
      << surface / (1 << 20) << " MiB";
}

INSTANTIATE_TEST_SUITE_P(Pictures, ClipboardPictureTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace forms
