#include "surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "background_release.h"
#include "band_reserve.h"
#include "pixel_memory.h"
#include "ready_memory.h"
#include "warm_bands.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi {

namespace {

// A band holds about this many bytes: small enough that copying one after a snapshot is a
// fraction of a millisecond, large enough that an 8000 x 8000 surface has only a thousand.
constexpr std::size_t kBandBytes = std::size_t{256} << 10;
static_assert(kBandBytes <= kBandPieceBytes, "a whole band fits in a piece of the reserve");

// Copies of more than this get a block of their own: a pass over a whole large surface would
// empty the reserve that the small copies after a snapshot are quick with.
constexpr std::size_t kReserveRequestBytes = kBandReserveTargetBytes;
// A band smaller than this would waste most of a piece, and small bands are cheap to copy anyway.
constexpr std::size_t kSmallestReservedBand = kBandPieceBytes / 2;

// A copy of more bands than this at once goes around the caches (see CopyPixelsAroundCaches).
constexpr std::size_t kCopyAroundCachesBytes = std::size_t{4} << 20;

// Band copies at least this large have their pages supplied in parallel, and wait for memory
// being let go of on the background thread first (see NewBandMemory).
constexpr std::size_t kPopulateInParallelBytes = std::size_t{32} << 20;

// Surfaces at least this large are let go of on a background thread.
constexpr std::size_t kBackgroundReleaseBytes = std::size_t{4} << 20;

std::int32_t BandShiftFor(std::int32_t width) {
  const std::size_t row_bytes = std::max<std::size_t>(std::size_t(width), 1) * sizeof(Pixel);
  std::int32_t shift = 0;
  while ((row_bytes << (shift + 1)) <= kBandBytes) ++shift;
  return shift;
}

// A copy of many bands at once, larger than the caches: nothing reads it back soon, so stores
// that go straight to memory serve best, as they need not first fetch every line they
// overwrite. That leaves the copy to memory traffic of the source read and the copy written.
void CopyPixelsAroundCaches(Pixel* to, const Pixel* from, std::size_t count) {
#if defined(__SSE2__)
  while (count != 0 && (reinterpret_cast<std::uintptr_t>(to) & 15) != 0) {
    *to++ = *from++;
    --count;
  }
  for (; count >= 4; count -= 4, to += 4, from += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
  }
  // Streamed stores are weakly ordered: they are made visible before anyone else may read.
  _mm_sfence();
#endif
  std::memcpy(to, from, count * sizeof(Pixel));
}

void CopyPixels(Pixel* to, const Pixel* from, std::size_t count, bool around_caches) {
  if (around_caches) {
    CopyPixelsAroundCaches(to, from, count);
  } else {
    std::memcpy(to, from, count * sizeof(Pixel));
  }
}

// One allocation holding the pixels of one or more bands, uninitialised until written; a large
// one on huge pages.
struct Block {
  explicit Block(std::size_t count, ReadiedMemory readied = ReadiedMemory::kTake) {
    std::optional<PixelMemory> memory = PixelMemory::Allocate(count, readied);
    if (!memory) throw std::bad_alloc();
    pixels = *std::move(memory);
  }
  PixelMemory pixels;
};

}  // namespace

namespace detail {

// The pixels of one band, inside a block that may hold other bands too. A band that dies while
// its block lives on leaves its memory warm for the next bands that need some (see
// warm_bands.h), which hands it back in the end, so that a long-lived block does not keep the
// memory of bands that were replaced by copies.
class BandBuffer final : public Shared {
 public:
  BandBuffer(std::shared_ptr<const void> block, Pixel* pixels, std::size_t count)
      : block_(std::move(block)), pixels_(pixels), count_(count) {}
  ~BandBuffer() override {
    if (block_.use_count() > 1) KeepWarmBand(std::move(block_), pixels_, count_);
  }

 private:
  std::shared_ptr<const void> block_;
  Pixel* pixels_;
  std::size_t count_;
};

// The pixels of one band in a piece of the reserve, which gets the piece back, still present.
class ReservedBand final : public Shared {
 public:
  explicit ReservedBand(void* piece) : piece_(piece) {}
  ~ReservedBand() override { ReturnBandPiece(piece_); }

