// Metafile files drawn into a recording, written into the recording's file as their own records.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "metafile_wmf_writer_detail.h"
#include "wmf_player.h"

namespace graphics::detail {

namespace {

using gdi::MulDiv;

// Where a file's reference pixels land in this file's units: origin plus pixels times scale,
// as the player lays the picture out on the rectangle.
struct FileLayout {
  std::int32_t ref_w = 0, ref_h = 0;  // the reference space the file's mapping starts from
  double ox = 0, oy = 0, sx = 1, sy = 1;
};

std::optional<FileLayout> LayOut(const wmf::Document& doc, const gdi::Rect& dest) {
  std::int32_t ref_w = 0, ref_h = 0;
  if (doc.placeable && doc.placeable->inch != 0) {
    // The picture's box in whole pixels of the reference screen, as the player lays it out.
    const wmf::PlaceableHeader& p = *doc.placeable;
    const std::int64_t x_ext = std::llabs(MulDiv(std::int64_t{p.right} - p.left, 2540, p.inch));
    const std::int64_t y_ext = std::llabs(MulDiv(std::int64_t{p.bottom} - p.top, 2540, p.inch));
    ref_w = std::int32_t(MulDiv(x_ext, 1024, 27100));
    ref_h = std::int32_t(MulDiv(y_ext, 768, 20300));
  }
  if (ref_w <= 0 || ref_h <= 0) {
    const wmf::PictureSize size = wmf::NaturalSize(doc);
    ref_w = size.width > 0 ? size.width : dest.right - dest.left;
    ref_h = size.height > 0 ? size.height : dest.bottom - dest.top;
  }
  if (ref_w <= 0 || ref_h <= 0) return std::nullopt;
  double ox = dest.left, oy = dest.top;
  double sx = double(dest.right - dest.left) / ref_w;
  double sy = double(dest.bottom - dest.top) / ref_h;
  if (!doc.placeable) {
    // A plain file shows what it draws stretched onto the rectangle.
    const auto drawn = wmf::PlainPictureBounds(doc, {0, 0, ref_w, ref_h});
    if (!drawn) return std::nullopt;
    if (drawn->right > drawn->left) sx = (dest.right - dest.left) / (drawn->right - drawn->left);
    if (drawn->bottom > drawn->top) sy = (dest.bottom - dest.top) / (drawn->bottom - drawn->top);
    ox = dest.left - drawn->left * sx;
    oy = dest.top - drawn->top * sy;
  }
  return FileLayout{ref_w, ref_h, ox, oy, sx, sy};
}

}  // namespace

// A metafile file drawn into the recording: its own records, inside a saved state that starts
// from the defaults a picture plays from. Its window is mapped onto the rectangle through the
// viewport, as the picture's natural pixels; its viewport records are scaled to match, and its
// object indices renumbered into this file's table.
void WmfWriter::File(const wmf::Document& doc, const gdi::Rect& dest) {
  const std::optional<FileLayout> layout = LayOut(doc, dest);
  if (!layout) return;
  const auto [ref_w, ref_h, ox, oy, sx, sy] = *layout;
  Record(wmf::kSaveDc, {});
  const int pen = Allocate();
  Record(wmf::kCreatePenIndirect, {gdi::PS_SOLID, 0, 0, 0, 0});
  Record(wmf::kSelectObject, {pen});
  const int brush = Allocate();
  Record(wmf::kCreateBrushIndirect, {gdi::BS_SOLID, 0xFFFF, 0x00FF, 0});
  Record(wmf::kSelectObject, {brush});
  Record(wmf::kSetRop2, {gdi::R2_COPYPEN});
  Record(wmf::kSetBkMode, {gdi::OPAQUE});
  Record(wmf::kSetBkColor, {0xFFFF, 0x00FF});
  Record(wmf::kSetTextColor, {0, 0});
  Record(wmf::kSetPolyFillMode, {1});
  Record(wmf::kSetTextAlign, {0});
  Record(wmf::kMoveTo, {0, 0});
  Record(wmf::kSetMapMode, {wmf::MM_ANISOTROPIC});
  Record(wmf::kSetWindowOrg, {0, 0});
  Record(wmf::kSetWindowExt, {ref_h, ref_w});
  Record(wmf::kSetViewportOrg, {Clamp16(oy), Clamp16(ox)});
  Record(wmf::kSetViewportExt, {Clamp16(ref_h * sy), Clamp16(ref_w * sx)});

  // The file's table: for each of its slots, the slot here, or -1 while it is free.
  std::vector<int> table(std::min<std::size_t>(doc.object_count, doc.records.size()), -1);
  const auto mapped = [&](std::uint16_t index) -> std::uint16_t {
    return index < table.size() && table[index] >= 0 ? std::uint16_t(table[index]) : 0xFFFF;
  };
  int depth = 0;  // the file's own saves still open
  for (const wmf::Record& r : doc.records) {
    std::vector<std::uint8_t> params(doc.Params(r).begin(), doc.Params(r).end());
    const auto word = [&](std::size_t i) -> std::uint16_t {
      return std::uint16_t(params[2 * i] | (params[2 * i + 1] << 8));
    };
    const auto set = [&](std::size_t i, std::int32_t v) {
      params[2 * i] = std::uint8_t(v);
      params[2 * i + 1] = std::uint8_t(v >> 8);
    };
    const std::size_t words = params.size() / 2;
    switch (r.function) {
      case wmf::kCreatePenIndirect:
      case wmf::kCreateBrushIndirect:
      case wmf::kCreateFontIndirect:
      case wmf::kCreatePalette:
      case wmf::kCreatePatternBrush:
      case wmf::kDibCreatePatternBrush:
      case wmf::kCreateRegion: {
        // The lowest free slot in the file's table, as it is filled there; a full table
        // drops the object, so it is not written either.
        auto free = std::find(table.begin(), table.end(), -1);
        if (free == table.end()) continue;
        *free = Allocate();
        break;
      }
      case wmf::kDeleteObject:
        if (words < 1) continue;
        if (const std::uint16_t i = word(0); i < table.size() && table[i] >= 0) {
          set(0, table[i]);
          slots_[table[i]] = false;
          table[i] = -1;
        } else {
          continue;
        }
        break;
      case wmf::kSelectObject:
      case wmf::kSelectPalette:
      case wmf::kSelectClipRegion:
      case wmf::kPaintRegion:
      case wmf::kInvertRegion:
        if (words >= 1) set(0, mapped(word(0)));
        break;
      case wmf::kFillRegion:
        for (std::size_t i = 0; i < 2 && i < words; ++i) set(i, mapped(word(i)));
        break;
      case wmf::kFrameRegion:
        for (std::size_t i = 2; i < 4 && i < words; ++i) set(i, mapped(word(i)));
        break;
      case wmf::kSetViewportOrg:
        if (words < 2) continue;
        set(0, Clamp16(oy + std::int16_t(word(0)) * sy));
        set(1, Clamp16(ox + std::int16_t(word(1)) * sx));
        break;
      case wmf::kSetViewportExt:
        if (words < 2) continue;
        set(0, Clamp16(std::int16_t(word(0)) * sy));
        set(1, Clamp16(std::int16_t(word(1)) * sx));
        break;
      case wmf::kOffsetViewportOrg:
        if (words < 2) continue;
        set(0, Clamp16(std::int16_t(word(0)) * sy));
        set(1, Clamp16(std::int16_t(word(1)) * sx));
        break;
      case wmf::kSaveDc:
        ++depth;
        break;
      case wmf::kRestoreDc: {
        // Only the file's own saves are restored, always counted back from the last one.
        if (words < 1) continue;
        const std::int16_t level = std::int16_t(word(0));
        const int target = level < 0 ? depth + level + 1 : level;
        if (target < 1 || target > depth) continue;
        set(0, target - depth - 1);
        depth = target - 1;
        break;
      }
      default:
        break;
    }
    Begin(r.function);
    body_.insert(body_.end(), params.begin(), params.end());
    if (params.size() % 2) body_.push_back(0);
    End();
  }
  Record(wmf::kRestoreDc, {-(depth + 1)});
  for (const int slot : table) Delete(slot);
  Delete(pen);
  Delete(brush);
}

}  // namespace graphics::detail
