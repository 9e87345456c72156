// TMetafile and TMetafileCanvas: recording, playback onto a card, nesting, files kept byte for
// byte, and recordings written as metafile files, against the GDI oracle's goldens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/canvas.h"
#include "graphics/errors.h"
#include "graphics/metafile.h"
#include "graphics/metafile_canvas.h"
#include "graphics/metafile_wmf_writer.h"
#include "graphics/picture.h"
#include "graphics/wmf_reader.h"
#include "support/bmp.h"
#include "support/corpus.h"
#include "support/golden.h"

namespace {

using graphics::TMetafile;
using graphics::TMetafileCanvas;
using testsupport::RgbHash;

const std::filesystem::path kGolden = PINTORA_WMF_GOLDEN_DIR;
const std::filesystem::path kCorpus = std::filesystem::path(PINTORA_SHARED_DIR) / "corpus/wmf";

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ExpectGolden(const std::string& name, const gdi::Surface& actual) {
  const auto expected = testsupport::ReadBmp(kGolden / (name + ".bmp"));
  ASSERT_TRUE(expected) << name;
  const auto diff = testsupport::CompareRgb(*expected, actual);
  if (diff.differing_pixels) {
    const auto out = std::filesystem::path(testing::TempDir()) / (name + ".actual.bmp");
    testsupport::WriteBmp(out, actual, 24);
    ADD_FAILURE() << name << ": " << diff.description << "; rendering written to " << out;
  }
}

// The two recordings of the card editor's "Catch": a red square recorded and drawn, then a
// second recording that plays the first and adds a blue square, drawn again.
void Catch(graphics::TCanvas& card, TMetafile& metafile) {
  {
    TMetafileCanvas recording(metafile);
    recording.Brush().SetColor(graphics::clRed);
    recording.Rectangle(0, 0, 100, 100);
  }
  card.Draw(0, 0, metafile);
  {
    TMetafileCanvas recording(metafile);
    recording.Draw(0, 0, metafile);
    recording.Brush().SetColor(graphics::clBlue);
    recording.Rectangle(100, 100, 200, 200);
  }
  card.Draw(0, 0, metafile);
}

// catch.gdi and catch-small.gdi: the same two recordings with emf_begin/emf_play, the frame the
// size of the screen, on cards of 200 x 200 and 150 x 120.
TEST(TMetafile, CatchDrawsTheTwoSquaresAsTheOracle) {
  struct Case {
    const char* golden;
    std::int32_t width, height;
  };
  for (const Case& c : {Case{"catch", 200, 200}, Case{"catch-small", 150, 120}}) {
    gdi::Surface card(c.width, c.height);
    auto canvas = graphics::MakeSurfaceCanvas(card);
    TMetafile metafile;
    Catch(*canvas, metafile);
    EXPECT_EQ(metafile.Width(), 1024);
    EXPECT_EQ(metafile.Height(), 768);
    ExpectGolden(c.golden, card);
  }
}

// recorded-1x.gdi and recorded-2x.gdi: a recording with a frame of its own size drawn at that
// size and at twice it. The frame's rounding makes even the first a scaled playback.
TEST(TMetafile, ARecordingStretchesAsTheOracleStretchesIt) {
  for (const int scale : {1, 2}) {
    gdi::Surface card(220, 220);
    auto canvas = graphics::MakeSurfaceCanvas(card);
    TMetafile metafile;
    metafile.SetWidth(100);
    metafile.SetHeight(100);
    {
      TMetafileCanvas recording(metafile);
      recording.Brush().SetColor(graphics::clRed);
      recording.Rectangle(10, 10, 50, 50);
      recording.Ellipse(60, 10, 90, 40);
      recording.MoveTo(5, 95);
      recording.LineTo(95, 95);
      recording.SetPixel(70, 70, 0x00FF00);
    }
    canvas->StretchDraw({0, 0, 100 * scale, 100 * scale}, metafile);
    ExpectGolden("recorded-" + std::to_string(scale) + "x", card);
  }
}

TEST(TMetafile, ARecordingReplacesThePictureOnlyWhenItEnds) {
  gdi::Surface card(20, 20);
  auto canvas = graphics::MakeSurfaceCanvas(card);
  TMetafile metafile;
  metafile.SetWidth(20);
  metafile.SetHeight(20);
  TMetafileCanvas recording(metafile);
  recording.Pen().SetColor(graphics::clRed);
  recording.MoveTo(0, 5);
  recording.LineTo(10, 5);
  EXPECT_EQ(metafile.Content(), nullptr);
  EXPECT_EQ(recording.Pixel(0, 5), gdi::CLR_INVALID);  // a recording has no pixels
  recording.End();
  recording.LineTo(10, 10);  // after the end: recorded nowhere
  canvas->Draw(0, 0, metafile);
  for (std::int32_t x = 0; x < 20; ++x)
    EXPECT_EQ(card.At(x, 5) & 0xFFFFFF, x < 10 ? 0xFF0000u : 0xFFFFFFu) << x;
  EXPECT_EQ(card.At(10, 7) & 0xFFFFFF, 0xFFFFFFu);
}

// A file drawn onto a metafile canvas becomes part of the recording: played back at the
// recording's own size (the screen), it shows the file exactly as the oracle does.
TEST(TMetafile, AFileDrawnIntoARecordingPlaysInPlace) {
  SKIP_WITHOUT_CORPUS(kCorpus);
  TMetafile file;
  file.LoadFromStream(ReadFile(kCorpus / "pillow-drawing.wmf"));
  TMetafile recording_target;
  {
    TMetafileCanvas recording(recording_target);
    recording.Draw(0, 0, file);
  }
  gdi::Surface card(110, 110);
  auto canvas = graphics::MakeSurfaceCanvas(card);
  canvas->Draw(0, 0, recording_target);
  EXPECT_EQ(RgbHash(card), 0xB36DDC6CE0CCDD6Cull);  // the oracle's playwmf at 110 x 110
}

TEST(TMetafile, FilesAreKeptByteForByte) {
  SKIP_WITHOUT_CORPUS(kCorpus);
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    if (entry.path().extension() != ".wmf") continue;
    const auto bytes = ReadFile(entry.path());
    TMetafile metafile;
    metafile.LoadFromStream(bytes);
    std::vector<std::uint8_t> saved;
    metafile.SaveToStream(saved);
    EXPECT_EQ(saved, bytes) << entry.path();
    EXPECT_EQ(metafile.WmfBytes(), bytes) << entry.path();
  }
}

