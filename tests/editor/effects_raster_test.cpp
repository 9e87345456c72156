// The Effects menu's raster-pass effects: every effect against the result table on a card of at
// most 1000 pixels and on one larger in both directions, the copy mode each leaves for pastes
// and stamps, Undo, the colour dialogs, a metafile card, another program's data on the clipboard
// in the middle of a pass, a palette card, and the oracle's scenes of MERGECOPY.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMimeData>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "forms/clipboard.h"
#include "forms/image_view.h"
#include "gdi/constants.h"
#include "graphics/errors.h"
#include "graphics/picture.h"

namespace pintora::testing {
namespace {

using namespace forms;
using gdi::Pixel;
using gdi::Surface;

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBrush = PixelOf(kEffectBrush);

// What the user finds before choosing an effect.
enum class Restore : std::uint8_t { kNone, kTaken };
enum class Dialog : std::uint8_t { kNone, kBrush, kPen };

// The card's pixel (x, y) after the effect, from the card C before it.
using Result = std::function<Pixel(const Surface& c, int x, int y)>;

struct EffectRow {
  const char* name;
  TMenuItem TForm1::*item;
  Restore restore;
  Dialog dialog;
  int passes;
  gdi::Rop3 mode_after;
  Result small;  // at most 1000 pixels across or down
  Result large;  // more than 1000 both ways
};

[[nodiscard]] bool InBlock(int x, int y) {
  return x >= 1000 && y >= 1000;
}
[[nodiscard]] Pixel At(const Surface& c, int x, int y) {
  return c.At(x, y) & kWhite;
}

const Result kSame = [](const Surface& c, int x, int y) { return At(c, x, y); };
const Result kMasked = [](const Surface& c, int x, int y) { return At(c, x, y) & kBrush; };

// The result table, with a solid brush of kEffectBrush and every colour dialog cancelled.
const std::vector<EffectRow>& Rows() {
  static const std::vector<EffectRow> rows = {
      {"NormalCut", &TForm1::Normal1, Restore::kNone, Dialog::kNone, 1, gdi::SRCCOPY, kSame, kSame},
      {"CutBlack", &TForm1::Cutx1, Restore::kTaken, Dialog::kNone, 1, gdi::DSTINVERT,
       [](const Surface& c, int x, int y) { return ~At(c, x, y) & kWhite; },
       [](const Surface& c, int x, int y) {
         return InBlock(x, y) ? kWhite : ~At(c, x, y) & kWhite;
       }},
      {"ColorRefAllCopy", &TForm1::as1, Restore::kTaken, Dialog::kBrush, 1, gdi::MERGECOPY, kMasked,
       kMasked},
      {"ColorTramEffect", &TForm1::ColorTram1, Restore::kTaken, Dialog::kBrush, 4, gdi::DSTINVERT,
       [](const Surface& c, int x, int y) { return ~At(c, x, y) & kBrush; },
       [](const Surface& c, int x, int y) {
         return InBlock(x, y) ? kWhite : ~At(c, x, y) & kBrush;
       }},
      {"PenColorEffect", &TForm1::PenColorref1, Restore::kTaken, Dialog::kPen, 1, gdi::MERGECOPY,
       kMasked, kMasked},
      {"ColorTrCut", &TForm1::ColorrefCopy1, Restore::kTaken, Dialog::kNone, 1, gdi::MERGECOPY,
       kSame,
       [](const Surface& c, int x, int y) {
         return x >= 300 && y >= 300 ? At(c, x - 300, y - 300) & kBrush : At(c, x, y);
       }},
      {"TramAs2", &TForm1::as21, Restore::kTaken, Dialog::kNone, 1, gdi::SRCAND, kSame, kSame},
      {"TramAs3", &TForm1::as31, Restore::kTaken, Dialog::kNone, 1, gdi::SRCCOPY, kSame, kSame},
      {"TheBlack", &TForm1::as41, Restore::kTaken, Dialog::kNone, 1, gdi::BLACKNESS,
       [](const Surface&, int, int) { return Pixel{0}; },
       [](const Surface&, int, int) { return Pixel{0}; }},
  };
  return rows;
}

// A bitmap draw of S onto D under the copy modes the effects leave, with the solid brush.
[[nodiscard]] Pixel Combined(gdi::Rop3 mode, Pixel s, Pixel d) {
  switch (mode) {
    case gdi::SRCCOPY:
      return s;
    case gdi::DSTINVERT:
      return ~d & kWhite;
    case gdi::MERGECOPY:
      return s & kBrush;
    case gdi::SRCAND:
      return s & d;
    case gdi::BLACKNESS:
      return 0;
    default:
      ADD_FAILURE() << "no rule for copy mode " << mode;
      return 0;
  }
}

// The card after the picture is drawn at (left, top) under the mode.
[[nodiscard]] Surface DrawnOver(const Surface& card, const Surface& picture, int left, int top,
                                gdi::Rop3 mode) {
  return EffectsTest::Mapped(card, [&](int x, int y, Pixel d) {
    const int px = x - left, py = y - top;
    if (px < 0 || py < 0 || px >= picture.width() || py >= picture.height()) return d;
    return Combined(mode, picture.At(px, py) & kWhite, d);
  });
}

[[nodiscard]] Surface Stamp() {
  Surface stamp(37, 23);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 37; ++x) stamp.Set(x, y, Pixel((x * 7) << 16 | (y * 11) << 8 | 0x5A));
  }
  return stamp;
}

