#include "forms/clipboard_foreign.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "graphics/bmp_reader.h"
#include "graphics/jpeg_reader.h"
#include "graphics/png_reader.h"

namespace forms {
namespace {

// The Windows bitmap types, read by our own reader, under the names programs use for them.
constexpr const char* kBmpMimeTypes[] = {"image/bmp", "image/x-bmp", "image/x-ms-bmp"};
constexpr const char* kPngMimeType = "image/png";
constexpr const char* kJpegMimeType = "image/jpeg";
// The other image types, read by the toolkit, in the order we try them.
constexpr const char* kToolkitMimeTypes[] = {"image/gif", "image/tiff", "image/x-portable-pixmap"};

// Rows converted at a time for an image in a format other than the surface's.
constexpr int kConversionBand = 256;

// The toolkit refuses by default to decode any image over 128 MiB; the budget above is the
// limit that holds, checked before decoding, so its own is raised out of the way.
constexpr int kToolkitAllocationLimitMiB =
    static_cast<int>(gdi::kMaxSurfacePixels * 8 / (1024 * 1024));

void RaiseToolkitAllocationLimit() {
  if (QImageReader::allocationLimit() < kToolkitAllocationLimitMiB) {
    QImageReader::setAllocationLimit(kToolkitAllocationLimitMiB);
  }
}

[[nodiscard]] bool Allowed(QSize size) {
  return gdi::Surface::SizeAllowed(size.width(), size.height());
}

[[nodiscard]] std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
          static_cast<std::size_t>(bytes.size())};
}

[[nodiscard]] QSize Clamped(std::int64_t width, std::int64_t height) {
  return QSize(static_cast<int>(std::min<std::int64_t>(width, INT32_MAX)),
               static_cast<int>(std::min<std::int64_t>(height, INT32_MAX)));
}

// Both 32-bit dimensions of a bitmap's info header, whichever of its kinds it is, so that a
// refused picture can say how large it is. Zero when the header cannot be read.
[[nodiscard]] QSize BmpSize(std::span<const std::uint8_t> info) {
  const auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, info.data() + at, 4);
    return v;
  };
  if (info.size() < 12) return {};
  if (u32(0) == 12) {
    return QSize(info[4] | (info[5] << 8), info[6] | (info[7] << 8));
  }
  const auto height = static_cast<std::int32_t>(u32(8));
  const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
  return Clamped(u32(4), rows);
}

[[nodiscard]] ForeignImage Refused(ForeignReadFailure failure, QSize size = {}) {
  return {std::nullopt, failure, size};
}

[[nodiscard]] ForeignImage ReadBmp(const QByteArray& bytes) {
  const std::span<const std::uint8_t> file = BytesOf(bytes);
  // Some programs offer the packed bitmap of their own clipboard without the file header.
  const bool has_file_header = file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
  auto result = has_file_header ? graphics::DecodeBmp(file) : graphics::DecodePackedDib(file);
  if (result) return {std::move(result.take()), ForeignReadFailure::kNone, {}};
  if (result.error().failure == graphics::DecodeFailure::kTooLarge) {
    return Refused(ForeignReadFailure::kTooLarge,
                   BmpSize(has_file_header && file.size() > 14 ? file.subspan(14) : file));
  }
  return Refused(ForeignReadFailure::kUndecodable);
}

[[nodiscard]] ForeignImage ReadJpeg(const QByteArray& bytes) {
  auto result = graphics::DecodeJpeg(BytesOf(bytes));
  if (result) return {std::move(result.take()), ForeignReadFailure::kNone, {}};
  if (result.error().failure == graphics::DecodeFailure::kTooLarge) {
    // The size, from the header the toolkit reads without decoding.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return Refused(ForeignReadFailure::kTooLarge, QImageReader(&buffer, "jpeg").size());
  }
  return Refused(ForeignReadFailure::kUndecodable);
}

[[nodiscard]] ForeignImage ReadPng(const QByteArray& bytes) {
  auto result = graphics::DecodePng(BytesOf(bytes));
  if (result) return {std::move(result.take()), ForeignReadFailure::kNone, {}};
  if (result.error().failure == graphics::DecodeFailure::kTooLarge) {
    const auto size = graphics::ReadPngSize(BytesOf(bytes));
    return Refused(ForeignReadFailure::kTooLarge,
                   size ? Clamped(size.value().width, size.value().height) : QSize());
  }
  return Refused(ForeignReadFailure::kUndecodable);
}

[[nodiscard]] ForeignImage FromImage(const QImage& image) {
  if (!Allowed(image.size())) return Refused(ForeignReadFailure::kTooLarge, image.size());
  std::optional<gdi::Surface> pixels = SurfaceFromImage(image);
  if (!pixels) return Refused(ForeignReadFailure::kUndecodable);
  return {std::move(pixels), ForeignReadFailure::kNone, {}};
}

// The bytes of the toolkit's own image of a picture of that size, before it is decoded.
[[nodiscard]] qint64 ToolkitImageBytes(QSize size, QImage::Format format) {
  const int depth =
      format == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(format).bitsPerPixel();
  return (qint64{size.width()} * depth + 31) / 32 * 4 * size.height();
}

