// Files dragged onto a form from another program: what counts as files, and a form that accepts
// them takes them anywhere on it, over its edit fields too, as a copy and after the drop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/file_drop.h"
#include "forms/form.h"
#include "forms/stdctrls.h"

namespace forms {
namespace {

namespace fs = std::filesystem;

// Checks how dragged addresses are judged as files, then sends Qt drag events to a form and its
// edit field. DraggedFiles gives a list only when every address is a local file and not a folder,
// while NamesLocalFiles needs just one local address. The fixture's Drag plays a whole drag and
// returns the events' answers, and the form's OnDropFiles handler records the lists in drops. That
// handler runs from the event loop, so the tests process events before they judge what arrived.
TEST(DraggedFiles, OnlyLocalFilesAndNothingElse) {
  // A folder that really exists is needed for the folder case, because a path with nothing behind
  // it, such as /no/such.bmp, counts as a file.
  const std::string folder = fs::temp_directory_path().string();
  const struct {
    const char* what;
    QList<QUrl> urls;
    std::vector<std::string> files;
    // Not the same as having files: a folder, or a file together with a web page, gives an empty
    // list and still true.
    bool names_local;
  } cases[] = {
      {"nothing", {}, {}, false},
      {"one file", {QUrl::fromLocalFile("/cards/a.bmp")}, {"/cards/a.bmp"}, true},
      {"two files in their order",
       {QUrl::fromLocalFile("/cards/b.bmp"), QUrl::fromLocalFile("/cards/a b.wmf")},
       {"/cards/b.bmp", "/cards/a b.wmf"},
       true},
      {"a missing file is still a file", {QUrl("file:///no/such.bmp")}, {"/no/such.bmp"}, true},
      {"a folder", {QUrl::fromLocalFile(QString::fromStdString(folder))}, {}, true},
      {"a file and a web page",
       {QUrl::fromLocalFile("/cards/a.bmp"), QUrl("https://example.org/a.bmp")},
       {},
       true},
      {"a web page", {QUrl("https://example.org/a.bmp")}, {}, false},
      {"a file of another machine", {QUrl("sftp://host/cards/a.bmp")}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QMimeData data;
    data.setUrls(c.urls);
    // One unsuitable address empties the whole list: a.bmp with a web page gives {}, not
    // {"/cards/a.bmp"}.
    EXPECT_EQ(DraggedFiles(&data), c.files);
    EXPECT_EQ(NamesLocalFiles(&data), c.names_local);
  }
  // A path given as plain text is no address, so it counts neither as a file nor as a local name.
  QMimeData text;
  text.setText("/cards/a.bmp");
  EXPECT_TRUE(DraggedFiles(&text).empty());
  EXPECT_FALSE(NamesLocalFiles(&text));
  EXPECT_TRUE(DraggedFiles(nullptr).empty());
}

// Holds a form with one edit field and collects each list of files handed over. The field's text
// "30" serves as a marker: a drop taken by the form must leave it alone.
class FileDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    form.SetClientWidth(300);
    form.SetClientHeight(200);
    field.SetParent(&form);
    field.SetBounds(8, 8, 120, 21);
    field.SetText("30");
    // The sender must be the form even when the drop was made over the field.
    form.OnDropFiles = [this](TObject* sender, const std::vector<std::string>& files) {
      EXPECT_EQ(sender, &form);
      drops.push_back(files);
    };
  }

  // The answers to the enter and drop events; the move's answer is not kept.
  struct Result {
    bool entered;
    bool dropped;
    Qt::DropAction action;
  };
  // Drags the data in over the widget and drops it there, as the window system delivers a drop.
  static Result Drag(QWidget* target, QMimeData& data, Qt::DropActions offered) {
    // In the target's own coordinates, and small enough to lie inside the 120 by 21 field as well
    // as the form.
    const QPoint at(10, 10);
    // The enter has to come first, because Qt passes the move and the drop on to the widget that
    // accepted it. Each event is delivered before sendEvent returns, so its answer can be read
    // afterwards.
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return {enter.isAccepted(), drop.isAccepted(), drop.dropAction()};
  }

