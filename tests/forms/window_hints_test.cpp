// What a form's window lets the window manager do: the motif hints that follow the border style
// and icons, and a maximised or full-screen state the border does not allow being handed back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "forms/form.h"
#include "forms/window_hints.h"

namespace forms {
namespace {

// The first test is a plain table: a border style and a set of icons go in, and two bit sets come
// out, with no window made. The other two show a real form, change its window state, let events
// run and look at what the toolkit window ends up with. They differ in who makes the change: one
// made on the widget counts as the window manager's and is undone where the form does not allow
// it, while one made through the form or its handle stays.
TEST(MotifHints, FollowTheBorderStyleAndIcons) {
  constexpr std::uint32_t kMove = kMotifFunctionMove;
  constexpr std::uint32_t kClose = kMotifFunctionClose;
  constexpr std::uint32_t kFrame = kMotifDecorationBorder | kMotifDecorationTitle;
  // The border style limits what the icons can ask for: only the sizeable rows get resizing, and
  // the dialog loses its minimise box. Without the system menu, close, minimise and maximise all
  // go, though resizing stays because it belongs to the border. With no border only moving is
  // left, and nothing is drawn.
  const struct {
    const char* what;
    TFormBorderStyle style;
    TBorderIcons icons;
    std::uint32_t functions;
    std::uint32_t decorations;
  } cases[] = {
      {"fixed, menu and minimise box", bsSingle, biSystemMenu | biMinimize,
       kMove | kClose | kMotifFunctionMinimize,
       kFrame | kMotifDecorationMenu | kMotifDecorationMinimize},
      {"fixed, asking for a maximise box too", bsSingle, biSystemMenu | biMinimize | biMaximize,
       kMove | kClose | kMotifFunctionMinimize,
       kFrame | kMotifDecorationMenu | kMotifDecorationMinimize},
      {"sizeable, every box", bsSizeable, biSystemMenu | biMinimize | biMaximize,
       kMove | kClose | kMotifFunctionResize | kMotifFunctionMinimize | kMotifFunctionMaximize,
       kFrame | kMotifDecorationResizeHandle | kMotifDecorationMenu | kMotifDecorationMinimize |
           kMotifDecorationMaximize},
      {"sizeable, no system menu", bsSizeable, biMinimize | biMaximize,
       kMove | kMotifFunctionResize, kFrame | kMotifDecorationResizeHandle},
      {"dialog, minimise asked for", bsDialog, biSystemMenu | biMinimize, kMove | kClose,
       kFrame | kMotifDecorationMenu},
      {"no border", bsNone, biSystemMenu, kMove, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MotifHints hints = MotifHintsOf(c.style, c.icons);
    EXPECT_EQ(hints.functions, c.functions);
    EXPECT_EQ(hints.decorations, c.decorations);
  }
}

// The window manager's requests arrive as state changes of the toolkit window, which the test
// makes on the window directly, as the platform does.
TEST(WindowManagerState, MaximisedOrFullScreenIsHandedBackWhereTheBorderForbidsIt) {
  enum class Expect : std::uint8_t { kHandedBack, kKept };
  // Maximising needs both a sizeable border and the maximise box, so the sizeable form without the
  // box is refused as well. Minimising a fixed form that has a minimise box is kept.
  const struct {
    const char* what;
    TFormBorderStyle style;
    TBorderIcons icons;
    Qt::WindowState state;
    Expect expect;
  } cases[] = {
      {"fixed, maximised", bsSingle, biSystemMenu | biMinimize, Qt::WindowMaximized,
       Expect::kHandedBack},
      {"fixed, full screen", bsSingle, biSystemMenu | biMinimize, Qt::WindowFullScreen,
       Expect::kHandedBack},
      {"dialog, full screen", bsDialog, biSystemMenu, Qt::WindowFullScreen, Expect::kHandedBack},
      {"sizeable without maximise box", bsSizeable, biSystemMenu | biMinimize, Qt::WindowMaximized,
       Expect::kHandedBack},
      {"fixed, minimised", bsSingle, biSystemMenu | biMinimize, Qt::WindowMinimized, Expect::kKept},
      {"sizeable with maximise box", bsSizeable, biSystemMenu | biMinimize | biMaximize,
       Qt::WindowMaximized, Expect::kKept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TForm form(nullptr);
    form.SetClientWidth(120);
    form.SetClientHeight(90);
    // Style and icons are in place before Show, so the rules already hold when the state changes.
    form.SetBorderStyle(c.style);
    form.SetBorderIcons(c.icons);
    form.Show();
    // Goes to the widget and not through SetWindowState of the form, which would count as the
    // program's own wish and be kept.
    form.Widget()->setWindowState(c.state);
    // The state may be handed back only while events are handled, and that can post further
    // events; several passes let them settle before the check.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    // One comparison serves both outcomes: the flag must be set for kKept and clear for
    // kHandedBack.
    EXPECT_EQ(form.Widget()->windowState().testFlag(c.state), c.expect == Expect::kKept);
    // Holds for the kept rows too: a minimise or maximise made on the widget does not change the
    // form's own WindowState.
    EXPECT_EQ(form.WindowState(), wsNormal);
    form.Hide();
  }
}

// The program itself may maximise any form, through its state or the window's handle.
TEST(WindowManagerState, TheProgramMayMaximiseAFixedForm) {
  enum class Through : std::uint8_t { kWindowState, kHandle };
  for (const Through through : {Through::kWindowState, Through::kHandle}) {
    TForm form(nullptr);
    form.SetClientWidth(120);
    form.SetClientHeight(90);
    form.SetBorderStyle(bsSingle);
    // The same border and icons as the "fixed, maximised" row above, where the state was handed
    // back, so only the route of the request differs.
    form.SetBorderIcons(biSystemMenu | biMinimize);
    form.Show();
    if (through == Through::kWindowState) {
      form.SetWindowState(wsMaximized);
    } else {
      ShowWindow(form.Handle(), SW_SHOWMAXIMIZED);
    }
    // Gives a hand-back the same chance to happen as in the test above, so that a state still set
    // afterwards has really been kept.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(form.Widget()->windowState() & Qt::WindowMaximized)
        << (through == Through::kWindowState ? "state" : "handle");
    form.Hide();
  }
}

// The toolkit's boxes and dialogs, the sizeable file dialog too, are never maximised or made to
// fill the screen by the window manager; minimising is the window manager's own.
TEST(WindowManagerState, ADialogHandsBackMaximisedAndFullScreen) {
  const struct {
    const char* what;
    DialogFrame frame;
    Qt::WindowState state;
    bool kept;
  } cases[] = {
      {"fixed, maximised", DialogFrame::kFixed, Qt::WindowMaximized, false},
      {"fixed, full screen", DialogFrame::kFixed, Qt::WindowFullScreen, false},
      {"sizeable, maximised", DialogFrame::kSizeable, Qt::WindowMaximized, false},
      {"sizeable, full screen", DialogFrame::kSizeable, Qt::WindowFullScreen, false},
      {"sizeable, minimised", DialogFrame::kSizeable, Qt::WindowMinimized, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog dialog;
    dialog.resize(120, 90);
    FrameAsDialog(dialog, c.frame);
    dialog.show();
    dialog.setWindowState(c.state);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(dialog.windowState().testFlag(c.state), c.kept);
  }
}

}  // namespace
}  // namespace forms
