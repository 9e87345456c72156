// The in-memory record list of a recorded metafile: the drawing calls a metafile canvas
// received, in pixels of the recording's frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "gdi/objects.h"
#include "gdi/surface.h"
#include "gdi/types.h"
#include "wmf_reader.h"

namespace graphics {

struct MetafileContent;

namespace record {
struct SelectPen { gdi::Pen pen; };
struct SelectBrush { gdi::Brush brush; };
struct SetRop2 { int rop2; };
struct SetBkMode { int mode; };
struct SetBkColor { gdi::ColorRef color; };
struct MoveTo { gdi::Point to; };
struct LineTo { gdi::Point to; };
struct Rectangle { gdi::Rect box; };
struct Ellipse { gdi::Rect box; };
struct RoundRect { gdi::Rect box; std::int32_t corner_width, corner_height; };
struct FillRect { gdi::Rect box; gdi::Brush brush; };
struct SetPixel { gdi::Point at; gdi::ColorRef color; };
// A block transfer; the source pixels are kept with the record (shared copy-on-write).
struct StretchBlt {
  gdi::Rect dest;  // left, top and signed extents as right - left, bottom - top
  std::optional<gdi::Surface> source;
  gdi::Rect source_rect;
  gdi::Rop3 rop;
};
// Another picture played into a rectangle: what drawing a metafile onto a metafile canvas
// records. The content is the picture as it was then, so re-recording a metafile into itself
// plays its old picture.
struct Play { std::shared_ptr<const MetafileContent> content; gdi::Rect dest; };
}  // namespace record

using MetafileRecord =
    std::variant<record::SelectPen, record::SelectBrush, record::SetRop2, record::SetBkMode,
                 record::SetBkColor, record::MoveTo, record::LineTo, record::Rectangle,
                 record::Ellipse, record::RoundRect, record::FillRect, record::SetPixel,
                 record::StretchBlt, record::Play>;

// What a metafile holds: a file it was read from, or the records of a recording with the
// frame they were made in. Never changed once made; metafiles share it.
struct MetafileContent {
  std::optional<wmf::Document> file;
  std::vector<MetafileRecord> records;
  std::int32_t width = 0;  // the picture's size in pixels
  std::int32_t height = 0;
};

}  // namespace graphics
