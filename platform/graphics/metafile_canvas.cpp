/*
 * Turns drawing calls into a list of records and, when the drawing ends, hands that list to a
 * metafile as its new picture. The recorder stores coordinates as given; they are scaled only when
 * the content is played into a rectangle. The canvas holds the metafile by plain pointer, so the
 * metafile must still exist when End runs, at the latest in the destructor.
 */
#include "metafile_canvas.h"

namespace graphics {

void MetafileRecorder::SelectPen(const gdi::Pen& pen) { Add(record::SelectPen{pen}); }
void MetafileRecorder::SelectBrush(const gdi::Brush& brush) { Add(record::SelectBrush{brush}); }
void MetafileRecorder::SetROP2(int rop2) { Add(record::SetRop2{rop2}); }
void MetafileRecorder::SetBkMode(int mode) { Add(record::SetBkMode{mode}); }
void MetafileRecorder::SetBkColor(gdi::ColorRef color) { Add(record::SetBkColor{color}); }
void MetafileRecorder::MoveTo(std::int32_t x, std::int32_t y) { Add(record::MoveTo{{x, y}}); }
void MetafileRecorder::LineTo(std::int32_t x, std::int32_t y) { Add(record::LineTo{{x, y}}); }

void MetafileRecorder::Rectangle(std::int32_t l, std::int32_t t, std::int32_t r,
                                 std::int32_t b) {
  Add(record::Rectangle{{l, t, r, b}});
}

void MetafileRecorder::Ellipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
  Add(record::Ellipse{{l, t, r, b}});
}

void MetafileRecorder::RoundRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b,
                                 std::int32_t corner_width, std::int32_t corner_height) {
  Add(record::RoundRect{{l, t, r, b}, corner_width, corner_height});
}

void MetafileRecorder::FillRect(const gdi::Rect& rect, const gdi::Brush& brush) {
  Add(record::FillRect{rect, brush});
}

gdi::ColorRef MetafileRecorder::SetPixel(std::int32_t x, std::int32_t y, gdi::ColorRef color) {
  // The top byte is dropped, so 0x02123456 is recorded and returned as 0x00123456.
  Add(record::SetPixel{{x, y}, color & 0x00FFFFFF});
  return color & 0x00FFFFFF;
}

void MetafileRecorder::StretchBlt(std::int32_t dx, std::int32_t dy, std::int32_t dw,
                                  std::int32_t dh, const gdi::Surface* source, std::int32_t sx,
                                  std::int32_t sy, std::int32_t sw, std::int32_t sh,
                                  gdi::Rop3 rop) {
  // Summed in 64 bits because a signed 32-bit overflow would be undefined. A negative size
  // survives as swapped edges: dx 10 with dw -4 gives right 6, and right - left is -4 again.
  const gdi::Rect dest{dx, dy, static_cast<std::int32_t>(std::int64_t{dx} + dw),
                       static_cast<std::int32_t>(std::int64_t{dy} + dh)};
  const gdi::Rect source_rect{sx, sy, static_cast<std::int32_t>(std::int64_t{sx} + sw),
                              static_cast<std::int32_t>(std::int64_t{sy} + sh)};
  // The source's pixels are shared until either side draws.
  record::StretchBlt r{dest, source ? std::optional<gdi::Surface>(*source) : std::nullopt,
                       source_rect, rop};
  Add(std::move(r));
}

// The frame size is fixed here, with 1024 by 768 standing in for a zero side; resizing the
// metafile later does not alter this recording.
TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, ReferenceDevice)
    : TCanvas(std::make_unique<MetafileRecorder>()),
      metafile_(&metafile),
      recorder_(static_cast<MetafileRecorder*>(&Target())),
      width_(metafile.Width() > 0 ? metafile.Width() : kReferenceScreenWidth),
      height_(metafile.Height() > 0 ? metafile.Height() : kReferenceScreenHeight) {}

TMetafileCanvas::~TMetafileCanvas() { End(); }

void TMetafileCanvas::End() {
  // The destructor calls End again after an explicit call; a second pass would replace the picture
  // once more.
  if (ended_) return;
  ended_ = true;
  auto content = std::make_shared<MetafileContent>();
  content->records = recorder_->TakeRecords();
  content->width = width_;
  content->height = height_;
  // Until this call the metafile keeps its old picture, which can therefore be drawn into its own
  // new recording.
  metafile_->SetContent(std::move(content));
}

}  // namespace graphics