struct SizedRow {
  EffectRow row;
  int width;
  int height;
};

void PrintTo(const SizedRow& row, std::ostream* out) {
  *out << row.row.name << " on " << row.width << " x " << row.height;
}

class EffectTableTest : public EffectsTest, public ::testing::WithParamInterface<SizedRow> {
 protected:
  graphics::TCanvas& Card() { return form->Image.Canvas(); }
  void Run() {
    if (GetParam().row.dialog != Dialog::kNone) dialogs.AnswerCancel();
    Choose((*form).*GetParam().row.item);
  }
};

// The card that results, what is left behind (copy mode, clipboard, restore point, Undo), and
// the questions asked.
TEST_P(EffectTableTest, ChangesTheCardAsTheResultTableSays) {
  const EffectRow& row = GetParam().row;
  const int w = GetParam().width, h = GetParam().height;
  // An earlier restore point, on another card.
  BlankCard(60, 40);
  Choose(form->Protected1);
  CellCard(w, h);
  const Surface before = CellPixels(w, h);
  Card().Brush().SetColor(kEffectBrush);
  form->Annul1.SetEnabled(false);

  Run();

  const Result& result = w > 1000 && h > 1000 ? row.large : row.small;
  EXPECT_TRUE(SamePixels(Mapped(before, [&](int x, int y, Pixel) { return result(before, x, y); }),
                         CardPixels()));
  EXPECT_EQ(form->Image.Width(), w);
  EXPECT_EQ(form->Image.Height(), h);
  EXPECT_EQ(Card().CopyMode(), row.mode_after);
  EXPECT_EQ(Card().Brush().Color(), kEffectBrush);
  EXPECT_EQ(Card().Pen().Color(), graphics::clBlack);
  EXPECT_EQ(form->Annul1.Enabled(), row.restore == Restore::kTaken);
  EXPECT_TRUE(
      SamePixels(row.restore == Restore::kTaken ? before : Surface(60, 40), SnapshotPixels()));
  EXPECT_EQ(dialogs.ColorRequests().size(), row.dialog == Dialog::kNone ? 0u : 1u);
  EXPECT_TRUE(ErrorBoxes().empty());
  if (row.passes == 1) {
    // The card as it was, put there without being encoded: it still shares the pixels of the
    // restore point taken from the same card.
    const auto copy = Clipboard().GetBitmap();
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(SamePixels(before, *copy));
    if (row.restore == Restore::kTaken) {
      EXPECT_TRUE(copy->SharesPixelsWith(SnapshotPixels()));
    }
  }
}

