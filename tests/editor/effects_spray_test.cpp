// The random pixel effects: for a fixed seed the exact pixels each spray sets, on a card smaller
// than the window's client area and on one larger; "Etas" on a 200 x 200 card; "Canvas
// Brush-Pixels" through each answer of its question and its colour dialog; Undo; a metafile
// card.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "effects_fixture.h"
#include "gdi/constants.h"
#include "graphics/errors.h"

namespace pintora::testing {
namespace {

using namespace forms;
using gdi::Pixel;
using gdi::Surface;

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kGrey = 0x808080;
constexpr Pixel kBluePixel = 0x0000FF;  // red 0, green 0, blue 255
constexpr std::uint64_t kSeed = 424242;

// The editor's generator, written out again from its definition.
struct Draws {
  std::uint64_t state;
  std::int32_t Below(std::int32_t n) {
    if (n == 0) return 0;
    state = state * 22695477u + 1u;
    return std::int32_t((state >> 32) & 0x7FFFFFFFu) % n;
  }
};

// 0 to 10 white, 11 to 15 black.
constexpr std::array<Pixel, 16> kLight = {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite,
                                          kWhite, kWhite, kWhite, kWhite, kWhite, 0,
                                          0,      0,      0,      0};
// 1 blue, the rest black.
constexpr std::array<Pixel, 16> kEtas = {0, kBluePixel, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// `sprays` sprays of 9999 pixels over a client area of cw x ch onto the card: x, y and, for a
// table, its index, pixel after pixel.
void Spray(Surface& card, Draws& draws, int sprays, int cw, int ch, std::span<const Pixel> colors) {
  for (int s = 0; s < sprays; ++s) {
    for (int i = 0; i < 9999; ++i) {
      const int x = draws.Below(cw);
      const int y = draws.Below(ch);
      const Pixel color = colors.size() == 1 ? colors[0] : colors[draws.Below(16)];
      if (x < card.width() && y < card.height()) card.Set(x, y, color);
    }
  }
}

class SprayTest : public EffectsTest {
 protected:
  static constexpr int kClientWidth = 300;
  static constexpr int kClientHeight = 200;

  void SetUp() override {
    EffectsTest::SetUp();
    form->SetClientWidth(kClientWidth);
    form->SetClientHeight(kClientHeight);
    SeedWith(kSeed);
  }
  void SeedWith(std::uint64_t seed) {
    // The state itself, as a seed in whole seconds gives it.
    form->Random.Seed(std::uint32_t(seed));
  }
  void GreyCard(int w, int h) { SetCard(Surface(w, h, kGrey)); }
  // The message boxes asked so far, as text, caption and style.
  [[nodiscard]] std::vector<std::string> Boxes() const {
    std::vector<std::string> boxes;
    for (const ModalQuestion& q : dialogs.Asked()) {
      if (q.kind != ModalQuestion::Kind::MessageBox) continue;
      boxes.push_back(q.text + "|" + q.caption + "|" + std::to_string(q.flags));
    }
    return boxes;
  }
};

// Every spray lands where the seed says; a card smaller than the client area keeps only what
// lands on it, a larger one gets nothing beyond the client area's size.
TEST_F(SprayTest, EspeciallyLightSetsTheSeedsPixels) {
  struct Case {
    int width, height;
  };
  for (const Case c : {Case{120, 90}, Case{400, 300}, Case{300, 200}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    GreyCard(c.width, c.height);
    SeedWith(kSeed);
    form->Annul1.SetEnabled(false);

    Choose(form->Light1);

    Surface expected(c.width, c.height, kGrey);
    Draws draws{kSeed};
    Spray(expected, draws, 3, kClientWidth, kClientHeight, kLight);
    EXPECT_TRUE(SamePixels(expected, CardPixels()));
    EXPECT_EQ(form->Random.State(), draws.state);
    int beyond = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        if ((x >= kClientWidth || y >= kClientHeight) && (CardPixels().At(x, y) & kWhite) != kGrey)
          ++beyond;
      }
    }
    EXPECT_EQ(beyond, 0);
    EXPECT_TRUE(form->Annul1.Enabled());
    EXPECT_TRUE(SamePixels(Surface(c.width, c.height, kGrey), SnapshotPixels()));
    // The pen, the brush and the copy mode play no part.
    EXPECT_EQ(form->Image.Canvas().CopyMode(), gdi::SRCCOPY);

    Choose(form->Annul1);
    EXPECT_TRUE(SamePixels(Surface(c.width, c.height, kGrey), CardPixels()));
  }
  EXPECT_TRUE(Boxes().empty());
}

// The spray ignores the copy mode an effect left behind.
TEST_F(SprayTest, ASpraySetsPixelsPastTheCopyModeLeftBehind) {
  GreyCard(120, 90);
  form->Image.Canvas().SetCopyMode(gdi::BLACKNESS);
  Choose(form->Light1);
  Surface expected(120, 90, kGrey);
  Draws draws{kSeed};
  Spray(expected, draws, 3, kClientWidth, kClientHeight, kLight);
  EXPECT_TRUE(SamePixels(expected, CardPixels()));
}

// "Etas": C AND P1 (the dialog's colour), moved one pixel right and down over white, masked to
// its blue, then nine sprays of black and blue; the brush ends blue and the copy mode MERGECOPY.
TEST_F(SprayTest, EtasOnA200By200Card) {
  CellCard(200, 200);
  const Surface before = CellPixels(200, 200);
  const graphics::TColor chosen = Rgb(0xFF, 0xFF, 0x7F);
  dialogs.AnswerColor(chosen);
  form->Annul1.SetEnabled(false);

  Choose(form->Etas1);

  Surface expected = Mapped(before, [&](int x, int y, Pixel) -> Pixel {
    if (x == 0 || y == 0) return kBluePixel;
    return before.At(x - 1, y - 1) & PixelOf(chosen) & kBluePixel;
  });
  Draws draws{kSeed};
  Spray(expected, draws, 9, kClientWidth, kClientHeight, kEtas);
  EXPECT_TRUE(SamePixels(expected, CardPixels()));
  EXPECT_EQ(form->Random.State(), draws.state);

  ASSERT_EQ(dialogs.ColorRequests().size(), 1u);
  EXPECT_EQ(dialogs.ColorRequests()[0].color, graphics::clWhite);
  EXPECT_EQ(form->Image.Canvas().Brush().Color(), graphics::TColor{0xFF0000});
  EXPECT_EQ(form->Image.Canvas().CopyMode(), gdi::MERGECOPY);
  EXPECT_TRUE(form->Annul1.Enabled());
  // What the Parts promise of it, seen directly.
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Pixel p = CardPixels().At(x, y) & kWhite;
      ASSERT_EQ(p & 0xFFFF00u, 0u) << x << ", " << y;
      if (x == 0 || y == 0) {
        ASSERT_TRUE(p == kBluePixel || p == 0) << x << ", " << y;
      }
    }
  }
  Choose(form->Annul1);
  EXPECT_TRUE(SamePixels(before, CardPixels()));
}

