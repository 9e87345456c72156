// The file and colour dialogs: filter strings, the default-extension rule, the name kept for
// the next use, the colour dialog's own custom colours; and Qt's dialogs driven as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include "forms/application.h"
#include "forms/dialogs_color.h"
#include "forms/dialogs_file.h"
#include "forms/dialogs_file_scripted.h"

namespace forms {
namespace {

// The filter string is read as pairs separated by bars: a description, then its patterns. Patterns
// split at semicolons, losing surrounding blanks and empty pieces, so "*.bmp; *.wmf;;" gives just
// two. A last description with no pattern after it, like "Dangling", is dropped, and an empty
// string gives an empty list.
TEST(FileFilterTest, SplitsDescriptionsAndPatterns) {
  struct Case {
    const char* filter;
    std::vector<FileFilter> expected;
  };
  const Case cases[] = {
      {"BitMap Data (*.bmp)|*.bmp", {{"BitMap Data (*.bmp)", {"*.bmp"}}}},
      {"Meta Data (*.wmf)|*.wmf|BitMap Data (*.bmp)|*.bmp",
       {{"Meta Data (*.wmf)", {"*.wmf"}}, {"BitMap Data (*.bmp)", {"*.bmp"}}}},
      {"Pictures|*.bmp; *.wmf;;", {{"Pictures", {"*.bmp", "*.wmf"}}}},
      {"", {}},
      {"Odd|*.a|Dangling", {{"Odd", {"*.a"}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFileFilter(c.filter), c.expected) << c.filter;
}

// Only the last path component decides: the dot in "maps.d" does not count, so that card still
// gets ".bmp". A trailing dot counts as an extension already given, a leading dot does not, and an
// extension passed as ".bmp" is not given a second dot. An empty name stays empty instead of
// becoming ".bmp".
TEST(DefaultExtensionTest, IsAddedOnlyWhenTheTypedNameHasNone) {
  struct Case {
    const char* name;
    const char* ext;
    const char* expected;
  };
  const Case cases[] = {
      {"card", "bmp", "card.bmp"},
      {"card.bmp", "bmp", "card.bmp"},
      {"card.txt", "bmp", "card.txt"},
      {"/tmp/maps.d/card", "bmp", "/tmp/maps.d/card.bmp"},
      {"card", "", "card"},
      {"card", ".bmp", "card.bmp"},
      {"card.", "bmp", "card."},
      {".hidden", "bmp", ".hidden.bmp"},
      {"", "bmp", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithDefaultExtension(c.name, c.ext), c.expected) << c.name << " + " << c.ext;
  }
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    Application->SetModalHost(&host_);
  }
  // The application is given a pointer to a member of the fixture, so it has to be reset before
  // the fixture is destroyed.
  void TearDown() override { Application->SetModalHost(nullptr); }
  ScriptedDialogHost host_;
};

TEST_F(DialogTest, SaveDialogAddsTheDefaultExtensionAndKeepsTheNameForNextTime) {
  TSaveDialog export_dialog(nullptr);
  export_dialog.SetFilter("Orvane Data (*.bmp)|*.bmp");
  export_dialog.SetDefaultExt("bmp");
  // This dialog gets no default extension, so the same answer "/cards/north" must come back
  // unchanged here but as "/cards/north.bmp" from the other one.
  TSaveDialog save_dialog(nullptr);
  save_dialog.SetFilter("BitMap Data (*.bmp)|*.bmp");

  // Answers are queued before the dialogs run, and each Execute uses up one of them.
  host_.AnswerFile("/cards/north");
  host_.AnswerFile("/cards/north");
  ASSERT_TRUE(export_dialog.Execute());
  ASSERT_TRUE(save_dialog.Execute());
  EXPECT_EQ(export_dialog.FileName(), "/cards/north.bmp");
  EXPECT_EQ(save_dialog.FileName(), "/cards/north");

  // The next use opens at the last name; Cancel changes nothing.
  host_.AnswerCancel();
  EXPECT_FALSE(export_dialog.Execute());
  EXPECT_EQ(export_dialog.FileName(), "/cards/north.bmp");
  ASSERT_EQ(host_.FileRequests().size(), 3u);
  const FileDialogRequest& again = host_.FileRequests()[2];
  EXPECT_EQ(again.kind, FileDialogKind::kSave);
  EXPECT_EQ(again.file_name, "/cards/north.bmp");
  EXPECT_FALSE(again.overwrite_prompt);
  // The host keeps two records: the request with its details, and the list of questions asked,
  // which holds the kind of each. The cancelled run appears in both.
  ASSERT_EQ(host_.Asked().size(), 3u);
  EXPECT_EQ(host_.Asked()[2].kind, ModalQuestion::Kind::SaveDialog);
}

TEST_F(DialogTest, OpenDialogShowsItsFiltersAndReportsTheOneChosen) {
  TOpenDialog open(nullptr);
  open.SetFilter("Meta Data (*.wmf)|*.wmf|BitMap Data (*.bmp)|*.bmp");
  open.SetDefaultExt("bmp");
  open.SetInitialDir("/cards");

  // Filter indexes count from 1, so 2 picks the bitmap pair, which is filters[1] in the request.
  host_.AnswerFile("/cards/south", 2);
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName(), "/cards/south.bmp");
  EXPECT_EQ(open.FilterIndex(), 2);
  const FileDialogRequest& first = host_.FileRequests()[0];
  EXPECT_EQ(first.kind, FileDialogKind::kOpen);
  ASSERT_EQ(first.filters.size(), 2u);
  EXPECT_EQ(first.filters[0].description, "Meta Data (*.wmf)");
  EXPECT_EQ(first.filter_index, 1);
  EXPECT_EQ(first.initial_dir, "/cards");
  EXPECT_FALSE(first.file_must_exist);

  // An index beyond the filters opens at the first.
  open.SetFilterIndex(5);
  host_.AnswerCancel();
  EXPECT_FALSE(open.Execute());
  EXPECT_EQ(host_.FileRequests()[1].filter_index, 1);
  EXPECT_EQ(open.FilterIndex(), 5);
}

TEST_F(DialogTest, AnswersAreTakenInTheOrderTheQuestionsComeWhateverTheirKind) {
  TOpenDialog open(nullptr);
  open.SetFileName("/cards/old.bmp");
  TColorDialog color(nullptr);
  color.SetColor(clRed);
  // Scripted out of order: the box gets the file answer as a plain OK, the dialogs what follows.
  host_.AnswerFile("/cards/new.bmp");
  host_.AnswerColor(clBlue);
  host_.AnswerFile("/cards/third.bmp");
  EXPECT_EQ(host_.MessageBox("Sure?", "Pintora", MB_OKCANCEL), IDOK);
  // The colour answer meets a file dialog here. It counts as OK, so Execute returns true, but it
  // brings no file name and the old one stays. The colour dialog below is answered by a file in
  // the same way and stays red.
  ASSERT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName(), "/cards/old.bmp");
  ASSERT_TRUE(color.Execute());
  EXPECT_EQ(color.Color(), clRed);
  EXPECT_EQ(host_.PendingAnswers(), 0);
}

TEST_F(DialogTest, ColorDialogKeepsCustomColoursOnOkAndDropsThemOnCancel) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(clRed);
  // The function stands for the user editing the custom colours while the dialog is open. The
  // recorded request still shows white in slot 3, as it holds the colours the dialog opened with.
  host_.AnswerColor(clBlue, [](TCustomColors& colors) { colors[3] = clGreen; });
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(host_.ColorRequests()[0].color, clRed);
  EXPECT_EQ(host_.ColorRequests()[0].custom_colors[3], clWhite);
  EXPECT_EQ(dialog.Color(), clBlue);
  EXPECT_EQ(dialog.CustomColors()[3], clGreen);

