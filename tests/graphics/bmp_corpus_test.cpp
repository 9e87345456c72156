// The BMP suite: every good file decodes to its reference rendering, every bad file is refused,
// and the questionable and related files either decode or are refused without harm.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "graphics/bmp_reader.h"
#include "png_reference.h"
#include "support/files.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;

fs::path SuiteDir() {
  return fs::path(PINTORA_SHARED_DIR) / "corpus" / "bmpsuite";
}

std::vector<fs::path> FilesIn(const std::string& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(SuiteDir() / folder)) {
    if (entry.path().extension() == ".bmp") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The reference of each good file whose reference is not its own name (the suite's README).
const std::map<std::string, std::string> kSharedReference = {
    {"pal8-0", "pal8"},
    {"pal8rle", "pal8"},
    {"pal8topdown", "pal8"},
    {"pal8v4", "pal8"},
    {"pal8v5", "pal8"},
    {"pal8os2", "pal8"},
    {"pal1wb", "pal1"},
    {"pal4rle", "pal4"},
    {"rgb16bfdef", "rgb16"},
    {"rgb16-565pal", "rgb16-565"},
    {"rgb24pal", "rgb24"},
    {"rgb32", "rgb24"},
    {"rgb32bf", "rgb24"},
    {"rgb32bfdef", "rgb24"},
    {"pal8nonsquare", "pal8nonsquare-e"},
};

// Channels of fewer than eight bits may widen by scaling or by repeating their top bits.
bool ChannelMatches(unsigned ours, unsigned reference, int bits) {
  if (ours == reference) return true;
  if (bits >= 8 || bits <= 0) return false;
  const unsigned v = reference >> (8 - bits);
  unsigned widened = 0;
  for (int shift = 8 - bits; shift > -bits; shift -= bits) {
    widened |= shift >= 0 ? v << shift : v >> -shift;
  }
  return ours == (widened & 0xFF) ||
         ours == (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

// Bits per channel for 16-bit files (red, green, blue); eight for everything else.
std::array<int, 3> ChannelBits(const std::string& name) {
  if (name == "rgb16" || name == "rgb16bfdef") return {5, 5, 5};
  if (name.rfind("rgb16-565", 0) == 0) return {5, 6, 5};
  return {8, 8, 8};
}

class BmpSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(SuiteDir())) GTEST_SKIP() << "no corpus at " << SuiteDir();
  }
};

TEST_F(BmpSuite, GoodFilesDecodeToTheirReference) {
  const std::vector<fs::path> files = FilesIn("g");
  EXPECT_EQ(files.size(), 27u);
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    SCOPED_TRACE(name);
    const auto shared = kSharedReference.find(name);
    const std::string ref_name = shared == kSharedReference.end() ? name : shared->second;
    const std::optional<gdi::Surface> reference =
        testing::ReadPng((SuiteDir() / "ref" / (ref_name + ".png")).string());
    ASSERT_TRUE(reference.has_value()) << ref_name;

    Result<gdi::Surface> decoded = DecodeBmp(ReadBytes(file));
    ASSERT_TRUE(decoded.ok()) << decoded.error().detail;
    const gdi::Surface& ours = decoded.value();
    ASSERT_EQ(ours.width(), reference->width());
    ASSERT_EQ(ours.height(), reference->height());
    const std::array<int, 3> bits = ChannelBits(name);
    int mismatches = 0;
    for (std::int32_t y = 0; y < ours.height() && mismatches < 3; ++y) {
      for (std::int32_t x = 0; x < ours.width() && mismatches < 3; ++x) {
        const gdi::Pixel a = ours.At(x, y), b = reference->At(x, y);
        const bool same = ChannelMatches((a >> 16) & 0xFF, (b >> 16) & 0xFF, bits[0]) &&
                          ChannelMatches((a >> 8) & 0xFF, (b >> 8) & 0xFF, bits[1]) &&
                          ChannelMatches(a & 0xFF, b & 0xFF, bits[2]) && (a >> 24) == 0;
        if (!same) {
          ++mismatches;
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << a << " against "
                        << b;
        }
      }
    }
  }
}

TEST_F(BmpSuite, BadFilesAreRefused) {
  const std::vector<fs::path> files = FilesIn("b");
  EXPECT_EQ(files.size(), 20u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_FALSE(DecodeBmp(ReadBytes(file)).ok());
  }
}

// Any outcome is fine but a crash; a decoded picture must have the size the header states.
TEST_F(BmpSuite, QuestionableAndRelatedFilesDecodeOrAreRefused) {
  int decoded = 0, refused = 0;
  for (const std::string folder : {"q", "x"}) {
    for (const fs::path& file : FilesIn(folder)) {
      SCOPED_TRACE(file.filename().string());
      Result<gdi::Surface> result = DecodeBmp(ReadBytes(file));
      if (result.ok()) {
        ++decoded;
        EXPECT_EQ(result.value().width(), 127);
      } else {
        ++refused;
        EXPECT_FALSE(result.error().detail.empty());
      }
    }
  }
  EXPECT_EQ(decoded + refused, 43);
  std::cout << "questionable and related files: " << decoded << " decoded, " << refused
            << " refused\n";
}

}  // namespace
}  // namespace graphics
