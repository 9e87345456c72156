// Forms on the desktop: fonts and their substitutes, the window states, the show-window call on
// the window's own handle, and the real message box's buttons and answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "forms/application.h"
#include "forms/font.h"
#include "forms/form.h"
#include "forms/menus.h"
#include "forms/stdctrls.h"
#include "forms/timer.h"

namespace forms {
namespace {

TEST(Fonts, HeightIsCharacterHeightWhenNegativeAndCellHeightWhenPositive) {
  TFont font;
  font.SetName("Arial");
  font.SetHeight(-16);
  EXPECT_EQ(ToQFont(font).pixelSize(), 16);
  font.SetHeight(24);
  const QFontMetricsF metrics(ToQFont(font));
  EXPECT_NEAR(metrics.ascent() + metrics.descent(), 24.0, 1.0);
  EXPECT_LT(ToQFont(font).pixelSize(), 24);
  font.SetSize(8);
  EXPECT_EQ(font.Height(), -11);
}

TEST(Fonts, MissingFontsGetCleanSansSubstitutes) {
  for (const char* name : {"MS Sans Serif", "Arial"}) {
    TFont font;
    font.SetName(name);
    const QString family = QFontInfo(ToQFont(font)).family();
    EXPECT_TRUE(family == "Liberation Sans" || family == "DejaVu Sans")
        << name << ": " << family.toStdString();
  }
}

TEST(Fonts, ChildrenFollowTheirParentsFontUntilGivenTheirOwn) {
  TForm form(nullptr);
  TButton button(&form);
  button.SetParent(&form);
  EXPECT_EQ(button.Widget()->font().pixelSize(), 11);
  form.Font().SetHeight(-13);
  EXPECT_EQ(button.Font().Height(), -13);
  button.Font().SetHeight(-19);
  form.Font().SetHeight(-11);
  EXPECT_EQ(button.Font().Height(), -19);
  EXPECT_FALSE(button.ParentFont());
}

TEST(FormSize, OuterSizeOfTheEraGivesTheClientArea) {
  TForm form(nullptr);
  TMainMenu menu(&form);
  TMenuItem file(&form);
  file.SetCaption("&File");
  menu.Add(&file);
  form.SetMenu(&menu);
  form.SetBounds(0, 0, 667, 505);
  EXPECT_EQ(form.ClientWidth(), 659);
  EXPECT_EQ(form.ClientHeight(), 451);
  // The client area lies below the desktop's own menu bar and keeps its size.
  EXPECT_EQ(form.ClientWidget()->size(), QSize(659, 451));
  EXPECT_EQ(form.ClientWidget()->y(), form.Widget()->height() - 451);
  form.SetClientHeight(400);
  EXPECT_EQ(form.Height(), 454);
}

TEST(WindowState, ResizeByTheDesktopLaysTheClientAreaOutAgain) {
  TForm form(nullptr);
  form.SetClientWidth(300);
  form.SetClientHeight(200);
  TPanel area(&form);
  area.SetParent(&form);
  area.SetAlign(alClient);
  TPanel bar(&form);
  bar.SetParent(&form);
  bar.SetHeight(20);
  bar.SetAlign(alBottom);
  form.Show();
  EXPECT_EQ(area.Width(), 300);
  form.Widget()->resize(500, 320);  // as the window manager does for a drag or a maximise
  EXPECT_EQ(form.ClientWidth(), 500);
  EXPECT_EQ(form.ClientHeight(), 320);
  EXPECT_EQ(area.Width(), 500);
  EXPECT_EQ(area.Height(), 300);
  EXPECT_EQ(bar.Top(), 300);
  form.SetWindowState(wsMaximized);
  EXPECT_TRUE(form.Widget()->windowState() & Qt::WindowMaximized);
  form.Hide();
}

TEST(ShowWindowCall, MinimisesThroughTheHandleWithoutTheFormsState) {
  TForm form(nullptr);
  form.SetClientWidth(100);
  form.SetClientHeight(100);
  form.Show();
  ShowWindow(form.Handle(), SW_SHOWMINIMIZED);
  EXPECT_TRUE(form.Handle()->isMinimized());
  EXPECT_EQ(form.WindowState(), wsNormal);
  form.Hide();
}

// Presses the button with the given text of the message box once it is open.
void PressInOpenBox(const QString& text, std::function<void()> while_open = {}) {
  QTimer::singleShot(0, [text, while_open] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    if (while_open) while_open();
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == text) {
        button->click();
        return;
      }
    }
    if (text == "<default>") {
      ASSERT_NE(box->defaultButton(), nullptr);
      box->defaultButton()->click();
      return;
    }
    if (text == "<escape>") {
      box->reject();
      return;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    box->reject();
  });
}

