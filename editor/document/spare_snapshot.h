// The next snapshot of a large card, made ahead while the user leaves the card alone.
//
// A snapshot shares the card's pixels, so the first drawing on the card after one copies each
// band of rows it lands in, there and then: for the sprays of the Effects menu, which reach
// every row of the client area, some 15 MB on a card 4096 pixels wide. Once the card has been
// left alone for a moment and such a change is near, this does that copying ahead for the rows
// of the client area: the card gets pixels of its own there wherever it shares them (except
// with the restore point alone, which the next snapshot lets go of first), and a spare copy of
// those rows waits. The next snapshot takes the spare while the card still holds what was
// copied, and drawing on those rows then copies nothing.
//
// Small cards are left out: copying their rows on the spot is already quick, and a spare would
// double their memory for nothing. Nor does a settled card get its spare at once: a card left
// alone holds no more than itself (and, beside a restore point with pixels of its own, as after
// a whole-card change, no more than two cards). Its spare waits until a change is near: the
// Effects menu opens, where the sprays are, or the pen bar's spray button is pressed. Made
// there, it takes a few milliseconds, less than a person notices; the next snapshot takes it
// and gives back the restore point's memory right after. Not taken within the grace period
// after the menu closed, it goes back and waits again.
//
// A whole-card change (an item of the Effects menu) gives a large card new pixels for all its
// other rows as well, and memory the system supplies fresh costs more than the pass itself (see
// ReadyLargeMemory). That memory, as much again as the card, is readied only while such a
// change is near: from the moment the Effects menu opens. A menu closed without a change gives
// the memory back after a grace period, which spares the work of readying it again to a second
// look into the menu.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "forms/idle.h"
#include "forms/image.h"
#include "forms/timer.h"
#include "gdi/surface.h"
#include "graphics/graphic.h"

namespace pintora {

class SpareSnapshot {
 public:
  // How long the card must stay unchanged before its rows are copied, so that a drag or a run
  // of commands does not copy after every step.
  static constexpr unsigned kSettleMilliseconds = 150;
  // Cards whose rows in question hold fewer bytes get no spare.
  static constexpr std::size_t kSmallestSpareBytes = std::size_t{4} << 20;
  // How long memory readied for a change is kept once the menu closed without one.
  static constexpr unsigned kGraceMilliseconds = 1500;

  // rows gives how many rows from the top drawing is expected on; restore_point is the image
  // that holds the snapshot.
  SpareSnapshot(forms::TImage& card, forms::TImage& restore_point,
                std::function<std::int32_t()> rows);

  // A copy of the card picture for a snapshot, with the spare's rows while the spare still holds
  // the card as it is; null without a spare, and the caller copies the picture as usual. The
  // spare is used up either way.
  [[nodiscard]] std::unique_ptr<graphics::TGraphic> TakeCopy();

  // What the settle timer does: the card's rows are readied now, if the card is a bitmap large
  // enough. Short of memory, nothing is readied.
  void Prepare();
  [[nodiscard]] bool Ready() const { return !spare_.empty(); }
  // Whether the card settled and its spare waits for a change to be near (ExpectChange).
  [[nodiscard]] bool WaitsForChange() const { return spare_waits_for_change_; }

  // The Effects menu opened, or the spray button was pressed: the spare of a settled card is
  // made now, and memory for a change of the whole card is readied in the background, for a
  // bitmap card large enough to get a spare.
  void ExpectChange();
  // The menu closed: what was readied and is not taken by then goes back after the grace
  // period; while a change chosen there waits for a box, the period starts again at its end.
  void StopExpectingChange();
  [[nodiscard]] bool ExpectingChange() const { return expecting_; }

 private:
  // Run before each wait of the event loop after something was drawn: a card that changed
  // drops its spare and starts the settle timer again.
  void Watch();
  // How many rows from the top a spare of these pixels holds; 0 when they get none.
  [[nodiscard]] std::int32_t RowsToReady(const gdi::Surface& pixels) const;
  // What the grace timer does.
  void EndGrace();
  // Memory for the card's next whole-card change, readied in the background: what the rows
  // beyond the spare's take, unless the restore point holds as much of its own, which the next
  // snapshot gives back. The process then holds no more than two cards and the spare.
  void ReadyMemoryForChange(const gdi::Surface& pixels, std::int32_t spare_rows) const;
  // The bytes of the restore point's pixels that it does not share with these: what the next
  // snapshot gives back.
  [[nodiscard]] std::size_t RestorePointOwnBytes(const gdi::Surface& pixels) const;

  forms::TImage& card_;
  forms::TImage& restore_point_;
  std::function<std::int32_t()> rows_;
  forms::TTimer settle_{nullptr};
  forms::TTimer grace_{nullptr};
  bool expecting_ = false;
  // The content stamp of the card when it was last seen; 0 for none.
  std::uint64_t seen_ = 0;
  gdi::SpareBands spare_;
  bool spare_waits_for_change_ = false;
  forms::IdleTask watch_{[this] { Watch(); }};
};

}  // namespace pintora
