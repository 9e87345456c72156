// The metafile player's working state, shared by the files that handle the record groups.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/region.h"
#include "gdi/text.h"
#include "wmf_reader.h"
#include "wmf_records.h"

namespace graphics::wmf::detail {

// Bounds on what one record may ask of the target, so that a file costs time in proportion to
// what it can show. A curved figure more than kWalkedFiguresPerTarget times the target's larger
// side across is drawn from its curve, not walked pixel by pixel.
inline constexpr std::int64_t kWalkedFiguresPerTarget = 64;
inline constexpr std::int64_t kMinWalkedFigure = 1024;
[[nodiscard]] std::int64_t LargestWalkedFigure(const gdi::Surface& target);
// A pen twice as wide as the target's width and height together covers the whole target from
// any point of it; wider pens are drawn at that width, which changes only what they would paint
// from paths far outside the target.
inline constexpr std::int64_t kMinWidestPen = 64;
[[nodiscard]] std::int32_t WidestPen(const gdi::Surface& target);

// A pen as the metafile gives it: its width is in logical units until it is realised.
struct LogicalPen {
  int style = gdi::PS_SOLID;
  std::int32_t width = 0;
  gdi::ColorRef color = 0;
};

struct LogicalFont {
  gdi::Font font;  // sizes in logical units
};

struct Palette {
  std::vector<gdi::ColorRef> entries;
};

// A region in logical coordinates.
struct LogicalRegion {
  std::vector<gdi::Rect> rects;
};

// A DIB of a record decoded, or nothing when it is damaged or beyond kMaxDibPixels; the size
// is checked from its header before the decoder allocates anything.
[[nodiscard]] std::optional<gdi::Surface> DecodeRecordDib(std::span<const std::uint8_t> dib);

using Object =
    std::variant<std::monostate, LogicalPen, gdi::Brush, LogicalFont, Palette, LogicalRegion>;

// What SaveDC saves besides the device context's own state.
struct MappingState {
  int map_mode = MM_ANISOTROPIC;
  gdi::Point window_org;
  gdi::Point window_ext{1, 1};
  gdi::Point viewport_org;
  gdi::Point viewport_ext{1, 1};
  LogicalPen pen;
  std::optional<LogicalFont> font;
  std::uint32_t text_align = 0;
  int palette = -1;  // object index of the selected palette
  // Which created objects are selected (0: the defaults), so that a restore can tell whether
  // the object it would select back has been deleted since.
  std::uint64_t pen_serial = 0;
  std::uint64_t brush_serial = 0;
  std::uint64_t font_serial = 0;
};

// The bounds of what a picture draws, in reference pixels, right and bottom included.
struct ContentBounds {
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
};

class Playback {
 public:
  Playback(const Document& doc, gdi::DeviceContext& dc, const gdi::Rect& dest,
           gdi::TextRenderer* text);
  void Run();
  // The bounds a measuring pass over a surface without pixels finds, in reference pixels.
  [[nodiscard]] std::optional<ContentBounds> MeasureContent() const;

 private:
  // Dispatch by record group; each returns false when it does not handle the function.
  bool StateRecord(std::uint16_t function, ParamReader& in);
  bool ObjectRecord(std::uint16_t function, ParamReader& in);
  bool DrawingRecord(std::uint16_t function, ParamReader& in);
  bool RegionRecord(std::uint16_t function, ParamReader& in);
  bool BitmapRecord(std::uint16_t function, ParamReader& in);
  bool TextRecord(std::uint16_t function, ParamReader& in);

  // Mapping from logical coordinates to device pixels.
  [[nodiscard]] gdi::Point Map(std::int32_t x, std::int32_t y) const;
  [[nodiscard]] static double MapAxis(std::int32_t v, double window_org, double ratio,
                                      double viewport_org, double origin, double scale,
                                      double dest);
  [[nodiscard]] gdi::Rect MapRect(std::int32_t l, std::int32_t t, std::int32_t r,
                                  std::int32_t b) const;
  [[nodiscard]] gdi::Rect FigureBox(std::int32_t l, std::int32_t t, std::int32_t r,
                                    std::int32_t b) const;
  [[nodiscard]] double ScaleX() const;
  [[nodiscard]] double ScaleY() const;
  void SetMapMode(int mode);
  // Rectangle, right and bottom excluded, with the outline starting where playback starts it.
  void DrawRectangle(const gdi::Rect& box);
  // Ellipse of the logical box l, t, r, b, whose device box is `box`.
  void DrawEllipse(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b,
                   const gdi::Rect& box);
  void FixIsotropic();

  // Objects.
  void AddObject(Object object);
  void SelectObject(std::uint16_t index);
  void DeleteObject(std::uint16_t index);
  void RealizePen();
  [[nodiscard]] gdi::ColorRef Color(std::uint32_t colorref) const;
  [[nodiscard]] const LogicalRegion* RegionAt(std::uint16_t index) const;
  [[nodiscard]] gdi::Region DeviceRegion(const LogicalRegion& region) const;
  // Sets the clip within the caller's; none gives back the caller's own.
  void SetClip(std::optional<gdi::Region> clip);

  // Reads count points (x, y pairs) mapped to device pixels; false when they are not there.
  bool ReadPoints(ParamReader& in, std::size_t count, std::vector<gdi::Point>& out) const;

  const Document& doc_;
  gdi::DeviceContext& dc_;
  gdi::TextRenderer* text_;
  // The reference space (the picture's pixels) onto the destination.
  double ref_width_ = 1;
  double ref_height_ = 1;
  // Reference pixels onto the destination: the reference point that lands on its top-left
  // corner, and device pixels per reference pixel.
  double origin_x_ = 0;
  double origin_y_ = 0;
  double scale_x_ = 1;
  double scale_y_ = 1;
  // Set on the measuring pass of a plain picture: what the figures cover goes here.
  ContentBounds* bounds_ = nullptr;
  void FitToContent();
  void Extend(gdi::Point device);
  void ExtendBox(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b);
  gdi::Rect dest_;
  MappingState state_;
  std::vector<MappingState> saved_;
  int dc_base_level_ = 0;
  std::optional<gdi::Region> caller_clip_;
  std::vector<Object> objects_;
  std::vector<std::uint64_t> serials_;  // of the object in each slot
  std::uint64_t next_serial_ = 1;
  std::unordered_set<std::uint64_t> deleted_;
  [[nodiscard]] bool Deleted(std::uint64_t serial) const;
  void RestoreDc(int level);
};

}  // namespace graphics::wmf::detail
