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
#include "support/golden.h"
#include "wmf_families.h"

namespace {

namespace wmf = graphics::wmf;
using testsupport::RgbHash;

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
      0xA665AC7B6389BAF9ull, 0x046BD30922881057ull, 0x26E1B3657CDAC226ull, 0x2E71B1E4FD714EE4ull,
      0xCB641C22368419FDull, 0xBABEA32DD75F8395ull, 0x1280EF983231C545ull, 0x1CFC0141B50F272Dull,
      0xA6C11763F909FF25ull, 0x2EDD09CD5F8FF708ull, 0x18424692F218F8A9ull, 0xD9B0F213EDFDAFABull,
      0x1FE0A4F85830137Dull, 0x651940934F7474F9ull, 0x4D64B8FAA4EE1117ull, 0x85D8813BC52401F5ull,
      0xF0EEC3D7E2A3A0CFull, 0x94A1CA8A8ED14331ull, 0xB55B92A137EFAB75ull, 0xA3E8862CB06E143Bull,
  };
  ExpectFamily("zero-corner", expected);
}

// Under a window origin far from 0 an ellipse's own size is mapped from the logical origin, and
// half pixels fall as the single-precision offset has them.
TEST(WmfFamily, FarWindowOriginsMatchTheOracle) {
  const std::uint64_t expected[] = {
      0xFB6AEEB9E223BFB9ull, 0x456677231A207A21ull, 0x6BF7E1DF99AAEF1Dull, 0x55F6DDE75F0B1E4Full,
      0xB9789C1B86D66272ull, 0xCBBCB518ED07845Eull, 0xE56715BF9D94717Full, 0x35C8B5028036FC98ull,
      0x08708084887D3258ull, 0x3DED3BFA8FB04D87ull, 0xAAC53D0EFDAC9CD5ull, 0x9B853B9DDF49C8A3ull,
      0x2597BC3D43B34B85ull, 0xEF6DC7A080C821DAull, 0x55CC5E7D491D9995ull, 0x8AF8F3B57FC4194Cull,
      0x48DE82E544FD6E6Full, 0x1945BD02AAF56D99ull, 0x8CB04EEF51FD7D39ull, 0x2540B73677925ED4ull,
  };
  ExpectFamily("far-origin", expected);
}

// Rectangles drawn with an inside-frame pen at exactly one unit a pixel keep the frame inside
// their box, as the oracle draws them directly (its own playback strokes such pens centred on
// rectangles alone; see tools/gdi-compare/inside_frame_playback.py).
TEST(WmfFamily, InsideFrameRectanglesKeepTheFrameInside) {
  const std::uint64_t expected[] = {
      0xF5C7556E53F47B53ull, 0xB42AA6BCC3030537ull, 0xBA04F5B4935E6F91ull, 0x7B6252800D629C7Bull,
      0xD1149A087AB7F4DFull, 0xEF76F9A887F68A3Full, 0xD1AC51AE525261FBull, 0x79451AAFC4BAF1CFull,
      0xDDCBCD01B8DE4C4Bull, 0x6ED8822EA6885F85ull, 0xAFE6433D050886CBull, 0x522258B80ADD4F63ull,
      0x655271D8BD87EA31ull, 0x6ACBB4C2DF14AB7Full, 0x1D4991912F2CB6A1ull, 0x358533CA01B88869ull,
      0x1609562CA5D930FDull, 0x5906175B340FFB13ull, 0x74B01E9D7FA656A1ull, 0x59BBE9C154FDDA97ull,
  };
  ExpectFamily("inside-frame", expected);
}

// At exactly one unit a pixel the boxes of the other figures still count as including their
// right and bottom edges.
TEST(WmfFamily, OneToOnePlaybackMatchesTheOracle) {
  const std::uint64_t expected[] = {
      0xA8AA4075654D0F57ull, 0xA7777EA1F0392117ull, 0x6C6556BF7ED49815ull, 0xC0231A36D7660E93ull,
      0xF50A40A37D2DCAFDull, 0x09915BE4F83CF929ull, 0x5AFE839156FE8060ull, 0xAA25904B07049AF2ull,
      0x045675AEF0A86180ull, 0xFAD9CFC725E745FEull, 0x15B144A3914BA617ull, 0xF6D874226976E108ull,
      0xD4187FF6B03EFCCCull, 0xF835F7F563EDAAEEull, 0xDA3E17F9354C3CC4ull, 0x992A1E62A3756208ull,
      0x2E26A63474452D85ull, 0xBB8A78E3B1D0E223ull, 0xC2CD2E63BEB25533ull, 0x0116F50B49ABB53Eull,
  };
  ExpectFamily("one-to-one", expected);
}

// A round rectangle's corners are mapped as the span from the logical origin, as pen widths are.
TEST(WmfFamily, RoundRectCornersMatchTheOracle) {
  const std::uint64_t expected[] = {
      0xC54A275DFE8E6AD5ull, 0xB573AC1F46085105ull, 0xEDA602E61D39CF6Dull, 0x572F92D0880E37BBull,
      0x34EE37AA10D43B5Full, 0xFAD1FC28026719F5ull, 0x43A5ADFE63CF622Bull, 0x0A2F3532C2AB643Aull,
      0x21C801DF0118D126ull, 0x4C57ACFB199E25E4ull, 0x213E8F6E513082DCull, 0xC20462B21A03882Full,
      0x5EAE802CD55D5256ull, 0xE33E28E37120D375ull, 0x009CCDF5B50DE0E7ull, 0xBE74B50CE1A8A5FDull,
      0x21E262DFD5C16B81ull, 0xF38F49BC134A62B6ull, 0xA17BD7323CBB53E8ull, 0x76FD1093D2B49CAFull,
  };
  ExpectFamily("roundrect-corners", expected);
}

}  // namespace
