// The effects that scatter single pixels at random over the card: "Especially Light",
// "Canvas Brush-Pixels" (also the "(*)" button of the pen bar) and "Etas".
//
// The positions come from the main window's client size, not from the card's: a smaller card
// loses the pixels that fall beside it, a larger one gets them only in its top-left part. The
// draws come from the editor's one random source, in the order x, y, colour index, pixel after
// pixel, so a given seed always gives the same pixels.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "forms/modal.h"
#include "gdi/constants.h"

namespace pintora {

using namespace forms;
using graphics::clBlack;
using graphics::clWhite;
using graphics::TColor;

namespace {

// Pure blue: red 0, green 0, blue 255.
constexpr TColor kPureBlue = 0xFF0000;

// "Especially Light": white with 11 chances in 16, black otherwise.
constexpr std::array<TColor, 16> LightSprayColors = {
    clWhite, clWhite, clWhite, clWhite, clWhite, clWhite, clWhite, clWhite,
    clWhite, clWhite, clWhite, clBlack, clBlack, clBlack, clBlack, clBlack};

// "Etas": pure blue with one chance in 16, black otherwise.
constexpr std::array<TColor, 16> EtasSprayColors = {
    clBlack, kPureBlue, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack,
    clBlack, clBlack,   clBlack, clBlack, clBlack, clBlack, clBlack, clBlack};

// A spray's counter runs from 1 while it is below this: 9999 pixels.
constexpr int kSprayCounterEnd = 10000;

// Ends the expectation of a change when the button's handler ends, by whichever way.
class SprayExpected {
 public:
  explicit SprayExpected(SpareSnapshot& spare) : spare_(spare) {}
  SprayExpected(const SprayExpected&) = delete;
  SprayExpected& operator=(const SprayExpected&) = delete;
  ~SprayExpected() { spare_.StopExpectingChange(); }

 private:
  SpareSnapshot& spare_;
};

}  // namespace

void TForm1::SprayPixels(std::span<const TColor> colors) {
  std::vector<gdi::PixelPlacement> pixels;
  pixels.reserve(kSprayCounterEnd - 1);
  graphics::TCanvas* card = nullptr;
  for (int counter = 1; counter < kSprayCounterEnd; ++counter) {
    const std::int32_t x = RandomBelow(ClientWidth());
    const std::int32_t y = RandomBelow(ClientHeight());
    // One colour draws no index; a table draws one for every pixel.
    const TColor color =
        colors.size() == 1 ? colors[0] : colors[RandomBelow(std::int32_t(colors.size()))];
    pixels.push_back({x, y, color});
    // Asked for at the first pixel, where a card without a canvas (a metafile) fails. Nothing
    // opens a box during a spray, so the canvas stays the card's until it ends.
    if (card == nullptr) card = &Image.Canvas();
  }
  // Straight to the pixels, past the pen and the copy mode, in the order drawn; a place beside
  // the card is dropped.
  card->SetPixels(pixels);
}

void TForm1::Light1Click(TObject*) {
  Annul1.SetEnabled(true);
  TakeSnapshot();
  for (int spray = 0; spray < 3; ++spray) SprayPixels(LightSprayColors);
}

// The question offers Cancel, Try Again and Continue. Cancel (or closing the box) answers with
// the "ok!" box and withdraws the go-ahead that step 1 gave; both other answers go ahead to the
// colour dialog, without a further box.
void TForm1::Button7Click(TObject*) {
  // The spray is near: the spare of a settled card is made while the question waits, as when the
  // Effects menu opens, and left to its grace period however the question is answered.
  Spare.ExpectChange();
  const SprayExpected expected(Spare);
  Panel2.SetEnabled(true);
  const int answer = Application->MessageBox("Color for Pixels-brush", "Canvas Pixels-Setup",
                                             MB_CANCELTRYCONTINUE | MB_DEFBUTTON1);
  if (answer == IDCANCEL) {
    // Its answer changes nothing.
    (void)Application->MessageBox("ok!", "", MB_ICONWARNING | MB_YESNO);
    Panel2.SetEnabled(false);
  }
  if (!Panel2.Enabled()) return;
  // The dialog's colour after it closes is the spray colour: the chosen one after OK, the brush
  // colour it opened at after Cancel. The brush itself stays as it is.
  ColorDialog1.SetColor(Image.Canvas().Brush().Color());
  (void)ColorDialog1.Execute();
  const TColor color = ColorDialog1.Color();
  TakeSnapshot();
  Annul1.SetEnabled(true);
  for (int spray = 0; spray < 3; ++spray) SprayPixels(std::span<const TColor>(&color, 1));
}

void TForm1::Etas1Click(TObject*) {
  Annul1.SetEnabled(true);
  TakeSnapshot();
  RunEffectDialog(EffectColorTarget::kBrush);
  if (const FusedPasses fused = EtasPassesFused(kPureBlue); fused != FusedPasses::kMade) {
    if (fused == FusedPasses::kFirstCopyMade) {
      RasterPassAfterCopy(gdi::MERGECOPY, 1000, 1000, gdi::MERGECOPY, 0, 0);
    } else {
      RasterPass(gdi::MERGECOPY, 1000, 1000, gdi::MERGECOPY, 0, 0);
    }
    Image.Canvas().Brush().SetColor(kPureBlue);
    // The whole card white, then the card drawn back one pixel right and down: row 0 and
    // column 0 stay white, the last row and column fall off.
    RasterPass(gdi::WHITENESS, -1000, -1000, gdi::SRCCOPY, 1, 1);
    // Only blue remains, and the white row 0 and column 0 turn blue.
    RasterPass(gdi::MERGECOPY, 0, 0, gdi::MERGECOPY, 0, 0);
  }
  for (int spray = 0; spray < 9; ++spray) SprayPixels(EtasSprayColors);
}

void TForm1::BindRandomEffectHandlers() {
  Light1.OnClick = [this](TObject* sender) { Light1Click(sender); };
  Brush1.OnClick = [this](TObject* sender) { Button7Click(sender); };
  Button7.OnClick = [this](TObject* sender) { Button7Click(sender); };
  Etas1.OnClick = [this](TObject* sender) { Etas1Click(sender); };
}

}  // namespace pintora
