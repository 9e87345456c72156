// TImage: the canvas rule, AutoSize, Stretch, see-through pictures, the mouse with its capture
// rule and the click before the release, and the repaint of only the part drawn on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/image.h"
#include "forms/image_view.h"
#include "graphics/bitmap.h"
#include "graphics/errors.h"
#include "graphics/metafile.h"
#include "graphics/metafile_canvas.h"

namespace forms {
namespace {

// A metafile stand-in: it paints its left half red and its last column blue, as a recording
// that leaves the rest of its frame untouched.
class HalfRedGraphic final : public graphics::TGraphic {
 public:
  graphics::GraphicKind Kind() const override { return graphics::GraphicKind::kMetafile; }
  std::int32_t Width() const override { return 10; }
  std::int32_t Height() const override { return 6; }
  void Draw(graphics::TCanvas& canvas, const gdi::Rect& r) const override {
    canvas.Brush().SetColor(graphics::clRed);
    canvas.FillRect({r.left, r.top, r.left + (r.right - r.left) / 2, r.bottom});
    canvas.Brush().SetColor(graphics::clBlue);
    canvas.FillRect({r.right - 1, r.top, r.right, r.bottom});
  }
  std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<HalfRedGraphic>(); }
  void Assign(const TGraphic&) override {}
  void LoadFromStream(std::span<const std::uint8_t>) override {}
  void SaveToStream(std::vector<std::uint8_t>&) const override {}
};

[[nodiscard]] graphics::TBitmap Filled(int w, int h, graphics::TColor color) {
  graphics::TBitmap bitmap(w, h);
  bitmap.Canvas().Brush().SetColor(color);
  bitmap.Canvas().FillRect({0, 0, w, h});
  return bitmap;
}

void SetPictureTo(TImage& image, const graphics::TGraphic& graphic) {
  image.Picture().AssignGraphic(&graphic);
}

// Records every paint region of a widget.
class PaintRecorder final : public QObject {
 public:
  std::vector<QRegion> regions;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
};

void SpinEventLoop() {
  // The loop waits between the timer's start and its tick, which is when pending repaints
  // are handed over and painted.
  QEventLoop loop;
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application->Initialize();
    image_ = std::make_unique<TImage>(nullptr);
    image_->SetBounds(0, 0, 40, 30);
  }
  std::unique_ptr<TImage> image_;
};

TEST_F(ImageTest, CanvasOfAnEmptyPictureIsAWhiteBitmapOfTheControlsSize) {
  graphics::TCanvas& canvas = image_->Canvas();
  auto* bitmap = dynamic_cast<graphics::TBitmap*>(image_->Picture().Graphic());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), 40);
  EXPECT_EQ(bitmap->Height(), 30);
  EXPECT_EQ(canvas.Pixel(0, 0), graphics::clWhite);
  EXPECT_EQ(canvas.Pixel(39, 29), graphics::clWhite);
}

TEST_F(ImageTest, PictureThatIsNoBitmapHasNoCanvas) {
  SetPictureTo(*image_, HalfRedGraphic());
  try {
    (void)image_->Canvas();
    FAIL() << "a metafile picture gave a canvas";
  } catch (const graphics::EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Ein Bild kann nur geändert werden, wenn es ein Bitmap enthält");
  }
}

TEST_F(ImageTest, AutoSizeFollowsThePictureButNotAnEmptyOne) {
  SetPictureTo(*image_, Filled(64, 48, graphics::clWhite));
  EXPECT_EQ(image_->Width(), 40) << "without AutoSize the control keeps its size";
  image_->SetAutoSize(true);
  EXPECT_EQ(image_->Width(), 64);
  EXPECT_EQ(image_->Height(), 48);
  SetPictureTo(*image_, Filled(10, 12, graphics::clWhite));
  EXPECT_EQ(image_->Width(), 10);
  EXPECT_EQ(image_->Height(), 12);
  // A size change made on the bitmap itself is followed too.
  static_cast<graphics::TBitmap*>(image_->Picture().Graphic())->SetSize(21, 22);
  EXPECT_EQ(image_->Width(), 21);
  EXPECT_EQ(image_->Height(), 22);
  image_->Picture().SetGraphic(nullptr);
  EXPECT_EQ(image_->Width(), 21);
  EXPECT_EQ(image_->Height(), 22);
}

