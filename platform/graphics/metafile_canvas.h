// TMetafileCanvas: a canvas that records onto a TMetafile instead of drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"
#include "metafile.h"
#include "metafile_records.h"

namespace graphics {

// The device a recording is laid out for. Only the screen (96 pixels per inch) is known.
enum class ReferenceDevice { kScreen };

// The drawing target of a metafile canvas: each call becomes a record.
class MetafileRecorder final : public CanvasTarget {
 public:
  void SelectPen(const gdi::Pen& pen) override;
  void SelectBrush(const gdi::Brush& brush) override;
  void SetROP2(int rop2) override;
  void SetBkMode(int mode) override;
  void SetBkColor(gdi::ColorRef color) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void Rectangle(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override;
  void Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override;
  void RoundRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b,
                 std::int32_t corner_width, std::int32_t corner_height) override;
  void FillRect(const gdi::Rect& rect, const gdi::Brush& brush) override;
  gdi::ColorRef SetPixel(std::int32_t x, std::int32_t y, gdi::ColorRef color) override;
  // A recording has no pixels to read.
  [[nodiscard]] gdi::ColorRef GetPixel(std::int32_t, std::int32_t) const override {
    return gdi::CLR_INVALID;
  }
  void StretchBlt(std::int32_t dx, std::int32_t dy, std::int32_t dw, std::int32_t dh,
                  const gdi::Surface* source, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                  std::int32_t sh, gdi::Rop3 rop) override;

  void Add(MetafileRecord record) { records_.push_back(std::move(record)); }
  [[nodiscard]] std::vector<MetafileRecord> TakeRecords() { return std::move(records_); }

 private:
  std::vector<MetafileRecord> records_;
};

class TMetafileCanvas final : public TCanvas {
 public:
  // Starts a recording for the metafile, which must outlive the canvas. Its frame is the
  // metafile's size, or the reference device's size when the metafile has none.
  explicit TMetafileCanvas(TMetafile& metafile,
                           ReferenceDevice reference = ReferenceDevice::kScreen);
  // Ends the recording if End was not called.
  ~TMetafileCanvas() override;

  // Ends the recording: its records replace the metafile's picture. Drawing afterwards is
  // recorded nowhere.
  void End();

 private:
  TMetafile* metafile_;
  MetafileRecorder* recorder_;
  std::int32_t width_;
  std::int32_t height_;
  bool ended_ = false;
};

}  // namespace graphics
