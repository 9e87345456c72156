// The card's files: New and its dialog, New Card, Open with its filters and the bad corpus,
// Save, Save as and Export with and without extensions, writes that fail, the file name the
// object editor gave, a metafile card, and Print.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "forms/clipboard.h"
#include "forms/printer_errors.h"
#include "graphics/errors.h"
#include "new_bmp_form.h"
#include "support/bmp.h"
#include "support/corpus.h"

namespace pintora::testing {
namespace {

using namespace forms;
namespace fs = std::filesystem;

constexpr const char* kStandardCard = "Data/Land1/Edit1.bmp";

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Box(std::string_view text) {
  return std::string(text) + ".";
}

// A card that no command makes by chance: a gradient of 23 x 17.
gdi::Surface Gradient() {
  gdi::Surface pixels(23, 17);
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 23; ++x) pixels.Set(x, y, (x * 11) << 16 | (y * 15) << 8 | 0x40);
  }
  return pixels;
}

TNewBMPForm* SizeDialog(const ModalQuestion& question) {
  return dynamic_cast<TNewBMPForm*>(question.form);
}

// Answers the size dialog: checks what it shows on opening, types the two sizes, presses OK.
void AnswerSize(ScriptedDialogHost& host, std::string width, std::string height,
                std::vector<std::string>* shown = nullptr) {
  host.Answer([=](const ModalQuestion& question) {
    TNewBMPForm* dialog = SizeDialog(question);
    if (dialog == nullptr) {
      ADD_FAILURE() << "not the size dialog: " << question.caption;
      return mrCancel;
    }
    if (shown != nullptr) {
      *shown = {dialog->Caption(), dialog->WidthEdit.Text(), dialog->HeightEdit.Text(),
                dialog->ActiveControl() == &dialog->WidthEdit ? "width focused" : "not focused"};
    }
    dialog->WidthEdit.SetText(width);
    dialog->HeightEdit.SetText(height);
    dialog->OKBtn.Click();
    return mrOk;
  });
}

TEST_F(DocumentTest, NewWithThePrefilledSizeMakesAWhiteCardWithoutAName) {
  SetCard(Gradient());
  form->DocumentPath = File("old.bmp").string();
  std::vector<std::string> shown;
  dialogs.Answer([&](const ModalQuestion& question) {
    TNewBMPForm* dialog = SizeDialog(question);
    shown = {dialog->Caption(), dialog->WidthEdit.Text(), dialog->HeightEdit.Text(),
             dialog->ActiveControl() == &dialog->WidthEdit ? "width focused" : "not focused"};
    dialog->OKBtn.Click();
    return mrNone;
  });
  Choose(form->New1);
  EXPECT_EQ(shown, (std::vector<std::string>{"Bitmap Dimensions", "23", "17", "width focused"}));
  EXPECT_TRUE(SamePixels(gdi::Surface(23, 17, 0xFFFFFF), CardPixels()));
  EXPECT_TRUE(form->DocumentPath.empty());

  // The next Save asks for a name.
  dialogs.AnswerCancel();
  Choose(form->Save1);
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs.FileRequests()[0].kind, FileDialogKind::kSave);
}

TEST_F(DocumentTest, NewMakesTheTypedSizeAndCancelChangesNothing) {
  SetCard(Gradient());
  form->DocumentPath = File("old.bmp").string();
  dialogs.AnswerCancel();
  Choose(form->New1);
  EXPECT_TRUE(SamePixels(Gradient(), CardPixels()));
  EXPECT_EQ(form->DocumentPath, File("old.bmp").string());

  AnswerSize(dialogs, "  +64", "0x20");
  Choose(form->New1);
  EXPECT_TRUE(SamePixels(gdi::Surface(64, 32, 0xFFFFFF), CardPixels()));
  EXPECT_EQ(form->Image.Width(), 64);
  EXPECT_TRUE(ErrorBoxes().empty());
}

