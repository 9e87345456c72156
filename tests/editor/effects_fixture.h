// The effects' tests: the editor window with the colour dialog and the message boxes answered
// from a script, a card of coloured cells that the oracle's scenes draw alike, the oracle's
// hashes, and the card's pixels worked out from the effects' formulas.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "document_fixture.h"
#include "gdi/surface.h"
#include "support/golden.h"

namespace pintora::testing {

using testsupport::RgbHash;

// The brush colour most tests mask with: red 30, green 80, blue C0.
constexpr graphics::TColor kEffectBrush = Rgb(0x30, 0x80, 0xC0);

class EffectsTest : public DocumentTest {
 public:
  // A copy of the pixels with every pixel (x, y) given by the function.
  [[nodiscard]] static gdi::Surface Mapped(
      const gdi::Surface& from, const std::function<gdi::Pixel(int x, int y, gdi::Pixel)>& f);

 protected:
  // Cells of 50 x 36 pixels, each of its own colour, as make_goldens.py draws them.
  [[nodiscard]] static gdi::Surface CellPixels(int width, int height);
  // The card made an independent bitmap of cells.
  void CellCard(int width, int height) { SetCard(CellPixels(width, height)); }

  // The hash of an oracle scene in effects_golden/hashes.txt.
  [[nodiscard]] static std::uint64_t GoldenHash(const std::string& scene);
  // Whether the card matches the oracle's scene; on a mismatch the card is written next to the
  // test's files for a look.
  [[nodiscard]] ::testing::AssertionResult CardMatchesScene(const std::string& scene);

  [[nodiscard]] const gdi::Surface& SnapshotPixels() {
    return form->Image53.Picture().Bitmap().Surface();
  }
};

// Red, green and blue of a colour as a surface pixel.
[[nodiscard]] constexpr gdi::Pixel PixelOf(graphics::TColor color) {
  return gdi::PixelFromColorRef(color) & 0xFFFFFFu;
}

}  // namespace pintora::testing
