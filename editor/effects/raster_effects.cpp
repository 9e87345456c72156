// The whole-card effects of the Effects menu that are made of raster passes alone.
//
// A raster pass puts the card on the system clipboard, combines a rectangle of the card with
// itself under one raster operation, and draws the clipboard copy back under a second one,
// which stays the card's copy mode for every later paste, stamp and pass. The nine effects
// differ only in their passes, their colour dialog and whether they set a restore point, so
// they are rows of one table run by one routine.
//
// The clipboard is the channel between the two halves of a pass. Our own bitmap goes there
// with its pixels shared, and comes back from there without any conversion: a pass over a
// large card costs its raster operations and the one copy of the pixels that the card needs
// when it first changes while the clipboard holds its old version. Another program may
// replace the clipboard between the two halves; the drawing back then draws nothing.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "form1.h"
#include "gdi/constants.h"

namespace pintora {

using namespace forms;

namespace {

// One RasterPass: the operation on the card itself, the rectangle's first corner, the
// operation that draws the clipboard back, and where.
struct PassStep {
  gdi::Rop3 x;
  std::int32_t left;
  std::int32_t top;
  gdi::Rop3 y;
  std::int32_t px;
  std::int32_t py;
};

// Whether an effect sets the restore point (and makes Undo available) before it changes the
// card.
enum class EffectSnapshot : std::uint8_t { kNoSnapshot, kBeforeChange };

// The colour dialog an effect shows: none, or one seeded with the brush colour whose OK sets
// the brush colour, or the pen colour. Cancel changes nothing and the effect goes on.
enum class EffectDialog : std::uint8_t { kNoDialog, kBrushToBrush, kBrushToPen };

struct RasterEffect {
  const char* caption;
  TMenuItem TForm1::*item;
  void (TForm1::*handler)(TObject*);
  EffectSnapshot snapshot;
  EffectDialog dialog;
  // The dialog shows just before the pass with this index.
  std::size_t dialog_before_pass;
  std::array<PassStep, 4> passes;
  std::size_t pass_count;
  // What the last pass leaves as the copy mode; checked against it below.
  gdi::Rop3 copy_mode_after;
  // The passes from the dialog on made in one go where that is proven, or null.
  TForm1::FusedPasses (TForm1::*fused_from_dialog)(const TForm1::PassesBeforeDialog&) = nullptr;
};

using gdi::BLACKNESS;
using gdi::DSTINVERT;
using gdi::MERGECOPY;
using gdi::SRCAND;
using gdi::SRCCOPY;
using gdi::WHITENESS;
using enum EffectSnapshot;
using enum EffectDialog;

// A block of the card's right and bottom part from (1000, 1000) on, which a card of at most
// 1000 pixels across or down does not have.
constexpr PassStep kInvertBlack{BLACKNESS, 1000, 1000, DSTINVERT, 0, 0};
constexpr PassStep kMergeLarge{MERGECOPY, 1000, 1000, MERGECOPY, 0, 0};

// One row per effect: caption, item, handler, restore point, dialog, the pass the dialog comes
// before, the passes, their count, the copy mode left.
// clang-format off
constexpr RasterEffect kRasterEffects[] = {
    {"Normal Cut", &TForm1::Normal1, &TForm1::Normal1Click, kNoSnapshot, kNoDialog, 0,
     {PassStep{WHITENESS, 0, 0, SRCCOPY, 0, 0}}, 1, SRCCOPY},
    {"Cut Black", &TForm1::Cutx1, &TForm1::Cutx1Click, kBeforeChange, kNoDialog, 0,
     {kInvertBlack}, 1, DSTINVERT},
    {"Color-ref All Copy", &TForm1::as1, &TForm1::as1Click, kBeforeChange, kBrushToBrush, 0,
     {kMergeLarge}, 1, MERGECOPY},
    // The dialog opens on the already inverted card.
    {"Color Tram-Effect", &TForm1::ColorTram1, &TForm1::ColorTram1Click, kBeforeChange,
     kBrushToBrush, 1, {kInvertBlack, kMergeLarge, kInvertBlack, kInvertBlack}, 4, DSTINVERT,
     &TForm1::TramPassesFused},
    {"Pen-Color Effect", &TForm1::PenColorref1, &TForm1::PenColorref1Click, kBeforeChange,
     kBrushToPen, 0, {kMergeLarge}, 1, MERGECOPY},
    // The card's top-left part moved 300 pixels right and down, masked with the brush.
    {"Color-tr Cut", &TForm1::ColorrefCopy1, &TForm1::ColorrefCopy1Click, kBeforeChange,
     kNoDialog, 0, {PassStep{MERGECOPY, 300, 300, MERGECOPY, 300, 300}}, 1, MERGECOPY},
    {"Tram-As2", &TForm1::as21, &TForm1::as21Click, kBeforeChange, kNoDialog, 0,
     {PassStep{SRCAND, 1000, 1000, SRCAND, 0, 0}}, 1, SRCAND},
    {"Tram-As3", &TForm1::as31, &TForm1::as31Click, kBeforeChange, kNoDialog, 0,
     {PassStep{SRCCOPY, 1000, 1000, SRCCOPY, 0, 0}}, 1, SRCCOPY},
    {"The Black", &TForm1::as41, &TForm1::as41Click, kBeforeChange, kNoDialog, 0,
     {PassStep{BLACKNESS, 1000, 1000, BLACKNESS, 0, 0}}, 1, BLACKNESS},
};
// clang-format on

constexpr bool RowsAreConsistent() {
  for (const RasterEffect& effect : kRasterEffects) {
    if (effect.pass_count == 0 || effect.pass_count > effect.passes.size()) return false;
    if (effect.passes[effect.pass_count - 1].y != effect.copy_mode_after) return false;
    if (effect.dialog != kNoDialog && effect.dialog_before_pass >= effect.pass_count) return false;
  }
  return true;
}
static_assert(RowsAreConsistent(),
              "every effect has one to four passes, its last pass leaves its copy mode, and its "
              "dialog comes before one of its passes");

// The row of a menu item, found when the program is compiled.
constexpr std::size_t RowOf(TMenuItem TForm1::*item) {
  for (std::size_t i = 0; i < std::size(kRasterEffects); ++i) {
    if (kRasterEffects[i].item == item) return i;
  }
  return std::size(kRasterEffects);
}

template <TMenuItem TForm1::*item>
[[nodiscard]] const RasterEffect& EffectOf() {
  constexpr std::size_t row = RowOf(item);
  static_assert(row < std::size(kRasterEffects), "the menu item has a row in the table");
  return kRasterEffects[row];
}

}  // namespace

void TForm1::RunEffectDialog(EffectColorTarget target) {
  // The seed is read first: a card without a canvas fails before the dialog opens. The canvas
  // is asked for again afterwards, since a New Card load while the dialog is open replaces it.
  ColorDialog1.SetColor(Image.Canvas().Brush().Color());
  if (!ColorDialog1.Execute()) return;
  graphics::TCanvas& card = Image.Canvas();
  if (target == EffectColorTarget::kPen) {
    card.Pen().SetColor(ColorDialog1.Color());
  } else {
    card.Brush().SetColor(ColorDialog1.Color());
  }
}

namespace {

void RunRasterEffect(TForm1& form, const RasterEffect& effect) {
  if (effect.snapshot == kBeforeChange) {
    form.Annul1.SetEnabled(true);
    form.TakeSnapshot();
  }
  const std::span<const PassStep> passes(effect.passes.data(), effect.pass_count);
  const bool from_snapshot = effect.fused_from_dialog != nullptr && form.CardHoldsSnapshot();
  TForm1::FusedPasses fused = TForm1::FusedPasses::kNotProven;
  for (std::size_t i = 0; i < passes.size(); ++i) {
    if (effect.dialog != kNoDialog && i == effect.dialog_before_pass) {
      TForm1::PassesBeforeDialog before;
      if (effect.fused_from_dialog != nullptr) {
        before = form.RecordPassesBeforeDialog(from_snapshot);
      }
      form.RunEffectDialog(effect.dialog == kBrushToPen ? TForm1::EffectColorTarget::kPen
                                                        : TForm1::EffectColorTarget::kBrush);
      if (effect.fused_from_dialog != nullptr) {
        fused = (form.*effect.fused_from_dialog)(before);
        if (fused == TForm1::FusedPasses::kMade) return;
      }
    }
    const PassStep& pass = passes[i];
    if (std::exchange(fused, TForm1::FusedPasses::kNotProven) ==
        TForm1::FusedPasses::kFirstCopyMade) {
      form.RasterPassAfterCopy(pass.x, pass.left, pass.top, pass.y, pass.px, pass.py);
    } else {
      form.RasterPass(pass.x, pass.left, pass.top, pass.y, pass.px, pass.py);
    }
  }
}

}  // namespace

void TForm1::Normal1Click(TObject*) {
  RunRasterEffect(*this, EffectOf<&TForm1::Normal1>());
}
void TForm1::Cutx1Click(TObject*) {
  RunRasterEffect(*this, EffectOf<&TForm1::Cutx1>());
}
void TForm1::as1Click(TObject*) {
  RunRasterEffect(*this, EffectOf<&TForm1::as1>());
}
void TForm1::ColorTram1Click(TObject*) {
  RunRasterEffect(*this, EffectOf<&TForm1::ColorTram1>());
}
void TForm1::PenColorref1Click(TObject*) {
  RunRasterEffect(*this, EffectOf<&TForm1::PenColorref1>());
}
void TForm1::ColorrefCopy1Click(TObject*) {
  RunRasterEffect(*this, EffectOf<&TForm1::ColorrefCopy1>());
}
void TForm1::as21Click(TObject*) {
  RunRasterEffect(*this, EffectOf<&TForm1::as21>());
}
void TForm1::as31Click(TObject*) {
  RunRasterEffect(*this, EffectOf<&TForm1::as31>());
}
void TForm1::as41Click(TObject*) {
  RunRasterEffect(*this, EffectOf<&TForm1::as41>());
}

void TForm1::BindEffectHandlers() {
  for (const RasterEffect& effect : kRasterEffects) {
    (this->*effect.item).OnClick = [this, handler = effect.handler](TObject* sender) {
      (this->*handler)(sender);
    };
  }
  BindRandomEffectHandlers();
  // Every item of the menu changes the whole card: memory for that is readied while it is open.
  Effects1.OnPopup = [this](TObject*) { Spare.ExpectChange(); };
  Effects1.OnClose = [this](TObject*) { Spare.StopExpectingChange(); };
}

}  // namespace pintora
