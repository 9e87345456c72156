// The colour dialog: the system colour chooser seeded with Color, with sixteen custom colours
// that belong to the component.
#pragma once

#include <array>
#include <optional>

#include "forms/component.h"
#include "forms/types.h"

namespace forms {

inline constexpr int kCustomColorCount = 16;
using TCustomColors = std::array<TColor, kCustomColorCount>;

struct ColorDialogRequest {
  TColor color = clBlack;
  TCustomColors custom_colors{};
};

// What the user confirmed with OK: the chosen colour and the custom colours as the dialog left
// them.
struct ColorDialogAnswer {
  TColor color = clBlack;
  TCustomColors custom_colors{};
};

class TColorDialog : public TComponent {
 public:
  explicit TColorDialog(TComponent* owner);

  [[nodiscard]] TColor Color() const { return color_; }
  void SetColor(TColor color) { color_ = color; }
  // White until the user defines them.
  [[nodiscard]] const TCustomColors& CustomColors() const { return custom_colors_; }
  void SetCustomColors(const TCustomColors& colors) { custom_colors_ = colors; }
  // The three-dimensional look of the era; it changes nothing here.
  [[nodiscard]] bool Ctl3D() const { return ctl3d_; }
  void SetCtl3D(bool on) { ctl3d_ = on; }

  // Runs the dialog modally, opening at Color. On OK Color becomes the chosen colour and the
  // custom colours are kept for later runs; on Cancel both stay as they were.
  bool Execute();

 private:
  TColor color_ = clBlack;
  TCustomColors custom_colors_;
  bool ctl3d_ = true;
};

// Qt's own colour dialog with its custom colours taken from and given back to the request.
[[nodiscard]] std::optional<ColorDialogAnswer> RunQtColorDialog(const ColorDialogRequest& request);

}  // namespace forms