TEST(DefaultHost, MessageBoxButtonsAnswerWithTheirIds) {
  struct Case {
    unsigned style;
    const char* press;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, "OK", IDOK},
      {MB_OK, "<escape>", IDOK},
      {MB_OKCANCEL, "Abbrechen", IDCANCEL},
      {MB_OKCANCEL, "<escape>", IDCANCEL},
      {MB_YESNO | MB_ICONWARNING, "&Nein", IDNO},
      {MB_CANCELTRYCONTINUE, "&Weiter", IDCONTINUE},
      {MB_CANCELTRYCONTINUE, "&Erneut versuchen", IDTRYAGAIN},
      {MB_CANCELTRYCONTINUE, "<escape>", IDCANCEL},
      {MB_CANCELTRYCONTINUE, "<default>", IDCANCEL},
      {MB_OKCANCEL, "<default>", IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, "<default>", IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON2, "<default>", IDNO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    PressInOpenBox(c.press);
    EXPECT_EQ(DefaultModalHost().MessageBox("text", "caption", c.style), c.answer);
  }
}

TEST(DefaultHost, TimersGoOnInsideTheBoxesLoop) {
  // A real timer, ticking on its own while the box waits: each tick finds the box open, and the
  // third one answers it.
  TTimer timer(nullptr);
  timer.SetInterval(5);
  int ticks = 0;
  int ticks_with_the_box_open = 0;
  timer.OnTimer = [&](TObject*) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    ++ticks;
    ++ticks_with_the_box_open;
    if (ticks == 3) {
      timer.SetEnabled(false);
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QStringLiteral("OK")) button->click();
      }
    }
  };
  EXPECT_EQ(DefaultModalHost().MessageBox("About", "About: Vellmoor Orvane Editor", MB_OKCANCEL),
            IDOK);
  EXPECT_EQ(ticks_with_the_box_open, 3);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A maximised form covers the screen's available area, set before it shows or after, also where
// no window manager acts on the request (the test runs once more on the minimal platform).
TEST(WindowState, MaximisedFormTakesTheScreensAvailableArea) {
  enum class When { kBeforeShow, kAfterShow };
  for (const When when : {When::kBeforeShow, When::kAfterShow}) {
    TForm form(nullptr);
    form.SetClientWidth(120);
    form.SetClientHeight(90);
    TPanel area(&form);
    area.SetParent(&form);
    area.SetAlign(alClient);
    if (when == When::kBeforeShow) form.SetWindowState(wsMaximized);
    form.Show();
    if (when == When::kAfterShow) form.SetWindowState(wsMaximized);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const QRect available = form.Widget()->screen()->availableGeometry();
    const char* name = when == When::kBeforeShow ? "before show" : "after show";
    EXPECT_EQ(form.Widget()->frameGeometry().size(), available.size()) << name;
    EXPECT_EQ(area.Width(), form.Widget()->width()) << name;
    EXPECT_EQ(form.ClientWidth(), form.Widget()->width()) << name;
    form.Hide();
  }
}

}  // namespace
}  // namespace forms