// The control's size follows its picture at once, also read as a plain control: through a
// picture or bitmap held from before, with no call on the image in between.
TEST_F(ImageTest, AutoSizeFollowsAtOnceWhateverReadsTheSize) {
  image_->SetAutoSize(true);
  graphics::TPicture& picture = image_->Picture();
  const TControl& control = *image_;
  picture.SetGraphic(std::make_unique<graphics::TBitmap>(50, 20));
  EXPECT_EQ(control.Width(), 50);
  EXPECT_EQ(control.Height(), 20);
  graphics::TBitmap& bitmap = picture.Bitmap();
  bitmap.SetSize(33, 44);
  EXPECT_EQ(control.Width(), 33);
  EXPECT_EQ(control.Height(), 44);
  EXPECT_EQ(image_->Widget()->width(), 33);
  bitmap.SetSurface(gdi::Surface(7, 8));
  EXPECT_EQ(control.Width(), 7);
  EXPECT_EQ(control.Height(), 8);
}

TEST_F(ImageTest, CursorIsTheCross) {
  image_->SetCursor(crCross);
  EXPECT_EQ(image_->Widget()->cursor().shape(), Qt::CrossCursor);
}

// What the mouse handlers saw, one line per event.
class ImageMouseTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    image_->Widget()->show();
    image_->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
      log_.push_back("down " + Name(b) + Held(s) + " " + std::to_string(x) + "," +
                     std::to_string(y));
    };
    image_->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
      log_.push_back("move" + Held(s) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    image_->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState, int x, int y) {
      log_.push_back("up " + Name(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    image_->OnClick = [this](TObject*) { log_.push_back("click"); };
  }

  static std::string Name(TMouseButton b) { return b == mbLeft ? "L" : b == mbRight ? "R" : "M"; }
  static std::string Held(TShiftState s) {
    std::string out;
    if (s.Contains(ssShift)) out += "+shift";
    if (s.Contains(ssLeft)) out += "+left";
    if (s.Contains(ssRight)) out += "+right";
    return out;
  }

  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* widget = image_->Widget();
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, mods);
    QApplication::sendEvent(widget, &event);
  }
  void Drag(Qt::MouseButton button, QPoint from, QPoint over, QPoint to) {
    Send(QEvent::MouseButtonPress, button, button, from);
    Send(QEvent::MouseMove, Qt::NoButton, button, over);
    Send(QEvent::MouseButtonRelease, button, Qt::NoButton, to);
  }

  std::vector<std::string> log_;
};

TEST_F(ImageMouseTest, LeftClickRaisesTheClickJustBeforeTheRelease) {
  Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {5, 6}, Qt::ShiftModifier);
  Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {7, 8});
  EXPECT_EQ(log_, (std::vector<std::string>{"down L+shift+left 5,6", "click", "up L 7,8"}));
}

