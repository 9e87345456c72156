// Virtual key codes and the translation of the toolkit's key events into them.
#pragma once

#include <cstdint>
#include <string>

#include "forms/types.h"

class QKeyEvent;

namespace forms {

// Window-system virtual key codes; letters and digits are their upper-case ASCII codes.
inline constexpr std::uint16_t VK_BACK = 0x08;
inline constexpr std::uint16_t VK_TAB = 0x09;
inline constexpr std::uint16_t VK_RETURN = 0x0D;
inline constexpr std::uint16_t VK_SHIFT = 0x10;
inline constexpr std::uint16_t VK_CONTROL = 0x11;
inline constexpr std::uint16_t VK_MENU = 0x12;
inline constexpr std::uint16_t VK_ESCAPE = 0x1B;
inline constexpr std::uint16_t VK_SPACE = 0x20;
inline constexpr std::uint16_t VK_PRIOR = 0x21;
inline constexpr std::uint16_t VK_NEXT = 0x22;
inline constexpr std::uint16_t VK_END = 0x23;
inline constexpr std::uint16_t VK_HOME = 0x24;
inline constexpr std::uint16_t VK_LEFT = 0x25;
inline constexpr std::uint16_t VK_UP = 0x26;
inline constexpr std::uint16_t VK_RIGHT = 0x27;
inline constexpr std::uint16_t VK_DOWN = 0x28;
inline constexpr std::uint16_t VK_INSERT = 0x2D;
inline constexpr std::uint16_t VK_DELETE = 0x2E;
inline constexpr std::uint16_t VK_F1 = 0x70;
// The code given to keys of other layouts that have no code of their own here (accented
// letters, dead keys).
inline constexpr std::uint16_t VK_OEM_OTHER = 0xDF;

// The virtual key of a key event; every key has one.
[[nodiscard]] std::uint16_t VirtualKeyOf(const QKeyEvent& event);
// The modifiers held during a key event.
[[nodiscard]] TShiftState ShiftStateOf(const QKeyEvent& event);
// The shortcut value a key event stands for: virtual key plus modifier bits.
[[nodiscard]] TShortCut ShortCutOf(const QKeyEvent& event);

// ShortCut(key, shift) as the class library builds it.
[[nodiscard]] TShortCut ShortCut(std::uint16_t key, TShiftState shift);
// The text the menu shows beside an item, e.g. "D", "Ctrl+U"; empty for no shortcut.
[[nodiscard]] std::string ShortCutToText(TShortCut shortcut);

// The access letter of a caption ("&Reset" -> 'R'), upper case, or 0 when it has none; "&&" is a
// literal ampersand.
[[nodiscard]] char AccessLetterOf(const std::string& caption);
// The caption without its access marks, as a screen reader reads it.
[[nodiscard]] std::string StripAccessMarks(const std::string& caption);

}  // namespace forms
