// The player's text records, drawn through the text renderer.
#include <cmath>

#include "wmf_playback.h"

namespace graphics::wmf::detail {

bool Playback::TextRecord(std::uint16_t function, ParamReader& in) {
  if (function != kTextOut && function != kExtTextOut) return false;
  gdi::TextRun run;
  std::int32_t x = 0, y = 0;
  std::size_t count = 0;
  if (function == kTextOut) {
    count = in.U16();
    // The text is padded to an even length: a count of 5 takes 6 bytes, and the pad byte stays out
    // of the run.
    const auto text = in.Bytes(count + (count & 1));
    y = in.I16();
    x = in.I16();
    if (in.failed()) return true;
    run.text.assign(text.begin(), text.begin() + count);
  } else {
    y = in.I16();
    x = in.I16();
    count = in.U16();
    run.options = in.U16();
    if (run.options & (gdi::ETO_OPAQUE | gdi::ETO_CLIPPED)) {
      const std::int32_t l = in.I16(), t = in.I16(), r = in.I16(), b = in.I16();
      run.box = MapRect(l, t, r, b);
    }
    const auto text = in.Bytes(count);
    if (in.failed()) return true;
    run.text.assign(text.begin(), text.end());
    if (count & 1) in.Skip(1);
    // The advances are optional; when present there is one for each character.
    if (!in.failed() && in.remaining() >= count * 2) {
      double pos = 0;
      std::int32_t last = 0;
      for (std::size_t i = 0; i < count; ++i) {
        pos += in.I16() * ScaleX();
        // The running position is rounded, not each advance, so errors do not add up: three
        // advances of 3 at scale 0.5 reach 1.5, 3 and 4.5, rounded to 2, 3 and 5, which gives 2, 1
        // and 2.
        const auto device = static_cast<std::int32_t>(std::lround(pos));
        run.advances.push_back(device - last);
        last = device;
      }
    }
  }
  if (text_ == nullptr) return true;
  run.align = state_.text_align;
  const gdi::Point origin = Map(x, y);
  // With TA_UPDATECP the record's own x and y are ignored: the run starts at the current position,
  // which then moves on by the drawn advance so that the next run follows.
  run.origin = (run.align & gdi::TA_UPDATECP) ? dc_.state().position : origin;
  gdi::Font font = state_.font ? state_.font->font : gdi::Font{};
  // Scaled on a copy at each draw, so the selected font stays logical and follows the mapping in
  // force.
  font.height = static_cast<std::int32_t>(std::lround(font.height * std::abs(ScaleY())));
  font.width = static_cast<std::int32_t>(std::lround(font.width * std::abs(ScaleX())));
  const std::int32_t advance = text_->DrawText(dc_, font, run);
  if (run.align & gdi::TA_UPDATECP)
    dc_.MoveTo(run.origin.x + advance, run.origin.y);
  return true;
}

}  // namespace graphics::wmf::detail