// Pastes and stamps go through the copy mode the effect left, until Undo brings a new canvas
// (and, after "Normal Cut", the earlier restore point).
TEST_P(EffectTableTest, PasteAndStampCombineByTheCopyModeLeftAndUndoGoesBack) {
  const EffectRow& row = GetParam().row;
  const int w = GetParam().width, h = GetParam().height;
  BlankCard(60, 40);
  Choose(form->Protected1);
  CellCard(w, h);
  const Surface before = CellPixels(w, h);
  Card().Brush().SetColor(kEffectBrush);
  Run();
  const Surface after = CardPixels();

  Clipboard().Assign(graphics::TBitmap(Stamp()));
  Choose(form->Paste21);
  const Surface pasted = DrawnOver(after, Stamp(), 10, 20, row.mode_after);
  EXPECT_TRUE(SamePixels(pasted, CardPixels()));

  // "Texture 1" at the cursor, (0, 0).
  form->BitBtn3.Click();
  const Surface& texture = form->Image5.Picture().Bitmap().Surface();
  EXPECT_TRUE(SamePixels(DrawnOver(pasted, texture, 0, 0, row.mode_after), CardPixels()));

  Choose(form->Annul1);
  EXPECT_TRUE(SamePixels(row.restore == Restore::kTaken ? before : Surface(60, 40), CardPixels()));
  EXPECT_EQ(Card().CopyMode(), gdi::SRCCOPY);
  EXPECT_FALSE(form->Annul1.Enabled());
}

std::vector<SizedRow> SizedRows() {
  std::vector<SizedRow> rows;
  for (const EffectRow& row : Rows()) {
    rows.push_back({row, 200, 200});
    rows.push_back({row, 1200, 1100});
  }
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTableTest, ::testing::ValuesIn(SizedRows()),
                         [](const auto& info) {
                           return std::string(info.param.row.name) + "_" +
                                  std::to_string(info.param.width);
                         });

// A metafile card has no canvas: each effect reports it once, where it first needs the canvas,
// and keeps what it did before (the restore point, Undo, the copy on the clipboard).
TEST_F(EffectsTest, OnAMetafileCardEachEffectReportsOnceAndKeepsWhatRanBefore) {
  for (const EffectRow& row : Rows()) {
    SCOPED_TRACE(row.name);
    BlankCard(60, 40);
    Choose(form->Protected1);
    MetafileCard();
    form->Annul1.SetEnabled(false);
    Clipboard().Clear();
    dialogs.Clear();
    const std::size_t colour_questions = dialogs.ColorRequests().size();

    Choose((*form).*row.item);

    EXPECT_EQ(ErrorBoxes(),
              std::vector<std::string>{std::string(graphics::texts::kCannotChangePicture) + "."});
    // Reading the seed fails first.
    EXPECT_EQ(dialogs.ColorRequests().size(), colour_questions);
    EXPECT_EQ(form->Annul1.Enabled(), row.restore == Restore::kTaken);
    ASSERT_NE(form->Image53.Picture().Graphic(), nullptr);
    EXPECT_EQ(form->Image53.Picture().Graphic()->Kind(), row.restore == Restore::kTaken
                                                             ? graphics::GraphicKind::kMetafile
                                                             : graphics::GraphicKind::kBitmap);
    // Those with a dialog first stop at reading the brush colour, before any copy.
    const bool copied = row.dialog == Dialog::kNone || row.passes > 1;
    EXPECT_EQ(Clipboard().HasFormat(CF_METAFILEPICT), copied);
    EXPECT_EQ(form->Image.Picture().Graphic()->Kind(), graphics::GraphicKind::kMetafile);
  }
}

// Choosing a colour in the dialogs: "Color-ref All Copy" masks with it and keeps it as the
// brush; "Pen-Color Effect" opens at the brush colour, makes the pen that colour and masks with
// the brush; "Color Tram-Effect" asks while the card is already inverted.
TEST_F(EffectsTest, TheColourDialogsSeedWithTheBrushAndSetTheirTarget) {
  const Surface before = CellPixels(200, 200);
  const graphics::TColor red = graphics::clRed;
  const Pixel red_pixel = PixelOf(red);

  CellCard(200, 200);
  form->Image.Canvas().Brush().SetColor(kEffectBrush);
  dialogs.AnswerColor(red);
  Choose(form->as1);
  EXPECT_EQ(dialogs.ColorRequests().back().color, kEffectBrush);
  EXPECT_EQ(form->Image.Canvas().Brush().Color(), red);
  EXPECT_TRUE(
      SamePixels(Mapped(before, [&](int, int, Pixel c) { return c & red_pixel; }), CardPixels()));

  CellCard(200, 200);
  form->Image.Canvas().Brush().SetColor(kEffectBrush);
  dialogs.AnswerColor(red);
  Choose(form->PenColorref1);
  EXPECT_EQ(dialogs.ColorRequests().back().color, kEffectBrush);
  EXPECT_EQ(form->Image.Canvas().Pen().Color(), red);
  EXPECT_EQ(form->Image.Canvas().Brush().Color(), kEffectBrush);
  EXPECT_TRUE(
      SamePixels(Mapped(before, [&](int, int, Pixel c) { return c & kBrush; }), CardPixels()));

  CellCard(200, 200);
  Surface seen;
  dialogs.AnswerColor(red, [&](TCustomColors&) { seen = CardPixels(); });
  Choose(form->ColorTram1);
  EXPECT_TRUE(SamePixels(Mapped(before, [](int, int, Pixel c) { return ~c & kWhite; }), seen));
  EXPECT_TRUE(
      SamePixels(Mapped(before, [&](int, int, Pixel c) { return ~c & red_pixel; }), CardPixels()));
  EXPECT_TRUE(ErrorBoxes().empty());
}

