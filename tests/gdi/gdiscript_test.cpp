// The script interpreter: the language as the oracle reads it, its errors with their line
// numbers, and what a script prints.
#include <gtest/gtest.h>

#include <string>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bmp_file.h"
#include "script.h"
#include "support/bmp.h"

namespace {

// Runs a script held in memory. Saves are skipped, so a test may contain a `save` command, quoted
// file name and all, without leaving a file behind.
gdiscript::Result RunText(const std::string& text) {
  return gdiscript::Run(text, PINTORA_GOLDEN_DIR, {gdiscript::SaveFiles::kSkip});
}

// Both pointers refer to string literals, which live for the whole program, so the copies that
// gtest keeps of each case stay valid.
struct BadScript {
  const char* script;
  const char* error;  // the start of the expected message
};

class ScriptErrors : public testing::TestWithParam<BadScript> {};

// A failed run must hand back no surface at all, even when the script's `surface` line succeeded
// before the faulty line was reached.
TEST_P(ScriptErrors, NameTheLineAndTheFault) {
  const gdiscript::Result r = RunText(GetParam().script);
  EXPECT_FALSE(r.ok());
  EXPECT_FALSE(r.surface.has_value());
  EXPECT_EQ(r.error.rfind(GetParam().error, 0), 0u) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    testing::Values(
        BadScript{"surface 8 8 24\nfrobnicate 1\n", "error: line 2: unknown command 'frobnicate'"},
        BadScript{"moveto 1 1\n", "error: line 1: 'moveto' before 'surface' or 'load'"},
        BadScript{"# only a comment\n", "error: line 2: script has no 'surface' or 'load'"},
        BadScript{"surface 8 8 16\n", "error: line 1: surface BPP must be 24 or 32"},
        BadScript{"surface 8 8 24\nsurface 8 8 24\n", "error: line 2: surface already exists"},
        BadScript{"surface 8 8 24\n\npen solid 1 12345\n", "error: line 3: bad colour '12345'"},
        BadScript{"surface 8 8 24\nlineto 1 2x\n", "error: line 2: bad number '2x' for y"},
        BadScript{"surface 8 8 24\nlineto 2147483648 0\n",
                  "error: line 2: number '2147483648' out of range for x"},
        BadScript{"surface 8 8 24\nrectangle 1 2 3\n",
                  "error: line 2: wrong number of arguments, usage: rectangle L T R B"},
        BadScript{"surface 8 8 24\npolygon 3 1 1 2 2\n",
                  "error: line 2: polygon 3 needs 6 coordinates, got 4"},
        BadScript{"surface 8 8 24\npolygon 1500000000 0 0\n",
                  "error: line 2: polygon 1500000000 needs 3000000000 coordinates, got 2"},
        BadScript{"surface 8 8 24\npolyline 1 1 1\n", "error: line 2: polyline needs at least 2"},
        BadScript{"surface 8 8 24\nrop2 17\n", "error: line 2: rop2 number must be 1..16"},
        BadScript{"surface 8 8 24\npatblt 0 0 4 4 0x00ZZ0000\n", "error: line 2: bad ROP code"},
        BadScript{"surface 8 8 24\nbrush mono8 00FF\n", "error: line 2: brush mono8 wants 16"},
        BadScript{"surface 8 8 24\nload \"no such file.bmp\"\n",
                  "error: line 2: surface already exists"},
        BadScript{"load \"no such file.bmp\"\n",
                  "error: line 1: cannot read file 'no such file.bmp'"},
        BadScript{"surface 8 8 24\nsave \"unterminated.bmp\n", "error: line 2: unterminated quote"},
        BadScript{"surface 8 8 24\nplaywmf x.wmf 0 0 8 8\n", "error: line 2: unsupported"}));

TEST(Script, CommentsBlankLinesAndQuotesAreAccepted) {
  const gdiscript::Result r = RunText(
      "  # a comment line\n"
      "\n"
      "surface 6 4 32   # trailing comment\n"
      "setpixel 1 2 FF8000\n"
      "save \"a name with blanks.bmp\"\n"
      "hatchrefresh off\n"
      "getpixel 1 2\n"
      "getpixel 9 9\n");
  // Must stop the test on failure, because the lines below dereference the surface, which a failed
  // run leaves empty.
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.bits_per_pixel, 32);
  ASSERT_EQ(r.surface->width(), 6);
  EXPECT_EQ(r.surface->At(1, 2) & 0x00FFFFFF, 0x00FF8000u);
  // Compared without a mask: a pixel that no command touched is white with a zero fourth byte,
  // even on a 32-bit surface.
  EXPECT_EQ(r.surface->At(0, 0), 0x00FFFFFFu);
  // Reading outside the 6 x 4 surface is not a script error; it prints "invalid" and the run still
  // succeeds.
  EXPECT_EQ(r.output, (std::vector<std::string>{"pixel 1 2 FF8000", "pixel 9 9 invalid"}));
}

