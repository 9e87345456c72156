// TImage: a control that shows a picture (bitmap, metafile or icon) and offers the picture's
// canvas for drawing on it.
#pragma once

#include <QSize>
#include <cstdint>

#include "forms/control.h"
#include "graphics/canvas.h"
#include "graphics/picture.h"

namespace forms {

class SurfaceView;

// Mouse cursor shapes, by the platform's numbers.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);
  ~TImage() override;

  // The picture shown. A new graphic or a new size takes effect at once (AutoSize follows it);
  // drawing on it shows at the next paint.
  [[nodiscard]] graphics::TPicture& Picture();
  // An independent copy of the other picture.
  void SetPicture(const graphics::TPicture& picture);

  // The picture's canvas: an empty picture first becomes a white bitmap of the control's size;
  // a picture that is not a bitmap has none (EInvalidOperation "Ein Bild kann nur geändert
  // werden, wenn es ein Bitmap enthält").
  [[nodiscard]] graphics::TCanvas& Canvas();

  // The control takes the picture's size whenever the picture has one.
  [[nodiscard]] bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  // The picture is scaled to the control, without smoothing; off, it shows at its own size from
  // the top-left corner and is cut at the control's edges.
  [[nodiscard]] bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);
  // A bitmap shows its bottom-left pixel's colour as see-through. Icons and metafiles always
  // show what they do not paint as see-through.
  [[nodiscard]] bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

  [[nodiscard]] TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);

  // Follows the picture now: its size (AutoSize) and what to show. The picture calls it when it
  // changes, the view before every paint.
  void PictureChanged();

  // The display widget; only while Widget() is not null (a parent's widget takes it along).
  [[nodiscard]] SurfaceView& View() const;

 protected:
  // Only a captured mouse (the left button held since a press here) reports positions outside
  // the control; a release of another button outside it belongs to whatever lies there.
  // Positions are reported in picture pixels: on a scaled screen one picture pixel is one
  // device pixel, not one layout unit.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  [[nodiscard]] bool Inside(int x, int y) const;
  [[nodiscard]] QPoint PicturePoint(int x, int y) const;
  void ShowGraphic(graphics::TGraphic* graphic);

  graphics::TPicture picture_;
  bool auto_size_ = false;
  bool stretch_ = false;
  bool transparent_ = false;
  TCursor cursor_ = crDefault;

  // What the view shows now, to see when the picture changed.
  const graphics::TGraphic* shown_graphic_ = nullptr;
  const gdi::Surface* shown_surface_ = nullptr;
  std::int32_t shown_width_ = -1;
  std::int32_t shown_height_ = -1;
  bool shown_transparent_ = false;
  QSize shown_target_;
  bool following_ = false;
  // The size screen readers were last told of.
  std::int32_t described_width_ = 0;
  std::int32_t described_height_ = 0;
};

}  // namespace forms
