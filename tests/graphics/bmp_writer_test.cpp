// The BMP writer and the file save around it: a written file reads back identical, its bytes
// are the 24-bit layout, and a failed save leaves an existing file alone.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "graphics/bitmap.h"
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "graphics/errors.h"
#include "support/files.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;

// Widths 1 to 4 cover every row padding; seeded per size so a failure replays alone.
TEST(BmpWriter, WrittenFileReadsBackIdentical) {
  // Size 0 is included on both axes: such a picture encodes to the 54 header bytes alone, and it
  // must still decode successfully with its width and height kept.
  for (std::int32_t width : {0, 1, 2, 3, 4, 7}) {
    for (std::int32_t height : {0, 1, 2, 5}) {
      SCOPED_TRACE(::testing::Message() << width << " x " << height);
      std::mt19937 random(std::uint32_t(width * 100 + height));
      gdi::Surface surface(width, height);
      for (std::int32_t y = 0; y < height; ++y) {
        // The top byte is masked off because a 24-bit file has no room for it; with it set, the
        // pixel comparison after decoding would fail.
        for (std::int32_t x = 0; x < width; ++x) surface.Set(x, y, random() & 0x00FFFFFF);
      }
      const std::vector<std::uint8_t> file = EncodeBmp(surface);
      // Three bytes per pixel, rounded up to a multiple of four: width 1 gives 3 and so 4, width 3
      // gives 9 and so 12, width 4 gives exactly 12.
      const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
      EXPECT_EQ(file.size(), 54 + stride * std::size_t(height));
      Result<gdi::Surface> back = DecodeBmp(file);
      ASSERT_TRUE(back.ok()) << back.error().detail;
      ASSERT_EQ(back.value().width(), width);
      ASSERT_EQ(back.value().height(), height);
      for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
          ASSERT_EQ(back.value().At(x, y), surface.At(x, y)) << x << ", " << y;
        }
      }
    }
  }
}

// The file handed out in pieces for a save is the file EncodeBmp makes, whatever the number of
// pieces (one, several with a short last one, one row each) and threads, at both depths.
TEST(BmpWriter, FileInPiecesIsTheEncodedFile) {
  // At 24 bits the rows take 48 bytes, 9,000,000 bytes and four times 1,800,000 bytes, so changing
  // a size can lose one of the ways of splitting.
  const struct { std::int32_t width, height; } sizes[] = {{5, 3}, {2000, 1500}, {600000, 4}};
  for (const auto& size : sizes) {
    gdi::Surface surface(size.width, size.height);
    std::mt19937 random(std::uint32_t(size.width + size.height));
    // Sets a sparse grid to keep the large sizes quick. The 5 x 3 picture has step 1 and gets
    // every pixel; 2000 x 1500 steps by 41 and 31, about 49 points each way.
    for (std::int32_t y = 0; y < size.height; y += 1 + size.height / 50) {
      for (std::int32_t x = 0; x < size.width; x += 1 + size.width / 50) {
        surface.Set(x, y, random() & 0x00FFFFFF);
      }
    }
    for (const BmpDepth depth : {BmpDepth::k24, BmpDepth::k32}) {
      for (const int threads : {1, 3}) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height << ", "
                                          << int(depth) << " bits, " << threads << " threads");
        const BmpLayout layout{depth, 3780};
        std::vector<std::uint8_t> expected;
        EncodeBmp(surface, layout, expected);
        std::vector<std::uint8_t> pieces;
        std::size_t count = 0;
        // The callback joins the pieces in the order they arrive, so a piece that is missing,
        // repeated or out of order makes the result differ from the encoded file. Returning true
        // asks for the next piece.
        const bool all = BmpFileContents(surface, layout, threads)
                             .WriteTo([&](std::span<const std::uint8_t> piece) {
                               pieces.insert(pieces.end(), piece.begin(), piece.end());
                               ++count;
                               return true;
                             });
        EXPECT_TRUE(all);
        EXPECT_TRUE(pieces == expected);
        EXPECT_GE(count, 2u);  // the headers, then the rows
      }
    }
  }
}

// A write that fails stops the pieces at once.
TEST(BmpWriter, FileInPiecesStopsAtTheFirstFailedWrite) {
  // The picture has to be large enough for its rows to need more than one piece. Otherwise two
  // calls would be the whole file, and the count below would not show that writing stopped.
  const gdi::Surface surface(2000, 1500);
  int calls = 0;
  const bool all = BmpFileContents(surface).WriteTo([&](std::span<const std::uint8_t>) {
    ++calls;
    // The first call succeeds and the second reports failure; a third call would raise the count
    // to 3.
    return calls < 2;
  });
  EXPECT_FALSE(all);
  EXPECT_EQ(calls, 2);
}