// A bad size is reported once and leaves the card and its name; the width is looked at first.
TEST_F(DocumentTest, NewWithABadSizeReportsItAndKeepsTheCardAndItsName) {
  struct Case {
    const char* width;
    const char* height;
    std::string box;
  };
  const Case cases[] = {
      {"abc", "10", Box(graphics::FormatText(graphics::texts::kNotAnInteger, {"abc"}))},
      {"wide", "high", Box(graphics::FormatText(graphics::texts::kNotAnInteger, {"wide"}))},
      {"10", "", Box(graphics::FormatText(graphics::texts::kNotAnInteger, {""}))},
      {"10", "3000000000",
       Box(graphics::FormatText(graphics::texts::kNotAnInteger, {"3000000000"}))},
      {"-5", "10", Box(graphics::texts::kOutOfMemory)},
      {"10", "-1", Box(graphics::texts::kOutOfMemory)},
      {"100000", "100000", Box(graphics::texts::kOutOfMemory)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " x " + c.height);
    SetCard(Gradient());
    form->DocumentPath = File("kept.bmp").string();
    dialogs.Clear();
    AnswerSize(dialogs, c.width, c.height);
    Choose(form->New1);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{c.box});
    EXPECT_TRUE(SamePixels(Gradient(), CardPixels()));
    EXPECT_EQ(form->DocumentPath, File("kept.bmp").string());
  }
}

// Save as writes under the name exactly as typed; Export adds ".bmp" to a name without an
// extension; Open adds it too. Save afterwards writes to the last name.
TEST_F(DocumentTest, SaveAsExportAndOpenWithAndWithoutExtensions) {
  struct Case {
    const char* command;
    const char* typed;
    const char* written;
  };
  const Case cases[] = {
      {"Save as", "plain", "plain"},       {"Save as", "card.bmp", "card.bmp"},
      {"Save as", "card.BMP", "card.BMP"}, {"Export", "orvane", "orvane.bmp"},
      {"Export", "map.bmp", "map.bmp"},    {"Export", "map.v2", "map.v2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.typed);
    SetCard(Gradient());
    dialogs.AnswerFile(File(c.typed).string());
    Choose(std::string(c.command) == "Export" ? form->ExportasOrvane1 : form->Saveas1);
    EXPECT_TRUE(fs::exists(File(c.written)));
    if (std::string(c.typed) != c.written) {
      EXPECT_FALSE(fs::exists(File(c.typed)));
    }
    EXPECT_EQ(form->DocumentPath, File(c.written).string());
    EXPECT_TRUE(SamePixels(Gradient(), ReadBackBmp(File(c.written))));

    // Save writes there again, without a question.
    const std::size_t asked = dialogs.FileRequests().size();
    form->Image.Canvas().SetPixel(0, 0, graphics::clRed);
    Choose(form->Save1);
    EXPECT_EQ(dialogs.FileRequests().size(), asked);
    EXPECT_EQ(ReadBackBmp(File(c.written)).At(0, 0) & 0xFFFFFF, 0xFF0000u);
  }

  // Open: metafiles shown first; a name typed without an extension gets ".bmp".
  ASSERT_TRUE(testsupport::WriteBmp(File("typed.bmp"), Gradient(), 24));
  BlankCard(5, 5);
  dialogs.AnswerFile(File("typed").string(), 2);
  Choose(form->Open1);
  const FileDialogRequest& open = dialogs.FileRequests().back();
  EXPECT_EQ(open.kind, FileDialogKind::kOpen);
  ASSERT_EQ(open.filters.size(), 2u);
  EXPECT_EQ(open.filters[0], (FileFilter{"Meta Data (*.wmf)", {"*.wmf"}}));
  EXPECT_EQ(open.filters[1], (FileFilter{"BitMap Data (*.bmp)", {"*.bmp"}}));
  EXPECT_EQ(open.filter_index, 1);
  EXPECT_TRUE(SamePixels(Gradient(), CardPixels()));
  EXPECT_EQ(form->Image.Width(), 23);
  EXPECT_EQ(form->DocumentPath, File("typed.bmp").string());
  EXPECT_TRUE(ErrorBoxes().empty());
}

// Every bad file is one error box; the card and the current name stay.
TEST_F(DocumentTest, EveryBadFileOpenedIsOneErrorBoxAndKeepsTheCardAndItsName) {
  SKIP_WITHOUT_CORPUS(fs::path(PINTORA_SHARED_DIR) / "corpus");
  const fs::path corpus = fs::path(PINTORA_SHARED_DIR) / "corpus";
  std::vector<fs::path> files;
  for (const fs::path& folder : {corpus / "bmpsuite" / "b", corpus / "wmf" / "bad"}) {
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  }
  ASSERT_EQ(files.size(), 21u);
  // And the failures that need no corpus: missing, of no known kind, of the other kind, empty.
  fs::copy_file(corpus / "wmf" / "poi-santa.wmf", File("santa.bmp"));
  fs::copy_file(corpus / "bmpsuite" / "g" / "rgb24.bmp", File("photo.png"));
  fs::copy_file(corpus / "bmpsuite" / "g" / "rgb24.bmp", File("bitmap.wmf"));
  std::ofstream(File("empty.bmp")).close();
  for (const char* name : {"missing.bmp", "santa.bmp", "photo.png", "bitmap.wmf", "empty.bmp"}) {
    files.push_back(File(name));
  }

  form->DocumentPath = File("kept.bmp").string();
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    SetCard(Gradient());
    dialogs.Clear();
    dialogs.AnswerFile(file.string(), 2);
    Choose(form->Open1);
    EXPECT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_TRUE(SamePixels(Gradient(), CardPixels()));
    EXPECT_EQ(form->DocumentPath, File("kept.bmp").string());
  }
  SetCard(Gradient());
  dialogs.Clear();
  dialogs.AnswerFile(File("missing.bmp").string(), 2);
  Choose(form->Open1);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{Box(graphics::FormatText(
                              graphics::texts::kCannotOpenFile, {File("missing.bmp").string()}))});
}

