// What the window manager is told about a form's window: which of its functions it may offer
// (moving, resizing, minimising, maximising, closing) and which parts of the frame it draws,
// both following the form's border style and border icons.
#pragma once

#include <cstdint>

#include "forms/form.h"

class QWidget;

namespace forms {

// The motif window manager hints (the _MOTIF_WM_HINTS property), read by most window managers
// of X: the functions they offer and the decorations they draw.
struct MotifHints {
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
  friend constexpr bool operator==(MotifHints, MotifHints) = default;
};

// The bits of the two fields, as the motif window manager defines them.
enum MotifFunction : std::uint32_t {
  kMotifFunctionResize = 1u << 1,
  kMotifFunctionMove = 1u << 2,
  kMotifFunctionMinimize = 1u << 3,
  kMotifFunctionMaximize = 1u << 4,
  kMotifFunctionClose = 1u << 5,
};
enum MotifDecoration : std::uint32_t {
  kMotifDecorationBorder = 1u << 1,
  kMotifDecorationResizeHandle = 1u << 2,
  kMotifDecorationTitle = 1u << 3,
  kMotifDecorationMenu = 1u << 4,
  kMotifDecorationMinimize = 1u << 5,
  kMotifDecorationMaximize = 1u << 6,
};

// Only a sizeable window with a system menu and a maximise box can be maximised (by the user or
// the window manager; the program itself may still maximise any window).
[[nodiscard]] bool MayMaximise(TFormBorderStyle style, TBorderIcons icons);
[[nodiscard]] bool MayMinimise(TFormBorderStyle style, TBorderIcons icons);
[[nodiscard]] MotifHints MotifHintsOf(TFormBorderStyle style, TBorderIcons icons);

// Writes the hints onto the window's native window. The toolkit writes hints of its own when it
// makes the native window, which offer resizing to every framed window; these replace them.
// Where the windows are not X windows there is nothing to write.
void WriteMotifHints(QWidget* window, MotifHints hints);

// The window a modal box or dialog belongs to, which the window manager keeps it above and
// tells the user it belongs to: the program's active window, else its main form's window;
// never the box itself, and nullptr when there is none.
[[nodiscard]] QWidget* ModalOwnerWindow(const QWidget* box = nullptr);

// Makes a window of its own (a form) the transient of its owner for its next showing.
void MakeTransientFor(QWidget* window, QWidget* owner);

// Gives the toolkit's box or dialog a dialog's frame: once it is on screen, the window manager
// is told it has no minimise or maximise box, and a size of its own unless it is sizeable (the
// toolkit offers resizing to every framed window it shows); and a maximised or full-screen
// state given to it is handed back.
enum class DialogFrame : std::uint8_t { kFixed, kSizeable };
void FrameAsDialog(QWidget& dialog, DialogFrame frame);

}  // namespace forms
