// The application object: the title rule, the standard error box and what a failing handler
// leaves behind.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <vector>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/handler.h"
#include "forms/modal_scripted.h"
#include "forms/stdctrls.h"
#include "graphics/errors.h"

namespace forms {
namespace {

TEST(Title, BaseNameWithoutExtensionFirstCharacterKeptRestLowered) {
  struct Case {
    const char* path;
    const char* title;
  };
  const Case cases[] = {
      {"/usr/local/bin/Pintora", "Pintora"},
      {"C:/Programs/PINTORA.EXE", "Pintora"},
      {"build/keyVane", "keyvane"},
      {"tools/forms_tests", "forms_tests"},
      {"/opt/a.b.exe", "a.b"},
      {"Card.Editor", "Card"},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultTitleFor(c.path), c.title) << c.path;
}

class ErrorBox : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->SetModalHost(&host);
    Application->SetTitle("Pintora");
  }
  void TearDown() override { Application->SetModalHost(nullptr); }
  ScriptedModalHost host;
};

TEST_F(ErrorBox, PlatformErrorEndsTheHandlerAndShowsItsMessageWithAFullStop) {
  bool after_throw = false;
  RunHandler([&] {
    throw graphics::EDivByZero();
    after_throw = true;
  });
  EXPECT_FALSE(after_throw);
  ASSERT_EQ(host.Asked().size(), 1u);
  const ModalQuestion& box = host.Asked()[0];
  EXPECT_EQ(box.kind, ModalQuestion::Kind::MessageBox);
  EXPECT_EQ(box.text, "Division durch Null.");
  EXPECT_EQ(box.caption, "Pintora");
  EXPECT_EQ(box.flags, 0x10u);
}

TEST_F(ErrorBox, OtherFailuresGetAGenericTextAndAbortShowsNothing) {
  RunHandler([] { throw std::out_of_range("vector"); });
  RunHandler([] { Abort(); });
  RunHandler([] { throw std::bad_alloc(); });
  ASSERT_EQ(host.Asked().size(), 2u);
  EXPECT_EQ(host.Asked()[0].text, "Ein unerwarteter Fehler ist aufgetreten.");
  EXPECT_EQ(host.Asked()[1].text, "Nicht genügend Speicher.");
}

// A handler that waits for a box counts while the box's own handlers run: the count is how
// deep the program is, and it comes back down however a handler ends, its error box included.
TEST_F(ErrorBox, RunningHandlersCountsTheHandlersInsideOneAnother) {
  std::vector<int> seen;
  host.Answer([&](const ModalQuestion&) {
    seen.push_back(RunningHandlers());
    return IDOK;
  });
  EXPECT_EQ(RunningHandlers(), 0);
  RunHandler([&] {
    seen.push_back(RunningHandlers());
    RunHandler([&] {
      seen.push_back(RunningHandlers());
      Abort();
    });
    RunHandler([&] { throw std::out_of_range("vector"); });
    seen.push_back(RunningHandlers());
  });
  EXPECT_EQ(RunningHandlers(), 0);
  // Inside, inside the nested one, inside the second one's error box, and back in the first.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 1}));
}

TEST_F(ErrorBox, ButtonHandlerFailureIsReportedAndTheNextEventRuns) {
  TForm form(nullptr);
  TButton button(&form);
  button.SetParent(&form);
  int clicks = 0;
  button.OnClick = [&](TObject*) {
    ++clicks;
    if (clicks == 1) throw graphics::EInvalidOperation();
  };
  button.Click();
  button.Click();
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(host.Asked().size(), 1u);
  EXPECT_EQ(host.Asked()[0].text, "Ein Bild kann nur geändert werden, wenn es ein Bitmap enthält.");
}

TEST_F(ErrorBox, FailureInMouseDownReleasesTheCapture) {
  TForm form(nullptr);
  form.SetClientWidth(100);
  form.SetClientHeight(100);
  TPanel panel(&form);
  panel.SetParent(&form);
  panel.SetBounds(0, 0, 100, 100);
  int moves = 0;
  int ups = 0;
  int clicks = 0;
  panel.OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
    throw graphics::EInvalidOperation();
  };
  panel.OnMouseMove = [&](TObject*, TShiftState, int, int) { ++moves; };
  panel.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; };
  panel.OnClick = [&](TObject*) { ++clicks; };
  // The card follows the pointer without a button held, as the editor's does.
  panel.Widget()->setMouseTracking(true);
  form.Show();
  QTest::mousePress(panel.Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(panel.Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(host.Asked().size(), 1u);
  EXPECT_EQ(ups, 0);
  EXPECT_EQ(clicks, 0);
  // The moves that follow reach the panel: the cancelled capture took only its release.
  QTest::mouseMove(panel.Widget(), QPoint(20, 20));
  QTest::mouseMove(panel.Widget(), QPoint(30, 30));
  EXPECT_EQ(moves, 2);
  // The next press is an ordinary one again.
  panel.OnMouseDown = nullptr;
  QTest::mousePress(panel.Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(panel.Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);
  form.Hide();
}

// A real error box takes the release of the failed press: the panel never sees it, and the
// moves after it must reach the panel all the same (the status bar follows the pointer by them).
TEST_F(ErrorBox, MovesAfterAFailedPressWhoseReleaseTheBoxTookReachTheControl) {
  TForm form(nullptr);
  form.SetClientWidth(100);
  form.SetClientHeight(100);
  TPanel panel(&form);
  panel.SetParent(&form);
  panel.SetBounds(0, 0, 100, 100);
  std::vector<QPoint> moves;
  panel.OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
    throw graphics::EInvalidOperation();
  };
  panel.OnMouseMove = [&](TObject*, TShiftState, int x, int y) { moves.emplace_back(x, y); };
  panel.Widget()->setMouseTracking(true);
  form.Show();
  QTest::mousePress(panel.Widget(), Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(host.Asked().size(), 1u);
  // The button goes up inside the box; the pointer then moves over the panel with no button.
  QWidget box;
  box.resize(50, 50);
  box.show();
  QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(10, 10));
  box.hide();
  QTest::mouseMove(panel.Widget(), QPoint(40, 50));
  QTest::mouseMove(panel.Widget(), QPoint(60, 70));
  EXPECT_EQ(moves, (std::vector<QPoint>{QPoint(40, 50), QPoint(60, 70)}));
  form.Hide();
}

// The message loop of Run ends on Terminate from a handler, once that handler has returned, and
// when the main form closes.
TEST(Run, EndsAfterTheHandlerThatCalledTerminate) {
  Application->ResetForTest();
  TForm* form = nullptr;
  Application->CreateForm(form);
  EXPECT_EQ(Application->MainForm(), form);
  bool handler_finished = false;
  QTimer::singleShot(0, [&] {
    RunHandler([&] {
      Application->Terminate();
      handler_finished = true;
    });
  });
  Application->Run();
  EXPECT_TRUE(handler_finished);
  EXPECT_TRUE(Application->Terminated());
  // Once terminated, Run returns at once.
  Application->Run();
  form->Hide();
  Application->ResetForTest();
}

TEST(Run, EndsWhenTheMainFormCloses) {
  Application->ResetForTest();
  TForm* form = nullptr;
  TForm* second = nullptr;
  Application->CreateForm(form);
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), form);
  QTimer::singleShot(0, [&] {
    second->Show();
    second->Close();  // another form only hides
    EXPECT_FALSE(Application->Terminated());
    form->Close();
  });
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(form->Widget()->isVisible());
  Application->ResetForTest();
}

}  // namespace
}  // namespace forms
