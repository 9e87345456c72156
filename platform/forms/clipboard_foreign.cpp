#include "forms/clipboard_foreign.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "graphics/bmp_reader.h"

namespace forms {
namespace {

// The Windows bitmap types, read by our own reader, under the names programs use for them.
constexpr const char* kBmpMimeTypes[] = {"image/bmp", "image/x-bmp", "image/x-ms-bmp"};
// The other image types, read by the toolkit, in the order we try them.
constexpr const char* kToolkitMimeTypes[] = {"image/png", "image/jpeg", "image/gif", "image/tiff",
                                             "image/x-portable-pixmap"};

// Rows converted at a time for an image in a format other than the surface's.
constexpr int kConversionBand = 256;

// The toolkit refuses by default to decode any image over 128 MiB. Its limit is raised to the
// largest surface at the widest pixel it decodes into (16 bits per channel, 8 bytes), so that
// the surface's own limit, checked before decoding, is the one that holds.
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
  return QSize(static_cast<int>(std::min<std::int64_t>(u32(4), INT32_MAX)),
               static_cast<int>(std::min<std::int64_t>(rows, INT32_MAX)));
}

[[nodiscard]] ForeignImage ReadBmp(const QByteArray& bytes) {
  const std::span<const std::uint8_t> file = BytesOf(bytes);
  // Some programs offer the packed bitmap of their own clipboard without the file header.
  const bool has_file_header = file.size() >= 2 && file[0] == 'B' && file[1] == 'M';
  auto result = has_file_header ? graphics::DecodeBmp(file) : graphics::DecodePackedDib(file);
  if (result) return {std::move(result.take()), ForeignReadFailure::kNone, {}};
  if (result.error().failure == graphics::DecodeFailure::kTooLarge) {
    return {std::nullopt, ForeignReadFailure::kTooLarge,
            BmpSize(has_file_header && file.size() > 14 ? file.subspan(14) : file)};
  }
  return {std::nullopt, ForeignReadFailure::kUndecodable, {}};
}

[[nodiscard]] ForeignImage FromImage(const QImage& image) {
  if (!Allowed(image.size())) return {std::nullopt, ForeignReadFailure::kTooLarge, image.size()};
  std::optional<gdi::Surface> pixels = SurfaceFromImage(image);
  if (!pixels) return {std::nullopt, ForeignReadFailure::kUndecodable, {}};
  return {std::move(pixels), ForeignReadFailure::kNone, {}};
}

[[nodiscard]] ForeignImage ReadWithToolkit(const QByteArray& bytes) {
  QByteArray copy = bytes;  // shared, not copied: the buffer only reads
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The size from the header alone, before anything is decoded.
  const QSize size = reader.size();
  if (size.isValid() && !Allowed(size)) return {std::nullopt, ForeignReadFailure::kTooLarge, size};
  RaiseToolkitAllocationLimit();
  const QImage image = reader.read();
  if (image.isNull()) return {std::nullopt, ForeignReadFailure::kUndecodable, {}};
  return FromImage(image);
}

}  // namespace

bool OffersForeignRaster(const QMimeData& data) {
  if (data.hasImage()) return true;
  for (const char* type : kBmpMimeTypes) {
    if (data.hasFormat(QString::fromLatin1(type))) return true;
  }
  for (const char* type : kToolkitMimeTypes) {
    if (data.hasFormat(QString::fromLatin1(type))) return true;
  }
  return false;
}

ForeignImage ReadForeignImage(const QMimeData& data) {
  ForeignImage outcome{std::nullopt, ForeignReadFailure::kNoImage, {}};
  // A failure in one type leaves the others to try; a picture too large in one type is too
  // large in all of them.
  const auto tried = [&](ForeignImage image) {
    if (image.failure == ForeignReadFailure::kNone ||
        image.failure == ForeignReadFailure::kTooLarge) {
      outcome = std::move(image);
      return true;
    }
    outcome.failure = ForeignReadFailure::kUndecodable;
    return false;
  };
  for (const char* type : kBmpMimeTypes) {
    const QString name = QString::fromLatin1(type);
    if (data.hasFormat(name) && tried(ReadBmp(data.data(name)))) return outcome;
  }
  for (const char* type : kToolkitMimeTypes) {
    const QString name = QString::fromLatin1(type);
    if (data.hasFormat(name) && tried(ReadWithToolkit(data.data(name)))) return outcome;
  }
  // An image object, as a program in this process (or the toolkit's own conversion) offers it.
  if (data.hasImage()) {
    RaiseToolkitAllocationLimit();
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (!image.isNull() && tried(FromImage(image))) return outcome;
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