// A write that fails is reported once; an existing file stays byte for byte, and the card and
// its name stay.
TEST_F(DocumentTest, ASaveThatCannotWriteLeavesTheOldFileAsItWas) {
  SetCard(Gradient());
  // A folder that is a file.
  std::ofstream(File("not-a-folder")) << "x";
  dialogs.AnswerFile(File("not-a-folder/card.bmp").string());
  Choose(form->Saveas1);
  EXPECT_EQ(ErrorBoxes(),
            std::vector<std::string>{Box(graphics::FormatText(
                graphics::texts::kCannotCreateFile, {File("not-a-folder/card.bmp").string()}))});
  EXPECT_EQ(form->DocumentPath, File("not-a-folder/card.bmp").string());

  // A disk that fills up while writing (a file size limit below the card's size): the old file
  // must survive whole.
  ASSERT_TRUE(testsupport::WriteBmp(File("old.bmp"), gdi::Surface(4, 4, 0x00FF00), 24));
  const std::string old_bytes = Bytes(File("old.bmp"));
  BlankCard(300, 300);
  form->DocumentPath = File("old.bmp").string();
  dialogs.Clear();
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_signal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Choose(form->Save1);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_signal);
  EXPECT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_EQ(Bytes(File("old.bmp")), old_bytes);
  EXPECT_EQ(form->DocumentPath, File("old.bmp").string());
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"not-a-folder", "old.bmp"}));
}

// The object editor's file is never overwritten by the card without a question: Save asks as
// Save as does, and a Cancel writes nothing.
TEST_F(DocumentTest, SaveAsksForANameWhenTheObjectEditorGaveTheCurrentOne) {
  ASSERT_TRUE(testsupport::WriteBmp(File("object.bmp"), gdi::Surface(16, 17, 0x0000FF), 24));
  const std::string object_bytes = Bytes(File("object.bmp"));
  SetCard(Gradient());
  form->SetObjectDocumentPath(File("object.bmp").string());
  EXPECT_EQ(form->DocumentPath, File("object.bmp").string());

  dialogs.AnswerCancel();
  Choose(form->Save1);
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs.FileRequests()[0].filters[0].description, "BitMap Data (*.bmp)");
  EXPECT_EQ(Bytes(File("object.bmp")), object_bytes);

  dialogs.AnswerFile(File("card.bmp").string());
  Choose(form->Save1);
  EXPECT_EQ(Bytes(File("object.bmp")), object_bytes);
  EXPECT_TRUE(SamePixels(Gradient(), ReadBackBmp(File("card.bmp"))));
  // The name is the card's own now: the next Save writes without asking.
  Choose(form->Save1);
  EXPECT_EQ(dialogs.FileRequests().size(), 2u);
  EXPECT_TRUE(ErrorBoxes().empty());
}

