// The memory a picture file costs to open and to save: run-length files of any declared size
// decode straight into the surface, a large 24-bit file opens with the surface and a few pieces
// of the file beside it, and a large card is saved without its file ever whole in memory. The peak
// resident size of this process (VmHWM, reset before each case) is measured over what it held
// before the open, while the surface is still held.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bmp_builder.h"
#include "gdi/background_release.h"
#include "gdi/band_reserve.h"
#include "graphics/bitmap.h"
#include "graphics/errors.h"
#include "support/files.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;
using testing::BmpFields;
using testing::BmpFile;
using testsupport::WriteBytes;

constexpr std::int64_t kMiB = std::int64_t{1} << 20;

std::int64_t StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
  }
  return -1;
}

// Resets the peak to the resident size now; false where the system does not let it.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return bool(clear);
}

// A run-length file of the given size: a few groups at the bottom and the end of the bitmap,
// so that nearly every pixel is one the data skips.
std::vector<std::uint8_t> RunLengthFile(std::int32_t width, std::int32_t height, bool four,
                                        const std::vector<std::uint8_t>& groups) {
  BmpFields f;
  f.width = width;
  f.height = height;
  f.bit_count = four ? 4 : 8;
  f.compression = four ? 2 : 1;
  for (std::uint32_t i = 0; i < (four ? 16u : 256u); ++i) f.palette.push_back(i * 0x010101);
  f.pixels = groups;
  return BmpFile(f);
}

std::vector<std::uint8_t> Groups(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<std::uint8_t> Repeat(const std::vector<std::uint8_t>& group, int times) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), group.begin(), group.end());
  return out;
}

struct PeakCase {
  const char* name;
  std::int32_t width, height;
  std::function<std::vector<std::uint8_t>()> file;
  std::int64_t allowed_over_surface;  // bytes
  bool refused = false;               // "Bitmap ist ungültig", the bitmap left empty
};

void PrintTo(const PeakCase& c, std::ostream* out) {
  *out << c.name;
}

class OpeningPeak : public ::testing::TestWithParam<PeakCase> {};

TEST_P(OpeningPeak, StaysWithinTheSurfaceAndASmallConstant) {
  const PeakCase& c = GetParam();
  const fs::path path = fs::temp_directory_path() /
                        ("opening-peak-" + std::to_string(::getpid()) + "-" + c.name + ".bmp");
  WriteBytes(path, c.file());
  // What earlier cases let go of is gone before the measurement starts.
  gdi::WaitForBackgroundReleases();
  if (!ResetPeak()) GTEST_SKIP() << "the peak resident size cannot be reset here";
  const std::int64_t before = StatusKiB("VmRSS:") * 1024;
  TBitmap bitmap;
  bool refused = false;
  try {
    bitmap.LoadFromFile(path.string());
  } catch (const EInvalidGraphic& e) {
    refused = e.Message() == "Bitmap ist ungültig";
  } catch (...) {
    fs::remove(path);
    throw;
  }
  const std::int64_t peak = StatusKiB("VmHWM:") * 1024;
  fs::remove(path);
  EXPECT_EQ(refused, c.refused);
  if (!c.refused) {
    ASSERT_EQ(bitmap.Width(), c.width);
    ASSERT_EQ(bitmap.Height(), c.height);
  }
  const std::int64_t surface = std::int64_t(c.width) * c.height * 4;
  RecordProperty("peak_over_surface_kib", std::to_string((peak - before - surface) / 1024));
  EXPECT_LE(peak - before, surface + c.allowed_over_surface)
      << "peak " << (peak - before) / kMiB << " MiB over the " << surface / kMiB << " MiB surface";
}

const std::vector<std::uint8_t> kEndOfBitmap = {0, 1};
const std::vector<std::uint8_t> kEndOfLine = {0, 0};

