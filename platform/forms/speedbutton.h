// TSpeedButton: a graphic button with a glyph. Buttons with the same GroupIndex under the same
// parent form a radio group in which exactly one is down; a group that may be all up
// (AllowAllUp) toggles; a button without a group is a plain push button.
#pragma once

#include <optional>

#include "forms/control.h"
#include "graphics/bitmap.h"

namespace forms {

class TSpeedButton : public TGraphicControl {
 public:
  explicit TSpeedButton(TComponent* owner);

  // 0: a plain push button that never stays down.
  [[nodiscard]] int GroupIndex() const { return group_index_; }
  void SetGroupIndex(int index);
  // Shared by the whole group: setting it on one button sets it on all.
  [[nodiscard]] bool AllowAllUp() const { return allow_all_up_; }
  void SetAllowAllUp(bool allow);
  // Putting a button down puts the others of its group up. A button of a group that may not be
  // all up cannot be put up directly, only by putting another down; a plain button never goes
  // down.
  [[nodiscard]] bool Down() const { return down_; }
  void SetDown(bool down);
  [[nodiscard]] bool Flat() const { return flat_; }
  void SetFlat(bool flat);

  // A 16-colour bitmap; its bottom-left pixel's colour is drawn see-through.
  [[nodiscard]] graphics::TBitmap& Glyph() { return glyph_; }
  void SetGlyph(const graphics::TBitmap& glyph);
  // Applies changes made through Glyph() to the button's face.
  void GlyphChanged();

  // A click as the user makes it: a grouped button goes down (or, in a group that may be all
  // up, toggles), then OnClick runs and sees the new state.
  void Click() override;

 protected:
  void CaptionChanged() override;

 private:
  [[nodiscard]] std::vector<TSpeedButton*> GroupMates() const;
  void UpdateFace();

  int group_index_ = 0;
  bool allow_all_up_ = false;
  bool down_ = false;
  bool flat_ = false;
  graphics::TBitmap glyph_;
};

}  // namespace forms