// With the white brush of a new canvas, Cancel leaves "Color-ref All Copy" nothing to mask.
TEST_F(EffectsTest, ColorRefAllCopyCancelledWithTheDefaultBrushChangesNoPixel) {
  CellCard(200, 200);
  dialogs.AnswerCancel();
  Choose(form->as1);
  EXPECT_TRUE(SamePixels(CellPixels(200, 200), CardPixels()));
  EXPECT_EQ(form->Image.Canvas().Brush().Color(), graphics::clWhite);
  EXPECT_EQ(form->Image.Canvas().CopyMode(), gdi::MERGECOPY);
}

// The passes whose pixels come out as they went in leave the card on the memory the clipboard
// and the restore point hold, and with the same content stamp, so the clipboard still knows the
// card as its own picture; "Normal Cut" draws the copy back over the white card by sharing it.
TEST_F(EffectsTest, PassesThatKeepThePixelsKeepTheirMemory) {
  const std::pair<const char*, TMenuItem TForm1::*> commands[] = {
      {"Tram-As2", &TForm1::as21}, {"Tram-As3", &TForm1::as31}, {"Normal Cut", &TForm1::Normal1}};
  for (const auto& [name, item] : commands) {
    SCOPED_TRACE(name);
    CellCard(1200, 1100);
    Choose((*form).*item);
    EXPECT_TRUE(SamePixels(CellPixels(1200, 1100), CardPixels()));
    const auto copy = Clipboard().GetBitmap();
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(copy->SharesPixelsWith(CardPixels()));
    if (item != &TForm1::Normal1) {
      EXPECT_TRUE(Clipboard().HoldsOwnBitmapOf(CardPixels()));
    }
  }
}

// Another program takes the clipboard right after each copy, as it may between the two halves
// of a pass: the drawing back then draws nothing and reports nothing.
TEST_F(EffectsTest, ForeignDataOnTheClipboardInTheMiddleOfAPassDrawsNothing) {
  QClipboard* system = QApplication::clipboard();
  bool replacing = false;
  const auto connection = QObject::connect(system, &QClipboard::dataChanged, [&] {
    if (replacing || !Clipboard().HasFormat(CF_BITMAP)) return;
    replacing = true;
    system->setText("from another program");
    replacing = false;
  });
  const Surface before = CellPixels(200, 200);

  CellCard(200, 200);
  Choose(form->Normal1);
  EXPECT_TRUE(SamePixels(Surface(200, 200, kWhite), CardPixels()));

  // A card of at most 1000 pixels is changed only by the drawing back.
  CellCard(200, 200);
  Choose(form->Cutx1);
  EXPECT_TRUE(SamePixels(before, CardPixels()));
  CellCard(200, 200);
  Choose(form->as41);
  EXPECT_TRUE(SamePixels(before, CardPixels()));

  QObject::disconnect(connection);
  EXPECT_EQ(system->text(), "from another program");
  EXPECT_TRUE(ErrorBoxes().empty());
}