// Cancel, or closing the question: the "ok!" box, Panel2 disabled, nothing else changed. Asked
// again, the command enables Panel2 first; Continue and Try Again go ahead to the colour
// dialog without a further box, and its colour (or the brush colour after Cancel) is sprayed
// while the brush stays as it was.
TEST_F(SprayTest, CanvasBrushPixelsThroughEachAnswer) {
  BlankCard(60, 40);
  Choose(form->Protected1);
  GreyCard(120, 90);
  form->Image.Canvas().Brush().SetColor(kEffectBrush);
  form->Annul1.SetEnabled(false);
  const std::string question = "Color for Pixels-brush|Canvas Pixels-Setup|6";
  const std::string ok_box = "ok!||52";

  dialogs.AnswerCancel();
  dialogs.Answer(IDYES);
  form->Button7.Click();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{question, ok_box}));
  EXPECT_FALSE(form->Panel2.Enabled());
  EXPECT_TRUE(SamePixels(Surface(120, 90, kGrey), CardPixels()));
  EXPECT_TRUE(SamePixels(Surface(60, 40), SnapshotPixels()));
  EXPECT_FALSE(form->Annul1.Enabled());
  EXPECT_TRUE(dialogs.ColorRequests().empty());
  EXPECT_EQ(form->Random.State(), kSeed);

  // The menu item runs the same command.
  dialogs.Clear();
  dialogs.Answer(IDCONTINUE);
  dialogs.AnswerCancel();
  Choose(form->Brush1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{question});
  EXPECT_TRUE(form->Panel2.Enabled());
  ASSERT_EQ(dialogs.ColorRequests().size(), 1u);
  EXPECT_EQ(dialogs.ColorRequests()[0].color, kEffectBrush);
  Surface expected(120, 90, kGrey);
  Draws draws{kSeed};
  const Pixel brush = PixelOf(kEffectBrush);
  Spray(expected, draws, 3, kClientWidth, kClientHeight, std::span<const Pixel>(&brush, 1));
  EXPECT_TRUE(SamePixels(expected, CardPixels()));
  EXPECT_EQ(form->Random.State(), draws.state);
  EXPECT_EQ(form->Image.Canvas().Brush().Color(), kEffectBrush);
  EXPECT_TRUE(form->Annul1.Enabled());
  EXPECT_TRUE(SamePixels(Surface(120, 90, kGrey), SnapshotPixels()));

  dialogs.Clear();
  dialogs.Answer(IDTRYAGAIN);
  dialogs.AnswerColor(graphics::clRed);
  form->Button7.Click();
  EXPECT_EQ(Boxes(), std::vector<std::string>{question});
  const Pixel red = PixelOf(graphics::clRed);
  const Surface sprayed_in_brush = expected;
  Spray(expected, draws, 3, kClientWidth, kClientHeight, std::span<const Pixel>(&red, 1));
  EXPECT_TRUE(SamePixels(expected, CardPixels()));
  EXPECT_EQ(form->Image.Canvas().Brush().Color(), kEffectBrush);
  EXPECT_TRUE(SamePixels(sprayed_in_brush, SnapshotPixels()));

  Choose(form->Annul1);
  EXPECT_TRUE(SamePixels(sprayed_in_brush, CardPixels()));
}