TEST(TMetafile, ADamagedFileIsRefusedAndThePictureKept) {
  SKIP_WITHOUT_CORPUS(kCorpus);
  TMetafile metafile;
  metafile.LoadFromStream(ReadFile(kCorpus / "pillow-drawing.wmf"));
  const auto before = metafile.Content();
  for (const std::vector<std::uint8_t>& bytes :
       {ReadFile(kCorpus / "bad/poi-61338.wmf"), std::vector<std::uint8_t>{1, 2, 3}}) {
    try {
      metafile.LoadFromStream(bytes);
      ADD_FAILURE() << "a damaged file was accepted";
    } catch (const graphics::EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Metadatei ist ungültig");
      EXPECT_EQ(e.Message(), graphics::texts::kInvalidMetafile);
    }
    EXPECT_EQ(metafile.Content(), before);
    EXPECT_EQ(metafile.Width(), 110);
  }
}

TEST(TMetafile, PicturesReadWmfFilesAsMetafiles) {
  SKIP_WITHOUT_CORPUS(kCorpus);
  graphics::TPicture picture;
  picture.LoadFromFile((kCorpus / "twelvemonkeys-test.wmf").string());
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_EQ(picture.Graphic()->Kind(), graphics::GraphicKind::kMetafile);
  EXPECT_EQ(picture.Width(), 133);
  EXPECT_EQ(picture.Height(), 107);
}

TEST(TMetafile, AssignsOnlyFromMetafilesAndCopiesAreIndependent) {
  SKIP_WITHOUT_CORPUS(kCorpus);
  TMetafile a;
  a.LoadFromStream(ReadFile(kCorpus / "pillow-drawing.wmf"));
  graphics::TBitmap bitmap(4, 4);
  EXPECT_THROW(a.Assign(bitmap), graphics::EConvertError);
  auto copy = a.Clone();
  {
    TMetafileCanvas recording(a);
    recording.Rectangle(0, 0, 5, 5);
  }
  EXPECT_EQ(copy->Width(), 110);
  std::vector<std::uint8_t> saved;
  copy->SaveToStream(saved);
  EXPECT_EQ(saved, ReadFile(kCorpus / "pillow-drawing.wmf"));
}

