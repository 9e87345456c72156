// Pictures that other programs put on the clipboard, decoded into surface pixels.
//
// A Windows bitmap goes through our own reader; every other image type through the toolkit's
// readers, whose allocation limit is raised to what a surface may hold. A picture larger than a
// surface may be is refused before it is decoded, and says so.
#pragma once

#include <QImage>
#include <QMimeData>
#include <QSize>
#include <optional>

#include "gdi/surface.h"

namespace forms {

enum class ForeignReadFailure {
  kNone,
  kNoImage,      // the clipboard offers no image type we read
  kUndecodable,  // it offers one, but none of its images could be decoded
  kTooLarge,     // its picture has more pixels than a surface may hold
};

struct ForeignImage {
  std::optional<gdi::Surface> pixels;
  ForeignReadFailure failure = ForeignReadFailure::kNone;
  // The refused picture's size, for the error text.
  QSize size;
};

// True when the data offers a raster image type we try to read.
[[nodiscard]] bool OffersForeignRaster(const QMimeData& data);
[[nodiscard]] ForeignImage ReadForeignImage(const QMimeData& data);

// The text of the error that a picture too large to paste raises.
[[nodiscard]] std::string TooLargeText(QSize size);

// An image of any format as surface pixels; nothing when it is too large for a surface.
// Converted a band of rows at a time, so that a large image is never held twice in full.
[[nodiscard]] std::optional<gdi::Surface> SurfaceFromImage(const QImage& image);

}  // namespace forms
