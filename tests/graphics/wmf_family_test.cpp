// The seeded metafile families (wmf_families.h) against the digests of the GDI oracle's
// renderings, taken with wmf_golden/family_hashes.py; each was stable over three runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "gdi/dc.h"
#include "gdi/text.h"
#include "graphics/wmf_player.h"
#include "graphics/wmf_reader.h"
#include "support/bmp.h"
#include "wmf_families.h"

namespace {

namespace wmf = graphics::wmf;

std::uint64_t RgbHash(const gdi::Surface& s) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (std::int32_t y = 0; y < s.height(); ++y)
    for (std::int32_t x = 0; x < s.width(); ++x) {
      const gdi::Pixel p = s.At(x, y);
      for (const int shift : {16, 8, 0}) {
        h ^= (p >> shift) & 0xFF;
        h *= 0x100000001B3ull;
      }
    }
  return h;
}

// Plays every seed of the family and compares digests; a mismatch writes the rendering.
void ExpectFamily(const char* name, const std::uint64_t (&expected)[wmftest::kSeedsPerFamily]) {
  const wmftest::Family* family = nullptr;
  for (const wmftest::Family& f : wmftest::kFamilies)
    if (std::string(f.name) == name) family = &f;
  ASSERT_NE(family, nullptr);
  for (unsigned seed = 0; seed < wmftest::kSeedsPerFamily; ++seed) {
    const wmftest::FamilyCase c = family->make(seed);
    auto doc = wmf::ReadWmf(c.wmf);
    ASSERT_TRUE(doc.ok()) << name << " " << seed;
    gdi::Surface surface(c.width, c.height);
    gdi::DeviceContext dc(surface);
    gdi::BackgroundOnlyTextRenderer text;
    wmf::Play(doc.value(), dc, {0, 0, c.width, c.height}, &text);
    if (RgbHash(surface) != expected[seed]) {
      const auto out = std::filesystem::path(testing::TempDir()) /
                       (std::string(name) + "-" + std::to_string(seed) + ".actual.bmp");
      testsupport::WriteBmp(out, surface, 24);
      ADD_FAILURE() << name << " seed " << seed << " differs from the oracle; rendering written to "
                    << out;
    }
  }
}

// Round rectangles with corners of two pixels or less are the picture's rectangles.
TEST(WmfFamily, ZeroCornerRoundRectsMatchTheOracle) {
  const std::uint64_t expected[] = {
      0xC7E90010DE169195ull, 0x0BEDDB0C45167974ull, 0x243A254DDBE3BF63ull, 0xA3049F17E727628Dull,
      0xF048947D2E17D201ull, 0x027736138295A50Dull, 0x008DC318A4726433ull, 0xBB97BB3F20100781ull,
      0x06D13C6AE5481DC7ull, 0x8878556427FFFCD1ull, 0xD4A4BAE941B1091Full, 0x0765091B49D0B961ull,
      0xD293EEBDCF5E8409ull, 0xE92C99C509E7FEF5ull, 0xACD95C6E6AD26E1Eull, 0x9D571CD5CC9D1CADull,
      0x8310A829FCD60F6Bull, 0x93B2B8B23F40A5E7ull, 0x55F55AF7B920FF51ull, 0xB2C1203C4D4D3429ull,
  };
  ExpectFamily("zero-corner", expected);
}

// Under a window origin far from 0 an ellipse's own size is mapped from the logical origin, and
// half pixels fall as the single-precision offset has them.
TEST(WmfFamily, FarWindowOriginsMatchTheOracle) {
  const std::uint64_t expected[] = {
      0x90FA88C6F566C3F6ull, 0xE58F610AFD6462C0ull, 0x21D06DB5B35671EFull, 0xF60612C23B66AC15ull,
      0x80AF9A8462D5524Dull, 0x8EAB981B8C129EFEull, 0x68BE1C4EEC595446ull, 0xA4093026F4D92279ull,
      0xA4AD07218142F151ull, 0xD072270C1AEF1885ull, 0xFEDEC653D2BAF9F4ull, 0xCE5155989C82AD06ull,
      0x525251F7FEDC085Bull, 0xA4A860622F16E2C7ull, 0x907B0F1FCF586A4Full, 0x1C3D72619D7D0A96ull,
      0xD1E7C6C290544C15ull, 0x7033DF7C14CC2299ull, 0xCD14A82A47C90921ull, 0x40AF0D0FA02FA777ull,
  };
  ExpectFamily("far-origin", expected);
}

// Rectangles drawn with an inside-frame pen at exactly one unit a pixel keep the frame inside
// their box, as the oracle draws them directly (its own playback strokes such pens centred on
// rectangles alone; see tools/gdi-compare/inside_frame_playback.py).
TEST(WmfFamily, InsideFrameRectanglesKeepTheFrameInside) {
  const std::uint64_t expected[] = {
      0x855306D321DDD74Bull, 0xAA6D5C2D6CE7750Bull, 0x233E5FA8D1028B75ull, 0x7EEA28A9E03BA203ull,
      0x7DE19BFCAD49CFDDull, 0xCBA00945F8B95EF3ull, 0xEE85E3E8EB8A7AB3ull, 0x3D4D5F5DEB396DF5ull,
      0x941D63F3089358D3ull, 0x271303BA5F4F97FDull, 0xBFA96892008AAFC1ull, 0x790745F8CB002DEDull,
      0xC159FBD918DA1721ull, 0x672F2F889D73AE7Bull, 0x88DD63C52775E08Dull, 0xF6D06D382CD7A4E3ull,
      0x25DBD0848B6F213Full, 0x340A9DA86D5C684Full, 0x7633A31A1DB09C39ull, 0xA08C24E3159F9A83ull,
  };
  ExpectFamily("inside-frame", expected);
}

// At exactly one unit a pixel the boxes of the other figures still count as including their
// right and bottom edges.
TEST(WmfFamily, OneToOnePlaybackMatchesTheOracle) {
  const std::uint64_t expected[] = {
      0x82B5650DE128DF8Aull, 0xBA309EE4D5B92B0Dull, 0x1069C47D7FDDA3CEull, 0x26B33B871519B10Dull,
      0x5B460BB84D4A2BE0ull, 0x1FB3B47FA1A9825Dull, 0x931BF3BA8C34CE61ull, 0xD92171AD51C46C04ull,
      0x8CFC82442C4F61ACull, 0x2E8A4E801A951BC3ull, 0x0423B2A771002691ull, 0x59383050DE09ADF9ull,
      0x0ADCA6D9FA281A1Eull, 0x457B205BF0363A1Eull, 0x58EDD4D33AAA3F3Dull, 0xB618633DB7F8F69Bull,
      0xDAA9B5AE00B27D22ull, 0x91A150E17D89407Aull, 0xB2BEF59CE8092422ull, 0x2A5B4762537B6B5Bull,
  };
  ExpectFamily("one-to-one", expected);
}

}  // namespace
