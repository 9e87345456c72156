#include "forms/image_view.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace forms {

namespace {

// The whole surface as one image: its pixels in place when they are one block, else a copy.
QImage WholeImage(const gdi::Surface& surface) {
  if (surface.IsContiguous()) {
    return QImage(reinterpret_cast<const uchar*>(surface.Row(0)), surface.width(),
                  surface.height(), surface.width() * 4, QImage::Format_RGB32);
  }
  QImage copy(surface.width(), surface.height(), QImage::Format_RGB32);
  if (copy.isNull()) return copy;
  for (int y = 0; y < surface.height(); ++y)
    std::memcpy(copy.scanLine(y), surface.Row(y), std::size_t(surface.width()) * 4);
  return copy;
}

}  // namespace

SurfaceView::SurfaceView(QWidget* parent) : QWidget(parent) {}

SurfaceView::~SurfaceView() = default;

// Only a view on screen flushes before each wait. A hidden one has nothing to repaint: it is
// painted whole when it shows, and that paint takes the picture's changes over (BeforeShow)
// first. Of the card editor's sixty views about half are hidden at a time (the object editor's,
// the figure panel's), and each one looked at cost a few cache misses on every wake of the
// event loop.
void SurfaceView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!idle_) idle_ = std::make_unique<IdleTask>([this] { FlushDirty(); });
}

void SurfaceView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  idle_.reset();
}

void SurfaceView::SetBitmap(graphics::TBitmap* bitmap) {
  bitmap_ = bitmap;
  image_ = QImage();
  if (bitmap_) (void)bitmap_->TakeChangedPart();
  update();
}

void SurfaceView::SetImage(QImage image) {
  bitmap_ = nullptr;
  image_ = std::move(image);
  update();
}

void SurfaceView::Clear() {
  bitmap_ = nullptr;
  image_ = QImage();
  update();
}

void SurfaceView::SetStretch(bool stretch) {
  if (stretch == stretch_) return;
  stretch_ = stretch;
  update();
}

QSize SurfaceView::PixelSize() const {
  if (bitmap_) return QSize(bitmap_->Width(), bitmap_->Height());
  return image_.size();
}

double SurfaceView::PixelRatio() const {
  return devicePixelRatioF();
}

void SurfaceView::FlushDirty() {
  if (BeforeShow) BeforeShow();
  if (!bitmap_) return;
  const gdi::DirtyList changed = bitmap_->TakeChangedRects();
  if (changed.IsEmpty()) return;
  // Each changed rectangle on its own: a line's chain of small boxes repaints a few times the
  // pixels it changed instead of its whole bounding box.
  QRegion parts;
  for (const gdi::Rect& r : changed.rects()) {
    const QRect part = WidgetRectOf(r);
    if (!part.isEmpty()) parts += part;
  }
  if (!parts.isEmpty()) update(parts);
}

QRect SurfaceView::WidgetRectOf(const gdi::Rect& pixels) const {
  const QSize size = PixelSize();
  if (size.isEmpty()) return {};
  double sx = 1.0 / PixelRatio();
  double sy = sx;
  if (stretch_) {
    sx = double(width()) / size.width();
    sy = double(height()) / size.height();
  }
  // Outward to whole logical pixels, so that a part of a logical pixel is repainted in full.
  const int left = int(std::floor(pixels.left * sx));
  const int top = int(std::floor(pixels.top * sy));
  const int right = int(std::ceil(pixels.right * sx));
  const int bottom = int(std::ceil(pixels.bottom * sy));
  return QRect(left, top, right - left, bottom - top);
}

QPoint SurfaceView::PixelAt(QPointF position) const {
  const QSize size = PixelSize();
  if (stretch_ && !size.isEmpty() && width() > 0 && height() > 0) {
    return QPoint(int(std::floor(position.x() * size.width() / width())),
                  int(std::floor(position.y() * size.height() / height())));
  }
  const double ratio = PixelRatio();
  return QPoint(int(std::floor(position.x() * ratio)), int(std::floor(position.y() * ratio)));
}

void SurfaceView::paintEvent(QPaintEvent* event) {
  if (BeforeShow) BeforeShow();
  const QSize size = PixelSize();
  if (size.isEmpty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const double ratio = PixelRatio();

  if (bitmap_) {
    const gdi::Surface& surface = bitmap_->Surface();
    // The unused top byte of a surface pixel is zero, which a painter would take as alpha on
    // a backing store that has one. Painting black first and OR-ing the pixels over it gives
    // every pixel an opaque alpha whatever the backing store, without a converted copy.
    if (stretch_) {
      painter.fillRect(rect(), Qt::black);
      painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      painter.drawImage(QRectF(rect()), WholeImage(surface));
      return;
    }
    // Only the exposed rectangles, one surface pixel per device pixel, each band of rows
    // wrapped in place.
    for (const QRect& exposed : event->region()) {
      const QRect source =
          QRect(int(std::floor(exposed.left() * ratio)), int(std::floor(exposed.top() * ratio)),
                int(std::ceil(exposed.width() * ratio)) + 1,
                int(std::ceil(exposed.height() * ratio)) + 1)
              .intersected(QRect(QPoint(0, 0), size));
      if (source.isEmpty()) continue;
      painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
      painter.fillRect(QRectF(source.left() / ratio, source.top() / ratio,
                              source.width() / ratio, source.height() / ratio),
                       Qt::black);
      painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      for (int y = source.top(); y <= source.bottom();) {
        const int rows = std::min(surface.ContiguousRowsFrom(y), source.bottom() + 1 - y);
        const QImage band(reinterpret_cast<const uchar*>(surface.Row(y)), size.width(), rows,
                          size.width() * 4, QImage::Format_RGB32);
        const QRect part(source.left(), 0, source.width(), rows);
        painter.drawImage(QRectF(source.left() / ratio, y / ratio, source.width() / ratio,
                                 rows / ratio),
                          band, part);
        y += rows;
      }
    }
    return;
  }

  const QRectF target =
      stretch_ ? QRectF(rect()) : QRectF(0, 0, size.width() / ratio, size.height() / ratio);
  painter.drawImage(target, image_);
}

}  // namespace forms
