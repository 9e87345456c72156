// The BMP reader on tiny files built byte by byte: each header kind, each depth, the run-length
// escapes, row order, and the refusals with their reasons.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "graphics/bmp_reader.h"

namespace graphics {
namespace {

using testing::BmpFields;
using testing::BmpFile;
using testing::PackedDib;

std::vector<gdi::Pixel> AllPixels(const gdi::Surface& s) {
  std::vector<gdi::Pixel> out;
  for (std::int32_t y = 0; y < s.height(); ++y) {
    for (std::int32_t x = 0; x < s.width(); ++x) out.push_back(s.At(x, y));
  }
  return out;
}

// A 2 x 2 picture of a three-colour table, bottom row first in the file.
BmpFields TwoByTwo(std::uint32_t header_size) {
  BmpFields s;
  s.header_size = header_size;
  s.width = 2;
  s.height = 2;
  s.bit_count = 8;
  s.colors_used = 3;
  s.palette = {0x112233, 0x445566, 0x778899};
  s.pixels = {2, 0, 0, 0, /* top row: */ 1, 2, 0, 0};
  return s;
}
const std::vector<gdi::Pixel> kTwoByTwo = {0x445566, 0x778899, 0x778899, 0x112233};

TEST(BmpReader, ReadsEveryHeaderKind) {
  // OS/2 1.x, OS/2 2.x shortened and full, Windows 3, V2, V3, V4 and V5.
  for (std::uint32_t size : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
    SCOPED_TRACE(size);
    Result<gdi::Surface> file = DecodeBmp(BmpFile(TwoByTwo(size)));
    ASSERT_TRUE(file.ok()) << file.error().detail;
    EXPECT_EQ(AllPixels(file.value()), kTwoByTwo);
    // The 12- and 16-byte headers carry no colour count, so only a file can shorten their table.
    if (size > 16) {
      Result<gdi::Surface> packed = DecodePackedDib(PackedDib(TwoByTwo(size)));
      ASSERT_TRUE(packed.ok()) << packed.error().detail;
      EXPECT_EQ(AllPixels(packed.value()), kTwoByTwo);
    }
  }
}

struct DepthCase {
  const char* name;
  BmpFields fields;
  std::vector<gdi::Pixel> expected;
};

TEST(BmpReader, ReadsEveryDepthWithPaddedRows) {
  const auto row = [](std::uint16_t bits, std::vector<std::uint8_t> pixels,
                      std::vector<std::uint32_t> palette = {},
                      std::vector<std::uint32_t> masks = {}) {
    BmpFields s;
    s.width = 3;
    s.bit_count = bits;
    s.pixels = std::move(pixels);
    s.palette = std::move(palette);
    s.colors_used = std::uint32_t(s.palette.size());
    s.masks = std::move(masks);
    s.compression = s.masks.empty() ? 0 : 3;
    return s;
  };
  const std::vector<DepthCase> cases = {
      {"1 bit",
       row(1, {0b10100000, 0, 0, 0}, {0x0000FF, 0x00FF00}),
       {0x00FF00, 0x0000FF, 0x00FF00}},
      {"2 bits",
       row(2, {0b00011011, 0, 0, 0}, {0x000001, 0x000002, 0x000003, 0x000004}),
       {0x000001, 0x000002, 0x000003}},
      {"4 bits",
       row(4, {0x12, 0x30, 0, 0}, {0, 0x0000AA, 0x00BB00, 0xCC0000}),
       {0x0000AA, 0x00BB00, 0xCC0000}},
      // 5-5-5: full red, full green, blue 16 of 31 (16 * 255 / 31 = 131.6).
      {"16 bits",
       row(16, {0x00, 0x7C, 0xE0, 0x03, 0x10, 0x00, 0, 0}),
       {0xFF0000, 0x00FF00, 0x000084}},
      // 5-6-5 bit fields: green 32 of 63 is 129.5, rounded to 130.
      {"16 bits 5-6-5",
       row(16, {0x00, 0xF8, 0x00, 0x04, 0x1F, 0x00, 0, 0}, {}, {0xF800, 0x07E0, 0x001F}),
       {0xFF0000, 0x008200, 0x0000FF}},
      {"24 bits",
       row(24, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0}),
       {0x030201, 0x060504, 0x090807}},
      // The fourth byte is not alpha and must not show.
      {"32 bits",
       row(32, {0x01, 0x02, 0x03, 0xFF, 0x04, 0x05, 0x06, 0x80, 0x07, 0x08, 0x09, 0x01}),
       {0x030201, 0x060504, 0x090807}},
      {"32 bits, blue and red swapped",
       row(32, {0x01, 0x02, 0x03, 0, 0x04, 0x05, 0x06, 0, 0x07, 0x08, 0x09, 0}, {},
           {0x0000FF, 0x00FF00, 0xFF0000}),
       {0x010203, 0x040506, 0x070809}},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    Result<gdi::Surface> decoded = DecodeBmp(BmpFile(c.fields));
    ASSERT_TRUE(decoded.ok()) << decoded.error().detail;
    EXPECT_EQ(AllPixels(decoded.value()), c.expected);
  }
}

TEST(BmpReader, NegativeHeightMeansTopRowFirst) {
  BmpFields s = TwoByTwo(40);
  s.height = -2;
  Result<gdi::Surface> decoded = DecodeBmp(BmpFile(s));
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(AllPixels(decoded.value()),
            (std::vector<gdi::Pixel>{0x778899, 0x112233, 0x445566, 0x778899}));
}

TEST(BmpReader, HonoursAGapBeforeThePixels) {
  BmpFields s = TwoByTwo(40);
  s.gap = 3;
  Result<gdi::Surface> decoded = DecodeBmp(BmpFile(s));
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(AllPixels(decoded.value()), kTwoByTwo);
}

constexpr std::uint32_t c0 = 0x101010, c1 = 0x202020, c2 = 0x303030, c3 = 0x404040;

TEST(BmpReader, DecodesRunLength8Escapes) {
  BmpFields s;
  s.width = 4;
  s.height = 3;
  s.bit_count = 8;
  s.compression = 1;
  s.palette = {c0, c1, c2, c3};
  s.colors_used = 4;
  s.pixels = {
      0, 3, 1, 2, 3, 0,  // literal 1 2 3, padded to a 16-bit boundary
      1, 0,              // run of one 0
      0, 0,              // end of line
      4, 2,              // run of four 2
      0, 0,              // end of line
      0, 2, 2, 0,        // two pixels to the right, skipped
      2, 3,              // run of two 3
      0, 1,              // end of bitmap
  };
  Result<gdi::Surface> decoded = DecodeBmp(BmpFile(s));
  ASSERT_TRUE(decoded.ok()) << decoded.error().detail;
  // Top row first; the skipped pixels keep the first table colour.
  EXPECT_EQ(AllPixels(decoded.value()),
            (std::vector<gdi::Pixel>{c0, c0, c3, c3, c2, c2, c2, c2, c1, c2, c3, c0}));
}

TEST(BmpReader, DecodesRunLength4Escapes) {
  BmpFields s;
  s.width = 5;
  s.height = 2;
  s.bit_count = 4;
  s.compression = 2;
  s.palette = {c0, c1, c2, c3};
  s.colors_used = 4;
  s.pixels = {
      5, 0x12,              // five pixels alternating 1 and 2
      0, 0,                 // end of line
      0, 3,    0x31, 0x20,  // literal 3 1 2
      2, 0x33,              // two 3
      0, 1,                 // end of bitmap
  };
  Result<gdi::Surface> decoded = DecodeBmp(BmpFile(s));
  ASSERT_TRUE(decoded.ok()) << decoded.error().detail;
  EXPECT_EQ(AllPixels(decoded.value()),
            (std::vector<gdi::Pixel>{c3, c1, c2, c3, c3, c1, c2, c1, c2, c1}));
}

// The writer stores an empty bitmap with a zero size; it reads back empty, whatever data follows.
TEST(BmpReader, ZeroSizeIsAnEmptyPicture) {
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 2}, std::pair{2, 0}}) {
    BmpFields s = TwoByTwo(40);
    s.width = width;
    s.height = height;
    Result<gdi::Surface> decoded = DecodeBmp(BmpFile(s));
    ASSERT_TRUE(decoded.ok()) << decoded.error().detail;
    EXPECT_EQ(decoded.value().width(), width);
    EXPECT_EQ(decoded.value().height(), height);
  }
}

