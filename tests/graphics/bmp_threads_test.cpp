// The fast paths of the BMP codec against the plain ones: the threaded decoder against one
// thread on every corpus file and on random pictures (row counts the thread count does not
// divide, one row, one column), a file read in pieces against the same bytes in memory, the
// table-driven row converters against the per-pixel reference, run-length gaps, and the writer
// into a buffer it never saw before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "bmp_builder.h"
#include "graphics/bmp_reader.h"
#include "graphics/bmp_rows.h"
#include "graphics/bmp_writer.h"
#include "graphics/errors.h"
#include "graphics/picture_file.h"
#include "support/files.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;
using testing::BmpFields;
using testing::BmpFile;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

// Both decodes refused for the same reason, or both the same picture.
void ExpectSame(const Result<gdi::Surface>& expected, const Result<gdi::Surface>& actual) {
  ASSERT_EQ(expected.ok(), actual.ok());
  if (!expected.ok()) {
    EXPECT_EQ(expected.error().failure, actual.error().failure);
    return;
  }
  const gdi::Surface& a = expected.value();
  const gdi::Surface& b = actual.value();
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  for (std::int32_t y = 0; y < a.height(); ++y) {
    for (std::int32_t x = 0; x < a.width(); ++x) {
      ASSERT_EQ(a.At(x, y), b.At(x, y)) << "first difference at (" << x << ", " << y << ")";
    }
  }
}