// A metafile card: each command reports once where it first needs the canvas, and what ran
// before stays done.
TEST_F(SprayTest, OnAMetafileCardEachSprayReportsOnce) {
  const std::string error = std::string(graphics::texts::kCannotChangePicture) + ".";
  struct Case {
    const char* name;
    TMenuItem TForm1::*item;
    bool question;
    bool snapshot;  // whether the restore point is taken before the failure
  };
  const Case cases[] = {{"Especially Light", &TForm1::Light1, false, true},
                        {"Etas", &TForm1::Etas1, false, true},
                        {"Canvas Brush-Pixels", &TForm1::Brush1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlankCard(60, 40);
    Choose(form->Protected1);
    MetafileCard();
    form->Annul1.SetEnabled(false);
    dialogs.Clear();
    const std::size_t colour_questions = dialogs.ColorRequests().size();
    if (c.question) dialogs.Answer(IDCONTINUE);

    Choose((*form).*c.item);

    std::vector<std::string> texts = ErrorBoxes();
    if (c.question) {
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.front(), "Color for Pixels-brush");
      texts.erase(texts.begin());
    }
    EXPECT_EQ(texts, std::vector<std::string>{error});
    EXPECT_EQ(dialogs.ColorRequests().size(), colour_questions);
    EXPECT_EQ(form->Annul1.Enabled(), c.snapshot);
    ASSERT_NE(form->Image53.Picture().Graphic(), nullptr);
    EXPECT_EQ(form->Image53.Picture().Graphic()->Kind(),
              c.snapshot ? graphics::GraphicKind::kMetafile : graphics::GraphicKind::kBitmap);
  }
}

}  // namespace
}  // namespace pintora::testing
