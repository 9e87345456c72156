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

// The rows a spare of the top rows holds: whole bands.
std::int32_t SpareRows(const gdi::Surface& pixels, std::int32_t rows) {
  if (rows <= 0) return 0;
  const std::int64_t bands = ((std::int64_t(rows) - 1) >> pixels.band_shift()) + 1;
  return std::int32_t(std::min<std::int64_t>(bands << pixels.band_shift(), pixels.height()));
}

std::size_t PixelBytes(const gdi::Surface& pixels, std::int32_t rows) {
  return std::size_t(pixels.width()) * std::size_t(rows) * sizeof(gdi::Pixel);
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
  // The spare left for a change (see Prepare) is made now, unless the card changed meanwhile.
  if (spare_waits_for_change_ && spare_.empty() && seen_ == pixels.ContentStamp()) {
    Prepare();
    return;
  }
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
  if (expecting_) return;
  gdi::ReleaseReadyMemory();
  // No change came: the spare goes back too, and waits for the next one as at rest.
  if (!spare_.empty()) {
    spare_ = {};
    spare_waits_for_change_ = true;
  }
}

void SpareSnapshot::Watch() {
  const graphics::TBitmap* bitmap = CardBitmap(card_);
  const std::uint64_t stamp = bitmap != nullptr ? bitmap->Surface().ContentStamp() : 0;
  if (stamp == seen_) return;
  seen_ = stamp;
  spare_ = {};
  spare_waits_for_change_ = false;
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
  spare_waits_for_change_ = false;
  // The change that could have used the memory of bands that died during it is over.
  gdi::ReleaseWarmBands();
  graphics::TBitmap* bitmap = CardBitmap(card_);
  if (bitmap == nullptr) return;
  const gdi::Surface& pixels = bitmap->Surface();
  const std::int32_t rows = RowsToReady(pixels);
  if (rows == 0) return;
  // At rest the spare waits until a change is near (the Effects menu opens, or the pen bar's
  // spray button is pressed): a card left alone holds no more than itself, and beside a restore
  // point of its own, as after a whole-card change, no more than two cards. Nothing else draws on
  // those rows after a snapshot so soon, and the card's own rows need no copies: the band
  // reserve's free pieces are surplus too.
  if (!expecting_) {
    spare_waits_for_change_ = true;
    seen_ = pixels.ContentStamp();
    gdi::ReleaseFreeBandChunks();
    return;
  }
  try {
    // Rows shared with the restore point alone need no copy: the next snapshot, which takes the
    // spare, lets go of the restore point first thing, and the card's rows are its own then.
    if (const graphics::TBitmap* snapshot = CardBitmap(restore_point_)) {
      bitmap->UnshareRowsBeyond(0, rows, snapshot->Surface());
    } else {
      bitmap->UnshareRows(0, rows);
    }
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
  // The spare holds whole bands: the pass copies only the rows below them.
  const std::size_t wanted = PixelBytes(pixels, pixels.height() - SpareRows(pixels, spare_rows));
  const std::size_t freed = RestorePointOwnBytes(pixels);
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

std::size_t SpareSnapshot::RestorePointOwnBytes(const gdi::Surface& pixels) const {
  const graphics::TBitmap* snapshot = CardBitmap(restore_point_);
  if (snapshot == nullptr) return 0;
  const gdi::Surface& old = snapshot->Surface();
  const std::size_t bytes = PixelBytes(old, old.height());
  const std::size_t shared =
      old.SharedBandsWith(pixels) * PixelBytes(old, std::int32_t{1} << old.band_shift());
  return shared < bytes ? bytes - shared : 0;
}

std::unique_ptr<graphics::TGraphic> SpareSnapshot::TakeCopy() {
  gdi::SpareBands spare = std::move(spare_);
  spare_ = {};
  spare_waits_for_change_ = false;
  // Seen anew at the next wait, which starts the settle timer for the next spare.
  seen_ = 0;
  forms::WakeIdleTasks();
  const graphics::TBitmap* bitmap = CardBitmap(card_);
  if (bitmap == nullptr || spare.empty()) return nullptr;
  // A spare of other pixels than the card's now is dropped there.
  return std::make_unique<graphics::TBitmap>(bitmap->Surface().CopyTakingSpare(std::move(spare)));
}

}  // namespace pintora
