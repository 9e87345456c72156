// The metafile file writer's state, shared by the file that writes a recording's records and
// the one that copies a metafile file drawn into the recording.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "errors.h"
#include "gdi/objects.h"
#include "gdi/types.h"
#include "metafile_records.h"
#include "wmf_reader.h"
#include "wmf_records.h"

namespace graphics::detail {

// A coordinate rounded into the file format's 16 bits, clamped at its ends.
inline std::int16_t Clamp16(double v) {
  if (!(v > -32768.0)) return -32768;
  if (v >= 32767.0) return 32767;
  return static_cast<std::int16_t>(std::floor(v + 0.5));
}

class WmfWriter {
 public:
  std::vector<std::uint8_t> Finish(std::int32_t width, std::int32_t height);

  void Content(const MetafileContent& content, const gdi::Rect& dest);

 private:
  struct Mapping {
    double ox = 0, oy = 0, sx = 1, sy = 1;
    [[nodiscard]] std::int16_t X(std::int32_t x) const { return Clamp16(ox + x * sx); }
    [[nodiscard]] std::int16_t Y(std::int32_t y) const { return Clamp16(oy + y * sy); }
  };

  void Begin(std::uint16_t function) {
    ++records_;
    start_ = body_.size();
    Word32(0);
    Word(function);
  }
  void End() {
    const std::size_t words = (body_.size() - start_) / 2;
    for (int i = 0; i < 4; ++i) body_[start_ + i] = std::uint8_t(words >> (8 * i));
    max_record_ = std::max(max_record_, words);
    // Given up as soon as the file can no longer be read back: no point in building it whole.
    if (records_ > wmf::kMaxRecords + kEndRecords || body_.size() > wmf::kMaxFileBytes) {
      throw ETooLargeToWrite();
    }
  }
  void Word(std::uint16_t w) {
    body_.push_back(std::uint8_t(w));
    body_.push_back(std::uint8_t(w >> 8));
  }
  void Word32(std::uint32_t w) {
    Word(std::uint16_t(w));
    Word(std::uint16_t(w >> 16));
  }
  void Record(std::uint16_t function, std::initializer_list<std::int32_t> params) {
    Begin(function);
    for (const std::int32_t p : params) Word(std::uint16_t(p));
    End();
  }
  // The lowest free slot of the object table, as the player fills it.
  int Allocate() {
    for (int i = 0; i < int(slots_.size()); ++i)
      if (!slots_[i]) {
        slots_[i] = true;
        return i;
      }
    slots_.push_back(true);
    return int(slots_.size()) - 1;
  }
  void Delete(int slot) {
    if (slot < 0) return;
    Record(wmf::kDeleteObject, {slot});
    slots_[slot] = false;
  }
  int Pen(const gdi::Pen& pen, const Mapping& m);
  int Brush(const gdi::Brush& brush);
  void Bitmap(const record::StretchBlt& r, const Mapping& m);
  void Dib(const gdi::Surface& s);
  void File(const wmf::Document& doc, const gdi::Rect& dest);

  // The records every file ends with, which the reader does not count: META_EOF.
  static constexpr std::size_t kEndRecords = 1;

  std::vector<std::uint8_t> body_;
  std::size_t records_ = 0;
  std::size_t start_ = 0;
  std::size_t max_record_ = 0;
  std::vector<bool> slots_ = std::vector<bool>(4, false);
  int pen_slot_ = -1;
  int brush_slot_ = -1;
  gdi::Brush brush_;  // the one selected now
  gdi::ColorRef text_color_ = 0;
  gdi::ColorRef bk_color_ = 0x00FFFFFF;
};

}  // namespace graphics::detail