// The Catch recording written as a metafile file and played with the oracle's playwmf into
// (0, 0, 1024, 768) on a 200 x 200 surface (catch-saved.gdi); our player on the same bytes
// must give the same pixels.
TEST(TMetafile, ARecordingWrittenAsAFilePlaysAsTheOracleShowsIt) {
  gdi::Surface scratch(10, 10);
  auto scratch_canvas = graphics::MakeSurfaceCanvas(scratch);
  TMetafile metafile;
  Catch(*scratch_canvas, metafile);
  const std::vector<std::uint8_t> bytes = metafile.WmfBytes();
  {
    std::ofstream out(std::filesystem::path(testing::TempDir()) / "catch-saved.wmf",
                      std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // The clipboard's form is the same metafile without the placeable header.
  const std::vector<std::uint8_t> bits = metafile.MetafileBits();
  ASSERT_EQ(bits.size() + 22, bytes.size());
  EXPECT_TRUE(std::equal(bits.begin(), bits.end(), bytes.begin() + 22));
  TMetafile reread;
  reread.LoadFromStream(bytes);
  EXPECT_EQ(reread.Width(), 1024);
  EXPECT_EQ(reread.Height(), 768);
  gdi::Surface card(200, 200);
  auto canvas = graphics::MakeSurfaceCanvas(card);
  canvas->Draw(0, 0, reread);
  ExpectGolden("catch-saved", card);
}

// What a canvas cannot record itself but a recording can hold: colour and 1-bit pattern brushes,
// and metafile files drawn into it (placeable ones at their natural size and stretched, one
// with a save, a clip and a restore of its own, and a plain one). Written as a file and played with
// the oracle's playwmf at the file's size (recorded-files.gdi), which plays it as it plays the
// pictures drawn directly: the patterns as fills, each file's own figures in its rectangle.
TEST(TMetafile, PatternBrushesAndFilesInARecordingAreWrittenToTheFile) {
  SKIP_WITHOUT_CORPUS(kCorpus);
  namespace record = graphics::record;
  const auto file = [](const std::filesystem::path& path, std::int32_t w, std::int32_t h) {
    auto content = std::make_shared<graphics::MetafileContent>();
    auto doc = graphics::wmf::ReadWmf(ReadFile(path));
    content->file = doc.take();
    content->width = w;
    content->height = h;
    return content;
  };
  gdi::Brush colour{gdi::BS_PATTERN, 0, 0, gdi::Surface(8, 8, 0x000000FF), false};
  gdi::Brush mono{gdi::BS_PATTERN, 0, 0, gdi::Surface(8, 8, 0), true};
  for (std::int32_t y = 0; y < 8; ++y) {
    for (std::int32_t x = 0; x < 8; ++x) {
      if ((x + y) % 4 == 0) colour.pattern.Set(x, y, 0x00FF0000);
      if (x == y || x == 7 - y) mono.pattern.Set(x, y, 1);
    }
  }
  graphics::MetafileContent recording;
  recording.width = 300;
  recording.height = 220;
  recording.records = {
      record::SelectBrush{colour}, record::Rectangle{{10, 10, 90, 90}}, record::SelectBrush{mono},
      record::SetBkColor{0x0000FFFF}, record::Rectangle{{100, 10, 181, 93}},
      record::Play{file(kCorpus / "pillow-drawing.wmf", 110, 110), {200, 5, 255, 60}},
      record::Play{file(kCorpus / "twelvemonkeys-test.wmf", 133, 107), {10, 100, 143, 207}},
      // A plain file: what it draws is stretched onto the rectangle.
      record::Play{file(kGolden / "plain-fit-to-content.wmf", 100, 80), {210, 150, 290, 210}},
      // Its own save, clip and restore: the clip and its pen do not outlive it.
      record::Play{file(kGolden / "save-restore-clip.wmf", 200, 100), {150, 160, 206, 188}},
      record::Rectangle{{160, 110, 200, 150}},  // the pattern brush is selected again after
  };
  const std::vector<std::uint8_t> bytes = graphics::EncodeRecordsAsWmf(recording);
  {
    std::ofstream out(std::filesystem::path(testing::TempDir()) / "recorded-files.wmf",
                      std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  TMetafile reread;
  reread.LoadFromStream(bytes);
  ASSERT_EQ(reread.Width(), 300);
  ASSERT_EQ(reread.Height(), 220);
  gdi::Surface card(300, 220);
  auto canvas = graphics::MakeSurfaceCanvas(card);
  canvas->Draw(0, 0, reread);
  ExpectGolden("recorded-files", card);
}

}  // namespace