 private:
  void* piece_;
};

TableHandle& TableHandle::operator=(const TableHandle& other) {
  if (this != &other) {
    TableHandle old(std::move(*this));
    table_ = other.table_;
    bytes_ = other.bytes_;
  }
  return *this;
}

TableHandle& TableHandle::operator=(TableHandle&& other) noexcept {
  if (this != &other) {
    TableHandle old(std::move(*this));
    table_ = std::move(other.table_);
    bytes_ = other.bytes_;
  }
  return *this;
}

TableHandle::~TableHandle() {
  Release();
}

void TableHandle::Release() noexcept {
  if (table_.Unique() && bytes_ >= kBackgroundReleaseBytes) {
    try {
      // Should the holder not be made, its deleter drops the table here.
      ReleaseInBackground(std::shared_ptr<const void>(table_.Release(), [](const void* table) {
        static_cast<const BandTable*>(table)->Drop();
      }));
    } catch (...) {
      // Out of memory for the queue: the table was dropped here instead.
    }
  }
  table_ = {};
}

}  // namespace detail

namespace {

// Where new band memory may come from.
enum class BandSource {
  // Pieces of the reserve where the request is small enough and they fit, memory readied for a
  // change: for copies a write waits for.
  kAny,
  // Only memory already present and held for nobody (the reserve's free pieces, bands left
  // warm), then a block of exactly the size wanted: for copies made ahead, while nothing waits.
  // New chunks of the reserve would round the copy up to whole chunks and have the reserve fill
  // itself up again beside it, and memory readied for a change is the change's.
  kOwn,
};

// New memory for bands of the given numbers of pixels, in their order, contents undefined:
// pieces of the reserve where the source allows, the request is small enough and they fit,
// then bands left warm, one block for the rest.
std::vector<detail::BandRef> NewBandMemory(const std::vector<std::size_t>& counts,
                                           BandSource source = BandSource::kAny) {
  std::vector<detail::BandRef> made(counts.size());
  std::size_t total = 0;
  for (const std::size_t count : counts) total += count;
  const auto fits = [](std::size_t count) {
    const std::size_t bytes = count * sizeof(Pixel);
    return bytes >= kSmallestReservedBand && bytes <= kBandPieceBytes;
  };
  std::vector<void*> pieces;
  if (source == BandSource::kOwn) {
    const auto fitting = std::size_t(std::count_if(counts.begin(), counts.end(), fits));
    (void)TakeFreeBandPieces(fitting, pieces);
  } else if (total * sizeof(Pixel) <= kReserveRequestBytes) {
    const auto fitting = std::size_t(std::count_if(counts.begin(), counts.end(), fits));
    pieces.reserve(fitting);
    (void)TakeBandPieces(fitting, pieces);
  }
  std::size_t next_piece = 0;
  std::size_t rest = 0;
  try {
    for (std::size_t i = 0; i < counts.size(); ++i) {
      if (next_piece < pieces.size() && fits(counts[i])) {
        void* piece = pieces[next_piece];
        made[i] = {detail::Ref<const detail::Shared>(new detail::ReservedBand(piece)),
                   static_cast<Pixel*>(piece)};
        ++next_piece;
      } else {
        rest += counts[i];
      }
    }
  } catch (...) {
    // The pieces not yet given to a band go back; those given return with their bands.
    for (std::size_t i = next_piece; i < pieces.size(); ++i) ReturnBandPiece(pieces[i]);
    throw;
  }
  if (rest == 0) return made;
  // Bands that another thread is letting go of right now (a replaced restore point's) leave
  // their memory warm: a large request waits for them, then takes theirs first.
  if (rest * sizeof(Pixel) >= kPopulateInParallelBytes) WaitForBackgroundReleases();
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (made[i].pixels != nullptr) continue;
    std::shared_ptr<const void> owner;
    Pixel* warm = TakeWarmBand(counts[i], owner);
    if (warm == nullptr) break;
    made[i] = {detail::Ref<const detail::Shared>(
                   new detail::BandBuffer(std::move(owner), warm, counts[i])),
               warm};
    rest -= counts[i];
  }
  if (rest == 0) return made;
  auto block = std::make_shared<Block>(
      rest, source == BandSource::kAny ? ReadiedMemory::kTake : ReadiedMemory::kLeave);
  // New rows for many bands are written at once, by a pass that would otherwise take each
  // page's fault in turn: the pages are supplied on several threads first. (A surface made
  // whole is left to its writer, a decoder that reads its file meanwhile.)
  if (rest * sizeof(Pixel) >= kPopulateInParallelBytes)
    PopulateInParallel(block->pixels.data(), rest * sizeof(Pixel));
  Pixel* next = block->pixels.data();
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (made[i].pixels != nullptr) continue;
    made[i] = {detail::Ref<const detail::Shared>(new detail::BandBuffer(block, next, counts[i])),
               next};
    next += counts[i];
  }
  return made;
}

}  // namespace