// A 2 x 2 picture written by hand: bottom row first, blue-green-red, rows padded to 8 bytes.
TEST(BmpWriter, WritesBottomUp24BitRowsPaddedToFourBytes) {
  gdi::Surface surface(2, 2);
  surface.Set(0, 0, 0x112233);
  surface.Set(1, 0, 0x445566);
  surface.Set(0, 1, 0x778899);
  surface.Set(1, 1, 0xAABBCC);
  const std::vector<std::uint8_t> file = EncodeBmp(surface);
  // Two pixels take 6 bytes, padded to 8, so the size is 54 + 2 * 8 = 70.
  ASSERT_EQ(file.size(), 70u);
  // The first 30 bytes end with the bit count; the header fields after it are not compared here.
  const std::vector<std::uint8_t> header(file.begin(), file.begin() + 30);
  const std::vector<std::uint8_t> expected_header = {
      'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
      40,  0,   0,  0, 2, 0, 0, 0, 2, 0, 0,  0, 1, 0, 24, 0};
  EXPECT_EQ(header, expected_header);
  const std::vector<std::uint8_t> pixels(file.begin() + 54, file.end());
  const std::vector<std::uint8_t> expected_pixels = {
      0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0,   // bottom row
      0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0};  // top row
  EXPECT_EQ(pixels, expected_pixels);
}

// Gives each test a fresh folder named after it, so the tests can count directory entries and
// change permissions without affecting one another.
class SaveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::FreshTempFolder(
        std::string("graphics-save-") +
        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    // Permissions come back first, because a test may have left the folder read-only and its
    // entries could then not be deleted.
    fs::permissions(folder_, fs::perms::owner_all);
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(SaveFolder, SaveReplacesAnExistingFileAndLeavesNoTemporaryBehind) {
  const fs::path target = folder_ / "card.bmp";
  // The temporary stream closes at the end of this statement, so the old contents are in the file
  // before the save begins.
  std::ofstream(target) << "old contents";
  TBitmap bitmap(3, 2);
  bitmap.Canvas().SetPixel(1, 1, 0x0000FF);
  bitmap.SaveToFile(target.string());
  EXPECT_EQ(ReadBytes(target), EncodeBmp(bitmap.Surface()));
  // Counts the folder's entries: the target alone gives 1, a leftover temporary file would give 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SaveFolder, FailedSaveKeepsTheOldFileByteForByte) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only files and folders";
  const fs::path target = folder_ / "card.bmp";
  TBitmap old_picture(2, 2);
  old_picture.SaveToFile(target.string());
  const std::vector<std::uint8_t> before = ReadBytes(target);
  // A read-only file in a read-only folder: no way to write it.
  fs::permissions(target, fs::perms::owner_read);
  // Read and execute stay on so the target can still be opened for the final comparison; without
  // write permission no entry can be created or renamed here.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);

  TBitmap replacement(5, 5);
  try {
    replacement.SaveToFile(target.string());
    FAIL() << "saved into a read-only folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Datei " + target.string() + " kann nicht erstellt werden");
  }
  EXPECT_EQ(ReadBytes(target), before);
}

// A file size limit makes the write itself fail halfway, for root as for anyone.
TEST_F(SaveFolder, SaveThatFailsHalfwayKeepsTheOldFileAndLeavesNoTemporary) {
  const fs::path target = folder_ / "card.bmp";
  TBitmap(4, 4).SaveToFile(target.string());
  const std::vector<std::uint8_t> before = ReadBytes(target);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default this signal ends the process. Ignored, it lets the oversized write return an error
  // that the save can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The limit lies between the two pictures: the 4 x 4 file is 54 + 4 * 12 = 102 bytes, the 100 x
  // 100 one 54 + 100 * 300 = 30054. Only the soft limit drops, so an unprivileged process may
  // raise it again.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The outcome is kept in a flag and checked after the limit and handler are restored, since both
  // apply to the whole process and would affect later tests.
  bool refused = false;
  try {
    TBitmap(100, 100).SaveToFile(target.string());
  } catch (const EFCreateError&) {
    refused = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_TRUE(refused);
  EXPECT_EQ(ReadBytes(target), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SaveFolder, SaveThroughALinkReplacesTheLinkedFileAndKeepsTheLink) {
  const fs::path real = folder_ / "real.bmp";
  const fs::path link = folder_ / "link.bmp";
  std::ofstream(real) << "old contents";
  fs::create_symlink(real, link);
  TBitmap bitmap(2, 3);
  bitmap.SaveToFile(link.string());
  // This looks at the link itself without following it, so a save that put a regular file in the
  // link's place would fail here.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), EncodeBmp(bitmap.Surface()));
}

TEST_F(SaveFolder, SaveIntoAMissingFolderFailsWithTheCreateText) {
  const std::string target = (folder_ / "missing" / "card.bmp").string();
  try {
    TBitmap(1, 1).SaveToFile(target);
    FAIL() << "saved into a missing folder";
  } catch (const EFCreateError& e) {
    // The message must name the path the caller passed, whichever step of the save failed.
    EXPECT_EQ(e.Message(), "Datei " + target + " kann nicht erstellt werden");
  }
}

}  // namespace
}  // namespace graphics
