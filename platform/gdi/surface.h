// A 32-bit pixel surface shared copy-on-write in bands of rows.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "dirty_list.h"
#include "types.h"

namespace gdi {

// Limits checked before a surface is allocated, so that no input can make the core allocate
// without bound. 2^28 pixels are one GiB.
inline constexpr std::int32_t kMaxSurfaceDimension = 1 << 20;
inline constexpr std::int64_t kMaxSurfacePixels = std::int64_t{1} << 28;

// Whether a new surface's pixels are set to a colour or left as the allocator gives them, for
// a caller that writes every pixel itself before anything reads one.
enum class PixelInit { kFill, kUninitialized };

namespace detail {
// Something held by several surfaces. The count is read with acquire ordering before a write: a
// holder on another thread (an encoder, the background release) lets go with a release, so its
// reads of the pixels come before the writes of the one that remains.
class Shared {
 public:
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;
  void Hold() const { holders_.fetch_add(1, std::memory_order_relaxed); }
  void Drop() const {
    if (holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  [[nodiscard]] bool Unique() const { return holders_.load(std::memory_order_acquire) == 1; }
  [[nodiscard]] bool HeldTwice() const { return holders_.load(std::memory_order_acquire) == 2; }

 protected:
  Shared() = default;
  virtual ~Shared() = default;

 private:
  mutable std::atomic<std::int64_t> holders_{1};
};

// A holder of a Shared; a new one adopts the first hold.
template <typename T>
class Ref {
 public:
  Ref() = default;
  explicit Ref(T* adopted) : p_(adopted) {}
  Ref(const Ref& other) : p_(other.p_) {
    if (p_) p_->Hold();
  }
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~Ref() {
    if (p_) p_->Drop();
  }
  [[nodiscard]] T* get() const { return p_; }
  [[nodiscard]] bool Unique() const { return p_ && p_->Unique(); }
  // Gives up the hold without dropping it.
  [[nodiscard]] T* Release() { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

// One band of rows as a surface sees it: who owns the pixels, and where its first row starts.
struct BandRef {
  Ref<const Shared> owner;
  Pixel* pixels = nullptr;
};
// The bands of one surface, shared between copies until one of them writes.
struct BandTable final : Shared {
  BandTable() = default;
  BandTable(const BandTable& other) : Shared(), bands(other.bands) {}
  std::vector<BandRef> bands;
};
// Holds a surface's band table. The last holder of a large table hands it to a background
// thread, so that returning hundreds of megabytes to the system never stalls the caller.
class TableHandle {
 public:
  TableHandle() = default;
  explicit TableHandle(BandTable* adopted, std::size_t bytes) : table_(adopted), bytes_(bytes) {}
  TableHandle(const TableHandle&) = default;
  TableHandle(TableHandle&& other) noexcept
      : table_(std::move(other.table_)), bytes_(other.bytes_) {}
  TableHandle& operator=(const TableHandle& other);
  TableHandle& operator=(TableHandle&& other) noexcept;
  ~TableHandle();

  [[nodiscard]] BandTable* get() const { return table_.get(); }
  [[nodiscard]] bool Unique() const { return table_.Unique(); }
  [[nodiscard]] bool HeldTwice() const { return table_.get() && table_.get()->HeldTwice(); }

 private:
  void Release() noexcept;
  Ref<BandTable> table_;
  std::size_t bytes_ = 0;
};

// The content stamp of a surface. A write only marks it stale, a plain store cheap enough for
// every MutableRow; the next read takes a number never used before. A copy takes the source's
// number as it reads then, so a surface and its unchanged copies agree.
class StampCell {
 public:
  StampCell() : value_(Next()) {}
  StampCell(const StampCell& other) : value_(other.Value()) {}
  StampCell& operator=(const StampCell& other) {
    value_ = other.Value();
    stale_ = false;
    return *this;
  }
  void Touch() { stale_ = true; }
  [[nodiscard]] std::uint64_t Value() const {
    if (stale_) {
      value_ = Next();
      stale_ = false;
    }
    return value_;
  }

 private:
  [[nodiscard]] static std::uint64_t Next();
  mutable std::uint64_t value_;
  mutable bool stale_ = false;
};
}  // namespace detail

class Surface;

// What a pass over rows does with the pixels that were there before it.
enum class OldRows {
  kRead,         // reads some of them, or leaves some as they are
  kOverwritten,  // writes every pixel of every row without reading it first
};

// Bands that a pass over rows got its own memory for, whose old pixels are copied in only as
// the pass reaches them (see Surface::PrepareRowsInTurn): a band's copy is then still in the
// cache when the pass works on it, instead of the whole copy being made first and read back
// from memory afterwards. Whatever was not reached is copied when the object goes. While it
// lives, its surface must not be copied, given new pixels or destroyed, and a row may be read
// or written only after Ready was called for it.
class PendingBands {
 public:
  PendingBands() = default;
  PendingBands(PendingBands&& other) noexcept = default;
  PendingBands& operator=(PendingBands&&) = delete;
  PendingBands(const PendingBands&) = delete;
  PendingBands& operator=(const PendingBands&) = delete;
  ~PendingBands() { Finish(); }

  // Makes the old pixels of row y's band present, if they are not yet. Any row may be given.
  void Ready(std::int32_t y) {
    const std::size_t index = (std::size_t(std::uint32_t(y)) >> band_shift_) - first_band_;
    if (index < copies_.size() && copies_[index].from != nullptr) CopyBand(index);
  }
  // Copies every band not reached yet.
  void Finish();
  // Whether any old pixels are copied in as the pass goes.
  [[nodiscard]] bool CopiesInTurn() const { return !copies_.empty(); }

 private:
  friend class Surface;
  struct Copy {
    detail::Ref<const detail::Shared> old_owner;  // keeps the old pixels until they are copied
    const Pixel* from = nullptr;                  // null: nothing to copy
    Pixel* to = nullptr;
    std::size_t count = 0;
  };
  void CopyBand(std::size_t index);

  std::vector<Copy> copies_;
  std::size_t first_band_ = 0;
  std::int32_t band_shift_ = 0;
};

// Copies of some bands of a surface in memory of their own, made ahead of a copy of the
// surface (see Surface::CopyBands and Surface::CopyTakingSpare), while nothing waits for them.
class SpareBands {
 public:
  SpareBands() = default;
  SpareBands(SpareBands&&) noexcept = default;
  SpareBands& operator=(SpareBands&&) noexcept = default;
  [[nodiscard]] bool empty() const { return bands_.empty(); }
  // The first row they hold of the surface they were copied from: the top of its band.
  [[nodiscard]] std::int32_t top() const { return top_; }
  // The content stamp of the pixels copied.
  [[nodiscard]] std::uint64_t stamp() const { return stamp_; }

 private:
  friend class Surface;
  std::uint64_t stamp_ = 0;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t top_ = 0;
  std::size_t first_band_ = 0;
  std::vector<detail::BandRef> bands_;
};

// Rows of width pixels, top row first, each row contiguous; rows are held in bands of
// 2^band_shift() rows (a row never spans two bands), the rows of one band contiguous with no
// padding, in the layout of a top-down 32-bit DIB. Copying a surface shares its pixels; the
// first write into a band through a copy gives that copy its own copy of that band only, so a
// small edit after a snapshot costs one band, not the whole surface.
// A surface of width or height zero is valid and holds no pixels.
class Surface {
 public:
  Surface() = default;
  // Throws std::bad_alloc when the size is negative or beyond the limits above.
  Surface(std::int32_t width, std::int32_t height, Pixel fill = 0x00FFFFFF);

  [[nodiscard]] static std::optional<Surface> TryCreate(std::int32_t width, std::int32_t height,
                                                        Pixel fill = 0x00FFFFFF);
  // A surface whose pixels are whatever the allocator left: for decoders that write every
  // pixel before anything reads one. Empty when the size is not allowed or memory is short.
  [[nodiscard]] static std::optional<Surface> Uninitialized(std::int32_t width,
                                                            std::int32_t height);
  [[nodiscard]] static bool SizeAllowed(std::int64_t width, std::int64_t height);

  [[nodiscard]] std::int32_t width() const { return width_; }
  [[nodiscard]] std::int32_t height() const { return height_; }
  [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
  [[nodiscard]] Rect bounds() const { return {0, 0, width_, height_}; }

  [[nodiscard]] const Pixel* Row(std::int32_t y) const {
    return Band(y).pixels + std::size_t(y & band_mask()) * std::size_t(width_);
  }
  // Gives this surface its own copy of the row's band first if the band is shared. A pointer
  // from Row stays readable after a later write, but may then show the old pixels.
  [[nodiscard]] Pixel* MutableRow(std::int32_t y) {
    stamp_.Touch();
    const std::size_t index = std::size_t(y) >> band_shift_;
    if (!table_.Unique()) OwnTable();
    detail::BandRef& band = table_.get()->bands[index];
    if (!band.owner.Unique()) OwnBands(index, index + 1, Keep::kPixels);
    return band.pixels + std::size_t(y & band_mask()) * std::size_t(width_);
  }
  // Gives this surface its own copies of the bands of rows [top, bottom) in one allocation:
  // for a pass over many rows, which then costs no more than copying the surface once.
  void PrepareRows(std::int32_t top, std::int32_t bottom);
  // The same, but the old pixels of each band are copied only when the pass reaches it (see
  // PendingBands); with OldRows::kOverwritten the bands wholly inside [top, bottom) get none.
  [[nodiscard]] PendingBands PrepareRowsInTurn(std::int32_t top, std::int32_t bottom, OldRows old);
  // Takes over the source's pixels, shared, for the bands wholly inside rows [top, bottom),
  // which must be rows of both surfaces; the surfaces must be equally wide. The rows of the
  // bands cut by top or bottom are left alone. The bands that change are marked dirty and
  // change the content stamp; the number of them is returned.
  std::size_t ShareRowsFrom(const Surface& source, std::int32_t top, std::int32_t bottom);
  // Gives this surface pixels of its own for the bands of rows [top, bottom) that it shares,
  // ahead of writes there. The pixels stay as they are, and so do the content stamp and the
  // changed part. Throws std::bad_alloc when memory is short, with nothing changed.
  void UnshareRows(std::int32_t top, std::int32_t bottom);
  // UnshareRows, except that where this surface shares all its pixels with `going` alone (one
  // band table held by the two), which the caller lets go of before this surface is written
  // again, nothing is copied: the bands are this surface's own once `going` is gone.
  void UnshareRowsBeyond(std::int32_t top, std::int32_t bottom, const Surface& going);
  // Copies of the bands of rows [top, bottom) as they are now (to the band edges), for
  // CopyTakingSpare. Throws std::bad_alloc when memory is short.
  [[nodiscard]] SpareBands CopyBands(std::int32_t top, std::int32_t bottom) const;
  // A copy of this surface, as the copy constructor makes, except that while the spare still
  // holds this content (the same size and content stamp), the copy takes the spare's bands
  // instead of sharing these: a write to this surface then finds those bands its own. A spare
  // of other pixels is dropped.
  [[nodiscard]] Surface CopyTakingSpare(SpareBands spare) const;

  // Whether row y of the two surfaces is one and the same memory.
  [[nodiscard]] bool SharesRowWith(const Surface& other, std::int32_t y) const {
    return Row(y) == other.Row(y);
  }

  // The number of rows of a band, and how many rows from y on are contiguous in memory.
  [[nodiscard]] std::int32_t band_shift() const { return band_shift_; }
  [[nodiscard]] std::int32_t ContiguousRowsFrom(std::int32_t y) const {
    const std::int32_t band_end = (y | band_mask()) + 1;
    return (band_end < height_ ? band_end : height_) - y;
  }
  // Whether all rows are one block, as a single-band surface's always are.
  [[nodiscard]] bool IsContiguous() const { return height_ <= band_mask() + 1; }

  [[nodiscard]] Pixel At(std::int32_t x, std::int32_t y) const { return Row(y)[x]; }
  void Set(std::int32_t x, std::int32_t y, Pixel p) { MutableRow(y)[x] = p; }
  void Fill(Pixel p);

  // True when the two surfaces share every band.
  [[nodiscard]] bool SharesPixelsWith(const Surface& other) const;
  // The number of bands whose pixels the two surfaces share.
  [[nodiscard]] std::size_t SharedBandsWith(const Surface& other) const;

  // A number for the pixels' content: a copy keeps it, a new surface and every write access
  // (MutableRow, PrepareRows, Set, Fill) make it one never used before, so two surfaces with the
  // same stamp hold the same pixels. Code that keeps something derived from a surface compares
  // stamps to see whether the pixels changed, without reading them.
  [[nodiscard]] std::uint64_t ContentStamp() const { return stamp_.Value(); }

  // The part changed since display code last took it, as a short list of rectangles. Drawing
  // code marks what it touches.
  void MarkDirty(const Rect& r) { dirty_.Add(r.Intersect(bounds())); }
  // The smallest rectangle holding everything changed.
  [[nodiscard]] Rect dirty() const { return dirty_.Bounds(); }
  [[nodiscard]] const DirtyList& dirty_list() const { return dirty_; }
  Rect TakeDirty() {
    const Rect r = dirty_.Bounds();
    dirty_.Clear();
    return r;
  }
  [[nodiscard]] DirtyList TakeDirtyList() {
    DirtyList taken = std::move(dirty_);
    dirty_.Clear();
    return taken;
  }

 private:
  enum class Keep { kPixels, kNothing };
  Surface(std::int32_t width, std::int32_t height, PixelInit init, Pixel fill);
  [[nodiscard]] std::int32_t band_mask() const { return (std::int32_t{1} << band_shift_) - 1; }
  [[nodiscard]] const detail::BandRef& Band(std::int32_t y) const {
    return table_.get()->bands[std::size_t(y) >> band_shift_];
  }
  [[nodiscard]] std::int32_t BandRows(std::size_t index) const;
  // How far giving a large surface a table of its own asks the band reserve to warm up: to
  // its target, or for a band or two, which one chunk holds.
  enum class Reserve { kWarm, kOneChunk };
  void OwnTable(Reserve reserve = Reserve::kWarm);
  // Gives bands [first, last) that are shared their own pixels, copied unless told not to.
  void OwnBands(std::size_t first, std::size_t last, Keep keep);

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t band_shift_ = 0;
  detail::TableHandle table_;
  DirtyList dirty_;
  detail::StampCell stamp_;
};

}  // namespace gdi
