// Small helpers for building the window: name, parent and place of a control in one call, and
// pictures from the embedded assets.
#pragma once

#include <string_view>

#include "forms/control.h"
#include "forms/speedbutton.h"
#include "forms/stdctrls.h"
#include "graphics/bitmap.h"

namespace pintora {

template <class Control>
Control& Place(Control& control, std::string_view name, forms::TWinControl* parent, int left,
               int top, int width, int height) {
  control.SetName(std::string(name));
  control.SetParent(parent);
  control.SetBounds(left, top, width, height);
  return control;
}

// The embedded picture with this name as a bitmap; throws EInvalidGraphic for a name that is not
// embedded.
[[nodiscard]] graphics::TBitmap EmbeddedBitmap(std::string_view name);

}  // namespace pintora

namespace pintora {

// A 25 x 25 speed button in a group (0: none) with the embedded glyph named after it.
void PlaceToolButton(forms::TSpeedButton& button, std::string_view name, forms::TWinControl* parent,
                     int left, int top, int group);
// A panel with no caption and no alignment.
forms::TPanel& PlacePanel(forms::TPanel& panel, std::string_view name, forms::TWinControl* parent,
                          int left, int top, int width, int height);

}  // namespace pintora
