// Bitmaps and pictures: sizes, independent copies, the canvas's lifetime, reading by extension
// and the platform's texts for each failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "bmp_builder.h"
#include "graphics/bitmap.h"
#include "graphics/bmp_writer.h"
#include "graphics/errors.h"
#include "graphics/picture.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;

// Drives TBitmap and TPicture through their public calls and checks the state left behind, both
// after success and after an exception. The bitmap tests use local objects alone, while the
// PictureFiles tests write small files into a folder of their own and load them by path.
// FakeMetafile plays a graphic that is no bitmap; it must be registered for an extension before a
// file of that extension is loaded. Canvas calls take colours such as clRed, whereas surfaces hold
// 0x00RRGGBB, so 0xFF0000 in a surface reads back as clRed.
TEST(Bitmap, GrowingAddsWhitePixelsAndShrinkingCrops) {
  TBitmap bitmap(2, 2);
  bitmap.Canvas().Pen().SetColor(clRed);
  bitmap.Canvas().SetPixel(1, 1, clBlue);
  bitmap.SetWidth(3);
  bitmap.SetHeight(4);
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(bitmap.Height(), 4);
  EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), clBlue);
  // The far corner of the new 3 x 4 size, outside the old 2 x 2 in both directions.
  EXPECT_EQ(bitmap.Canvas().Pixel(2, 3), clWhite);
  EXPECT_EQ(bitmap.Canvas().Pen().Color(), clRed) << "a size change keeps the canvas";
  // Width 1 cuts off column 1, which held the blue pixel at (1, 1); widening to 2 adds that column
  // anew, in white.
  bitmap.SetWidth(1);
  bitmap.SetWidth(2);
  EXPECT_EQ(bitmap.Canvas().Pixel(1, 1), clWhite) << "cropped pixels do not come back";
}

TEST(Bitmap, SizeTooLargeOrNegativeRaisesAndLeavesTheBitmap) {
  struct Case {
    std::int32_t width, height;
  };
  // 1 << 21 by 1 is only about two million pixels, yet it is refused too, so the limit applies to
  // the length of a side and not just to the area.
  for (const Case c : {Case{100000, 100000}, Case{-1, 5}, Case{5, -1}, Case{1 << 21, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    TBitmap bitmap(3, 3);
    try {
      bitmap.SetWidth(c.width);
      bitmap.SetHeight(c.height);
      FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
      EXPECT_EQ(e.Message(), "Nicht genügend Speicher");
    }
    // The width is not compared with 3 because the two setters act separately: for 5 x -1 the
    // width is already 5 when the height raises. The height keeps its 3 in each case.
    EXPECT_GE(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 3);
    EXPECT_THROW(TBitmap(c.width, c.height), EOutOfResources);
  }
}

TEST(Bitmap, CopySharesPixelsUntilOneSideDrawsAndGetsAFreshCanvas) {
  TBitmap original(4, 4);
  // Settings other than the defaults, so that the checks on the copy can tell a fresh canvas from
  // a copied one.
  original.Canvas().Brush().SetStyle(bsCross);
  original.Canvas().SetCopyMode(gdi::BLACKNESS);
  TBitmap copy;
  copy.Assign(original);
  EXPECT_TRUE(copy.Surface().SharesPixelsWith(original.Surface()));
  EXPECT_EQ(copy.Canvas().Brush().Style(), bsSolid);
  EXPECT_EQ(copy.Canvas().CopyMode(), gdi::SRCCOPY);
  copy.Canvas().SetPixel(0, 0, clRed);
  EXPECT_FALSE(copy.Surface().SharesPixelsWith(original.Surface()));
  EXPECT_EQ(original.Canvas().Pixel(0, 0), clWhite);
  // The other direction, on a pixel not touched so far: once separated, drawing on the original
  // must not reach the copy either.
  original.Canvas().SetPixel(1, 1, clBlue);
  EXPECT_EQ(copy.Canvas().Pixel(1, 1), clWhite);
}

// A stand-in for a picture kind that has no canvas.
class FakeMetafile final : public TGraphic {
 public:
  GraphicKind Kind() const override { return GraphicKind::kMetafile; }
  std::int32_t Width() const override { return 7; }
  std::int32_t Height() const override { return 5; }
  void Draw(TCanvas&, const gdi::Rect&) const override {}
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<FakeMetafile>(); }
  void Assign(const TGraphic&) override {}
  void LoadFromStream(std::span<const std::uint8_t>) override {}
  void SaveToStream(std::vector<std::uint8_t>& out) const override { out = {'W', 'M', 'F'}; }
};

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes running at the same time out of each
    // other's files.
    folder_ = fs::temp_directory_path() /
              ("graphics-picture-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = folder_ / name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the path is returned. A second call with the same name replaces the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
  }
  static std::vector<std::uint8_t> RedPixelFile() {
    gdi::Surface red(1, 1, 0xFF0000);
    return EncodeBmp(red);
  }
  fs::path folder_;
};

