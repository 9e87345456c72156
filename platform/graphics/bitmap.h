// A bitmap picture: a surface shared copy-on-write with a canvas made on demand.
#pragma once

#include <functional>
#include <memory>

#include "canvas.h"
#include "gdi/surface.h"
#include "graphic.h"

namespace graphics {

class TBitmap final : public TGraphic {
 public:
  TBitmap() = default;
  // Throws EOutOfResources for a negative size or one too large to allocate.
  TBitmap(std::int32_t width, std::int32_t height);
  explicit TBitmap(gdi::Surface surface);
  // An independent copy; the pixels are shared until one side draws, the canvas is new.
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap() override;

  [[nodiscard]] GraphicKind Kind() const override { return GraphicKind::kBitmap; }
  [[nodiscard]] std::int32_t Width() const override { return surface_.width(); }
  [[nodiscard]] std::int32_t Height() const override { return surface_.height(); }
  // New pixels are white; shrinking crops. Throws EOutOfResources as the constructor does.
  void SetWidth(std::int32_t width);
  void SetHeight(std::int32_t height);
  void SetSize(std::int32_t width, std::int32_t height);

  // The canvas, made with the default settings on first use. It lives as long as these pixels:
  // a size change keeps it, Assign and loading replace it.
  [[nodiscard]] TCanvas& Canvas();
  [[nodiscard]] const gdi::Surface& Surface() const { return surface_; }
  // Gives the bitmap pixels of its own for rows [top, bottom) where it shares them with copies,
  // ahead of drawing there. Nothing visible changes: not the pixels, not the changed part.
  void UnshareRows(std::int32_t top, std::int32_t bottom) { surface_.UnshareRows(top, bottom); }
  // The same, leaving alone what is shared with `going` alone (see gdi::Surface).
  void UnshareRowsBeyond(std::int32_t top, std::int32_t bottom, const gdi::Surface& going) {
    surface_.UnshareRowsBeyond(top, bottom, going);
  }
  // Replaces the pixels; the canvas starts over with the defaults.
  void SetSurface(gdi::Surface surface);

  // The part of the pixels changed since display code last took it (drawing, a new size or new
  // pixels mark it). Taking it changes no pixel.
  [[nodiscard]] gdi::Rect ChangedPart() const { return surface_.dirty(); }
  [[nodiscard]] gdi::Rect TakeChangedPart() { return surface_.TakeDirty(); }
  [[nodiscard]] gdi::DirtyList TakeChangedRects() { return surface_.TakeDirtyList(); }

  // Raised after the size or the whole set of pixels changed (a new size, new pixels, Assign,
  // loading); drawing only marks the changed part. A copy of the bitmap does not take it along.
  std::function<void()> OnChange;

  void Draw(TCanvas& canvas, const gdi::Rect& rect) const override;
  [[nodiscard]] std::unique_ptr<TGraphic> Clone() const override;
  // From another bitmap; any other kind raises EConvertError.
  void Assign(const TGraphic& source) override;
  void LoadFromStream(std::span<const std::uint8_t> bytes) override;
  // Reads the file in pieces while it decodes, so that a large file is never in memory whole
  // beside its pixels.
  void LoadFromFile(const std::string& file_name) override;
  // A 24-bit bottom-up BMP file.
  void SaveToStream(std::vector<std::uint8_t>& out) const override;
  // The same file, written in pieces as its rows are converted.
  void SaveToFile(const std::string& file_name) const override;

 private:
  void Resize(std::int32_t width, std::int32_t height);

  gdi::Surface surface_;
  // Over surface_, which therefore must not move while the canvas exists.
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace graphics