struct RefusalCase {
  const char* name;
  std::vector<std::uint8_t> file;
  DecodeFailure failure;
};

BmpFields Rle8(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> data) {
  BmpFields s;
  s.width = width;
  s.height = height;
  s.bit_count = 8;
  s.compression = 1;
  s.palette = {c0, c1};
  s.colors_used = 2;
  s.pixels = std::move(data);
  return s;
}

template <class Edit>
std::vector<std::uint8_t> Edited(BmpFields s, Edit edit) {
  edit(s);
  return BmpFile(s);
}

TEST(BmpReader, RefusesWhatItCannotReadWithTheReason) {
  std::vector<std::uint8_t> not_bm = BmpFile(TwoByTwo(40));
  not_bm[1] = 'A';
  std::vector<std::uint8_t> cut = BmpFile(TwoByTwo(40));
  // The last row may lack its padding, but not a pixel.
  cut.resize(cut.size() - 3);
  cut[2] -= 3;  // a consistent file size, so only the pixels are short
  const std::vector<RefusalCase> cases = {
      {"signature", not_bm, DecodeFailure::kBadSignature},
      {"pixels cut short", cut, DecodeFailure::kTruncated},
      {"header size 41", Edited(TwoByTwo(40), [](BmpFields& s) { s.header_size = 41; }),
       DecodeFailure::kBadHeader},
      {"negative width", Edited(TwoByTwo(40), [](BmpFields& s) { s.width = -2; }),
       DecodeFailure::kBadDimensions},
      {"bit count 7", Edited(TwoByTwo(40), [](BmpFields& s) { s.bit_count = 7; }),
       DecodeFailure::kUnsupported},
      {"index past the table", Edited(TwoByTwo(40), [](BmpFields& s) { s.pixels[0] = 3; }),
       DecodeFailure::kBadData},
      {"colour count beyond the table",
       Edited(TwoByTwo(40), [](BmpFields& s) { s.colors_used = 9; }), DecodeFailure::kBadHeader},
      {"empty blue mask",
       Edited(TwoByTwo(40),
              [](BmpFields& s) {
                s.bit_count = 16;
                s.compression = 3;
                s.palette.clear();
                s.colors_used = 0;
                s.masks = {0xF800, 0x07E0, 0};
              }),
       DecodeFailure::kBadHeader},
      {"run past the row", BmpFile(Rle8(2, 1, {3, 1, 0, 1})), DecodeFailure::kBadData},
      {"literal past the row", BmpFile(Rle8(2, 1, {0, 3, 1, 1, 1, 0, 0, 1})),
       DecodeFailure::kBadData},
      {"run past the last row", BmpFile(Rle8(2, 1, {0, 0, 1, 1, 0, 1})), DecodeFailure::kBadData},
      {"move past the bitmap", BmpFile(Rle8(2, 2, {0, 2, 0, 3, 0, 1})), DecodeFailure::kBadData},
      {"no end of bitmap", BmpFile(Rle8(2, 1, {2, 1})), DecodeFailure::kTruncated},
      {"top-down run-length", BmpFile(Rle8(2, -1, {2, 1, 0, 1})), DecodeFailure::kBadHeader},
      // 10^10 pixels from a few bytes: refused before anything is allocated.
      {"100000 x 100000", BmpFile(Rle8(100000, 100000, {0, 1})), DecodeFailure::kTooLarge},
      {"30000 x 30000", BmpFile(Rle8(30000, 30000, {0, 1})), DecodeFailure::kTooLarge},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Result<gdi::Surface> decoded = DecodeBmp(c.file);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error().failure, c.failure) << decoded.error().detail;
  }
}

