// The text box: text that arrives without a key of its own (Ctrl+V's paste, a drop) reaches the
// key handlers first as Ctrl+V, and a handler that takes the key keeps the text out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/keys.h"
#include "forms/richedit.h"

namespace forms {
namespace {

enum class Handler : std::uint8_t { LeavesTheKey, TakesTheKey };

class TextBox : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    box.SetParent(&form);
    box.SetBounds(8, 8, 280, 180);
    box.OnKeyDown = [this](TObject*, std::uint16_t& key, TShiftState shift) {
      keys.push_back(key);
      ctrl_held = shift.Contains(ssCtrl);
      if (handler == Handler::TakesTheKey) key = 0;
    };
    form.Show();
    QApplication::setActiveWindow(form.Widget());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    box.SetFocus();
  }
  void TearDown() override { form.Hide(); }

  // Drags text over the box and drops it there, as the window system delivers a drop. Returns
  // whether the box took the drop.
  bool Drop(const QString& text, Qt::DropActions actions = Qt::CopyAction) {
    QMimeData data;
    data.setText(text);
    QWidget* viewport = box.Editor()->viewport();
    const QPointF at(40, 20);
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
  }

  TForm form{nullptr};
  TRichEdit box{&form};
  Handler handler = Handler::LeavesTheKey;
  std::vector<std::uint16_t> keys;
  bool ctrl_held = false;
};

TEST_F(TextBox, TextArrivingWithoutAKeyIsCtrlVForTheKeyHandlers) {
  const struct {
    const char* what;
    bool by_drop;
    Handler handler;
    const char* text_after;
  } cases[] = {
      {"paste, key left", false, Handler::LeavesTheKey, "pasted here\r\n"},
      {"paste, key taken", false, Handler::TakesTheKey, ""},
      {"drop, key left", true, Handler::LeavesTheKey, "dropped here\r\n"},
      {"drop, key taken", true, Handler::TakesTheKey, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    box.Lines().Clear();
    keys.clear();
    ctrl_held = false;
    handler = c.handler;
    if (c.by_drop) {
      EXPECT_EQ(Drop("dropped here"), c.handler == Handler::LeavesTheKey);
    } else {
      QApplication::clipboard()->setText("pasted here");
      QTest::keyClick(box.Editor(), Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(box.Lines().Text(), c.text_after);
    // Ctrl+V's paste brings the Ctrl key first; the V is the paste in both cases.
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), 'V');
    EXPECT_TRUE(ctrl_held);
  }
}

// A drop that would put nothing into the box is no paste and no key: onto a read-only box, or
// of something that is not text.
TEST_F(TextBox, DropThatInsertsNothingIsNoKey) {
  box.SetReadOnly(true);
  EXPECT_FALSE(Drop("not taken"));
  EXPECT_EQ(box.Lines().Text(), "");
  box.SetReadOnly(false);

  QMimeData picture;
  picture.setData("image/png", QByteArray("\x89PNG", 4));
  QWidget* viewport = box.Editor()->viewport();
  QDropEvent drop(QPointF(40, 20), Qt::CopyAction, &picture, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  EXPECT_EQ(box.Lines().Text(), "");
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace forms