// A folder of its own for each test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/bmp-threads-XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~TempFolder() { fs::remove_all(path_); }
  [[nodiscard]] std::string File(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

TEST(BmpThreads, EveryCorpusFileDecodesAlikeOnAnyThreadCountAndFromItsFile) {
  const fs::path suite = fs::path(PINTORA_SHARED_DIR) / "corpus" / "bmpsuite";
  if (!fs::is_directory(suite)) GTEST_SKIP() << "no corpus at " << suite;
  int files = 0;
  for (const std::string folder : {"g", "b", "q", "x"}) {
    if (!fs::is_directory(suite / folder)) continue;
    for (const auto& entry : fs::directory_iterator(suite / folder)) {
      if (entry.path().extension() != ".bmp") continue;
      SCOPED_TRACE(entry.path().string());
      ++files;
      const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
      const Result<gdi::Surface> one = DecodeBmp(bytes, 1);
      for (int threads : {2, 3, 5, 64}) ExpectSame(one, DecodeBmp(bytes, threads));
      const PictureFile file(entry.path().string());
      ExpectSame(one, DecodeBmpFile(file, 1));
      ExpectSame(one, DecodeBmpFile(file, 3));
    }
  }
  EXPECT_GT(files, 60);
}

// A random uncompressed picture of the given size and depth. Indexed pictures have a full or a
// short table; a short one sometimes meets an index past its end.
BmpFields RandomPicture(std::mt19937& random, std::int32_t width, std::int32_t height, int bits,
                        bool top_down) {
  BmpFields s;
  s.width = width;
  s.height = top_down ? -height : height;
  s.bit_count = std::uint16_t(bits);
  const std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4;
  s.pixels.resize(stride * std::size_t(height));
  for (std::uint8_t& b : s.pixels) b = std::uint8_t(random());
  if (bits <= 8) {
    const std::uint32_t full = 1u << bits;
    const std::uint32_t count = random() % 3 == 0 ? 1 + random() % full : full;
    for (std::uint32_t i = 0; i < count; ++i) s.palette.push_back(random() & 0xFFFFFF);
    s.colors_used = count;
    if (count < full && random() % 4 != 0) {
      // Mostly valid: every index folded into the table.
      for (std::size_t i = 0; i < s.pixels.size(); ++i) {
        std::uint8_t folded = 0;
        for (int shift = 0; shift < 8; shift += bits) {
          const unsigned index = ((s.pixels[i] >> shift) & (full - 1)) % count;
          folded = std::uint8_t(folded | index << shift);
        }
        s.pixels[i] = folded;
      }
    }
  }
  if (bits == 32 && random() % 2 == 0) {
    s.compression = 3;  // BI_BITFIELDS, ten bits per channel
    s.masks = {0x3FF00000, 0x000FFC00, 0x000003FF};
  }
  return s;
}

TEST(BmpThreads, RandomPicturesDecodeAlikeOnAnyThreadCount) {
  const std::int32_t widths[] = {1, 2, 3, 5, 7, 8, 9, 31, 33, 100};
  const std::int32_t heights[] = {1, 2, 3, 7, 13, 64, 101};
  const int depths[] = {1, 2, 4, 8, 16, 24, 32};
  for (int n = 0; n < 300; ++n) {
    std::mt19937 random{std::uint32_t(n)};
    const std::int32_t w = widths[random() % std::size(widths)];
    const std::int32_t h = heights[random() % std::size(heights)];
    const int bits = depths[random() % std::size(depths)];
    const bool top_down = random() % 2 == 0;
    SCOPED_TRACE("case " + std::to_string(n) + ": " + std::to_string(w) + " x " +
                 std::to_string(h) + " at " + std::to_string(bits) + " bits");
    const std::vector<std::uint8_t> file = BmpFile(RandomPicture(random, w, h, bits, top_down));
    const Result<gdi::Surface> one = DecodeBmp(file, 1);
    for (int threads : {2, 3, 4, 7}) ExpectSame(one, DecodeBmp(file, threads));
  }
}

// Large enough that the decoder picks several threads itself, and each thread reads the file in
// more than one piece.
TEST(BmpThreads, LargePictureFromItsFileMatchesOneThreadInMemory) {
  std::mt19937 random(7);
  TempFolder folder;
  for (const int bits : {4, 24}) {
    SCOPED_TRACE(bits);
    const std::vector<std::uint8_t> bytes = BmpFile(RandomPicture(random, 2501, 1999, bits, false));
    const std::string path = folder.File("large.bmp");
    WriteBytes(path, bytes);
    const Result<gdi::Surface> one = DecodeBmp(bytes, 1);
    ASSERT_TRUE(one.ok());
    ExpectSame(one, DecodeBmp(bytes));
    const PictureFile file(path);
    ExpectSame(one, DecodeBmpFile(file));
  }
}

TEST(BmpThreads, AFileCutShortAfterOpeningIsTruncatedNotAReadFailure) {
  std::mt19937 random(3);
  TempFolder folder;
  const std::string path = folder.File("cut.bmp");
  WriteBytes(path, BmpFile(RandomPicture(random, 1500, 1500, 24, false)));
  const PictureFile file(path);
  ASSERT_EQ(::truncate(path.c_str(), 1 << 20), 0);
  const Result<gdi::Surface> decoded = DecodeBmpFile(file);
  ASSERT_FALSE(decoded.ok());
  EXPECT_EQ(decoded.error().failure, DecodeFailure::kTruncated);
  EXPECT_FALSE(file.ReadFailed());
}

TEST(BmpThreads, OnlyRegularFilesAreOpenedAndANamedPipeDoesNotWait) {
  TempFolder folder;
  const std::string pipe = folder.File("pipe.bmp");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(PictureFile{pipe}, EFOpenError);
  EXPECT_THROW(PictureFile{folder.File("")}, EFOpenError);
  EXPECT_THROW(PictureFile{folder.File("missing.bmp")}, EFOpenError);
}

// A contiguous mask of bits ones, somewhere in a word of word_bits.
std::uint32_t RandomMask(std::mt19937& random, int word_bits) {
  const int bits = 1 + int(random() % std::uint32_t(word_bits));
  const int shift = int(random() % std::uint32_t(word_bits - bits + 1));
  return std::uint32_t(((std::uint64_t{1} << bits) - 1) << shift);
}

TEST(BmpRowConverter, TablesGiveWhatThePerPixelReferenceGives) {
  for (int n = 0; n < 400; ++n) {
    std::mt19937 random{std::uint32_t(n)};
    const int depths[] = {1, 2, 4, 8, 16, 24, 32};
    bmp::Info info;
    info.bit_count = depths[random() % std::size(depths)];
    info.width = 1 + std::int32_t(random() % 70);
    if (info.bit_count <= 8) {
      const std::uint32_t full = 1u << info.bit_count;
      const std::uint32_t count = random() % 2 == 0 ? full : 1 + random() % full;
      for (std::uint32_t i = 0; i < count; ++i) info.palette.push_back(random() & 0xFFFFFF);
    } else if (info.bit_count != 24) {
      for (bmp::Channel& c : info.channels)
        c = bmp::MakeChannel(RandomMask(random, info.bit_count));
      if (n % 7 == 0 && info.bit_count == 32) {
        info.channels = {bmp::MakeChannel(0xFF0000), bmp::MakeChannel(0xFF00),
                         bmp::MakeChannel(0xFF)};
      }
    }
    SCOPED_TRACE("case " + std::to_string(n) + ": " + std::to_string(info.bit_count) +
                 " bits, width " + std::to_string(info.width));
    std::vector<std::uint8_t> row((std::size_t(info.width) * info.bit_count + 7) / 8);
    for (std::uint8_t& b : row) b = std::uint8_t(random());
    const bmp::RowConverter fast(info);
    const bmp::RowConverter reference(info, bmp::RowKernel::kReference);
    std::vector<gdi::Pixel> a(std::size_t(info.width)), b(std::size_t(info.width));
    const bool fast_ok = fast.Convert(row.data(), a.data());
    ASSERT_EQ(fast_ok, reference.Convert(row.data(), b.data()));
    if (fast_ok) {
      EXPECT_EQ(a, b);
    }
  }
}

// Whatever run-length data leaves out keeps the first table colour: the rest of a row and the
// start of the next after a move up, and every row after an early end.
TEST(BmpRunLength, EveryPixelTheDataSkipsGetsTheFirstColour) {
  constexpr std::uint32_t c0 = 0x0A0B0C, c1 = 0x202020, c2 = 0x303030;
  BmpFields s;
  s.width = 4;
  s.height = 5;
  s.bit_count = 8;
  s.compression = 1;
  s.palette = {c0, c1, c2};
  s.colors_used = 3;
  s.pixels = {
      2, 1,        // bottom row: two 1
      0, 2, 1, 2,  // one right, two up: to the third column of the third row from the bottom
      1, 2,        // one 2
      0, 1,        // end of bitmap
  };
  for (int threads : {1, 3}) {
    Result<gdi::Surface> decoded = DecodeBmp(BmpFile(s), threads);
    ASSERT_TRUE(decoded.ok()) << decoded.error().detail;
    const gdi::Surface& p = decoded.value();
    const std::vector<std::vector<gdi::Pixel>> expected = {
        {c0, c0, c0, c0},  // top row first
        {c0, c0, c0, c0}, {c0, c0, c0, c2}, {c0, c0, c0, c0}, {c1, c1, c0, c0},
    };
    for (std::int32_t y = 0; y < 5; ++y) {
      for (std::int32_t x = 0; x < 4; ++x) {
        EXPECT_EQ(p.At(x, y), expected[std::size_t(y)][std::size_t(x)]) << x << ", " << y;
      }
    }
  }
}

// Every byte of the output is written, padding included, on one thread or several.
TEST(BmpWriterInto, WritesEveryByteOfABufferItNeverSawBefore) {
  std::mt19937 random(11);
  for (const BmpDepth depth : {BmpDepth::k24, BmpDepth::k32}) {
    for (std::int32_t w = 1; w <= 9; ++w) {
      for (std::int32_t h : {1, 2, 5}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        gdi::Surface s(w, h);
        for (std::int32_t y = 0; y < h; ++y) {
          for (std::int32_t x = 0; x < w; ++x) s.Set(x, y, random());
        }
        const BmpLayout layout{depth, 2835};
        std::vector<std::uint8_t> zeroed;
        EncodeBmp(s, layout, zeroed);
        ASSERT_EQ(zeroed.size(), EncodedBmpSize(s, layout));
        for (int threads : {1, 2, 5}) {
          std::vector<std::uint8_t> garbage(zeroed.size(), 0xA5);
          EncodeBmpInto(s, layout, garbage, threads);
          EXPECT_EQ(garbage, zeroed);
        }
        // The file reads back as the picture, the fourth byte dropped.
        const Result<gdi::Surface> back = DecodeBmp(zeroed);
        ASSERT_TRUE(back.ok());
        for (std::int32_t y = 0; y < h; ++y) {
          for (std::int32_t x = 0; x < w; ++x) {
            ASSERT_EQ(back.value().At(x, y), s.At(x, y) & 0x00FFFFFF);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace graphics
