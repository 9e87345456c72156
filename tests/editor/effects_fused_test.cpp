// "Etas" and "Color Tram-Effect" make the passes after their dialogs in one go and leave their
// last clipboard picture to be made when it is read. The passes run one by one are the
// reference: for every case of the table both ways are run from the same start, and everything
// a user or another program can see afterwards must be the same to the bit (the card, the
// clipboard's picture read back, the restore point, the copy mode, brush and pen, Undo, the
// random source), while the fused way must be taken exactly where it is proven. Then the
// deferred picture read only after the card was drawn on, after Undo, and as another program
// reads it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QObject>

#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "effects_fixture.h"
#include "forms/clipboard.h"
#include "forms/clipboard_mime.h"
#include "gdi/constants.h"
#include "pass_fusion.h"
#include "support/bmp.h"

namespace pintora::testing {
namespace {

using namespace forms;
using gdi::Pixel;
using gdi::Surface;

enum class Command : std::uint8_t { kEtas, kTram };
// Small, large, at most 1000 rows, just 1000 both ways (no block), 1001 both ways (a block of
// one pixel), and read from a palette file.
enum class Card : std::uint8_t { kSmall, kLarge, kWideShort, kAtTheBlock, kOverTheBlock, kPalette };
// A colour chosen, Cancel, a hatch with a colour chosen, the clear brush with Cancel.
enum class Answer : std::uint8_t { kChosenColour, kCancel, kHatchedBrush, kClearBrush };
// What happens besides the command: another program taking the clipboard as soon as we put a
// bitmap there, every time or only the first time, or once while the dialog is open; a New Card
// load while the dialog is open.
enum class Meanwhile : std::uint8_t {
  kNothing,
  kClipboardTakenAtOnce,
  kClipboardTakenAtTheFirstCopy,
  kClipboardTakenInDialog,
  kCardReplacedInDialog
};

struct FusedCase {
  const char* name;
  Command command;
  Card card;
  Answer answer;
  Meanwhile meanwhile;
  // Whether the passes are made in one go, leaving the clipboard's picture unmade.
  bool fused;
};

void PrintTo(const FusedCase& c, std::ostream* out) {
  *out << c.name;
}

using enum Command;
using enum Card;
using enum Answer;
using enum Meanwhile;

const FusedCase kCases[] = {
    {"EtasSmallChosen", kEtas, kSmall, kChosenColour, kNothing, true},
    {"EtasSmallCancelled", kEtas, kSmall, kCancel, kNothing, true},
    {"EtasLargeChosen", kEtas, kLarge, kChosenColour, kNothing, true},
    {"EtasWideShortChosen", kEtas, kWideShort, kChosenColour, kNothing, true},
    {"EtasPaletteChosen", kEtas, kPalette, kChosenColour, kNothing, true},
    {"EtasOverTheBlockChosen", kEtas, kOverTheBlock, kChosenColour, kNothing, true},
    {"EtasHatched", kEtas, kLarge, kHatchedBrush, kNothing, false},
    {"EtasClearBrush", kEtas, kLarge, kClearBrush, kNothing, false},
    {"EtasClipboardTakenAtOnce", kEtas, kLarge, kChosenColour, kClipboardTakenAtOnce, false},
    {"EtasClipboardTakenAtTheFirstCopy", kEtas, kLarge, kChosenColour,
     kClipboardTakenAtTheFirstCopy, false},
    {"EtasClipboardTakenInDialog", kEtas, kSmall, kCancel, kClipboardTakenInDialog, true},
    {"EtasCardReplacedInDialog", kEtas, kLarge, kCancel, kCardReplacedInDialog, false},
    {"TramSmallChosen", kTram, kSmall, kChosenColour, kNothing, true},
    {"TramSmallCancelled", kTram, kSmall, kCancel, kNothing, true},
    {"TramLargeChosen", kTram, kLarge, kChosenColour, kNothing, true},
    {"TramWideShortChosen", kTram, kWideShort, kChosenColour, kNothing, true},
    {"TramPaletteChosen", kTram, kPalette, kChosenColour, kNothing, true},
    {"TramAtTheBlockChosen", kTram, kAtTheBlock, kChosenColour, kNothing, true},
    {"TramOverTheBlockChosen", kTram, kOverTheBlock, kChosenColour, kNothing, true},
    {"TramHatched", kTram, kLarge, kHatchedBrush, kNothing, false},
    {"TramClearBrush", kTram, kSmall, kClearBrush, kNothing, false},
    {"TramClipboardTakenAtOnce", kTram, kLarge, kChosenColour, kClipboardTakenAtOnce, false},
    // The first pass drew nothing back: the picture is made from the card, not the restore point.
    {"TramClipboardTakenAtTheFirstCopy", kTram, kLarge, kChosenColour,
     kClipboardTakenAtTheFirstCopy, true},
    {"TramClipboardTakenInDialog", kTram, kLarge, kChosenColour, kClipboardTakenInDialog, true},
    {"TramCardReplacedInDialog", kTram, kLarge, kCancel, kCardReplacedInDialog, true},
};

const FusedCase& CaseNamed(std::string_view name) {
  for (const FusedCase& c : kCases) {
    if (name == c.name) return c;
  }
  ADD_FAILURE() << "no case " << name;
  return kCases[0];
}

constexpr graphics::TColor kChosen = Rgb(0xF0, 0x9C, 0x6A);
constexpr std::uint32_t kSeed = 777;

// Everything the command leaves that anyone can see.
struct Outcome {
  Surface card;
  std::optional<Surface> clipboard;
  QString clipboard_text;
  Surface snapshot;
  gdi::Rop3 copy_mode = 0;
  graphics::TColor brush = 0;
  graphics::TBrushStyle brush_style = graphics::bsSolid;
  graphics::TColor pen = 0;
  bool undo = false;
  std::uint64_t random = 0;
  std::size_t colour_requests = 0;
  std::size_t error_boxes = 0;
};

// Where two surfaces first differ in any of the 32 bits, or success.
::testing::AssertionResult SameBits(const Surface& expected, const Surface& actual) {
  if (expected.width() != actual.width() || expected.height() != actual.height()) {
    return ::testing::AssertionFailure()
           << "sizes " << expected.width() << " x " << expected.height() << " and "
           << actual.width() << " x " << actual.height();
  }
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (expected.At(x, y) != actual.At(x, y)) {
        return ::testing::AssertionFailure()
               << "first difference at (" << x << ", " << y << "): " << expected.At(x, y)
               << " expected, " << actual.At(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// An 8-bit file of 64 x 40 pixels whose 256 table entries are all different colours.
std::string PaletteFile() {
  const int w = 64, h = 40;
  std::string bytes = "BM";
  const auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
  };
  const auto put16 = [&](std::uint16_t v) {
    bytes.push_back(char(v & 0xFF));
    bytes.push_back(char(v >> 8));
  };
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  put32(offset + w * h);
  put32(0);
  put32(offset);
  put32(40);
  put32(w);
  put32(h);
  put16(1);
  put16(8);
  for (std::uint32_t v : {0u, std::uint32_t(w * h), 0u, 0u, 256u, 0u}) put32(v);
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(char(i * 7));
    bytes.push_back(char(255 - i));
    bytes.push_back(char(i * 13 + 5));
    bytes.push_back(0);
  }
  for (int i = 0; i < w * h; ++i) bytes.push_back(char((i * 31 + i / w) % 256));
  return bytes;
}

// Whether the clipboard holds our bitmap with its pixels not made yet.
bool ClipboardPictureDeferred() {
  const auto* ours = dynamic_cast<const BitmapMimeData*>(QApplication::clipboard()->mimeData());
  return ours != nullptr && ours->BuiltPixels() == nullptr;
}

class FusedPassesTest : public EffectsTest {
 protected:
  enum class PassFusion : std::uint8_t { kOff, kOn };

  void SetUp() override {
    EffectsTest::SetUp();
    form->SetClientWidth(400);
    form->SetClientHeight(300);
  }
  void TearDown() override {
    SetPassFusionEnabled(true);
    EffectsTest::TearDown();
  }

  void StartCard(Card card) {
    switch (card) {
      case kSmall:
        CellCard(230, 170);
        break;
      case kLarge:
        CellCard(1230, 1105);
        break;
      case kWideShort:
        CellCard(1500, 600);
        break;
      case kAtTheBlock:
        CellCard(1000, 1000);
        break;
      case kOverTheBlock:
        CellCard(1001, 1001);
        break;
      case kPalette: {
        const auto file = File("palette.bmp");
        std::ofstream(file, std::ios::binary) << PaletteFile();
        form->Image.Picture().LoadFromFile(file.string());
        break;
      }
    }
  }

  // The command from a new start: the card, a default canvas, an empty clipboard, the seed.
  Outcome Run(const FusedCase& c, PassFusion fusion, bool* deferred = nullptr) {
    SetPassFusionEnabled(fusion == PassFusion::kOn);
    Clipboard().Clear();
    StartCard(c.card);
    form->Random.Seed(kSeed);
    if (c.answer == kHatchedBrush) form->Image.Canvas().Brush().SetStyle(graphics::bsBDiagonal);
    if (c.answer == kClearBrush) form->Image.Canvas().Brush().SetStyle(graphics::bsClear);
    QClipboard* system = QApplication::clipboard();
    bool replacing = false;
    QMetaObject::Connection taker;
    int takes_left = c.meanwhile == kClipboardTakenAtOnce           ? 1000
                     : c.meanwhile == kClipboardTakenAtTheFirstCopy ? 1
                                                                    : 0;
    if (takes_left > 0) {
      taker = QObject::connect(system, &QClipboard::dataChanged, [&] {
        if (replacing || takes_left == 0 || !Clipboard().HasFormat(CF_BITMAP)) return;
        --takes_left;
        replacing = true;
        system->setText("from another program");
        replacing = false;
      });
    }
    const std::size_t requests_before = dialogs.ColorRequests().size();
    if (c.meanwhile == kClipboardTakenInDialog || c.meanwhile == kCardReplacedInDialog) {
      dialogs.Answer([&, meanwhile = c.meanwhile](const ModalQuestion&) {
        if (meanwhile == kClipboardTakenInDialog) {
          system->setText("taken while the dialog was open");
        } else {
          CellCard(700, 1300);
        }
        return IDCANCEL;
      });
    } else if (c.answer == kCancel || c.answer == kClearBrush) {
      dialogs.AnswerCancel();
    } else {
      dialogs.AnswerColor(kChosen);
    }
    Choose(c.command == kEtas ? form->Etas1 : form->ColorTram1);
    QObject::disconnect(taker);
    if (deferred != nullptr) *deferred = ClipboardPictureDeferred();

    Outcome out;
    graphics::TCanvas& canvas = form->Image.Canvas();
    out.card = Surface(CardPixels());
    out.clipboard = Clipboard().GetBitmap();
    out.clipboard_text = system->text();
    out.snapshot = SnapshotPixels();
    out.copy_mode = canvas.CopyMode();
    out.brush = canvas.Brush().Color();
    out.brush_style = canvas.Brush().Style();
    out.pen = canvas.Pen().Color();
    out.undo = form->Annul1.Enabled();
    out.random = form->Random.State();
    out.colour_requests = dialogs.ColorRequests().size() - requests_before;
    out.error_boxes = ErrorBoxes().size();
    return out;
  }
};

class FusedPassesTableTest : public FusedPassesTest,
                             public ::testing::WithParamInterface<FusedCase> {};

TEST_P(FusedPassesTableTest, LeavesWhatThePassesOneByOneLeave) {
  const FusedCase& c = GetParam();
  bool plain_deferred = true;
  const Outcome plain = Run(c, PassFusion::kOff, &plain_deferred);
  bool fused_deferred = false;
  const Outcome fused = Run(c, PassFusion::kOn, &fused_deferred);

  EXPECT_FALSE(plain_deferred);
  EXPECT_EQ(fused_deferred, c.fused) << "the passes were made in one go where not expected, or "
                                        "not where expected";
  EXPECT_TRUE(SameBits(plain.card, fused.card)) << "card";
  ASSERT_EQ(plain.clipboard.has_value(), fused.clipboard.has_value());
  if (plain.clipboard) {
    EXPECT_TRUE(SameBits(*plain.clipboard, *fused.clipboard)) << "clipboard";
  }
  EXPECT_EQ(plain.clipboard_text, fused.clipboard_text);
  EXPECT_TRUE(SameBits(plain.snapshot, fused.snapshot)) << "restore point";
  EXPECT_EQ(plain.copy_mode, fused.copy_mode);
  EXPECT_EQ(plain.brush, fused.brush);
  EXPECT_EQ(plain.brush_style, fused.brush_style);
  EXPECT_EQ(plain.pen, fused.pen);
  EXPECT_EQ(plain.undo, fused.undo);
  EXPECT_EQ(plain.random, fused.random);
  EXPECT_EQ(plain.colour_requests, 1u);
  EXPECT_EQ(fused.colour_requests, 1u);
  EXPECT_EQ(plain.error_boxes, fused.error_boxes);

  // Undo gives back the same restore point both ways.
  Choose(form->Annul1);
  EXPECT_TRUE(SameBits(plain.snapshot, CardPixels()));
}

INSTANTIATE_TEST_SUITE_P(Cases, FusedPassesTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// When the deferred picture is first read: after the card was drawn on, after Undo and a
// drawing on the card it gave back, and by another program, which asks for a BMP file.
enum class ReadAfter : std::uint8_t { kDrawing, kUndoAndDrawing, kOtherProgram };

TEST_F(FusedPassesTest, TheDeferredPictureIsTheCardAtTheStartOfTheLastPassWhenEverRead) {
  for (const std::string_view name :
       {"EtasSmallChosen", "EtasLargeChosen", "TramSmallChosen", "TramLargeChosen"}) {
    const FusedCase& c = CaseNamed(name);
    const Outcome plain = Run(c, PassFusion::kOff);
    ASSERT_TRUE(plain.clipboard.has_value());
    for (const ReadAfter read :
         {ReadAfter::kDrawing, ReadAfter::kUndoAndDrawing, ReadAfter::kOtherProgram}) {
      SCOPED_TRACE(std::string(c.name) + " read " + std::to_string(int(read)));
      SetPassFusionEnabled(true);
      Clipboard().Clear();
      StartCard(c.card);
      form->Random.Seed(kSeed);
      Choose(form->Protected1);
      dialogs.AnswerColor(kChosen);
      Choose(c.command == kEtas ? form->Etas1 : form->ColorTram1);
      ASSERT_TRUE(ClipboardPictureDeferred());
      // Nothing has these pixels before they are made.
      EXPECT_FALSE(Clipboard().HoldsOwnBitmapOf(CardPixels()));
      if (read == ReadAfter::kUndoAndDrawing) Choose(form->Annul1);
      if (read != ReadAfter::kOtherProgram) {
        graphics::TCanvas& canvas = form->Image.Canvas();
        canvas.Brush().SetColor(graphics::clBlack);
        canvas.FillRect({0, 0, CardPixels().width(), CardPixels().height() / 2});
        const std::optional<Surface> read_back = Clipboard().GetBitmap();
        ASSERT_TRUE(read_back.has_value());
        EXPECT_TRUE(SameBits(*plain.clipboard, *read_back));
        EXPECT_TRUE(Clipboard().HoldsOwnBitmapOf(*read_back));
        EXPECT_FALSE(ClipboardPictureDeferred());
      } else {
        const QByteArray file = QApplication::clipboard()->mimeData()->data("image/bmp");
        const std::optional<Surface> decoded =
            testsupport::DecodeBmp(std::string(file.constData(), std::size_t(file.size())));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_TRUE(SamePixels(*plain.clipboard, *decoded));
      }
    }
  }
}

// A picture left deferred and replaced by the next copy is never made; the copy is the card.
TEST_F(FusedPassesTest, ACopyReplacesTheDeferredPictureUnmade) {
  const FusedCase& c = CaseNamed("EtasLargeChosen");
  (void)Run(c, PassFusion::kOn);
  Clipboard().Clear();
  StartCard(c.card);
  Choose(form->Protected1);
  dialogs.AnswerColor(kChosen);
  Choose(form->Etas1);
  ASSERT_TRUE(ClipboardPictureDeferred());
  Choose(form->Copy1);
  EXPECT_FALSE(ClipboardPictureDeferred());
  EXPECT_TRUE(Clipboard().HoldsOwnBitmapOf(CardPixels()));
}

}  // namespace
}  // namespace pintora::testing
