// Value types shared by every control of the forms layer: colours, shift states, mouse buttons,
// alignment, shortcuts and the event signatures.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/colors.h"

namespace forms {

class TObject;

// The colours, shared with the picture layer.
using namespace graphics::colors;

// The modifier keys and mouse buttons held during an input event.
enum class TShiftFlag : std::uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32,
  ssDouble = 64,
};
using enum TShiftFlag;

class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr TShiftState(TShiftFlag flag) : bits_(static_cast<std::uint8_t>(flag)) {}
  [[nodiscard]] constexpr bool Contains(TShiftFlag flag) const {
    return (bits_ & static_cast<std::uint8_t>(flag)) != 0;
  }
  [[nodiscard]] constexpr bool Empty() const { return bits_ == 0; }
  constexpr TShiftState& operator|=(TShiftState other) {
    bits_ |= other.bits_;
    return *this;
  }
  friend constexpr TShiftState operator|(TShiftState a, TShiftState b) { return a |= b; }
  friend constexpr bool operator==(TShiftState, TShiftState) = default;

 private:
  std::uint8_t bits_ = 0;
};
constexpr TShiftState operator|(TShiftFlag a, TShiftFlag b) {
  return TShiftState(a) | TShiftState(b);
}

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
using enum TMouseButton;

enum class TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

// A menu shortcut: the low byte is the virtual key code, the high bits add modifiers.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// The key code is passed by reference: a handler that sets it to 0 keeps the key from the control.
using TKeyEvent = std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;

}  // namespace forms