// Every shortened copy is refused, whichever structure the cut falls in; a packed bitmap has no
// file size to give the cut away, so its own bounds checks must catch it.
TEST(BmpReader, RefusesEveryTruncation) {
  // Rows without padding: a reader may forgive a last row that lacks it.
  BmpFields v5 = TwoByTwo(124);
  v5.width = 4;
  v5.pixels = {0, 1, 2, 0, 2, 1, 0, 1};
  BmpFields os2 = v5;
  os2.header_size = 12;
  BmpFields rle = Rle8(4, 2, {4, 1, 0, 0, 0, 2, 1, 0, 2, 1, 0, 1});
  for (const BmpFields& fields : {v5, os2, rle}) {
    const std::vector<std::uint8_t> file = BmpFile(fields);
    const std::vector<std::uint8_t> dib = PackedDib(fields);
    ASSERT_TRUE(DecodeBmp(file).ok());
    for (std::size_t n = 0; n < file.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_FALSE(DecodeBmp(std::span(file).first(n)).ok());
    }
    if (fields.header_size == 12) continue;
    ASSERT_TRUE(DecodePackedDib(dib).ok());
    for (std::size_t n = 0; n < dib.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_FALSE(DecodePackedDib(std::span(dib).first(n)).ok());
    }
  }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PINTORA_TEST_UNDER_ASAN 1
#endif
#endif

// What a decode in a process of little address space gave, as an exit code.
enum class Outcome { kDecoded = 10, kTruncated, kTooLarge, kOther };

// Runs the decode in a child process whose address space is what it uses now plus 256 MiB: a
// surface of a gigabyte cannot be had there.
Outcome DecodeInLittleAddressSpace(const std::function<Result<gdi::Surface>()>& decode) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::ifstream status("/proc/self/status");
    std::string line;
    long long size_kib = -1;
    while (std::getline(status, line)) {
      if (line.rfind("VmSize:", 0) == 0) size_kib = std::stoll(line.substr(7));
    }
    const rlim_t limit = rlim_t(size_kib) * 1024 + (rlim_t{256} << 20);
    const rlimit little{limit, limit};
    if (size_kib < 0 || ::setrlimit(RLIMIT_AS, &little) != 0) ::_exit(int(Outcome::kOther));
    const Result<gdi::Surface> decoded = decode();
    Outcome outcome = Outcome::kOther;
    if (decoded.ok()) {
      outcome = Outcome::kDecoded;
    } else if (decoded.error().failure == DecodeFailure::kTruncated) {
      outcome = Outcome::kTruncated;
    } else if (decoded.error().failure == DecodeFailure::kTooLarge) {
      outcome = Outcome::kTooLarge;
    }
    ::_exit(int(outcome));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return Outcome::kOther;
  }
  return Outcome(WEXITSTATUS(status));
}

