#include "metafile.h"

#include <cmath>

#include "canvas.h"
#include "errors.h"
#include "metafile_canvas.h"
#include "metafile_wmf_writer.h"
#include "picture.h"
#include "wmf_player.h"

namespace graphics {

namespace {

gdi::BackgroundOnlyTextRenderer g_stand_in_text;
gdi::TextRenderer* g_text_renderer = nullptr;

std::int32_t Round(double v) {
  if (!(v > -2147483648.0)) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<std::int32_t>(std::floor(v + 0.5));
}

// The reference screen's size in millimetres.
constexpr std::int32_t kScreenWidthMm = 271;
constexpr std::int32_t kScreenHeightMm = 203;

// A recording's frame is kept in 0.01 mm, rounded, as the platform keeps it; in pixels it is
// then a little off the size it was made with, unless that is the whole screen. Playback
// stretches that exact frame onto the destination.
double FramePixels(std::int32_t pixels, std::int32_t screen_mm, std::int32_t screen_pixels) {
  const std::int64_t n = std::int64_t{pixels} * screen_mm * 100;
  const std::int64_t hundredths_mm = (2 * n + screen_pixels) / (2 * screen_pixels);
  return double(hundredths_mm) * screen_pixels / (double(screen_mm) * 100);
}

// Frame pixels onto the destination rectangle.
class FrameMapping {
 public:
  FrameMapping(const MetafileContent& content, const gdi::Rect& dest)
      : dest_(dest),
        sx_(content.width > 0 ? dest.Width() / FramePixels(content.width, kScreenWidthMm,
                                                           kReferenceScreenWidth)
                              : 1.0),
        sy_(content.height > 0 ? dest.Height() / FramePixels(content.height, kScreenHeightMm,
                                                             kReferenceScreenHeight)
                               : 1.0) {}

