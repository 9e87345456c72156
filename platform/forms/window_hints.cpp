#include "forms/window_hints.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdlib>

#include "forms/application.h"

#if PINTORA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace forms {

namespace {

bool Framed(TFormBorderStyle style) {
  return style != bsNone;
}

constexpr Qt::WindowStates kDialogRefuses = Qt::WindowMaximized | Qt::WindowFullScreen;

// Hands back at once a maximised or full-screen state that the window manager or another
// program gives a box or dialog: some window managers offer both to every dialog, and to a
// sizeable one whatever its hints say.
class DialogStateKeeper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!(window->windowState() & kDialogRefuses)) return false;
    // The toolkit is still taking the new state in; the change back follows it.
    QTimer::singleShot(0, window, [target = QPointer<QWidget>(window)] {
      if (target != nullptr && (target->windowState() & kDialogRefuses)) {
        target->setWindowState(target->windowState() & ~kDialogRefuses);
      }
    });
    return false;
  }
};

}  // namespace

bool MayMaximise(TFormBorderStyle style, TBorderIcons icons) {
  return style == bsSizeable && icons.Contains(biSystemMenu) && icons.Contains(biMaximize);
}

bool MayMinimise(TFormBorderStyle style, TBorderIcons icons) {
  // A dialog's frame has no minimise box, whatever its icons say.
  return Framed(style) && style != bsDialog && icons.Contains(biSystemMenu) &&
         icons.Contains(biMinimize);
}

// A sizeable window with all three icons gets functions 62 and decorations 126; a dialog with a
// system menu gets 36 and 26. A borderless one may only be moved and has no decorations.
MotifHints MotifHintsOf(TFormBorderStyle style, TBorderIcons icons) {
  MotifHints hints;
  hints.functions = kMotifFunctionMove;
  if (!Framed(style)) return hints;
  hints.decorations = kMotifDecorationBorder | kMotifDecorationTitle;
  if (style == bsSizeable) {
    hints.functions |= kMotifFunctionResize;
    hints.decorations |= kMotifDecorationResizeHandle;
  }
  if (icons.Contains(biSystemMenu)) {
    hints.functions |= kMotifFunctionClose;
    hints.decorations |= kMotifDecorationMenu;
  }
  if (MayMinimise(style, icons)) {
    hints.functions |= kMotifFunctionMinimize;
    hints.decorations |= kMotifDecorationMinimize;
  }
  if (MayMaximise(style, icons)) {
    hints.functions |= kMotifFunctionMaximize;
    hints.decorations |= kMotifDecorationMaximize;
  }
  return hints;
}

void WriteMotifHints(QWidget* window, MotifHints hints) {
#if PINTORA_HAVE_XCB
  // Without this test, winId below would force the native window into being.
  if (window == nullptr || !window->testAttribute(Qt::WA_WState_Created)) return;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  // The length leaves out the terminating zero. The call waits for the server's reply, which the
  // caller must free.
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (atom == nullptr) return;
  const xcb_atom_t property = atom->atom;
  std::free(atom);
  // Flags (functions and decorations given), functions, decorations, input mode, status.
  constexpr std::uint32_t kFunctionsAndDecorations = 1u | 2u;
  const std::array<std::uint32_t, 5> value{kFunctionsAndDecorations, hints.functions,
                                           hints.decorations, 0, 0};
  // The property's type is the same atom as its name, and the length counts 32-bit items, not
  // bytes.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      property, property, 32, value.size(), value.data());
  // XCB buffers requests; the flush sends this one now.
  xcb_flush(connection);
#else
  (void)window;
  (void)hints;
#endif
}

QWidget* ModalOwnerWindow(const QWidget* box) {
  QWidget* owner = QApplication::activeWindow();
  if (owner == nullptr || owner == box || !owner->isVisible()) {
    const TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
    owner = main != nullptr ? main->Widget() : nullptr;
  }
  if (owner == nullptr || owner == box || !owner->isVisible()) return nullptr;
  return owner;
}

void MakeTransientFor(QWidget* window, QWidget* owner) {
  if (window == nullptr) return;
  // The native windows must exist for the toolkit to tell the window manager at the showing.
  window->winId();
  QWindow* handle = window->windowHandle();
  if (handle == nullptr) return;
  if (owner != nullptr) owner->winId();
  handle->setTransientParent(owner != nullptr ? owner->windowHandle() : nullptr);
}

void FrameAsDialog(QWidget& dialog, DialogFrame frame) {
  dialog.installEventFilter(new DialogStateKeeper(&dialog));
  const MotifHints hints = MotifHintsOf(frame == DialogFrame::kSizeable ? bsSizeable : bsDialog,
                                        TBorderIcons{biSystemMenu});
  // The dialog's own loop starts after the toolkit has shown it and written its hints.
  QTimer::singleShot(0, &dialog, [target = QPointer<QWidget>(&dialog), hints] {
    if (target != nullptr && target->isVisible()) WriteMotifHints(target, hints);
  });
}

}  // namespace forms
