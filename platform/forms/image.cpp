#include "forms/image.h"

#include <QImage>
#include <QMouseEvent>

#include "forms/accessible.h"
#include "forms/image_view.h"
#include "forms/keyed_image.h"
#include "graphics/bitmap.h"

namespace forms {
namespace {

// The widget of an image: it shows the surface and reports the mouse to the control, also while
// no button is held.
class ImageWidget final : public Bridged<SurfaceView> {
 public:
  ImageWidget() { setMouseTracking(true); }
};

// The graphic as an image with see-through parts: drawn once over white and once over black,
// a pixel that comes out the same both times is painted by the graphic, any other lets the
// background through.
[[nodiscard]] QImage SeeThroughImage(const graphics::TGraphic& graphic, std::int32_t w,
                                     std::int32_t h) {
  auto on_white = gdi::Surface::TryCreate(w, h, 0x00FFFFFF);
  auto on_black = gdi::Surface::TryCreate(w, h, 0x00000000);
  if (!on_white || !on_black) return {};
  {
    auto canvas = graphics::MakeSurfaceCanvas(*on_white);
    graphic.Draw(*canvas, on_white->bounds());
  }
  {
    auto canvas = graphics::MakeSurfaceCanvas(*on_black);
    graphic.Draw(*canvas, on_black->bounds());
  }
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (std::int32_t y = 0; y < h; ++y) {
    const gdi::Pixel* a = on_white->Row(y);
    const gdi::Pixel* b = on_black->Row(y);
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (std::int32_t x = 0; x < w; ++x) {
      const gdi::Pixel pa = a[x] & 0x00FFFFFF;
      out[x] = pa == (b[x] & 0x00FFFFFF) ? (pa | 0xFF000000u) : 0u;
    }
  }
  return image;
}

[[nodiscard]] Qt::CursorShape ShapeOf(TCursor cursor) {
  switch (cursor) {
    case crCross:
      return Qt::CrossCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

TImage::TImage(TComponent* owner) : TGraphicControl(owner, new ImageWidget) {
  SetBounds(0, 0, 105, 105);
  // The size follows the picture at once; what is shown is brought up to date before every
  // paint too, where a see-through bitmap that was drawn on is keyed again.
  picture_.OnChange = [this] { PictureChanged(); };
  View().BeforeShow = [this] { PictureChanged(); };
}

TImage::~TImage() {
  // The widget is gone already when the parent's went first.
  if (auto* view = static_cast<ImageWidget*>(Widget())) view->BeforeShow = nullptr;
}

SurfaceView& TImage::View() const {
  return *static_cast<ImageWidget*>(Widget());
}

graphics::TPicture& TImage::Picture() {
  return picture_;
}

void TImage::SetPicture(const graphics::TPicture& picture) {
  picture_.Assign(picture);
}

graphics::TCanvas& TImage::Canvas() {
  return picture_.ImageCanvas(Width(), Height());
}

void TImage::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  PictureChanged();
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  if (Widget()) View().SetStretch(stretch);
  PictureChanged();
}

void TImage::SetTransparent(bool transparent) {
  transparent_ = transparent;
  PictureChanged();
}

void TImage::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  if (Widget()) Widget()->setCursor(ShapeOf(cursor));
}

void TImage::PictureChanged() {
  if (following_) return;
  following_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{following_};

  graphics::TGraphic* graphic = picture_.Graphic();
  const std::int32_t w = graphic ? graphic->Width() : 0;
  const std::int32_t h = graphic ? graphic->Height() : 0;
  if (auto_size_ && w > 0 && h > 0 && (w != Width() || h != Height())) {
    SetBounds(Left(), Top(), w, h);
  }
  ShowGraphic(graphic);
  // Screen readers describe a picture by its size.
  if (w != described_width_ || h != described_height_) {
    described_width_ = w;
    described_height_ = h;
    AccessibleDescriptionChanged(Widget());
  }
}

void TImage::ShowGraphic(graphics::TGraphic* graphic) {
  // Nothing to show on once the widget went with a parent's.
  if (!Widget()) return;
  SurfaceView& view = View();
  auto* bitmap = dynamic_cast<graphics::TBitmap*>(graphic);
  const gdi::Surface* surface = bitmap ? &bitmap->Surface() : nullptr;
  const std::int32_t w = graphic ? graphic->Width() : 0;
  const std::int32_t h = graphic ? graphic->Height() : 0;
  const bool same = graphic == shown_graphic_ && surface == shown_surface_ && w == shown_width_ &&
                    h == shown_height_ && transparent_ == shown_transparent_;

  if (bitmap && !transparent_) {
    if (same && view.bitmap() == bitmap) return;
    view.SetBitmap(bitmap);
  } else if (bitmap) {
    // A see-through bitmap is shown from a keyed copy, rebuilt when it was drawn on.
    if (same && bitmap->ChangedPart().IsEmpty()) return;
    (void)bitmap->TakeChangedPart();
    view.SetImage(KeyedImage(bitmap->Surface()));
  } else if (graphic && !graphic->Empty()) {
    // Played back at the size it shows at: its own, or the control's when stretched.
    const QSize target = stretch_ ? QSize(Width(), Height()) : QSize(w, h);
    if (same && target == shown_target_) return;
    shown_target_ = target;
    view.SetImage(SeeThroughImage(*graphic, target.width(), target.height()));
  } else {
    if (same) return;
    view.Clear();
  }
  shown_graphic_ = graphic;
  shown_surface_ = surface;
  shown_width_ = w;
  shown_height_ = h;
  shown_transparent_ = transparent_;
}

bool TImage::Inside(int x, int y) const {
  return x >= 0 && y >= 0 && x < Width() && y < Height();
}

QPoint TImage::PicturePoint(int x, int y) const {
  // A stretched picture reports control positions, as the platform does.
  if (stretch_ || !Widget()) return QPoint(x, y);
  return View().PixelAt(QPointF(x, y));
}

void TImage::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const QPoint p = PicturePoint(x, y);
  TGraphicControl::MouseDown(button, shift, p.x(), p.y());
}

void TImage::MouseMove(TShiftState shift, int x, int y) {
  if (!shift.Contains(ssLeft) && !Inside(x, y)) return;
  const QPoint p = PicturePoint(x, y);
  TGraphicControl::MouseMove(shift, p.x(), p.y());
}

void TImage::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft && !Inside(x, y)) return;
  const QPoint p = PicturePoint(x, y);
  TGraphicControl::MouseUp(button, shift, p.x(), p.y());
}

}  // namespace forms
