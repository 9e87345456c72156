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

// Played at exactly one unit a pixel, an inside-frame pen keeps the figure inside its box, as
// the oracle draws it directly (its own playback strokes such pens centred; see
// tools/gdi-compare/inside_frame_playback.py).
TEST(WmfFamily, InsideFramePensAtOneToOneDrawAsDirectly) {
  const std::uint64_t expected[] = {
      0xD303FF11F1ADCECFull, 0x3D931423CBEA515Full, 0xB14E74871B3EF10Full, 0x8BD2EDBA69ECBCE5ull,
      0x4D8F42A95A425627ull, 0x5BC4EB3844D656EDull, 0x9DFBFD4CB3B3985Full, 0x18B8998762B26119ull,
      0xF31DE3E688EAD7A3ull, 0x9D325A30DF1C4277ull, 0xC27F96B0A843051Bull, 0xB04AD9819E6E5F4Dull,
      0x83518AA223728487ull, 0x2EBEB8C5DEA90651ull, 0x575B05C93E073911ull, 0x04DECB025FE30B84ull,
      0x8E8E6FC08693D79Bull, 0x6BB5B3A7C5B3A0F5ull, 0x4AA2CD6999D33EF9ull, 0xD65492CDB1BE366Dull,
  };
  ExpectFamily("inside-frame", expected);
}

}  // namespace