TEST_F(ImageMouseTest, OnlyTheLeftButtonCapturesTheMouse) {
  struct Case {
    Qt::MouseButton button;
    std::vector<std::string> expected;
  };
  // Pressed at (2, 3), moved to (-4, 50) outside the 40 x 30 image, released at (60, -1).
  const Case cases[] = {
      {Qt::LeftButton, {"down L+left 2,3", "move+left -4,50", "up L 60,-1"}},
      {Qt::RightButton, {"down R+right 2,3"}},
      {Qt::MiddleButton, {"down M 2,3"}},
  };
  for (const Case& c : cases) {
    log_.clear();
    Drag(c.button, {2, 3}, {-4, 50}, {60, -1});
    EXPECT_EQ(log_, c.expected) << "button " << int(c.button);
  }
  // A right-button drag goes on over the image: moves and the release there are delivered.
  log_.clear();
  Drag(Qt::RightButton, {2, 3}, {9, 9}, {10, 11});
  EXPECT_EQ(log_, (std::vector<std::string>{"down R+right 2,3", "move+right 9,9", "up R 10,11"}));
  // Without a button the pointer over the image moves, and nothing else.
  log_.clear();
  Send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {1, 2});
  EXPECT_EQ(log_, (std::vector<std::string>{"move 1,2"}));
}

class ImageDisplayTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    parent_ = std::make_unique<QWidget>();
    parent_->setAutoFillBackground(true);
    QPalette palette = parent_->palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 0));
    parent_->setPalette(palette);
    parent_->resize(60, 50);
    image_->Widget()->setParent(parent_.get());
    image_->Widget()->show();
    parent_->show();
  }
  void TearDown() override { image_->Widget()->setParent(nullptr); }

  // Rendered into an image with an alpha channel, as a compositing desktop's backing store has:
  // a pixel that came out see-through by mistake shows there.
  [[nodiscard]] QImage Screen() {
    QImage screen(parent_->size(), QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::transparent);
    parent_->render(&screen);
    return screen;
  }

  // Green, so that what shows through is told apart from every picture colour.
  std::unique_ptr<QWidget> parent_;
};

TEST_F(ImageDisplayTest, DrawingRepaintsOnlyTheChangedPart) {
  SetPictureTo(*image_, Filled(40, 30, graphics::clWhite));
  SpinEventLoop();
  PaintRecorder recorder;
  image_->Widget()->installEventFilter(&recorder);

  graphics::TCanvas& canvas = image_->Canvas();
  canvas.Brush().SetColor(graphics::clBlue);
  canvas.FillRect({12, 7, 30, 19});
  SpinEventLoop();

  ASSERT_EQ(recorder.regions.size(), 1u);
  EXPECT_EQ(recorder.regions[0], QRegion(12, 7, 18, 12));
  const QImage screen = Screen();
  EXPECT_EQ(screen.pixel(12, 7), 0xFF0000FFu);
  EXPECT_EQ(screen.pixel(29, 18), 0xFF0000FFu);
  EXPECT_EQ(screen.pixel(30, 18), 0xFFFFFFFFu);
  EXPECT_EQ(screen.pixel(11, 7), 0xFFFFFFFFu);
  // Beyond the picture the parent shows.
  EXPECT_EQ(screen.pixel(45, 5), 0xFF00FF00u);
}

// A thin diagonal line repaints a chain of small boxes along it: every pixel it changed, and at
// most four times as many pixels, where its bounding box would be over a hundred times more.
TEST_F(ImageDisplayTest, LineRepaintsLittleMoreThanItsPixels) {
  parent_->resize(420, 320);
  image_->SetBounds(0, 0, 400, 300);
  SetPictureTo(*image_, Filled(400, 300, graphics::clWhite));
  SpinEventLoop();
  PaintRecorder recorder;
  image_->Widget()->installEventFilter(&recorder);

  graphics::TCanvas& canvas = image_->Canvas();
  canvas.MoveTo(10, 20);
  canvas.LineTo(390, 280);
  SpinEventLoop();

  QRegion painted;
  for (const QRegion& r : recorder.regions) painted += r;
  std::int64_t painted_pixels = 0;
  for (const QRect& r : painted) painted_pixels += std::int64_t(r.width()) * r.height();
  const gdi::Surface& pixels = image_->Picture().Bitmap().Surface();
  std::int64_t line_pixels = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      if (pixels.At(x, y) == 0x00FFFFFF) continue;
      ++line_pixels;
      EXPECT_TRUE(painted.contains(QPoint(x, y))) << x << ", " << y;
    }
  }
  ASSERT_EQ(line_pixels, 380);  // the last point is not drawn
  EXPECT_LE(painted_pixels, 4 * line_pixels);
  // And the screen shows the line.
  const QImage screen = Screen();
  EXPECT_EQ(screen.pixel(10, 20), 0xFF000000u);
  EXPECT_EQ(screen.pixel(389, 279), 0xFF000000u);
}