TEST_F(PictureFiles, ChoosesTheReaderByExtensionWithoutRegardToCase) {
  TPicture picture;
  picture.LoadFromFile(Write("card.BmP", RedPixelFile()));
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_EQ(picture.Graphic()->Kind(), GraphicKind::kBitmap);
  EXPECT_EQ(picture.Bitmap().Canvas().Pixel(0, 0), clRed);

  // Registered in upper case and loaded below as ".fake", so case must not matter on the
  // registering side either. The reader ignores its bytes, which is why an empty file will do.
  ASSERT_TRUE(RegisterFileFormat(
      "FAKE", [](std::span<const std::uint8_t>) { return std::make_unique<FakeMetafile>(); }));
  picture.LoadFromFile(Write("x.fake", {}));
  EXPECT_EQ(picture.Graphic()->Kind(), GraphicKind::kMetafile);
}

TEST_F(PictureFiles, FailuresLeaveThePictureAndCarryThePlatformText) {
  const std::string missing = (folder_ / "missing.bmp").string();
  // The right two signature letters, but five bytes in all, fewer than a BMP file header needs.
  const std::string damaged = Write("damaged.bmp", {'B', 'M', 1, 2, 3});
  // Valid BMP bytes here and in the next file, so only the name can be the reason for refusing
  // them.
  const std::string unknown = Write("card.gif", RedPixelFile());
  const std::string no_extension = Write("card", RedPixelFile());
  // Larger than any picture the readers accept: refused before it is read into memory (a sparse
  // file, so the test costs no disk).
  const std::string huge = Write("huge.bmp", RedPixelFile());
  // The braces make the shift 64 bits wide: 3 << 30 is 3221225472, more than an int holds.
  std::filesystem::resize_file(huge, std::uintmax_t{3} << 30);
  struct Case {
    std::string file;
    std::string message;
  };
  // A path ending in a slash has an empty file name and hence an empty extension, reported as
  // "(.)" like a name without a dot.
  const Case cases[] = {
      {missing, "Datei " + missing + " kann nicht geöffnet werden"},
      {folder_.string() + "/", "Unbekannte Bilddateierweiterung (.)"},
      {damaged, "Bitmap ist ungültig"},
      {unknown, "Unbekannte Bilddateierweiterung (.gif)"},
      {no_extension, "Unbekannte Bilddateierweiterung (.)"},
      {huge, "Datei " + huge + " kann nicht geöffnet werden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TPicture picture;
    picture.LoadFromFile(Write("good.bmp", RedPixelFile()));
    // Compared by address after the failure: a failed load must leave the very same object in
    // place, not an equal one.
    const TGraphic* before = picture.Graphic();
    try {
      picture.LoadFromFile(c.file);
      FAIL() << "loaded";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(picture.Graphic(), before);
  }
}

TEST_F(PictureFiles, SavesInItsOwnKindWhateverTheExtension) {
  TPicture picture;
  picture.Bitmap().SetSize(2, 1);
  const std::string path = (folder_ / "card.wmf").string();
  picture.SaveToFile(path);
  TPicture back;
  EXPECT_THROW(back.LoadFromFile(path), EInvalidGraphic) << "no wmf reader in this test";
  // The bytes stay as they were and only the name changes, so the load that now succeeds proves
  // that a BMP was written under the .wmf name.
  fs::rename(path, folder_ / "card.bmp");
  back.LoadFromFile((folder_ / "card.bmp").string());
  EXPECT_EQ(back.Width(), 2);
  EXPECT_EQ(back.Height(), 1);
}

TEST(Picture, AssignGivesAnIndependentCopy) {
  TPicture card;
  card.Bitmap().SetSize(3, 3);
  TPicture snapshot;
  snapshot.Assign(card);
  card.Bitmap().Canvas().SetPixel(1, 1, clRed);
  EXPECT_EQ(snapshot.Bitmap().Canvas().Pixel(1, 1), clWhite);
  EXPECT_NE(snapshot.Graphic(), card.Graphic());
  // Assigning an empty picture empties the target instead of leaving its old graphic.
  TPicture empty;
  snapshot.Assign(empty);
  EXPECT_EQ(snapshot.Graphic(), nullptr);
}

// The card copied onto itself: the same pixels on a new bitmap whose canvas has the defaults.
TEST(Picture, AssignToItselfGivesAnEqualCopyWithAFreshCanvas) {
  TPicture card;
  // This reference belongs to the bitmap that Assign replaces, so the canvas is fetched again
  // afterwards.
  TCanvas& old_canvas = card.ImageCanvas(3, 3);
  old_canvas.SetPixel(2, 2, clRed);
  old_canvas.Pen().SetWidth(5);
  old_canvas.Brush().SetStyle(bsCross);
  old_canvas.SetCopyMode(gdi::DSTINVERT);
  const TGraphic* before = card.Graphic();
  card.Assign(card);
  // The copy has to be made while the old bitmap still exists. Releasing the old one first would
  // lose the pixels to be copied.
  EXPECT_NE(card.Graphic(), before);
  TCanvas& canvas = card.Bitmap().Canvas();
  EXPECT_EQ(canvas.Pixel(2, 2), clRed);
  EXPECT_EQ(canvas.Pen().Width(), 1);
  EXPECT_EQ(canvas.Brush().Style(), bsSolid);
  EXPECT_EQ(canvas.CopyMode(), gdi::SRCCOPY);
}

TEST(Picture, BitmapOfAnEmptyPictureIsAnEmptyBitmap) {
  TPicture picture;
  TBitmap& bitmap = picture.Bitmap();
  EXPECT_TRUE(bitmap.Empty());
  // The call stored the bitmap it made in the picture, so the reference is to the graphic held and
  // not to a temporary.
  EXPECT_EQ(picture.Graphic(), &bitmap);
}

TEST(Picture, ImageCanvasIsABlankBitmapOrNoneForOtherKinds) {
  TPicture empty;
  TCanvas& canvas = empty.ImageCanvas(200, 200);
  EXPECT_EQ(empty.Width(), 200);
  EXPECT_EQ(empty.Height(), 200);
  EXPECT_EQ(canvas.Pixel(199, 199), clWhite);
  // The size asked for does not lead to a new bitmap once the picture holds one.
  EXPECT_EQ(&empty.ImageCanvas(10, 10), &canvas) << "a bitmap keeps its canvas";

  TPicture metafile;
  metafile.SetGraphic(std::make_unique<FakeMetafile>());
  try {
    (void)metafile.ImageCanvas(200, 200);
    FAIL() << "a metafile has no canvas";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Ein Bild kann nur geändert werden, wenn es ein Bitmap enthält");
  }
  EXPECT_EQ(metafile.Graphic()->Kind(), GraphicKind::kMetafile);
}

// OnChange reports a new graphic and a new size or set of pixels of the bitmap held, not drawing;
// it stays with the holder of the picture.
TEST(Picture, OnChangeReportsNewGraphicsAndSizesButNotDrawing) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&] { ++changes; };
  // One action and the number of reports expected from it alone.
  struct Step {
    const char* what;
    std::function<void()> run;
    int changes;
  };
  TPicture other;
  other.Bitmap().SetSize(4, 4);
  // The steps share one picture and depend on their order: the second reports nothing because the
  // first made the bitmap, and the blank canvas at the end counts as new because the step before
  // emptied the picture.
  const Step steps[] = {
      {"an empty picture's bitmap", [&] { (void)picture.Bitmap(); }, 1},
      {"the bitmap it holds", [&] { (void)picture.Bitmap(); }, 0},
      {"a new size", [&] { picture.Bitmap().SetSize(5, 6); }, 1},
      {"the same size", [&] { picture.Bitmap().SetSize(5, 6); }, 0},
      {"drawing", [&] { picture.Bitmap().Canvas().SetPixel(1, 1, clRed); }, 0},
      {"new pixels", [&] { picture.Bitmap().SetSurface(gdi::Surface(2, 2)); }, 1},
      {"an assigned picture", [&] { picture.Assign(other); }, 1},
      {"a graphic set", [&] { picture.SetGraphic(std::make_unique<TBitmap>(3, 3)); }, 1},
      {"a copy of the bitmap resized",
       [&] {
         // The copy must not take over the link to the picture, or resizing it would report a
         // change to a bitmap the picture does not hold.
         TBitmap copy(picture.Bitmap());
         copy.SetWidth(9);
       },
       0},
      {"emptied", [&] { picture.SetGraphic(nullptr); }, 1},
      {"a new blank canvas", [&] { (void)picture.ImageCanvas(7, 7); }, 1},
  };
  for (const Step& step : steps) {
    changes = 0;
    step.run();
    EXPECT_EQ(changes, step.changes) << step.what;
  }
  // The drawing above left its mark as the bitmap's changed part instead.
  TPicture drawn;
  drawn.Bitmap().SetSize(3, 3);
  (void)drawn.Bitmap().TakeChangedPart();
  drawn.Bitmap().Canvas().SetPixel(2, 1, clRed);
  // Right and bottom are exclusive, so the single pixel (2, 1) gives {2, 1, 3, 2}. Taking the part
  // also clears it.
  EXPECT_EQ(drawn.Bitmap().TakeChangedPart(), (gdi::Rect{2, 1, 3, 2}));
  EXPECT_TRUE(drawn.Bitmap().ChangedPart().IsEmpty());

  // A moved picture's bitmap reports to the new holder only.
  TPicture moved(std::move(picture));
  int moved_changes = 0;
  moved.OnChange = [&] { ++moved_changes; };
  changes = 0;
  // The last step left the bitmap at 7 x 7, so 8 x 8 is a real change; an equal size would report
  // nothing.
  moved.Bitmap().SetSize(8, 8);
  EXPECT_EQ(moved_changes, 1);
  EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace graphics