  [[nodiscard]] bool Identity() const { return sx_ == 1 && sy_ == 1; }
  [[nodiscard]] gdi::Point Map(gdi::Point p) const {
    return {Round(dest_.left + p.x * sx_), Round(dest_.top + p.y * sy_)};
  }
  [[nodiscard]] gdi::Rect Map(const gdi::Rect& r) const {
    const gdi::Point a = Map(gdi::Point{r.left, r.top});
    const gdi::Point b = Map(gdi::Point{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
  }
  // A figure's box under scaling, as GDI takes it then: the last unit inside the box,
  // (right - 1, bottom - 1), is mapped, giving a box whose right and bottom are inclusive.
  [[nodiscard]] gdi::Rect FigureBox(const gdi::Rect& r) const {
    if (Identity()) return Map(r);
    const gdi::Rect n = r.Normalized();
    return gdi::Rect{Map(gdi::Point{n.left, n.top}).x, Map(gdi::Point{n.left, n.top}).y,
                     Map(gdi::Point{n.right - 1, n.bottom - 1}).x,
                     Map(gdi::Point{n.right - 1, n.bottom - 1}).y}
        .Normalized();
  }
  // Rectangle draws through the inclusive edges; the ellipse family leaves them out.
  [[nodiscard]] gdi::Rect Rectangle(const gdi::Rect& r) const {
    if (Identity()) return Map(r);
    const gdi::Rect b = FigureBox(r);
    return {b.left, b.top, b.right + 1, b.bottom + 1};
  }
  [[nodiscard]] std::int32_t Width(std::int32_t w) const { return Round(w * std::abs(sx_)); }
  [[nodiscard]] std::int32_t Height(std::int32_t h) const { return Round(h * std::abs(sy_)); }
  [[nodiscard]] gdi::Pen Pen(gdi::Pen pen) const {
    if (pen.width > 0) pen.width = std::max(1, Width(pen.width));
    return pen;
  }

 private:
  gdi::Rect dest_;
  double sx_;
  double sy_;
};

void PlayRecords(const MetafileContent& content, CanvasTarget& target, const gdi::Rect& dest) {
  const FrameMapping map(content, dest);
  for (const MetafileRecord& any : content.records) {
    std::visit(
        [&](const auto& r) {
          using R = std::decay_t<decltype(r)>;
          if constexpr (std::is_same_v<R, record::SelectPen>) {
            target.SelectPen(map.Pen(r.pen));
          } else if constexpr (std::is_same_v<R, record::SelectBrush>) {
            target.SelectBrush(r.brush);
          } else if constexpr (std::is_same_v<R, record::SetRop2>) {
            target.SetROP2(r.rop2);
          } else if constexpr (std::is_same_v<R, record::SetBkMode>) {
            target.SetBkMode(r.mode);
          } else if constexpr (std::is_same_v<R, record::SetBkColor>) {
            target.SetBkColor(r.color);
          } else if constexpr (std::is_same_v<R, record::MoveTo>) {
            const gdi::Point p = map.Map(r.to);
            target.MoveTo(p.x, p.y);
          } else if constexpr (std::is_same_v<R, record::LineTo>) {
            const gdi::Point p = map.Map(r.to);
            target.LineTo(p.x, p.y);
          } else if constexpr (std::is_same_v<R, record::Rectangle>) {
            const gdi::Rect b = map.Rectangle(r.box);
            target.Rectangle(b.left, b.top, b.right, b.bottom);
          } else if constexpr (std::is_same_v<R, record::Ellipse>) {
            const gdi::Rect b = map.FigureBox(r.box);
            target.Ellipse(b.left, b.top, b.right, b.bottom);
          } else if constexpr (std::is_same_v<R, record::RoundRect>) {
            const gdi::Rect b = map.FigureBox(r.box);
            target.RoundRect(b.left, b.top, b.right, b.bottom, map.Width(r.corner_width),
                             map.Height(r.corner_height));
          } else if constexpr (std::is_same_v<R, record::FillRect>) {
            target.FillRect(map.Map(r.box), r.brush);
          } else if constexpr (std::is_same_v<R, record::SetPixel>) {
            const gdi::Point p = map.Map(r.at);
            target.SetPixel(p.x, p.y, r.color);
          } else if constexpr (std::is_same_v<R, record::StretchBlt>) {
            const gdi::Rect d = map.Map(r.dest);
            target.StretchBlt(d.left, d.top, d.right - d.left, d.bottom - d.top,
                              r.source ? &*r.source : nullptr, r.source_rect.left,
                              r.source_rect.top, r.source_rect.right - r.source_rect.left,
                              r.source_rect.bottom - r.source_rect.top, r.rop);
          } else if constexpr (std::is_same_v<R, record::Play>) {
            if (r.content) PlayContent(*r.content, target, map.Map(r.dest));
          }
        },
        any);
  }
}

}  // namespace

void SetMetafileTextRenderer(gdi::TextRenderer* renderer) { g_text_renderer = renderer; }

gdi::TextRenderer& MetafileTextRenderer() {
  return g_text_renderer ? *g_text_renderer : g_stand_in_text;
}

void PlayContent(const MetafileContent& content, CanvasTarget& target, const gdi::Rect& dest) {
  // On a metafile canvas the picture becomes one record of the recording.
  if (auto* recorder = dynamic_cast<MetafileRecorder*>(&target)) {
    recorder->Add(record::Play{std::make_shared<MetafileContent>(content), dest});
    return;
  }
  gdi::DeviceContext* dc = target.dc();
  if (content.file) {
    // A file's records need a device context; a target without one shows nothing of it.
    if (dc != nullptr) wmf::Play(*content.file, *dc, dest, &MetafileTextRenderer());
    return;
  }
  // A recording starts from GDI's defaults and leaves the context as it found it.
  if (dc == nullptr) {
    PlayRecords(content, target, dest);
    return;
  }
  const int level = dc->SaveDC();
  const auto clip = dc->state().clip;
  dc->state() = gdi::DcState{};
  dc->state().clip = clip;
  PlayRecords(content, target, dest);
  dc->RestoreDC(level);
}

void TMetafile::Draw(TCanvas& canvas, const gdi::Rect& rect) const {
  if (!content_) return;
  if (auto* recorder = dynamic_cast<MetafileRecorder*>(&canvas.Target())) {
    // The picture as it is now, even if this recording is about to replace it.
    recorder->Add(record::Play{content_, rect});
    return;
  }
  PlayContent(*content_, canvas.Target(), rect);
}

std::unique_ptr<TGraphic> TMetafile::Clone() const { return std::make_unique<TMetafile>(*this); }

void TMetafile::Assign(const TGraphic& source) {
  const auto* other = dynamic_cast<const TMetafile*>(&source);
  if (other == nullptr)
    throw EConvertError(FormatText(texts::kCannotAssign, {"TGraphic", "TMetafile"}));
  if (other != this) *this = *other;
}

void TMetafile::SetContent(std::shared_ptr<const MetafileContent> content) {
  content_ = std::move(content);
  width_ = content_ ? content_->width : 0;
  height_ = content_ ? content_->height : 0;
}

void TMetafile::LoadFromStream(std::span<const std::uint8_t> bytes) {
  auto doc = wmf::ReadWmf(bytes);
  if (!doc) throw EInvalidGraphic(std::string(texts::kInvalidMetafile));
  // Records that break off mean the file is damaged; it is refused rather than shown in part.
  // A missing end record alone is not damage: many writers leave it out.
  if (doc.value().damage != wmf::Damage::kNone && doc.value().damage != wmf::Damage::kNoEof)
    throw EInvalidGraphic(std::string(texts::kInvalidMetafile));
  auto content = std::make_shared<MetafileContent>();
  const wmf::PictureSize size = wmf::NaturalSize(doc.value());
  content->width = size.width;
  content->height = size.height;
  content->file = doc.take();
  SetContent(std::move(content));
}

std::vector<std::uint8_t> TMetafile::WmfBytes() const {
  if (!content_) return {};
  if (content_->file) return *content_->file->bytes;
  return EncodeRecordsAsWmf(*content_);
}

std::vector<std::uint8_t> TMetafile::MetafileBits() const {
  std::vector<std::uint8_t> bytes = WmfBytes();
  if (bytes.size() >= 22 && bytes[0] == 0xD7 && bytes[1] == 0xCD && bytes[2] == 0xC6 &&
      bytes[3] == 0x9A)
    bytes.erase(bytes.begin(), bytes.begin() + 22);
  return bytes;
}

void TMetafile::SaveToStream(std::vector<std::uint8_t>& out) const { out = WmfBytes(); }

bool RegisterMetafileFormats() {
  return RegisterFileFormat("wmf", [](std::span<const std::uint8_t> bytes) {
    auto metafile = std::make_unique<TMetafile>();
    metafile->LoadFromStream(bytes);
    return std::unique_ptr<TGraphic>(std::move(metafile));
  });
}

namespace {
[[maybe_unused]] const bool g_registered = RegisterMetafileFormats();
}  // namespace

}  // namespace graphics
