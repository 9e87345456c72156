// What a canvas draws into: the operations TCanvas issues, so that one TCanvas serves a bitmap
// (drawing at once into a device context) and a metafile recorder alike.
#pragma once

#include <cstdint>
#include <span>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/surface.h"
#include "gdi/types.h"

namespace graphics {

class CanvasTarget {
 public:
  virtual ~CanvasTarget() = default;

  // The device context drawn into at once, or null for a target that records.
  [[nodiscard]] virtual gdi::DeviceContext* dc() { return nullptr; }
  // The pixels that a copy from this target reads, or null when it has none.
  [[nodiscard]] virtual const gdi::Surface* surface() const { return nullptr; }

  virtual void SelectPen(const gdi::Pen& pen) = 0;
  virtual void SelectBrush(const gdi::Brush& brush) = 0;
  virtual void SetROP2(int rop2) = 0;
  virtual void SetBkMode(int mode) = 0;
  virtual void SetBkColor(gdi::ColorRef color) = 0;

  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
  virtual void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom) = 0;
  virtual void Ellipse(std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) = 0;
  virtual void RoundRect(std::int32_t left, std::int32_t top, std::int32_t right,
                         std::int32_t bottom, std::int32_t corner_width,
                         std::int32_t corner_height) = 0;
  virtual void FillRect(const gdi::Rect& rect, const gdi::Brush& brush) = 0;

  virtual gdi::ColorRef SetPixel(std::int32_t x, std::int32_t y, gdi::ColorRef color) = 0;
  // The pixels one after the other, as SetPixel sets them.
  virtual void SetPixels(std::span<const gdi::PixelPlacement> pixels) {
    for (const gdi::PixelPlacement& p : pixels) (void)SetPixel(p.x, p.y, p.color);
  }
  // CLR_INVALID where there is no pixel to read (outside the surface, or a recorder).
  [[nodiscard]] virtual gdi::ColorRef GetPixel(std::int32_t x, std::int32_t y) const = 0;

  // A block transfer from a surface under a ternary raster operation, the selected brush being
  // the pattern. Extents reach it unnormalised. A null source serves operations without one.
  virtual void StretchBlt(std::int32_t dx, std::int32_t dy, std::int32_t dw, std::int32_t dh,
                          const gdi::Surface* source, std::int32_t sx, std::int32_t sy,
                          std::int32_t sw, std::int32_t sh, gdi::Rop3 rop) = 0;
};

// Draws at once into a device context over a surface, which must outlive it.
class DeviceContextTarget final : public CanvasTarget {
 public:
  explicit DeviceContextTarget(gdi::Surface& surface) : dc_(surface) {}

  [[nodiscard]] gdi::DeviceContext* dc() override { return &dc_; }
  [[nodiscard]] const gdi::Surface* surface() const override { return &dc_.target(); }

  void SelectPen(const gdi::Pen& pen) override { dc_.SelectPen(pen); }
  void SelectBrush(const gdi::Brush& brush) override { dc_.SelectBrush(brush); }
  void SetROP2(int rop2) override { dc_.SetROP2(rop2); }
  void SetBkMode(int mode) override { dc_.SetBkMode(mode); }
  void SetBkColor(gdi::ColorRef color) override { dc_.SetBkColor(color); }

  void MoveTo(std::int32_t x, std::int32_t y) override { dc_.MoveTo(x, y); }
  void LineTo(std::int32_t x, std::int32_t y) override { dc_.LineTo(x, y); }
  void Rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
    dc_.Rectangle(l, t, r, b);
  }
  void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
    dc_.Ellipse(l, t, r, b);
  }
  void RoundRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t cw,
                 std::int32_t ch) override {
    dc_.RoundRect(l, t, r, b, cw, ch);
  }
  void FillRect(const gdi::Rect& rect, const gdi::Brush& brush) override {
    dc_.FillRect(rect, brush);
  }

  gdi::ColorRef SetPixel(std::int32_t x, std::int32_t y, gdi::ColorRef color) override {
    return dc_.SetPixel(x, y, color);
  }
  void SetPixels(std::span<const gdi::PixelPlacement> pixels) override { dc_.SetPixels(pixels); }
  [[nodiscard]] gdi::ColorRef GetPixel(std::int32_t x, std::int32_t y) const override {
    return dc_.GetPixel(x, y);
  }

  void StretchBlt(std::int32_t dx, std::int32_t dy, std::int32_t dw, std::int32_t dh,
                  const gdi::Surface* source, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                  std::int32_t sh, gdi::Rop3 rop) override {
    dc_.StretchBlt(dx, dy, dw, dh, source, sx, sy, sw, sh, rop);
  }

 private:
  gdi::DeviceContext dc_;
};

}  // namespace graphics
