#include "spare_snapshot.h"

#include <algorithm>
#include <new>

#include "forms/handler.h"
#include "gdi/band_reserve.h"
#include "gdi/ready_memory.h"
#include "gdi/warm_bands.h"
#include "graphics/bitmap.h"

namespace pintora {

namespace {

graphics::TBitmap* CardBitmap(forms::TImage& card) {
  return dynamic_cast<graphics::TBitmap*>(card.Picture().Graphic());
}

}  // namespace

std::int32_t SpareSnapshot::RowsToReady(const gdi::Surface& pixels) const {
  const std::int32_t rows = std::clamp(rows_(), 0, pixels.height());
  const std::size_t bytes = std::size_t(pixels.width()) * std::size_t(rows) * sizeof(gdi::Pixel);
  return bytes < kSmallestSpareBytes ? 0 : rows;
}

SpareSnapshot::SpareSnapshot(forms::TImage& card, forms::TImage& restore_point,
                             std::function<std::int32_t()> rows)
    : card_(card), restore_point_(restore_point), rows_(std::move(rows)) {
  settle_.SetEnabled(false);
  settle_.SetInterval(kSettleMilliseconds);
  settle_.OnTimer = [this](forms::TObject*) { Prepare(); };
  grace_.SetEnabled(false);
  grace_.SetInterval(kGraceMilliseconds);
  grace_.OnTimer = [this](forms::TObject*) { EndGrace(); };
}

void SpareSnapshot::ExpectChange() {
  expecting_ = true;
  grace_.SetEnabled(false);
  const graphics::TBitmap* bitmap = CardBitmap(card_);
  if (bitmap == nullptr) return;
  const gdi::Surface& pixels = bitmap->Surface();
  const std::int32_t rows = RowsToReady(pixels);
  if (rows == 0) return;
  ReadyMemoryForChange(pixels, spare_.empty() ? 0 : rows);
}

void SpareSnapshot::StopExpectingChange() {
  expecting_ = false;
  // Restarted: the whole period counts from this close.
  grace_.SetEnabled(false);
  grace_.SetEnabled(true);
}

void SpareSnapshot::EndGrace() {
  // Inside another handler the change chosen may still be asking its questions: the memory
  // stays for it, and the timer waits for the user (or for the change, see Watch).
  if (forms::RunningHandlers() > 1) {
    grace_.Rest();
    return;
  }
  grace_.SetEnabled(false);
  if (!expecting_) gdi::ReleaseReadyMemory();
}

void SpareSnapshot::Watch() {
  const graphics::TBitmap* bitmap = CardBitmap(card_);
  const std::uint64_t stamp = bitmap != nullptr ? bitmap->Surface().ContentStamp() : 0;
  if (stamp == seen_) return;
  seen_ = stamp;
  spare_ = {};
  // A change made after the menu closed took what it needed; the rest goes a grace period on.
  if (grace_.Enabled()) {
    grace_.SetEnabled(false);
    grace_.SetEnabled(true);
  }
  // Restarted, not left running: the card must stay unchanged for the whole interval. A card
  // that would get no spare starts no timer.
  settle_.SetEnabled(false);
  if (bitmap != nullptr && RowsToReady(bitmap->Surface()) != 0) {
    settle_.SetEnabled(true);
  } else {
    // No large write to come on this card: what was readied or kept warm for one goes back.
    gdi::ReleaseReadyMemory();
    gdi::ReleaseWarmBands();
  }
}

void SpareSnapshot::Prepare() {
  settle_.SetEnabled(false);
  spare_ = {};
  // The change that could have used the memory of bands that died during it is over.
  gdi::ReleaseWarmBands();
  graphics::TBitmap* bitmap = CardBitmap(card_);
  if (bitmap == nullptr) return;
  const gdi::Surface& pixels = bitmap->Surface();
  const std::int32_t rows = RowsToReady(pixels);
  if (rows == 0) return;
  try {
    bitmap->UnshareRows(0, rows);
    spare_ = pixels.CopyBands(0, rows);
  } catch (const std::bad_alloc&) {
    // The snapshot then shares the card's pixels, as it does without a spare.
    spare_ = {};
  }
  seen_ = pixels.ContentStamp();
  // After the next snapshot, drawing on the rows the spare holds copies nothing: the band
  // reserve's free pieces are surplus until it is drawn on again.
  if (!spare_.empty()) gdi::ReleaseFreeBandChunks();
  // With the menu open, the change needs less beside the spare.
  if (expecting_) ReadyMemoryForChange(pixels, spare_.empty() ? 0 : rows);
}

void SpareSnapshot::ReadyMemoryForChange(const gdi::Surface& pixels,
                                         std::int32_t spare_rows) const {
  // A whole-card effect after the next snapshot gives the card new pixels for every row that
  // the spare leaves shared with the restore point, unless the restore point frees as much.
  const std::size_t row_bytes = std::size_t(pixels.width()) * sizeof(gdi::Pixel);
  const std::size_t wanted = row_bytes * std::size_t(pixels.height() - spare_rows);
  std::size_t freed = 0;
  if (const graphics::TBitmap* snapshot = CardBitmap(restore_point_)) {
    const gdi::Surface& old = snapshot->Surface();
    const std::size_t bytes =
        std::size_t(old.width()) * std::size_t(old.height()) * sizeof(gdi::Pixel);
    const std::size_t shared = old.SharedBandsWith(pixels) * (std::size_t{1} << old.band_shift()) *
                               std::size_t(old.width()) * sizeof(gdi::Pixel);
    freed = shared < bytes ? bytes - shared : 0;
  }
  // The memory the next snapshot frees comes back at once for those pixels; otherwise the whole
  // of it is readied, as a taker needs one block of the size it asks for.
  if (freed >= wanted) {
    gdi::ReleaseReadyMemory();
  } else {
    gdi::ReadyLargeMemory(wanted);
    // The band reserve's free pieces serve the same end for small copies; beside memory for
    // the whole change they are surplus until the reserve is drawn on again.
    gdi::ReleaseFreeBandChunks();
  }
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