TEST(Script, ModeNamesAndNumbersSelectTheSameState) {
  // rop2 by name and by number, and ROP codes by name and by hex, reach the same pixels.
  const gdiscript::Result a = RunText(
      "surface 8 8 24\nclear 123456\nrop2 notxorpen\npen solid 1 00FF00\nmoveto 0 1\n"
      "lineto 8 1\npatblt 0 4 8 2 dstinvert\n");
  const gdiscript::Result b = RunText(
      "surface 8 8 24\nclear 123456\nrop2 10\npen solid 1 00FF00\nmoveto 0 1\n"
      "lineto 8 1\npatblt 0 4 8 2 0x00550009\n");
  ASSERT_TRUE(a.ok()) << a.error;
  ASSERT_TRUE(b.ok()) << b.error;
  // NOTXOR of 00FF00 over 123456: ~(P ^ D) = ~12CB56 = ED34A9.
  EXPECT_EQ(a.surface->At(3, 1) & 0x00FFFFFF, 0x00ED34A9u);
  // Equality alone would also hold if both runs ignored `rop2` in the same way, which is why one
  // pixel is first checked against a worked value.
  for (std::int32_t y = 0; y < 8; ++y)
    for (std::int32_t x = 0; x < 8; ++x)
      EXPECT_EQ(a.surface->At(x, y) & 0x00FFFFFF, b.surface->At(x, y) & 0x00FFFFFF);
}

// The parameter is a script's file name inside the golden folder; the expected image has the same
// name with the extension .bmp.
class OracleFile : public testing::TestWithParam<const char*> {};

// The oracle's own file for a scene is the expected output byte for byte: header fields, row
// padding, bottom-up rows and, at 32 bits, the fourth byte. Both writers must produce it, and
// the fixture reader must read it back to the rendered pixels.
TEST_P(OracleFile, IsWrittenByteForByte) {
  const std::filesystem::path script = std::filesystem::path(PINTORA_GOLDEN_DIR) / GetParam();
  std::filesystem::path golden = script;
  golden.replace_extension(".bmp");
  // Binary mode keeps the bytes as stored; text mode on Windows would translate line endings and
  // spoil the comparison.
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << golden;
  // The extra parentheses around the first iterator are needed: without them the line would
  // declare a function instead of a string.
  const std::string oracle((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  const gdiscript::Result r = gdiscript::RunFile(script, {gdiscript::SaveFiles::kSkip});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(gdiscript::EncodeBmp(*r.surface, r.bits_per_pixel), oracle);
  EXPECT_EQ(testsupport::EncodeBmp(*r.surface, r.bits_per_pixel), oracle);
  const auto read_back = testsupport::DecodeBmp(oracle);
  ASSERT_TRUE(read_back.has_value());
  // A 24-bit file has no room for the fourth byte, so it must read back as zero: a rendered
  // 0xAA112233 is expected as 0x00112233. At 32 bits the mask keeps every bit.
  for (std::int32_t y = 0; y < r.surface->height(); ++y)
    for (std::int32_t x = 0; x < r.surface->width(); ++x)
      EXPECT_EQ(read_back->At(x, y),
                r.surface->At(x, y) & (r.bits_per_pixel == 32 ? ~0u : 0x00FFFFFFu));
}

INSTANTIATE_TEST_SUITE_P(Scenes, OracleFile, testing::Values("tiny-odd-24.gdi", "tiny-odd-32.gdi"));

}  // namespace