bool Surface::SizeAllowed(std::int64_t width, std::int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxSurfaceDimension &&
         height <= kMaxSurfaceDimension && width * height <= kMaxSurfacePixels;
}

Surface::Surface(std::int32_t width, std::int32_t height, Pixel fill)
    : Surface(width, height, PixelInit::kFill, fill) {}

Surface::Surface(std::int32_t width, std::int32_t height, PixelInit init, Pixel fill) {
  if (!SizeAllowed(width, height)) throw std::bad_alloc();
  width_ = width;
  height_ = height;
  band_shift_ = BandShiftFor(width);
  // Rows of no pixels still have a band table, so that Row gives a pointer to read nothing from.
  if (height == 0) return;
  auto table = std::make_unique<detail::BandTable>();
  const std::size_t band_count = ((std::size_t(height) - 1) >> band_shift_) + 1;
  table->bands.resize(band_count);
  const std::size_t count = std::size_t(width) * std::size_t(height);
  if (count == 0) {
    table_ = detail::TableHandle(table.release(), 0);
    return;
  }
  auto block = std::make_shared<Block>(count);
  if (init == PixelInit::kFill) std::fill_n(block->pixels.data(), count, fill);
  for (std::size_t i = 0; i < band_count; ++i) {
    Pixel* first = block->pixels.data() + (i << band_shift_) * std::size_t(width);
    const std::size_t pixels = std::size_t(BandRows(i)) * std::size_t(width);
    table->bands[i] = {
        detail::Ref<const detail::Shared>(new detail::BandBuffer(block, first, pixels)), first};
  }
  table_ = detail::TableHandle(table.release(), count * sizeof(Pixel));
  dirty_.Add(bounds());
  // A surface this large is soon shared with a snapshot, and its first write after that copies
  // bands: the reserve gets their memory ready meanwhile. Not for a picture decoded from a file
  // (the uninitialised ones): a card opened is not shared until something is done to it, and
  // its opening then takes no more than its pixels.
  if (init != PixelInit::kUninitialized && count * sizeof(Pixel) >= kBackgroundReleaseBytes &&
      band_count > 1) {
    WarmBandReserve();
  }
}

