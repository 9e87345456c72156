/*
 * Paints the cell card, works out expected pixels through a per-pixel function, and checks the
 * card against the oracle by comparing hashes. Only a mismatch writes pictures to disk. Changing
 * the cell formula here alone would make the recorded hashes stop matching.
 */
#include "effects_fixture.h"

#include <fstream>
#include <sstream>

#include "support/bmp.h"

namespace pintora::testing {

gdi::Surface EffectsTest::CellPixels(int width, int height) {
  gdi::Surface pixels(width, height);
  for (int y = 0; y < height; ++y) {
    const int j = y / 36;
    for (int x = 0; x < width; ++x) {
      const int i = x / 50;
      // Pixel (60, 40) lies in cell i = 1, j = 1: red 110, green 190, blue 314 % 256 = 58, stored
      // as 0x6EBE3A.
      const std::uint32_t r = (i * 53 + j * 17 + 40) % 256;
      const std::uint32_t g = (i * 29 + j * 71 + 90) % 256;
      const std::uint32_t b = (i * 101 + j * 13 + 200) % 256;
      pixels.Set(x, y, (r << 16) | (g << 8) | b);
    }
  }
  return pixels;
}

std::uint64_t EffectsTest::GoldenHash(const std::string& scene) {
  std::ifstream file(std::string(EFFECTS_GOLDEN_DIR) + "/hashes.txt");
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string name, hash;
    // The first line with this name wins; its hash is read as hexadecimal. A file that can't be
    // opened ends in the failure below.
    if (fields >> name >> hash && name == scene) return std::stoull(hash, nullptr, 16);
  }
  ADD_FAILURE() << "no hash for the scene " << scene;
  return 0;
}

::testing::AssertionResult EffectsTest::CardMatchesScene(const std::string& scene) {
  const std::uint64_t expected = GoldenHash(scene);
  const std::uint64_t actual = RgbHash(CardPixels());
  if (expected == actual) return ::testing::AssertionSuccess();
  const auto written = File(scene + "-actual.bmp");
  testsupport::WriteBmp(written, CardPixels(), 24);
  const auto kept = std::filesystem::temp_directory_path() / (scene + "-actual.bmp");
  // With an error code the copy doesn't throw, so a failed copy still leaves the mismatch
  // reported.
  std::error_code ignored;
  std::filesystem::copy_file(written, kept, std::filesystem::copy_options::overwrite_existing,
                             ignored);
  return ::testing::AssertionFailure()
         << "the card differs from the oracle's " << scene << " (hash " << std::hex << actual
         << ", expected " << expected << "); the card is in " << kept;
}

gdi::Surface EffectsTest::Mapped(const gdi::Surface& from,
                                 const std::function<gdi::Pixel(int, int, gdi::Pixel)>& f) {
  gdi::Surface out(from.width(), from.height());
  for (int y = 0; y < from.height(); ++y) {
    // The function sees the pixel without its top byte; its result is stored unmasked.
    for (int x = 0; x < from.width(); ++x) out.Set(x, y, f(x, y, from.At(x, y) & 0xFFFFFFu));
  }
  return out;
}

}  // namespace pintora::testing