// Rows the data does not hold are refused before the surface is made for them, so that a header
// that lies about a gigapixel costs no gigabyte: where a gigabyte cannot be had, the refusal is
// still the file cut short, not a picture too large. A run-length file needs its surface before
// its data tells whether it holds every pixel (which shows that the limit bites).
TEST(BmpReader, DataShortOfItsRowsIsRefusedBeforeTheSurfaceIsMade) {
#if defined(__SANITIZE_ADDRESS__) || defined(PINTORA_TEST_UNDER_ASAN)
  GTEST_SKIP() << "the address sanitiser needs more address space than the limit leaves";
#endif
  BmpFields lying;
  lying.width = 16000;
  lying.height = 16000;
  lying.pixels.assign(1024, 0x40);
  BmpFields whole = lying;
  whole.width = 100;
  whole.height = 50;
  whole.pixels.assign(100 * 3 * 50, 0x40);
  const std::vector<std::uint8_t> lying_file = BmpFile(lying);
  const std::vector<std::uint8_t> lying_dib = PackedDib(lying);
  const std::vector<std::uint8_t> whole_file = BmpFile(whole);
  const std::vector<std::uint8_t> run_length = BmpFile(Rle8(16384, 16384, {0, 1}));
  const struct {
    const char* what;
    std::function<Result<gdi::Surface>()> decode;
    Outcome outcome;
  } cases[] = {
      {"a file of 16000 x 16000 with 1 KB", [&] { return DecodeBmp(lying_file); },
       Outcome::kTruncated},
      {"a packed bitmap of 16000 x 16000 with 1 KB", [&] { return DecodePackedDib(lying_dib); },
       Outcome::kTruncated},
      {"a whole file of 100 x 50", [&] { return DecodeBmp(whole_file); }, Outcome::kDecoded},
      {"a run-length file of 16384 x 16384", [&] { return DecodeBmp(run_length); },
       Outcome::kTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(int(DecodeInLittleAddressSpace(c.decode)), int(c.outcome));
  }
}

}  // namespace
}  // namespace graphics