// A card read from a palette file holds true colours: the operations act on the red, green and
// blue of each pixel's colour, not on its palette index.
TEST_F(EffectsTest, APaletteCardIsInvertedColourByColour) {
  // A 4 x 1 file of 8 bits per pixel, indices 0 to 3 into four colours.
  const std::vector<std::uint8_t> colours = {0x10, 0x20, 0x30, 0, 0xFF, 0x00, 0x80, 0,
                                             0x01, 0x02, 0x04, 0, 0xF0, 0xF0, 0xF0, 0};
  std::string bytes = "BM";
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [&](std::uint16_t v) {
    bytes.push_back(char(v & 0xFF));
    bytes.push_back(char(v >> 8));
  };
  put32(14 + 40 + 16 + 4);
  put32(0);
  put32(14 + 40 + 16);
  put32(40);
  put32(4);
  put32(1);
  put16(1);
  put16(8);
  put32(0);
  put32(4);
  put32(0);
  put32(0);
  put32(4);
  put32(0);
  bytes.append(colours.begin(), colours.end());
  bytes.append({0, 1, 2, 3});
  const auto file = File("palette.bmp");
  {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }
  form->Image.Picture().LoadFromFile(file.string());

  Choose(form->Cutx1);

  // The table's entries are blue, green, red.
  const Pixel expected[] = {~Pixel{0x302010} & kWhite, ~Pixel{0x8000FF} & kWhite,
                            ~Pixel{0x040201} & kWhite, ~Pixel{0xF0F0F0} & kWhite};
  ASSERT_EQ(CardPixels().width(), 4);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(CardPixels().At(x, 0) & kWhite, expected[x]) << x;
}

// MERGECOPY's pattern as GDI lays it: a solid brush, a hatch (the hatch colour on its lines,
// the inverse colour between them) and a clear brush (the source unmasked), on the whole card
// and on "Color-tr Cut"'s shifted block.
TEST_F(EffectsTest, MergeCopyEffectsMatchTheOraclesScenes) {
  struct Scene {
    const char* name;
    TMenuItem TForm1::*item;
    int width, height;
    graphics::TBrushStyle style;
  };
  const Scene scenes[] = {
      {"merge-solid-200", &TForm1::as1, 200, 200, graphics::bsSolid},
      {"merge-hatch-200", &TForm1::as1, 200, 200, graphics::bsBDiagonal},
      {"merge-solid-1200", &TForm1::as1, 1200, 1100, graphics::bsSolid},
      {"merge-hatch-1200", &TForm1::as1, 1200, 1100, graphics::bsBDiagonal},
      {"merge-hatch-1200", &TForm1::PenColorref1, 1200, 1100, graphics::bsBDiagonal},
      {"trcut-solid-1200", &TForm1::ColorrefCopy1, 1200, 1100, graphics::bsSolid},
      {"trcut-hatch-1200", &TForm1::ColorrefCopy1, 1200, 1100, graphics::bsBDiagonal},
      {"trcut-clear-1200", &TForm1::ColorrefCopy1, 1200, 1100, graphics::bsClear},
  };
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    CellCard(scene.width, scene.height);
    graphics::TBrush& brush = form->Image.Canvas().Brush();
    brush.SetStyle(scene.style);
    if (scene.style != graphics::bsClear) brush.SetColor(kEffectBrush);
    if (scene.item != &TForm1::ColorrefCopy1) dialogs.AnswerCancel();
    Choose((*form).*scene.item);
    EXPECT_TRUE(CardMatchesScene(scene.name));
  }
}

// Runs the event loop as the program does, waiting for events, for a while: the card shows its
// changes when the loop is about to wait.
void RunEventLoop(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Counts the paints of one widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QObject* watched) : watched_(watched) {}
  int paints = 0;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (object == watched_ && event->type() == QEvent::Paint) ++paints;
    return false;
  }

 private:
  QObject* watched_;
};

// However many passes and pixels a command has, the card on screen is repainted once, when the
// command has ended.
TEST_F(EffectsTest, EachCommandRepaintsTheCardOnce) {
  ASSERT_TRUE(form->Start.Tick());
  form->SetWindowState(wsNormal);
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
  PaintCounter counter(&form->Image.View());
  qApp->installEventFilter(&counter);
  CellCard(600, 400);
  RunEventLoop(50);
  const std::pair<const char*, TMenuItem TForm1::*> commands[] = {
      {"Cut Black", &TForm1::Cutx1},
      {"Color Tram-Effect", &TForm1::ColorTram1},
      {"Especially Light", &TForm1::Light1},
      {"Etas", &TForm1::Etas1}};
  for (const auto& [name, item] : commands) {
    SCOPED_TRACE(name);
    counter.paints = 0;
    dialogs.AnswerCancel();
    Choose((*form).*item);
    EXPECT_EQ(counter.paints, 0);  // nothing paints while the command runs
    RunEventLoop(50);
    EXPECT_EQ(counter.paints, 1);
  }
  qApp->removeEventFilter(&counter);
  form->Hide();
}

}  // namespace
}  // namespace pintora::testing
