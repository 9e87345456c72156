// Clipboard transfer and the undo restore point: pastes under the copy modes the effects leave
// (against the oracle), Paste2's place, Cut then Paste, a metafile card, Undo, and the rule of
// which commands take a snapshot and which make Undo available.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <functional>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "forms/clipboard.h"
#include "gdi/constants.h"
#include "graphics/errors.h"
#include "graphics/picture.h"
#include "support/bmp.h"

namespace pintora::testing {
namespace {

using namespace forms;

// The oracle's brush for the pastes: 3080C0.
constexpr graphics::TColor kPasteBrush = Rgb(0x30, 0x80, 0xC0);

void PutOnClipboard(const gdi::Surface& pixels) {
  Clipboard().Assign(graphics::TBitmap(pixels));
}

struct PasteCase {
  const char* golden;
  gdi::Rop3 mode;
};

class PasteTest : public DocumentTest, public ::testing::WithParamInterface<PasteCase> {};

// The clipboard picture is wider than the card: what lies beyond the right edge is dropped.
TEST_P(PasteTest, PasteCombinesTheClipboardBitmapByTheCopyModeAsGdiDoes) {
  SetCard(Golden("card"));
  graphics::TCanvas& card = form->Image.Canvas();
  card.Brush().SetColor(kPasteBrush);
  card.SetCopyMode(GetParam().mode);
  PutOnClipboard(Golden("stamp"));

  Choose(form->Paste1);

  EXPECT_TRUE(SamePixels(Golden(GetParam().golden), CardPixels()));
  EXPECT_EQ(form->Image.Width(), 40);
  EXPECT_EQ(form->Image.Height(), 30);
  EXPECT_EQ(form->Image.Canvas().CopyMode(), GetParam().mode);
  EXPECT_TRUE(ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(CopyModes, PasteTest,
                         ::testing::Values(PasteCase{"paste-srccopy", gdi::SRCCOPY},
                                           PasteCase{"paste-dstinvert", gdi::DSTINVERT},
                                           PasteCase{"paste-blackness", gdi::BLACKNESS},
                                           PasteCase{"paste-srcand", gdi::SRCAND},
                                           PasteCase{"paste-mergecopy", gdi::MERGECOPY}),
                         [](const auto& info) {
                           std::string name = info.param.golden + 6;
                           return name;
                         });

// Paste2 puts the top-left pixel at (10, 20): columns 0 to 9 and rows 0 to 19 stay, and the
// picture is cut at the right and bottom edges.
TEST_F(DocumentTest, Paste2PutsThePictureAt10And20) {
  SetCard(Golden("card"));
  PutOnClipboard(Golden("stamp"));
  Choose(form->Paste21);
  EXPECT_TRUE(SamePixels(Golden("paste2"), CardPixels()));
}

TEST_F(DocumentTest, PasteWithoutABitmapOnTheClipboardDrawsNothingAndReportsNothing) {
  const std::vector<std::pair<const char*, std::function<void()>>> clipboards = {
      {"empty", [] { Clipboard().Clear(); }},
      {"text", [] { QApplication::clipboard()->setText("Vellmoor"); }},
      {"metafile",
       [this] {
         MetafileCard();
         Choose(form->Copy1);
       }},
  };
  for (const auto& [name, fill] : clipboards) {
    SCOPED_TRACE(name);
    fill();
    SetCard(Golden("card"));
    Choose(form->Paste1);
    Choose(form->Paste21);
    EXPECT_TRUE(SamePixels(Golden("card"), CardPixels()));
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

// Another program's picture that no bitmap can hold (here a header claiming 20000 x 20000
// pixels) is reported, once per paste; a damaged one is not. Neither touches the card.
TEST_F(DocumentTest, PasteOfAPictureLargerThanAnyBitmapIsReportedAndADamagedOneIsNot) {
  // A bitmap file header for width x 20000 pixels at 24 bits, with no pixels behind it.
  const auto offer_header = [](std::uint32_t width) {
    QByteArray file(54, '\0');
    const auto put32 = [&](int at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    put32(22, 20000);
    file[26] = 1;
    file[28] = 24;
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/bmp"), file);
    QApplication::clipboard()->setMimeData(data);
  };
  SetCard(Golden("card"));

  offer_header(2);
  Choose(form->Paste1);
  EXPECT_TRUE(ErrorBoxes().empty());

  offer_header(20000);
  Choose(form->Paste1);
  Choose(form->Paste21);
  const std::string box = "Das Bild in der Zwischenablage ist zu groß (20000 x 20000 Pixel).";
  EXPECT_EQ(ErrorBoxes(), (std::vector<std::string>{box, box}));
  EXPECT_TRUE(SamePixels(Golden("card"), CardPixels()));
}

TEST_F(DocumentTest, CutLeavesAWhiteCardOfTheSameSizeAndPasteBringsItBack) {
  SetCard(Golden("card"));
  form->Image.Canvas().SetCopyMode(gdi::DSTINVERT);  // as an effect may leave it

  Choose(form->Cut1);
  EXPECT_TRUE(SamePixels(gdi::Surface(40, 30, 0xFFFFFF), CardPixels()));
  EXPECT_EQ(form->Image.Canvas().CopyMode(), gdi::SRCCOPY);

  Choose(form->Paste1);
  EXPECT_TRUE(SamePixels(Golden("card"), CardPixels()));
  EXPECT_TRUE(ErrorBoxes().empty());
}

// A metafile card copies as a metafile; Cut fails at its first drawing step, once, and leaves
// the copy on the clipboard and the card as it was; pastes onto it report nothing.
TEST_F(DocumentTest, MetafileCardCopiesAsAMetafileAndCutReportsOnce) {
  MetafileCard();
  Choose(form->Copy1);
  EXPECT_TRUE(Clipboard().HasFormat(CF_METAFILEPICT));
  EXPECT_FALSE(Clipboard().HasFormat(CF_BITMAP));

  Choose(form->Cut1);
  EXPECT_EQ(ErrorBoxes(),
            std::vector<std::string>{std::string(graphics::texts::kCannotChangePicture) + "."});
  EXPECT_TRUE(Clipboard().GetMetafile().has_value());
  ASSERT_NE(form->Image.Picture().Graphic(), nullptr);
  EXPECT_EQ(form->Image.Picture().Graphic()->Kind(), graphics::GraphicKind::kMetafile);

  PutOnClipboard(Golden("stamp"));
  Choose(form->Paste1);
  Choose(form->Paste21);
  EXPECT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_EQ(form->Image.Picture().Graphic()->Kind(), graphics::GraphicKind::kMetafile);
}

// Undo is a restore point: it puts the snapshot back with a fresh canvas, becomes unavailable,
// and after a click on the card restores the same snapshot again.
TEST_F(DocumentTest, UndoTwiceRestoresTheSameSnapshot) {
  SetCard(Golden("card"));
  Choose(form->Protected1);
  graphics::TCanvas& canvas = form->Image.Canvas();
  canvas.Pen().SetColor(graphics::clRed);
  canvas.Brush().SetColor(graphics::clBlue);
  canvas.SetCopyMode(gdi::BLACKNESS);
  canvas.FillRect({0, 0, 40, 30});

  Choose(form->Annul1);
  EXPECT_TRUE(SamePixels(Golden("card"), CardPixels()));
  EXPECT_FALSE(form->Annul1.Enabled());
  graphics::TCanvas& fresh = form->Image.Canvas();
  EXPECT_EQ(fresh.Pen().Color(), graphics::clBlack);
  EXPECT_EQ(fresh.Pen().Width(), 1);
  EXPECT_EQ(fresh.Brush().Color(), graphics::clWhite);
  EXPECT_EQ(fresh.CopyMode(), gdi::SRCCOPY);

  fresh.FillRect({0, 0, 20, 20});
  form->Image.Click();
  EXPECT_TRUE(form->Annul1.Enabled());
  Choose(form->Annul1);
  EXPECT_TRUE(SamePixels(Golden("card"), CardPixels()));
  // The snapshot is kept, not handed over: drawing on the card leaves it alone.
  form->Image.Canvas().FillRect({0, 0, 20, 20});
  EXPECT_TRUE(SamePixels(Golden("card"), form->Image53.Picture().Bitmap().Surface()));
}

// In the first second there is no snapshot yet: the card becomes empty, keeps its size, and
// its next use starts a white bitmap of that size.
TEST_F(DocumentTest, UndoBeforeTheFirstSnapshotEmptiesTheCardAndKeepsItsSize) {
  ASSERT_EQ(form->Image53.Picture().Graphic(), nullptr);
  form->Image.Canvas().FillRect({0, 0, 50, 50});
  Choose(form->Annul1);
  EXPECT_EQ(form->Image.Picture().Graphic(), nullptr);
  EXPECT_EQ(form->Image.Width(), 200);
  EXPECT_EQ(form->Image.Height(), 200);
  form->Image.Canvas().MoveTo(0, 0);
  EXPECT_TRUE(SamePixels(gdi::Surface(200, 200, 0xFFFFFF), CardPixels()));
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(DocumentTest, UndoRightAfterNewCardGivesBackTheNewCard) {
  BlankCard(30, 30);
  Choose(form->NewCard1);
  ASSERT_TRUE(form->Timer1.Tick());
  const gdi::Surface loaded = CardPixels();
  form->Image.Canvas().FillRect({0, 0, 10, 10});
  Choose(form->Annul1);
  EXPECT_TRUE(SamePixels(ReadBackBmp("Data/Land1/Edit1.bmp"), CardPixels()));
  EXPECT_TRUE(SamePixels(loaded, CardPixels()));
}

// The whole snapshot rule, one row per command of this editor that exists so far. Each runs
// once with Undo available and once without; beforehand the snapshot holds a 3 x 3 marker that
// no command draws and the card differs from it.
enum class Snapshot { kNone, kTaken, kRestored };
enum class UndoEffect { kEnables, kKeeps, kDisables };

struct RuleRow {
  const char* command;
  Snapshot snapshot;
  UndoEffect undo;
};

class SnapshotRuleTest : public DocumentTest {
 protected:
  void Run(const std::string& command) {
    TForm1& f = *form;
    if (command == "New Card") {
      Choose(f.NewCard1);
      ASSERT_TRUE(f.Timer1.Tick());
    } else if (command == "palette stamp") {
      f.BitBtn4.Click();
    } else if (command == "Edit1 stamp") {
      f.BitBtn2.Click();
    } else if (command == "figure button") {
      f.SpeedButton1.Click();
    } else if (command == "Catch") {
      f.Button4.Click();
    } else if (command == "card click") {
      f.Image.Click();
    } else if (command == "scroll box click") {
      f.ScrollBox1.Click();
    } else if (command == "-> Protected") {
      Choose(f.Protected1);
    } else if (command == "start-up") {
      f.Start.SetEnabled(true);
      ASSERT_TRUE(f.Start.Tick());
    } else if (command == "<< Undo") {
      Choose(f.Annul1);
    } else if (command == "New") {
      Choose(f.New1);
    } else if (command == "Open") {
      ASSERT_TRUE(testsupport::WriteBmp(File("open.bmp"), gdi::Surface(7, 5, 0x00FF00), 24));
      dialogs.AnswerFile(File("open.bmp").string(), 2);
      Choose(f.Open1);
    } else if (command == "Save") {
      f.DocumentPath = File("save.bmp").string();
      Choose(f.Save1);
    } else if (command == "Save as") {
      dialogs.AnswerFile(File("saveas.bmp").string());
      Choose(f.Saveas1);
    } else if (command == "Export") {
      dialogs.AnswerFile(File("export").string());
      Choose(f.ExportasOrvane1);
    } else if (command == "Print") {
      Choose(f.Print1);
    } else if (command == "Copy") {
      Choose(f.Copy1);
    } else if (command == "Cut") {
      Choose(f.Cut1);
    } else if (command == "Paste") {
      Choose(f.Paste1);
    } else if (command == "Paste2") {
      Choose(f.Paste21);
    } else if (command == "cursor moves") {
      for (TMenuItem* item : {&f.Height1, &f.Top1, &f.Left1, &f.Top2, &f.ResetCursor1}) {
        Choose(*item);
      }
    } else if (command == "view switch") {
      f.SpeedButton3.Click();
      f.SpeedButton2.Click();
    } else {
      FAIL() << "no such command " << command;
    }
  }
};

TEST_F(SnapshotRuleTest, EachCommandTakesASnapshotAndSetsUndoAsItsRowSays) {
  const RuleRow rows[] = {
      {"New Card", Snapshot::kTaken, UndoEffect::kEnables},
      {"palette stamp", Snapshot::kNone, UndoEffect::kEnables},
      {"Edit1 stamp", Snapshot::kNone, UndoEffect::kEnables},
      {"figure button", Snapshot::kNone, UndoEffect::kEnables},
      {"Catch", Snapshot::kNone, UndoEffect::kEnables},
      {"card click", Snapshot::kNone, UndoEffect::kEnables},
      {"scroll box click", Snapshot::kNone, UndoEffect::kEnables},
      {"-> Protected", Snapshot::kTaken, UndoEffect::kKeeps},
      {"start-up", Snapshot::kTaken, UndoEffect::kKeeps},
      {"<< Undo", Snapshot::kRestored, UndoEffect::kDisables},
      {"New", Snapshot::kNone, UndoEffect::kKeeps},
      {"Open", Snapshot::kNone, UndoEffect::kKeeps},
      {"Save", Snapshot::kNone, UndoEffect::kKeeps},
      {"Save as", Snapshot::kNone, UndoEffect::kKeeps},
      {"Export", Snapshot::kNone, UndoEffect::kKeeps},
      {"Print", Snapshot::kNone, UndoEffect::kKeeps},
      {"Copy", Snapshot::kNone, UndoEffect::kKeeps},
      {"Cut", Snapshot::kNone, UndoEffect::kKeeps},
      {"Paste", Snapshot::kNone, UndoEffect::kKeeps},
      {"Paste2", Snapshot::kNone, UndoEffect::kKeeps},
      {"cursor moves", Snapshot::kNone, UndoEffect::kKeeps},
      {"view switch", Snapshot::kNone, UndoEffect::kKeeps},
  };
  const gdi::Surface marker(3, 3, 0x123456);
  for (const RuleRow& row : rows) {
    for (const bool undo_before : {false, true}) {
      SCOPED_TRACE(std::string(row.command) + (undo_before ? ", Undo available" : ", no Undo"));
      SetCard(Golden("card"));
      form->Image53.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(marker));
      form->Annul1.SetEnabled(undo_before);
      Clipboard().Assign(graphics::TBitmap(Golden("stamp")));
      dialogs.Clear();

      Run(row.command);
      EXPECT_TRUE(ErrorBoxes().empty());

      // A disabled "<< Undo" cannot be chosen: it then does nothing.
      const bool unavailable = row.undo == UndoEffect::kDisables && !undo_before;
      const gdi::Surface& snapshot = form->Image53.Picture().Bitmap().Surface();
      switch (unavailable ? Snapshot::kNone : row.snapshot) {
        case Snapshot::kNone:
          EXPECT_TRUE(SamePixels(marker, snapshot));
          break;
        case Snapshot::kTaken:
          EXPECT_TRUE(SamePixels(CardPixels(), snapshot));
          EXPECT_FALSE(SamePixels(marker, snapshot));
          EXPECT_EQ(form->Image53.Width(), form->Image.Width());
          EXPECT_EQ(form->Image53.Height(), form->Image.Height());
          break;
        case Snapshot::kRestored:
          EXPECT_TRUE(SamePixels(marker, snapshot));
          EXPECT_TRUE(SamePixels(marker, CardPixels()));
          break;
      }
      const bool expected = row.undo == UndoEffect::kEnables    ? true
                            : row.undo == UndoEffect::kDisables ? false
                                                                : undo_before;
      EXPECT_EQ(form->Annul1.Enabled(), expected);
    }
  }
}

}  // namespace
}  // namespace pintora::testing