  host_.AnswerCancel();
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color(), clBlue);
  // A second Cancel is needed to see, in the third request, what the first one left behind.
  host_.AnswerCancel();
  EXPECT_FALSE(dialog.Execute());
  // Each run opens with the component's own colours: the seed and the kept custom colour.
  ASSERT_EQ(host_.ColorRequests().size(), 3u);
  EXPECT_EQ(host_.ColorRequests()[2].color, clBlue);
  EXPECT_EQ(host_.ColorRequests()[2].custom_colors[3], clGreen);
}

TEST(DefaultHostTest, WithoutAScreenDialogsAreCancelledInsteadOfWaitingForever) {
  Application->Initialize();
  if (PlatformShowsDialogs()) GTEST_SKIP() << "needs the offscreen platform";
  ScriptedModalHost boxes_only;
  Application->SetModalHost(&boxes_only);
  TOpenDialog open(nullptr);
  open.SetFileName("kept");
  TColorDialog color(nullptr);
  color.SetColor(clRed);
  EXPECT_FALSE(open.Execute());
  EXPECT_FALSE(color.Execute());
  EXPECT_EQ(open.FileName(), "kept");
  EXPECT_EQ(color.Color(), clRed);
  // The host is a local variable, so it must be unset before the test returns. The checks above
  // are EXPECTs, which do not leave the function early, so this line is reached.
  Application->SetModalHost(nullptr);
}

