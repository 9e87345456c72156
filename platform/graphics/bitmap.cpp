/*
 * Holds a picture's pixels in one surface and lends out a canvas that draws straight into it.
 * Changes of the whole pixel set take one of two routes: Resize keeps the canvas, while
 * SetSurface, which assignment and both loaders end in, drops it. Both routes then mark the full
 * bounds as changed and call OnChange last, so a handler already sees the new state.
 */
#include "bitmap.h"

#include <algorithm>
#include <cstring>

#include "bmp_reader.h"
#include "bmp_writer.h"
#include "errors.h"
#include "file_io.h"
#include "picture_file.h"

namespace graphics {
namespace {

constexpr gdi::Pixel kWhite = 0x00FFFFFF;

gdi::Surface MakeWhiteSurface(std::int32_t width, std::int32_t height) {
  std::optional<gdi::Surface> surface = gdi::Surface::TryCreate(width, height, kWhite);
  if (!surface) throw EOutOfResources();
  return *std::move(surface);
}

}  // namespace

TBitmap::TBitmap(std::int32_t width, std::int32_t height)
    : surface_(MakeWhiteSurface(width, height)) {}

TBitmap::TBitmap(gdi::Surface surface) : surface_(std::move(surface)) {}

TBitmap::TBitmap(const TBitmap& other) : TGraphic(other), surface_(other.surface_) {}

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) SetSurface(other.surface_);
  return *this;
}

TBitmap::~TBitmap() = default;

void TBitmap::Resize(std::int32_t width, std::int32_t height) {
  // An unchanged size returns before anything is marked dirty or OnChange is raised.
  if (width == surface_.width() && height == surface_.height()) return;
  // Allocated before surface_ is touched, so a throw here leaves the bitmap as it was.
  gdi::Surface resized = MakeWhiteSurface(width, height);
  // Only the overlap is copied: going from 100x50 to 60x80 copies 60 pixels in each of 50 rows,
  // and rows 50 to 79 stay white.
  const std::int32_t w = std::min(width, surface_.width());
  const std::int32_t h = std::min(height, surface_.height());
  for (std::int32_t y = 0; y < h; ++y) {
    std::memcpy(resized.MutableRow(y), surface_.Row(y), std::size_t(w) * sizeof(gdi::Pixel));
  }
  // Assigned in place: the canvas's device context refers to this member and keeps its settings.
  surface_ = std::move(resized);
  surface_.MarkDirty(surface_.bounds());
  if (OnChange) OnChange();
}

void TBitmap::SetWidth(std::int32_t width) {
  Resize(width, surface_.height());
}
void TBitmap::SetHeight(std::int32_t height) {
  Resize(surface_.width(), height);
}
// Raises OnChange at most once, where SetWidth followed by SetHeight can raise it twice and copy
// the pixels twice.
void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
  Resize(width, height);
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = MakeSurfaceCanvas(surface_);
  return *canvas_;
}

void TBitmap::SetSurface(gdi::Surface surface) {
  // The canvas goes first because it refers to surface_; references obtained earlier from Canvas()
  // dangle after this.
  canvas_.reset();
  surface_ = std::move(surface);
  surface_.MarkDirty(surface_.bounds());
  if (OnChange) OnChange();
}

void TBitmap::Draw(TCanvas& canvas, const gdi::Rect& rect) const {
  if (Empty()) return;
  canvas.StretchSurface(rect, surface_);
}

std::unique_ptr<TGraphic> TBitmap::Clone() const {
  return std::make_unique<TBitmap>(*this);
}

void TBitmap::Assign(const TGraphic& source) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(&source);
  if (bitmap == nullptr) {
    throw EConvertError(FormatText(texts::kCannotAssign, {"TGraphic", "TBitmap"}));
  }
  *this = *bitmap;
}

void TBitmap::LoadFromStream(std::span<const std::uint8_t> bytes) {
  // Decoding finishes before SetSurface runs, so bad data leaves the present pixels and canvas in
  // place.
  Result<gdi::Surface> decoded = DecodeBmp(bytes);
  if (!decoded) throw EInvalidGraphic();
  SetSurface(decoded.take());
}

void TBitmap::LoadFromFile(const std::string& file_name) {
  const PictureFile file(file_name);
  Result<gdi::Surface> decoded = DecodeBmpFile(file);
  if (!decoded) {
    // The decoder reports kTruncated both for a failed read and for data that is too short, so the
    // file itself is asked which exception fits.
    if (file.ReadFailed()) throw EFOpenError(file_name);
    throw EInvalidGraphic();
  }
  SetSurface(decoded.take());
}

void TBitmap::SaveToStream(std::vector<std::uint8_t>& out) const {
  EncodeBmp(surface_, out);
}

void TBitmap::SaveToFile(const std::string& file_name) const {
  WriteFileReplacing(file_name, BmpFileContents(surface_));
}

}  // namespace graphics
