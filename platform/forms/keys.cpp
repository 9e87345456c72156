/*
 * Translates between toolkit key events, virtual key codes and shortcut values, and reads the
 * ampersand marks in captions. An event's key and modifiers are worked out separately and then
 * packed into one shortcut number; the text of a shortcut is made the other way, from that number
 * back to a toolkit key. The two directions are not mirror images: several toolkit keys share one
 * code, and some codes have no way back. Nothing here keeps state between calls.
 */
#include "forms/keys.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <cctype>

namespace forms {

namespace {

// The keys of the US layout that carry punctuation, by either of their characters; shifted
// digits are the digit keys.
std::uint16_t PunctuationKey(char c) {
  switch (c) {
    case ';':
    case ':':
      return 0xBA;
    case '=':
    case '+':
      return 0xBB;
    case ',':
    case '<':
      return 0xBC;
    case '-':
    case '_':
      return 0xBD;
    case '.':
    case '>':
      return 0xBE;
    case '/':
    case '?':
      return 0xBF;
    case '`':
    case '~':
      return 0xC0;
    case '[':
    case '{':
      return 0xDB;
    case '\\':
    case '|':
      return 0xDC;
    case ']':
    case '}':
      return 0xDD;
    case '\'':
    case '"':
      return 0xDE;
    case '!':
      return '1';
    case '@':
      return '2';
    case '#':
      return '3';
    case '$':
      return '4';
    case '%':
      return '5';
    case '^':
      return '6';
    case '&':
      return '7';
    case '*':
      return '8';
    case '(':
      return '9';
    case ')':
      return '0';
    default:
      return VK_OEM_OTHER;
  }
}

}  // namespace

// Ranges come first, then the named keys, then punctuation, and what is left gets the catch-all
// code, so the result is never 0.
std::uint16_t VirtualKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    return static_cast<std::uint16_t>('A' + key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<std::uint16_t>('0' + key - Qt::Key_0);
  // The function keys are consecutive on both sides, so the offset carries over: F5 gives 0x70 + 4
  // = 0x74.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    return static_cast<std::uint16_t>(VK_F1 + key - Qt::Key_F1);
  }
  switch (key) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
    // The toolkit reports Shift+Tab as a key of its own; the shift itself still arrives through
    // the modifiers.
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return VK_MENU;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Print:
      return 0x2C;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
      return 0x5B;
    case Qt::Key_Super_R:
      return 0x5C;
    case Qt::Key_Menu:
      return 0x5D;
    case Qt::Key_NumLock:
      return 0x90;
    case Qt::Key_ScrollLock:
      return 0x91;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      break;
  }
  // Toolkit keys in this range equal their ASCII characters, so the cast loses nothing. Letters,
  // digits and space have already returned above.
  if (key >= 0x20 && key < 0x7F) return PunctuationKey(static_cast<char>(key));
  // Every other key still has a code, so that a key handler sees each key-down.
  return VK_OEM_OTHER;
}

TShiftState ShiftStateOf(const QKeyEvent& event) {
  TShiftState shift;
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods & Qt::ShiftModifier) shift |= ssShift;
  if (mods & Qt::ControlModifier) shift |= ssCtrl;
  if (mods & Qt::AltModifier) shift |= ssAlt;
  return shift;
}

TShortCut ShortCut(std::uint16_t key, TShiftState shift) {
  // The key keeps to the low byte, which is where ShortCutToText reads it back.
  TShortCut value = key & 0xFF;
  if (shift.Contains(ssShift)) value |= scShift;
  if (shift.Contains(ssCtrl)) value |= scCtrl;
  if (shift.Contains(ssAlt)) value |= scAlt;
  return value;
}

TShortCut ShortCutOf(const QKeyEvent& event) {
  const std::uint16_t key = VirtualKeyOf(event);
  // A modifier pressed alone is no shortcut; it only counts together with another key.
  if (key == 0 || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return scNone;
  return ShortCut(key, ShiftStateOf(event));
}

namespace {

// Returns 0 for a code without a toolkit key here, such as the punctuation codes from 0xBA on.
// Such a shortcut has no text, but its number can still be matched by a menu.
int QtKeyOf(std::uint8_t vk) {
  // The toolkit numbers these keys by the same ASCII codes, so the code passes through unchanged.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + (vk - VK_F1);
  switch (vk) {
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_TAB:
      return Qt::Key_Tab;
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_PRIOR:
      return Qt::Key_PageUp;
    case VK_NEXT:
      return Qt::Key_PageDown;
    case VK_END:
      return Qt::Key_End;
    case VK_HOME:
      return Qt::Key_Home;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_UP:
      return Qt::Key_Up;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_INSERT:
      return Qt::Key_Insert;
    case VK_DELETE:
      return Qt::Key_Delete;
    default:
      return 0;
  }
}

}  // namespace

std::string ShortCutToText(TShortCut shortcut) {
  const int key = QtKeyOf(static_cast<std::uint8_t>(shortcut & 0xFF));
  if (key == 0) return {};
  int combined = key;
  if (shortcut & scShift) combined |= Qt::SHIFT;
  if (shortcut & scCtrl) combined |= Qt::CTRL;
  if (shortcut & scAlt) combined |= Qt::ALT;
  // The portable format does not depend on the user's language, so the menu can parse the text
  // back with the same format.
  return QKeySequence(combined).toString(QKeySequence::PortableText).toStdString();
}

// The loop stops one short of the end, so an ampersand in last place marks nothing and an empty
// caption gives 0. In "A&&B&c" the pair is skipped as a whole, and the later mark gives 'C'.
char AccessLetterOf(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // toupper is undefined for negative values, which a plain char can hold for bytes above 0x7F.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

// A pair becomes one ampersand and a single one vanishes, also at the very end: "Save && &Exit"
// becomes "Save & Exit".
std::string StripAccessMarks(const std::string& caption) {
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        plain += '&';
        ++i;
      }
      continue;
    }
    plain += caption[i];
  }
  return plain;
}

}  // namespace forms