// Qt's own dialogs, driven from inside their event loop as a user would drive them.
class QtDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { Application->Initialize(); }

  // Call this before running the dialog, since the run blocks until the dialog closes. The timer
  // polls every 5 ms from the dialog's own event loop until the active modal widget is of the
  // wanted type, then acts once.
  template <class Dialog, class Action>
  static void WhenShown(Action action) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
      if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
        // Stopped before the action, so that events processed during it cannot fire the timer
        // again. Deletion is deferred because this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        action(*dialog);
      }
    });
    timer->start(5);
  }
};

TEST_F(QtDialogTest, FileDialogTakesTheTypedNameAndTheFilterShown) {
  FileDialogRequest request;
  request.kind = FileDialogKind::kSave;
  request.filters = ParseFileFilter("Meta Data (*.wmf)|*.wmf|BitMap Data (*.bmp)|*.bmp");
  request.filter_index = 1;
  request.initial_dir = QDir::tempPath().toStdString();
  QStringList shown;
  QString title;
  WhenShown<QFileDialog>([&](QFileDialog& dialog) {
    title = dialog.windowTitle();
    shown = dialog.nameFilters();
    dialog.selectNameFilter(shown.value(1));
    dialog.selectFile(QStringLiteral("typed"));
    // As the user's press on the dialog's own accept button.
    QMetaObject::invokeMethod(&dialog, "accept", Qt::DirectConnection);
  });
  const std::optional<FileDialogAnswer> answer = RunQtFileDialog(request);
  ASSERT_TRUE(answer.has_value());
  // Only the last component is compared, as the temporary directory differs between machines.
  EXPECT_EQ(QFileInfo(QString::fromStdString(answer->file_name)).fileName(), "typed");
  EXPECT_EQ(answer->filter_index, 2);
  EXPECT_EQ(title, QStringLiteral("Speichern unter"));
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Meta Data (*.wmf)")));
}

TEST_F(QtDialogTest, ColorDialogReturnsTheChoiceAndTheCustomColoursOnlyOnOk) {
  ColorDialogRequest request;
  // Colours here keep red in the lowest byte: 0x00336699 opens as red 0x99, green 0x66, blue 0x33,
  // and the choice (0x10, 0x20, 0x30) comes back as 0x00302010.
  request.color = 0x00336699;
  request.custom_colors.fill(clWhite);
  request.custom_colors[0] = clRed;
  QColor opened;
  WhenShown<QColorDialog>([&](QColorDialog& dialog) {
    opened = dialog.currentColor();
    // Qt keeps custom colours in one static table for the whole process, not per dialog. Slot 1 is
    // changed there and must reach the answer, while slot 0 keeps the red from the request.
    QColorDialog::setCustomColor(1, QColor(0, 0, 255));
    dialog.setCurrentColor(QColor(0x10, 0x20, 0x30));
    dialog.accept();
  });
  std::optional<ColorDialogAnswer> answer = RunQtColorDialog(request);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(opened, QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(answer->color, 0x00302010u);
  EXPECT_EQ(answer->custom_colors[0], clRed);
  EXPECT_EQ(answer->custom_colors[1], clBlue);

  // The first timer ended after its one action, so the second run needs its own.
  WhenShown<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(RunQtColorDialog(request).has_value());
}

}  // namespace
}  // namespace forms
