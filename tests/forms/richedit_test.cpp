// The text box: text that arrives without a key of its own (Ctrl+V's paste, a drop) reaches the
// key handlers first as Ctrl+V, and a handler that takes the key keeps the text out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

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
    return Drop(data, actions);
  }
  bool Drop(QMimeData& data, Qt::DropActions actions = Qt::CopyAction) {
    QWidget* viewport = box.Editor()->viewport();
    const QPointF at(40, 20);
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    entered = enter.isAccepted();
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
  }

  TForm form{nullptr};
  TRichEdit box{&form};
  Handler handler = Handler::LeavesTheKey;
  bool entered = false;  // whether the box took the last drag as it came in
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

// A file dragged from a file manager is no text: the box refuses it from the moment it comes
// in, whatever text the drag carries beside it, and no key is sent. An address of the web
// dragged with its text is text and stays a paste.
TEST_F(TextBox, DraggedFilesAreRefusedAndWebAddressesStayText) {
  const struct {
    const char* what;
    QList<QUrl> urls;
    const char* text;  // nullptr: the drag carries no text
    bool taken;
  } cases[] = {
      {"a file", {QUrl::fromLocalFile("/tmp/card.bmp")}, nullptr, false},
      {"a file with its path as text",
       {QUrl::fromLocalFile("/tmp/card.bmp")},
       "/tmp/card.bmp",
       false},
      {"a folder and a web page",
       {QUrl("https://example.org/"), QUrl::fromLocalFile("/tmp")},
       "https://example.org/",
       false},
      {"a web page with its text",
       {QUrl("https://example.org/words")},
       "three dropped words",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    box.Lines().Clear();
    keys.clear();
    QMimeData data;
    data.setUrls(c.urls);
    if (c.text != nullptr) data.setText(c.text);
    EXPECT_EQ(Drop(data), c.taken);
    EXPECT_EQ(entered, c.taken);
    EXPECT_EQ(box.Lines().Text(), c.taken ? std::string(c.text) + "\r\n" : "");
    EXPECT_EQ(keys.empty(), !c.taken);
  }
}

}  // namespace
}  // namespace forms