  // The form is declared before the field it owns, so the field is destroyed first.
  TForm form{nullptr};
  TEdit field{&form};
  std::vector<std::vector<std::string>> drops;
};

TEST_F(FileDrop, AFormThatAcceptsFilesTakesThemAsACopyOverItsFieldsAndAfterTheDrop) {
  form.SetAcceptFiles(true);
  EXPECT_TRUE(form.Widget()->acceptDrops());
  const struct {
    const char* what;
    bool over_field;
    Qt::DropActions offered;
    // Copy wins whenever it is offered, and link is the fallback: Copy|Move gives copy, Move|Link
    // gives link.
    Qt::DropAction taken;
  } cases[] = {
      {"on the window", false, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction},
      {"on an edit field", true, Qt::CopyAction, Qt::CopyAction},
      // A move would have the file manager delete the file.
      {"offered as move or link", false, Qt::MoveAction | Qt::LinkAction, Qt::LinkAction},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so the list of the case before must go.
    drops.clear();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/cards/a.bmp"), QUrl::fromLocalFile("/cards/b.bmp")});
    // The text comes along so that the field has something it could insert; its "30" must survive
    // all the same.
    data.setText("/cards/a.bmp");
    const Result result = Drag(c.over_field ? field.Widget() : form.Widget(), data, c.offered);
    EXPECT_TRUE(result.entered);
    EXPECT_TRUE(result.dropped);
    EXPECT_EQ(result.action, c.taken);
    EXPECT_TRUE(drops.empty()) << "handed over during the drop";
    QCoreApplication::processEvents();
    // Stops here if nothing arrived, because front() needs at least one element.
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops.front(), (std::vector<std::string>{"/cards/a.bmp", "/cards/b.bmp"}));
    EXPECT_EQ(field.Text(), "30");
  }
}

// A refused drag must be refused over the field too, although the data also carries text the field
// could take. The local file fails only because a move is all that is offered, with neither copy
// nor link to fall back on.
TEST_F(FileDrop, AddressesThatAreNotLocalFilesAreRefusedAndPlainTextStaysTheFieldsOwn) {
  form.SetAcceptFiles(true);
  const struct {
    const char* what;
    QList<QUrl> urls;
    Qt::DropActions offered;
  } cases[] = {
      {"a web page", {QUrl("https://example.org/card.bmp")}, Qt::CopyAction},
      {"a folder",
       {QUrl::fromLocalFile(QString::fromStdString(fs::temp_directory_path().string()))},
       Qt::CopyAction},
      {"a file offered only as a move", {QUrl::fromLocalFile("/cards/a.bmp")}, Qt::MoveAction},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (QWidget* target : {form.Widget(), field.Widget()}) {
      QMimeData data;
      data.setUrls(c.urls);
      data.setText("dropped");
      const Result result = Drag(target, data, c.offered);
      EXPECT_FALSE(result.entered);
      EXPECT_FALSE(result.dropped);
      // Lets a handover that was queued in spite of the refusal show itself before drops is
      // checked.
      QCoreApplication::processEvents();
      EXPECT_TRUE(drops.empty());
      EXPECT_EQ(field.Text(), "30");
    }
  }
  QMimeData text;
  text.setText("7");
  Drag(field.Widget(), text, Qt::CopyAction);
  QCoreApplication::processEvents();
  EXPECT_TRUE(drops.empty());
  // Only a change is asked for, since where the "7" lands in "30" depends on the drop position.
  EXPECT_NE(field.Text(), "30") << "plain text is no longer dropped into the field";
}

TEST_F(FileDrop, AFormThatDoesNotAcceptFilesLeavesDragsToItsControls) {
  // The routing is called for directly because this form never calls SetAcceptFiles; even so, the
  // form must not begin to accept drops or call its handler.
  RouteFileDropsToForms();
  EXPECT_FALSE(form.Widget()->acceptDrops());
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/cards/a.bmp")});
  Drag(form.Widget(), data, Qt::CopyAction);
  QCoreApplication::processEvents();
  EXPECT_TRUE(drops.empty());
}

}  // namespace
}  // namespace forms
