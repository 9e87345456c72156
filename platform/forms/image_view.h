// The widget that shows a surface: it paints the surface's own pixels, wrapped in place without
// any conversion, repaints only the part that drawing marked as changed, and puts one surface
// pixel on one device pixel also on a scaled screen.
#pragma once

#include <QImage>
#include <QMetaObject>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "forms/idle.h"
#include "gdi/surface.h"
#include "gdi/types.h"
#include "graphics/bitmap.h"

namespace forms {

class SurfaceView : public QWidget {
 public:
  explicit SurfaceView(QWidget* parent = nullptr);
  ~SurfaceView() override;

  // Shows the bitmap's pixels in place; the bitmap must outlive the view or be replaced first;
  // null shows nothing. The view takes the bitmap's changed part from now on.
  void SetBitmap(graphics::TBitmap* bitmap);
  [[nodiscard]] const graphics::TBitmap* bitmap() const { return bitmap_; }
  // Shows a prepared image instead (a picture with transparent parts, a played-back metafile).
  // Its pixels count as surface pixels for geometry and stretching.
  void SetImage(QImage image);
  void Clear();

  // Scales the picture to the whole widget, without smoothing.
  void SetStretch(bool stretch);
  [[nodiscard]] bool stretch() const { return stretch_; }

  // Turns what drawing changed since the last call into a repaint of that part only. Runs by
  // itself each time the event loop is about to wait (that is after every handler) while the
  // view is on screen.
  void FlushDirty();

  // Runs before every flush and every paint, so that the owner can hand over a new surface
  // before a replaced one would be read.
  std::function<void()> BeforeShow;

  // The widget rectangle (logical coordinates) that shows the given surface pixels.
  [[nodiscard]] QRect WidgetRectOf(const gdi::Rect& pixels) const;
  // The surface pixel under a widget position (logical coordinates); outside the picture too.
  [[nodiscard]] QPoint PixelAt(QPointF position) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  [[nodiscard]] QSize PixelSize() const;
  [[nodiscard]] double PixelRatio() const;

  graphics::TBitmap* bitmap_ = nullptr;
  QImage image_;
  bool stretch_ = false;
  std::unique_ptr<IdleTask> idle_;
};

}  // namespace forms
