// What the object editor's preview tick reads. Two ticks that find the same inputs give the same
// previews, overview and clipboard, so a tick that finds what the last one left does nothing and
// lets its timer rest.
#pragma once

#include <cstdint>

namespace pintora {

struct PreviewInputs {
  // The object picture: which graphic, its pixels and size, and its canvas's settings (a tick
  // replaces the picture, which resets them).
  const void* object = nullptr;
  std::uint64_t object_stamp = 0;
  std::int32_t object_width = 0;
  std::int32_t object_height = 0;
  std::uint32_t copy_mode = 0;
  std::uint32_t brush_color = 0;
  int brush_style = 0;
  std::uint32_t pen_color = 0;
  int pen_width = 0;
  int pen_style = 0;
  int pen_mode = 0;
  std::int32_t display_width = 0;
  std::int32_t display_height = 0;
  // Whether the clipboard is ours, and whether it holds the object picture already.
  bool clipboard_ours = false;
  bool clipboard_has_object = false;
  // The two previews and the overview as the last tick left them, and the card.
  std::uint64_t old_preview_stamp = 0;
  const void* new_preview = nullptr;
  bool new_preview_stretched = false;
  const void* overview = nullptr;
  bool overview_stretched = false;
  const void* card = nullptr;
  std::uint64_t card_stamp = 0;

  bool operator==(const PreviewInputs&) const = default;
};

}  // namespace pintora