// A metafile card loads, takes its own size, copies as a metafile, saves as the WMF it came
// from, and each drawing command on it reports the failure once.
TEST_F(DocumentTest, AMetafileCardLoadsSavesAsItsWmfAndReportsDrawingOnce) {
  SKIP_WITHOUT_CORPUS(fs::path(PINTORA_SHARED_DIR) / "corpus");
  const fs::path wmf = fs::path(PINTORA_SHARED_DIR) / "corpus" / "wmf" / "poi-64716_image1.wmf";
  dialogs.AnswerFile(wmf.string(), 1);
  Choose(form->Open1);
  ASSERT_TRUE(ErrorBoxes().empty());
  const graphics::TGraphic* card = form->Image.Picture().Graphic();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Kind(), graphics::GraphicKind::kMetafile);
  EXPECT_GT(card->Width(), 0);
  EXPECT_EQ(form->Image.Width(), card->Width());
  EXPECT_EQ(form->Image.Height(), card->Height());

  Choose(form->Copy1);
  EXPECT_TRUE(Clipboard().HasFormat(CF_METAFILEPICT));
  EXPECT_FALSE(Clipboard().HasFormat(CF_BITMAP));

  dialogs.AnswerFile(File("again.wmf").string());
  Choose(form->Saveas1);
  EXPECT_EQ(Bytes(File("again.wmf")), Bytes(wmf));

  const std::string cannot = Box(graphics::texts::kCannotChangePicture);
  for (TMenuItem* command : {&form->Cut1, &form->Print1}) {
    SCOPED_TRACE(command->Caption());
    dialogs.Clear();
    Choose(*command);
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{cannot});
  }
  // The print job had begun: it is abandoned, nothing reaches the paper.
  EXPECT_EQ(device->aborted, 1);
  EXPECT_EQ(device->ended, 0);
  EXPECT_TRUE(device->drawn.empty());
}

TEST_F(DocumentTest, NewCardTwiceWithinASecondLoadsOnce) {
  ASSERT_TRUE(form->Timer1.Tick());  // the load after start-up
  ASSERT_FALSE(form->Timer1.Enabled());
  BlankCard(30, 30);
  form->DocumentPath = File("opened.bmp").string();
  const int starts = form->Timer1.Starts();
  Choose(form->NewCard1);
  Choose(form->NewCard1);
  EXPECT_EQ(form->Timer1.Starts(), starts + 1);  // the second choice does not restart it
  EXPECT_TRUE(form->Timer1.Tick());
  EXPECT_FALSE(form->Timer1.Tick());
  EXPECT_TRUE(SamePixels(ReadBackBmp(kStandardCard), CardPixels()));
  EXPECT_EQ(form->DocumentPath, File("opened.bmp").string());
}

// One card pixel per device pixel at the top-left of the printable area, one page, no dialog.
TEST_F(DocumentTest, PrintSendsTheCardAtOneDevicePixelPerCardPixel) {
  gdi::Surface pixels(200, 200, 0xFFFFFF);
  for (int i = 0; i < 200; ++i) {
    pixels.Set(i, i, 0xFF0000);
    pixels.Set(199 - i, i, 0x0000FF);
  }
  SetCard(pixels);
  Choose(form->Print1);
  EXPECT_TRUE(dialogs.Asked().empty());
  EXPECT_EQ(device->begun, 1);
  EXPECT_EQ(device->ended, 1);
  ASSERT_EQ(device->drawn.size(), 1u);
  const auto& [image, at] = device->drawn[0];
  // Only the card's pixels go to the printer, at the top-left of the printable area, unscaled;
  // the rest of the paper stays white by itself.
  EXPECT_EQ(at, QPoint(0, 0));
  ASSERT_EQ(image.size(), QSize(200, 200));
  for (const QPoint p : {QPoint(0, 0), QPoint(100, 100), QPoint(199, 0), QPoint(5, 0),
                         QPoint(0, 199), QPoint(199, 199)}) {
    EXPECT_EQ(image.pixel(p) & 0xFFFFFF, pixels.At(p.x(), p.y())) << p.x() << "," << p.y();
  }

  device->present = false;
  Choose(form->Print1);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{Box(forms::texts::kNoDefaultPrinter)});
  EXPECT_EQ(device->begun, 1);
  EXPECT_EQ(device->drawn.size(), 1u);
}

}  // namespace
}  // namespace pintora::testing