INSTANTIATE_TEST_SUITE_P(
    Files, OpeningPeak,
    ::testing::Values(
        // A kilobyte that declares a gigabyte of pixels.
        PeakCase{"Rle8OfAKilobyteDeclaring16384Squared", 16384, 16384,
                 [] {
                   return RunLengthFile(16384, 16384, false,
                                        Groups({Repeat({255, 7}, 60), kEndOfBitmap}));
                 },
                 16 * kMiB},
        PeakCase{"Rle4EndOfLinesOnly", 16384, 8192,
                 [] {
                   return RunLengthFile(16384, 8192, true,
                                        Groups({Repeat(kEndOfLine, 8192), kEndOfBitmap}));
                 },
                 16 * kMiB},
        PeakCase{"Rle8DeltasAcrossThePicture", 16384, 8192,
                 [] {
                   return RunLengthFile(
                       16384, 8192, false,
                       Groups({Repeat({0, 2, 255, 255}, 32), {9, 3}, kEndOfBitmap}));
                 },
                 16 * kMiB},
        // Cut short: refused, after the surface was made for it.
        PeakCase{"Rle8CutShortDeclaring16384Squared", 16384, 16384,
                 [] {
                   return RunLengthFile(16384, 16384, false, Repeat({255, 1, 0, 0}, 4096));
                 },
                 16 * kMiB, true},
        PeakCase{"Rle4RunPastTheRow", 4096, 4096,
                 [] {
                   return RunLengthFile(4096, 4096, true, Repeat({255, 0x12}, 17));
                 },
                 16 * kMiB, true},
        // A 24-bit header that promises 16000 x 16000 over a kilobyte: refused before any
        // surface is made (so the peak allowed is that of no surface at all).
        PeakCase{"Rgb24OfAKilobyteDeclaring16000Squared", 0, 0,
                 [] {
                   BmpFields f;
                   f.width = 16000;
                   f.height = 16000;
                   f.pixels.assign(1024, 0x40);
                   return BmpFile(f);
                 },
                 16 * kMiB, true},
        // An 8000 x 8000 24-bit card, as the editor opens one.
        PeakCase{"Rgb24Of8000Squared", 8000, 8000,
                 [] {
                   // Made byte by byte: a surface made here would fill the process's reserves
                   // before the measurement.
                   BmpFields f;
                   f.width = 8000;
                   f.height = 8000;
                   f.pixels.resize(std::size_t(8000) * 24000);
                   for (std::size_t i = 0; i < f.pixels.size(); ++i) {
                     f.pixels[i] = std::uint8_t(i * 7 / 24000 + i);
                   }
                   return BmpFile(f);
                 },
                 48 * 1000 * 1000}),
    [](const ::testing::TestParamInfo<PeakCase>& info) { return std::string(info.param.name); });

// Saving a large card writes its file in pieces: the peak over the card held stays within 16 MB,
// where a file built whole would take 192 MB.
TEST(SavingPeak, StaysWithinSixteenMegabytesOverTheCard) {
  TBitmap bitmap(8000, 8000);
  for (std::int32_t y = 0; y < 8000; y += 5) bitmap.Canvas().SetPixel(y, y, 0x0000FF);
  // The reserve a large card gets is filled in the background; it is not the save's.
  gdi::WaitForWarmBandReserve();
  gdi::WaitForBackgroundReleases();
  const fs::path path =
      fs::temp_directory_path() / ("saving-peak-" + std::to_string(::getpid()) + ".bmp");
  if (!ResetPeak()) GTEST_SKIP() << "the peak resident size cannot be reset here";
  const std::int64_t before = StatusKiB("VmRSS:") * 1024;
  bitmap.SaveToFile(path.string());
  const std::int64_t peak = StatusKiB("VmHWM:") * 1024;
  EXPECT_EQ(std::int64_t(fs::file_size(path)), 54 + std::int64_t(8000) * 24000);
  fs::remove(path);
  RecordProperty("peak_over_card_kib", std::to_string((peak - before) / 1024));
  EXPECT_LE(peak - before, 16 * 1000 * 1000) << (peak - before) / kMiB << " MiB over the card";
}

}  // namespace
}  // namespace graphics
