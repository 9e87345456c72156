#include "spare_snapshot.h"

#include <algorithm>
#include <new>

#include "graphics/bitmap.h"

namespace pintora {

namespace {

const graphics::TBitmap* CardBitmap(forms::TImage& card) {
  return dynamic_cast<const graphics::TBitmap*>(card.Picture().Graphic());
}

}  // namespace

SpareSnapshot::SpareSnapshot(forms::TImage& card, std::function<std::int32_t()> rows)
    : card_(card), rows_(std::move(rows)) {
  settle_.SetEnabled(false);
  settle_.SetInterval(kSettleMilliseconds);
  settle_.OnTimer = [this](forms::TObject*) { Prepare(); };
}

std::uint64_t SpareSnapshot::CardStamp() const {
  const graphics::TBitmap* bitmap = CardBitmap(card_);
  return bitmap != nullptr ? bitmap->Surface().ContentStamp() : 0;
}

void SpareSnapshot::Watch() {
  const std::uint64_t stamp = CardStamp();
  if (stamp == seen_) return;
  seen_ = stamp;
  spare_ = {};
  // Restarted, not left running: the card must stay unchanged for the whole interval.
  settle_.SetEnabled(false);
  if (stamp != 0) settle_.SetEnabled(true);
}

void SpareSnapshot::Prepare() {
  settle_.SetEnabled(false);
  spare_ = {};
  auto* bitmap = dynamic_cast<graphics::TBitmap*>(card_.Picture().Graphic());
  if (bitmap == nullptr) return;
  const gdi::Surface& pixels = bitmap->Surface();
  const std::int32_t rows = std::clamp(rows_(), 0, pixels.height());
  if (std::size_t(pixels.width()) * std::size_t(rows) * sizeof(gdi::Pixel) < kSmallestSpareBytes)
    return;
  try {
    bitmap->UnshareRows(0, rows);
    spare_ = pixels.CopyBands(0, rows);
  } catch (const std::bad_alloc&) {
    // The snapshot then shares the card's pixels, as it does without a spare.
    spare_ = {};
  }
  seen_ = pixels.ContentStamp();
}

std::unique_ptr<graphics::TGraphic> SpareSnapshot::TakeCopy() {
  gdi::SpareBands spare = std::move(spare_);
  spare_ = {};
  // Seen anew at the next wait, which starts the settle timer for the next spare.
  seen_ = 0;
  forms::WakeIdleTasks();
  const graphics::TBitmap* bitmap = CardBitmap(card_);
  if (bitmap == nullptr || spare.empty()) return nullptr;
  // A spare of other pixels than the card's now is dropped there.
  return std::make_unique<graphics::TBitmap>(bitmap->Surface().CopyTakingSpare(std::move(spare)));
}

}  // namespace pintora