// A picture tall enough to be held in several bands of rows, some of them shared with a copy and
// some of its own, shows every row where it belongs, band seams included.
TEST_F(ImageDisplayTest, PictureOfManyBandsShowsEveryRow) {
  constexpr int kWidth = 200, kHeight = 700;
  gdi::Surface pixels(kWidth, kHeight);
  ASSERT_LT(pixels.ContiguousRowsFrom(0), kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.Set(x, y, gdi::Pixel((y << 8) | x) & 0x00FFFFFF);
  const gdi::Surface copy = pixels;
  pixels.Set(5, kHeight - 1, 0x00FF0000);  // the last band becomes the picture's own
  parent_->resize(kWidth, kHeight);
  image_->SetBounds(0, 0, kWidth, kHeight);
  SetPictureTo(*image_, graphics::TBitmap(pixels));
  const QImage screen = Screen();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      ASSERT_EQ(screen.pixel(x, y), 0xFF000000u | pixels.At(x, y)) << x << ", " << y;
    }
  }
  EXPECT_NE(copy.At(5, kHeight - 1), pixels.At(5, kHeight - 1));
}

TEST_F(ImageDisplayTest, StretchScalesWithoutSmoothing) {
  gdi::Surface pixels(2, 2);
  pixels.Set(0, 0, 0x00FF0000);
  pixels.Set(1, 0, 0x000000FF);
  pixels.Set(0, 1, 0x00000000);
  pixels.Set(1, 1, 0x00FFFFFF);
  SetPictureTo(*image_, graphics::TBitmap(std::move(pixels)));
  image_->SetBounds(0, 0, 20, 20);
  image_->SetStretch(true);
  const QImage screen = Screen();
  EXPECT_EQ(screen.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(screen.pixel(9, 9), 0xFFFF0000u);
  EXPECT_EQ(screen.pixel(10, 9), 0xFF0000FFu);
  EXPECT_EQ(screen.pixel(9, 10), 0xFF000000u);
  EXPECT_EQ(screen.pixel(19, 19), 0xFFFFFFFFu);
  // Unstretched, the picture shows once at its own size.
  image_->SetStretch(false);
  const QImage plain = Screen();
  EXPECT_EQ(plain.pixel(1, 0), 0xFF0000FFu);
  EXPECT_EQ(plain.pixel(2, 0), 0xFF00FF00u);
}

TEST_F(ImageDisplayTest, TransparentBitmapLetsItsBottomLeftColourThrough) {
  graphics::TBitmap marker = Filled(4, 4, graphics::TColor(0xFF00FF));
  marker.Canvas().SetPixel(1, 1, graphics::clBlack);
  marker.Canvas().SetPixel(2, 1, graphics::clWhite);
  SetPictureTo(*image_, marker);
  image_->SetTransparent(true);
  const QImage screen = Screen();
  EXPECT_EQ(screen.pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(screen.pixel(3, 3), 0xFF00FF00u);
  EXPECT_EQ(screen.pixel(1, 1), 0xFF000000u);
  EXPECT_EQ(screen.pixel(2, 1), 0xFFFFFFFFu);
  image_->SetTransparent(false);
  EXPECT_EQ(Screen().pixel(0, 0), 0xFFFF00FFu);
}

TEST_F(ImageDisplayTest, MetafileShowsByPlaybackAtItsSize) {
  SetPictureTo(*image_, HalfRedGraphic());
  const QImage screen = Screen();
  EXPECT_EQ(screen.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(screen.pixel(4, 5), 0xFFFF0000u);
  // What the recording does not paint lets the parent through.
  EXPECT_EQ(screen.pixel(5, 0), 0xFF00FF00u);
  EXPECT_EQ(screen.pixel(9, 0), 0xFF0000FFu);
  EXPECT_EQ(screen.pixel(4, 6), 0xFF00FF00u);
  // Stretched, it is played back at the control's size, not scaled from its own: the last
  // column stays one pixel wide.
  image_->SetStretch(true);
  const QImage stretched = Screen();
  EXPECT_EQ(stretched.pixel(19, 29), 0xFFFF0000u);
  EXPECT_EQ(stretched.pixel(39, 0), 0xFF0000FFu);
  EXPECT_EQ(stretched.pixel(38, 0), 0xFF00FF00u);
  EXPECT_EQ(stretched.pixel(20, 0), 0xFF00FF00u);
}

TEST_F(ImageDisplayTest, RecordedMetafileShowsWhatItDrewAndNothingElse) {
  graphics::TMetafile metafile;
  metafile.SetWidth(30);
  metafile.SetHeight(24);
  {
    graphics::TMetafileCanvas recording(metafile);
    recording.Brush().SetColor(graphics::clRed);
    recording.Rectangle(0, 0, 12, 12);
  }
  SetPictureTo(*image_, metafile);
  const QImage screen = Screen();
  EXPECT_EQ(screen.pixel(6, 6), 0xFFFF0000u);
  EXPECT_EQ(screen.pixel(20, 18), 0xFF00FF00u);
}

}  // namespace
}  // namespace forms

namespace forms {
namespace {

// On a screen of two device pixels per layout unit (the test runs once more with
// QT_SCALE_FACTOR=2): one picture pixel is one device pixel, and positions count picture pixels.
class ImageScaledTest : public ImageDisplayTest {
 protected:
  void SetUp() override {
    ImageDisplayTest::SetUp();
    if (image_->Widget()->devicePixelRatioF() != 2.0) {
      GTEST_SKIP() << "needs a screen scaled by 2 (QT_SCALE_FACTOR=2)";
    }
  }
};

TEST_F(ImageScaledTest, OnePicturePixelPerDevicePixel) {
  // A checkerboard of red and blue, which any scaling or smoothing would disturb.
  gdi::Surface pixels(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) pixels.Set(x, y, (x + y) % 2 ? 0x00FF0000 : 0x000000FF);
  SetPictureTo(*image_, graphics::TBitmap(std::move(pixels)));
  const QImage screen = parent_->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(screen.width(), 120);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(screen.pixel(x, y), (x + y) % 2 ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y;
  EXPECT_EQ(screen.pixel(4, 0), 0xFF00FF00u);
  EXPECT_EQ(screen.pixel(0, 4), 0xFF00FF00u);
}

TEST_F(ImageScaledTest, RepaintAndMouseCountPicturePixels) {
  SetPictureTo(*image_, Filled(40, 30, graphics::clWhite));
  SpinEventLoop();
  PaintRecorder recorder;
  image_->Widget()->installEventFilter(&recorder);
  graphics::TCanvas& canvas = image_->Canvas();
  canvas.Brush().SetColor(graphics::clBlue);
  canvas.FillRect({6, 4, 10, 8});
  SpinEventLoop();
  ASSERT_EQ(recorder.regions.size(), 1u);
  EXPECT_EQ(recorder.regions[0], QRegion(3, 2, 2, 2));

  int x = -1;
  int y = -1;
  image_->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int px, int py) {
    x = px;
    y = py;
  };
  QWidget* widget = image_->Widget();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 2),
                    QPointF(widget->mapToGlobal(QPoint(3, 2))), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 4);
}

}  // namespace
}  // namespace forms
