#include "forms/printer_page.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "gdi/dc.h"
#include "graphics/canvas_target.h"

namespace forms {

// Draws into a surface that grows, before each operation, to cover what the operation can
// touch within the page. The device context is rebuilt over the grown surface with the same
// state, so pen, brush, mix mode and current position carry over.
class PrinterPageTarget final : public graphics::CanvasTarget {
 public:
  PrinterPageTarget(std::int32_t width, std::int32_t height)
      : page_{0, 0, std::max(0, width), std::max(0, height)} {}

  [[nodiscard]] const gdi::Surface& Drawn() const { return pixels_; }

  [[nodiscard]] gdi::DeviceContext* dc() override { return &dc_; }
  [[nodiscard]] const gdi::Surface* surface() const override { return &pixels_; }

  void SelectPen(const gdi::Pen& pen) override { dc_.SelectPen(pen); }
  void SelectBrush(const gdi::Brush& brush) override { dc_.SelectBrush(brush); }
  void SetROP2(int rop2) override { dc_.SetROP2(rop2); }
  void SetBkMode(int mode) override { dc_.SetBkMode(mode); }
  void SetBkColor(gdi::ColorRef color) override { dc_.SetBkColor(color); }

  void MoveTo(std::int32_t x, std::int32_t y) override { dc_.MoveTo(x, y); }
  void LineTo(std::int32_t x, std::int32_t y) override {
    const gdi::Point from = dc_.state().position;
    Cover(Outlined(from.x, from.y, x, y));
    dc_.LineTo(x, y);
  }
  void Rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
    Cover(Outlined(l, t, r, b));
    dc_.Rectangle(l, t, r, b);
  }
  void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override {
    Cover(Outlined(l, t, r, b));
    dc_.Ellipse(l, t, r, b);
  }
  void RoundRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, std::int32_t cw,
                 std::int32_t ch) override {
    Cover(Outlined(l, t, r, b));
    dc_.RoundRect(l, t, r, b, cw, ch);
  }
  void FillRect(const gdi::Rect& rect, const gdi::Brush& brush) override {
    Cover(Exact(rect.left, rect.top, rect.right, rect.bottom));
    dc_.FillRect(rect, brush);
  }

  gdi::ColorRef SetPixel(std::int32_t x, std::int32_t y, gdi::ColorRef color) override {
    Cover(Exact(x, y, std::int64_t{x} + 1, std::int64_t{y} + 1));
    return dc_.SetPixel(x, y, color);
  }
  [[nodiscard]] gdi::ColorRef GetPixel(std::int32_t x, std::int32_t y) const override {
    if (!page_.Contains(x, y)) return gdi::CLR_INVALID;
    // Paper not drawn on yet is white.
    if (!pixels_.bounds().Contains(x, y)) return 0x00FFFFFF;
    return dc_.GetPixel(x, y);
  }

  void StretchBlt(std::int32_t dx, std::int32_t dy, std::int32_t dw, std::int32_t dh,
                  const gdi::Surface* source, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                  std::int32_t sh, gdi::Rop3 rop) override {
    if (dw >= 0 && dh >= 0) {
      Cover(Exact(dx, dy, std::int64_t{dx} + dw, std::int64_t{dy} + dh));
    } else {
      // A mirrored transfer: one pixel either way covers how its edges are rounded.
      Cover(Outlined(dx, dy, std::int64_t{dx} + dw, std::int64_t{dy} + dh));
    }
    // A copy from the page onto itself reads paper that may not exist yet.
    if (source == &pixels_) {
      Cover(Exact(sx, sy, std::int64_t{sx} + sw, std::int64_t{sy} + sh));
    }
    dc_.StretchBlt(dx, dy, dw, dh, source, sx, sy, sw, sh, rop);
  }

 private:
  struct Extent {
    std::int64_t right = 0;
    std::int64_t bottom = 0;
  };

  [[nodiscard]] static Extent Exact(std::int64_t l, std::int64_t t, std::int64_t r,
                                    std::int64_t b) {
    if (std::max(l, r) <= 0 || std::max(t, b) <= 0) return {};
    return {std::max(l, r), std::max(t, b)};
  }
  // A figure or line reaches beyond its corners by up to the pen's width.
  [[nodiscard]] Extent Outlined(std::int64_t l, std::int64_t t, std::int64_t r,
                                std::int64_t b) const {
    const std::int64_t margin = std::max<std::int64_t>(1, dc_.state().pen.width) + 1;
    return Exact(std::min(l, r) - margin, std::min(t, b) - margin, std::max(l, r) + margin,
                 std::max(t, b) + margin);
  }

  void Cover(Extent extent) {
    const auto width = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(extent.right, pixels_.width(), page_.right));
    const auto height = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(extent.bottom, pixels_.height(), page_.bottom));
    if (width <= pixels_.width() && height <= pixels_.height()) return;
    // Both sides at least as large as before, so every old row lies inside the new pixels.
    gdi::Surface grown(std::max(width, pixels_.width()), std::max(height, pixels_.height()));
    for (std::int32_t y = 0; y < pixels_.height(); ++y) {
      std::memcpy(grown.MutableRow(y), pixels_.Row(y),
                  std::size_t(pixels_.width()) * sizeof(gdi::Pixel));
    }
    const gdi::DcState state = dc_.state();
    const gdi::Rect dirty = pixels_.dirty();
    pixels_ = std::move(grown);
    // A new surface counts as changed all over; only what was drawn counts here.
    (void)pixels_.TakeDirty();
    pixels_.MarkDirty(dirty);
    dc_ = gdi::DeviceContext(pixels_);
    dc_.state() = state;
  }

  gdi::Rect page_;
  // Replaced by a larger surface as drawing reaches further, but always this one object, so a
  // copy from the page onto itself still reads it.
  gdi::Surface pixels_;
  gdi::DeviceContext dc_{pixels_};
};

TPrinterPage::TPrinterPage(std::int32_t width, std::int32_t height) {
  auto target = std::make_unique<PrinterPageTarget>(width, height);
  target_ = target.get();
  canvas_ = std::make_unique<graphics::TCanvas>(std::move(target));
}

TPrinterPage::~TPrinterPage() = default;

const gdi::Surface& TPrinterPage::Drawn() const {
  return target_->Drawn();
}

}  // namespace forms
