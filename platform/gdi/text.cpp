/*
 * Stands in for real text output without reading the font: an optional box fill, then an advance
 * total.
 */
#include "text.h"

#include "objects.h"

namespace gdi {

std::int32_t BackgroundOnlyTextRenderer::DrawText(DeviceContext& dc, const Font&,
                                                  const TextRun& run) {
  if ((run.options & ETO_OPAQUE) && run.box) {
    Brush background;
    background.color = dc.state().bk_color;
    dc.FillRect(run.box->Normalized(), background);
  }
  // Summed in 64 bits because a 32-bit total could overflow: two advances of 2000000000 make
  // 4000000000, returned as INT32_MAX.
  std::int64_t advance = 0;
  for (const std::int32_t a : run.advances) advance += a;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(advance, INT32_MIN, INT32_MAX));
}

}  // namespace gdi