std::optional<Surface> Surface::TryCreate(std::int32_t width, std::int32_t height, Pixel fill) {
  if (!SizeAllowed(width, height)) return std::nullopt;
  try {
    return Surface(width, height, PixelInit::kFill, fill);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<Surface> Surface::Uninitialized(std::int32_t width, std::int32_t height) {
  if (!SizeAllowed(width, height)) return std::nullopt;
  try {
    return Surface(width, height, PixelInit::kUninitialized, 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::uint64_t detail::StampCell::Next() {
  // One sequence for the whole process, so that no two contents ever share a stamp; surfaces
  // may be made on any thread.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::int32_t Surface::BandRows(std::size_t index) const {
  const std::int64_t top = std::int64_t(index) << band_shift_;
  return std::int32_t(std::min<std::int64_t>(std::int64_t{1} << band_shift_, height_ - top));
}

void Surface::OwnTable(Reserve reserve) {
  if (!table_.get() || table_.Unique()) return;
  const std::size_t bytes = std::size_t(width_) * std::size_t(height_) * sizeof(Pixel);
  table_ = detail::TableHandle(new detail::BandTable(*table_.get()), bytes);
  // A large surface written while shared copies bands now and at the writes to come: the
  // reserve gets their memory ready, for a decoded picture too, which got none when it was made.
  if (bytes >= kBackgroundReleaseBytes && table_.get()->bands.size() > 1)
    WarmBandReserve(reserve == Reserve::kWarm ? kBandReserveTargetBytes : 2 * kBandPieceBytes);
}

void Surface::OwnBands(std::size_t first, std::size_t last, Keep keep) {
  std::vector<detail::BandRef>& bands = table_.get()->bands;
  std::vector<std::size_t> counts;
  for (std::size_t i = first; i < last; ++i) {
    if (!bands[i].owner.Unique()) counts.push_back(std::size_t(BandRows(i)) * std::size_t(width_));
  }
  // Rows of no pixels have nothing to own.
  if (counts.empty() || width_ == 0) return;
  std::vector<detail::BandRef> made = NewBandMemory(counts);
  std::size_t total = 0;
  for (const std::size_t count : counts) total += count;
  // A band or a few are written right after they are copied: they stay in the caches.
  const bool around_caches = total * sizeof(Pixel) > kCopyAroundCachesBytes;
  std::size_t next = 0;
  for (std::size_t i = first; i < last; ++i) {
    detail::BandRef& band = bands[i];
    if (band.owner.Unique()) continue;
    if (keep == Keep::kPixels)
      CopyPixels(made[next].pixels, band.pixels, counts[next], around_caches);
    band = std::move(made[next]);
    ++next;
  }
}

void Surface::PrepareRows(std::int32_t top, std::int32_t bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  if (bottom <= top || !table_.get()) return;
  stamp_.Touch();
  OwnTable();
  OwnBands(std::size_t(top) >> band_shift_, (std::size_t(bottom - 1) >> band_shift_) + 1,
           Keep::kPixels);
}

void Surface::UnshareRows(std::int32_t top, std::int32_t bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  if (bottom <= top || !table_.get()) return;
  OwnTable();
  OwnBands(std::size_t(top) >> band_shift_, (std::size_t(bottom - 1) >> band_shift_) + 1,
           Keep::kPixels);
}

void Surface::UnshareRowsBeyond(std::int32_t top, std::int32_t bottom, const Surface& going) {
  // Letting go of a table held by another holder too only drops a count, on the spot; a table
  // shared band by band may go on a background thread, and its bands with it, later.
  if (table_.get() != nullptr && table_.get() == going.table_.get() && table_.HeldTwice()) return;
  UnshareRows(top, bottom);
}

SpareBands Surface::CopyBands(std::int32_t top, std::int32_t bottom) const {
  SpareBands spare;
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  if (bottom <= top || !table_.get() || width_ == 0) return spare;
  const std::size_t first = std::size_t(top) >> band_shift_;
  const std::size_t last = (std::size_t(bottom - 1) >> band_shift_) + 1;
  std::vector<std::size_t> counts;
  std::size_t total = 0;
  for (std::size_t i = first; i < last; ++i) {
    counts.push_back(std::size_t(BandRows(i)) * std::size_t(width_));
    total += counts.back();
  }
  spare.bands_ = NewBandMemory(counts, BandSource::kOwn);
  // Nothing reads the copies until the surface is copied, long after.
  const bool around_caches = total * sizeof(Pixel) > kCopyAroundCachesBytes;
  const std::vector<detail::BandRef>& bands = table_.get()->bands;
  for (std::size_t i = first; i < last; ++i)
    CopyPixels(spare.bands_[i - first].pixels, bands[i].pixels, counts[i - first], around_caches);
  spare.stamp_ = ContentStamp();
  spare.width_ = width_;
  spare.height_ = height_;
  spare.top_ = std::int32_t(first << band_shift_);
  spare.first_band_ = first;
  return spare;
}

Surface Surface::CopyTakingSpare(SpareBands spare) const {
  Surface copy(*this);
  if (spare.empty() || spare.width_ != width_ || spare.height_ != height_ ||
      spare.stamp_ != ContentStamp()) {
    return copy;
  }
  // The copy is a snapshot, which nothing writes while it is one, and the bands of the spare's
  // rows are this surface's own now: a write to come copies only bands beyond them, a whole-card
  // change most of them into memory of its own, and what that leaves near the spare's edge
  // takes a piece or two. One chunk is warmed for those, not the reserve's target, which would
  // only stand beside the change's memory.
  copy.OwnTable(Reserve::kOneChunk);
  std::vector<detail::BandRef>& bands = copy.table_.get()->bands;
  for (std::size_t i = 0; i < spare.bands_.size(); ++i)
    bands[spare.first_band_ + i] = std::move(spare.bands_[i]);
  return copy;
}

PendingBands Surface::PrepareRowsInTurn(std::int32_t top, std::int32_t bottom, OldRows old) {
  PendingBands pending;
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  if (bottom <= top || !table_.get()) return pending;
  stamp_.Touch();
  OwnTable();
  const std::size_t first = std::size_t(top) >> band_shift_;
  const std::size_t last = (std::size_t(bottom - 1) >> band_shift_) + 1;
  std::vector<detail::BandRef>& bands = table_.get()->bands;
  std::vector<std::size_t> counts;
  for (std::size_t i = first; i < last; ++i) {
    if (!bands[i].owner.Unique()) counts.push_back(std::size_t(BandRows(i)) * std::size_t(width_));
  }
  if (counts.empty() || width_ == 0) return pending;
  pending.first_band_ = first;
  pending.band_shift_ = band_shift_;
  pending.copies_.resize(last - first);
  std::vector<detail::BandRef> made = NewBandMemory(counts);
  std::size_t next = 0;
  for (std::size_t i = first; i < last; ++i) {
    detail::BandRef& band = bands[i];
    if (band.owner.Unique()) continue;
    const std::int64_t band_top = std::int64_t(i) << band_shift_;
    const bool overwritten =
        old == OldRows::kOverwritten && band_top >= top && band_top + BandRows(i) <= bottom;
    if (!overwritten)
      pending.copies_[i - first] = {band.owner, band.pixels, made[next].pixels, counts[next]};
    band = std::move(made[next]);
    ++next;
  }
  if (std::none_of(pending.copies_.begin(), pending.copies_.end(),
                   [](const PendingBands::Copy& copy) { return copy.from != nullptr; }))
    pending.copies_.clear();
  return pending;
}

void PendingBands::CopyBand(std::size_t index) {
  Copy& copy = copies_[index];
  std::memcpy(copy.to, copy.from, copy.count * sizeof(Pixel));
  copy = {};
}

void PendingBands::Finish() {
  for (std::size_t i = 0; i < copies_.size(); ++i) {
    if (copies_[i].from != nullptr) CopyBand(i);
  }
  copies_.clear();
}

std::size_t Surface::ShareRowsFrom(const Surface& source, std::int32_t top, std::int32_t bottom) {
  top = std::max(top, 0);
  bottom = std::min({bottom, height_, source.height_});
  if (bottom <= top || !table_.get() || !source.table_.get() || source.width_ != width_) return 0;
  const std::int32_t rows = std::int32_t{1} << band_shift_;
  // The first and the end of the bands wholly inside, a short last band of this surface counted
  // as whole when the rows end with it.
  const std::int64_t first = (std::int64_t{top} + rows - 1) >> band_shift_;
  std::int64_t end = std::int64_t{bottom} >> band_shift_;
  if (bottom == height_ && (bottom & (rows - 1)) != 0) ++end;
  std::size_t taken = 0;
  for (std::int64_t i = first; i < end; ++i) {
    const detail::BandRef& theirs = source.table_.get()->bands[std::size_t(i)];
    if (table_.get()->bands[std::size_t(i)].owner.get() == theirs.owner.get()) continue;
    if (!table_.Unique()) OwnTable();
    detail::BandRef& mine = table_.get()->bands[std::size_t(i)];
    // Equally wide surfaces have equal bands: the source's band i holds the same rows.
    mine = theirs;
    const std::int32_t band_top = std::int32_t(i << band_shift_);
    MarkDirty({0, band_top, width_, band_top + BandRows(std::size_t(i))});
    ++taken;
  }
  if (taken != 0) stamp_.Touch();
  return taken;
}

void Surface::Fill(Pixel p) {
  stamp_.Touch();
  if (table_.get()) {
    OwnTable();
    std::vector<detail::BandRef>& bands = table_.get()->bands;
    OwnBands(0, bands.size(), Keep::kNothing);
    for (std::size_t i = 0; i < bands.size(); ++i)
      std::fill_n(bands[i].pixels, std::size_t(BandRows(i)) * std::size_t(width_), p);
  }
  MarkDirty(bounds());
}

bool Surface::SharesPixelsWith(const Surface& other) const {
  if (empty() || !table_.get() || !other.table_.get()) return false;
  if (table_.get() == other.table_.get()) return true;
  const auto& mine = table_.get()->bands;
  return mine.size() == other.table_.get()->bands.size() && SharedBandsWith(other) == mine.size();
}

std::size_t Surface::SharedBandsWith(const Surface& other) const {
  if (empty() || !table_.get() || !other.table_.get()) return 0;
  const auto& mine = table_.get()->bands;
  const auto& theirs = other.table_.get()->bands;
  std::size_t shared = 0;
  for (std::size_t i = 0; i < std::min(mine.size(), theirs.size()); ++i)
    shared += mine[i].owner.get() == theirs[i].owner.get() ? 1 : 0;
  return shared;
}

}  // namespace gdi