[[nodiscard]] ForeignImage ReadWithToolkit(const QByteArray& bytes) {
  QByteArray copy = bytes;  // shared, not copied: the buffer only reads
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The size from the header alone, before anything is decoded.
  const QSize size = reader.size();
  if (!size.isValid()) return Refused(ForeignReadFailure::kUndecodable);
  if (!Allowed(size) || ToolkitImageBytes(size, reader.imageFormat()) > kToolkitImageBudget) {
    return Refused(ForeignReadFailure::kTooLarge, size);
  }
  RaiseToolkitAllocationLimit();
  const QImage image = reader.read();
  if (image.isNull()) return Refused(ForeignReadFailure::kUndecodable);
  return FromImage(image);
}

}  // namespace

std::optional<QByteArray> MimeDataOffer::Fetch(const QString& type) {
  if (!data_.hasFormat(type)) return std::nullopt;
  return data_.data(type);
}

QImage MimeDataOffer::Image() {
  if (!data_.hasImage()) return {};
  RaiseToolkitAllocationLimit();
  return qvariant_cast<QImage>(data_.imageData());
}

bool OffersForeignRaster(const QStringList& types) {
  if (types.contains(QStringLiteral("application/x-qt-image"))) return true;
  for (const QString& type : types) {
    if (type.startsWith(QLatin1String("image/"))) {
      const QByteArray name = type.toLatin1();
      for (const char* known : kBmpMimeTypes) {
        if (name == known) return true;
      }
      for (const char* known : kToolkitMimeTypes) {
        if (name == known) return true;
      }
      if (name == kPngMimeType || name == kJpegMimeType) return true;
    }
  }
  return false;
}

ForeignImage ReadForeignImage(ForeignOffer& offer) {
  const QStringList types = offer.Types();
  ForeignImage outcome = Refused(ForeignReadFailure::kNoImage);
  bool offered_bytes = false;
  // A failure in one type leaves the others to try; a picture too large in one type is too
  // large in all of them.
  const auto tried = [&](const char* type, ForeignImage (*read)(const QByteArray&)) {
    const QString name = QString::fromLatin1(type);
    if (!types.contains(name)) return false;
    offered_bytes = true;
    std::optional<QByteArray> bytes = offer.Fetch(name);
    ForeignImage image = bytes ? read(*bytes) : Refused(ForeignReadFailure::kUndecodable);
    if (image.failure == ForeignReadFailure::kNone ||
        image.failure == ForeignReadFailure::kTooLarge) {
      outcome = std::move(image);
      return true;
    }
    outcome.failure = ForeignReadFailure::kUndecodable;
    return false;
  };
  for (const char* type : kBmpMimeTypes) {
    if (tried(type, ReadBmp)) return outcome;
  }
  if (tried(kPngMimeType, ReadPng)) return outcome;
  if (tried(kJpegMimeType, ReadJpeg)) return outcome;
  for (const char* type : kToolkitMimeTypes) {
    if (tried(type, ReadWithToolkit)) return outcome;
  }
  // An image object, as a program in this process offers it. Where files were offered and
  // refused, the toolkit's own image of them is no better: its readers would take a bitmap
  // whose data falls short, which our reader refuses.
  if (!offered_bytes) {
    const QImage image = offer.Image();
    if (!image.isNull()) {
      ForeignImage read = FromImage(image);
      if (read.failure == ForeignReadFailure::kNone ||
          read.failure == ForeignReadFailure::kTooLarge) {
        return read;
      }
      outcome.failure = ForeignReadFailure::kUndecodable;
    }
  }
  return outcome;
}

std::string TooLargeText(QSize size) {
  return "Das Bild in der Zwischenablage ist zu groß (" + std::to_string(size.width()) + " x " +
         std::to_string(size.height()) + " Pixel)";
}

std::optional<gdi::Surface> SurfaceFromImage(const QImage& image) {
  auto pixels = gdi::Surface::TryCreate(image.width(), image.height());
  if (!pixels) return std::nullopt;
  const auto copy_rows = [&](const QImage& rgb, int top) {
    for (int y = 0; y < rgb.height(); ++y) {
      const auto* from = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
      gdi::Pixel* to = pixels->MutableRow(top + y);
      for (int x = 0; x < rgb.width(); ++x) to[x] = from[x] & 0x00FFFFFFu;
    }
  };
  // These already hold the colour a solid picture shows in the surface's layout.
  if (image.format() == QImage::Format_RGB32 ||
      image.format() == QImage::Format_ARGB32_Premultiplied) {
    copy_rows(image, 0);
    return pixels;
  }
  for (int top = 0; top < image.height(); top += kConversionBand) {
    const int rows = std::min(kConversionBand, image.height() - top);
    // The band in place, without a copy, then converted as the whole image would be.
    QImage band(image.constScanLine(top), image.width(), rows, image.bytesPerLine(),
                image.format());
    band.setColorTable(image.colorTable());
    const QImage rgb = band.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) return std::nullopt;
    copy_rows(rgb, top);
  }
  return pixels;
}

}  // namespace forms
