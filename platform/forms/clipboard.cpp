#include "forms/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstring>
#include <memory>
#include <string>

#include "forms/clipboard_foreign.h"
#include "forms/clipboard_mime.h"
#include "graphics/bitmap.h"
#include "graphics/errors.h"
#include "graphics/graphic.h"
#include "graphics/picture.h"

namespace forms {
namespace {

// The text a refused read reports; the platform has no text of its own for it, so it says
// what happened in the platform's language.
constexpr const char* kNoBitmapText = "Die Zwischenablage enthält kein Bitmap";

[[nodiscard]] const QMimeData* Current(QClipboard* system) {
  return system ? system->mimeData(QClipboard::Clipboard) : nullptr;
}

[[nodiscard]] QClipboard* SystemOrApplication(QClipboard* system) {
  return system ? system : QGuiApplication::clipboard();
}

[[nodiscard]] bool OffersMetafile(const QMimeData& data) {
  return data.hasFormat(QString::fromLatin1(kOwnWmfMimeType)) ||
         data.hasFormat(QString::fromLatin1(kWmfMimeType));
}

// A bitmap graphic's pixels, shared; any other raster graphic drawn into new pixels.
[[nodiscard]] gdi::Surface PixelsOf(const graphics::TGraphic& graphic) {
  if (const auto* bitmap = dynamic_cast<const graphics::TBitmap*>(&graphic)) {
    return bitmap->Surface();
  }
  gdi::Surface pixels(graphic.Width(), graphic.Height());
  auto canvas = graphics::MakeSurfaceCanvas(pixels);
  graphic.Draw(*canvas, pixels.bounds());
  return pixels;
}

}  // namespace

QImage OpaqueImageFromSurface(const gdi::Surface& pixels) {
  return OpaqueImageFromSurface(pixels, pixels.bounds());
}

QImage OpaqueImageFromSurface(const gdi::Surface& pixels, const gdi::Rect& part) {
  QImage image(static_cast<int>(part.Width()), static_cast<int>(part.Height()),
               QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < image.height(); ++y) {
    const gdi::Pixel* from = pixels.Row(part.top + y) + part.left;
    auto* to = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) to[x] = from[x] | 0xFF000000u;
  }
  return image;
}

QStringList BitmapMimeData::formats() const {
  // A bitmap without pixels stays ours alone: no image format can carry it.
  if (pixels_.empty()) return {};
  return {QStringLiteral("application/x-qt-image"), QStringLiteral("image/png"),
          QStringLiteral("image/bmp")};
}

bool BitmapMimeData::hasFormat(const QString& mime_type) const {
  return formats().contains(mime_type);
}

QVariant BitmapMimeData::retrieveData(const QString& mime_type, QMetaType) const {
  if (pixels_.empty()) return {};
  const QImage image = OpaqueImageFromSurface(pixels_);
  if (mime_type == QLatin1String("application/x-qt-image")) return image;
  const char* format = mime_type == QLatin1String("image/png")   ? "PNG"
                       : mime_type == QLatin1String("image/bmp") ? "BMP"
                                                                 : nullptr;
  if (!format) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) return {};
  return bytes;
}

MetafileMimeData::MetafileMimeData(std::vector<std::uint8_t> wmf_bytes)
    : bytes_(std::move(wmf_bytes)) {
  const QByteArray data(reinterpret_cast<const char*>(bytes_.data()),
                        static_cast<qsizetype>(bytes_.size()));
  setData(QString::fromLatin1(kWmfMimeType), data);
  setData(QString::fromLatin1(kOwnWmfMimeType), data);
}

TClipboard::TClipboard() = default;

TClipboard::TClipboard(QClipboard* system) : system_(system) {}

void TClipboard::Assign(const graphics::TPicture& picture) {
  if (const graphics::TGraphic* graphic = picture.Graphic()) {
    Assign(*graphic);
  } else {
    Clear();
  }
}

void TClipboard::Assign(const graphics::TGraphic& graphic) {
  switch (graphic.Kind()) {
    case graphics::GraphicKind::kIcon:
      throw graphics::EClipboardException(std::string(graphics::texts::kClipboardNoIcons));
    case graphics::GraphicKind::kMetafile: {
      std::vector<std::uint8_t> bytes;
      graphic.SaveToStream(bytes);
      SetMetafile(std::move(bytes));
      return;
    }
    case graphics::GraphicKind::kBitmap:
      SetBitmap(PixelsOf(graphic));
      return;
  }
}

bool TClipboard::HasFormat(int format) const {
  const QMimeData* data = Current(system());
  if (!data) return false;
  const bool ours = dynamic_cast<const BitmapMimeData*>(data) != nullptr;
  switch (format) {
    case CF_BITMAP:
    case CF_DIB:
      return ours || OffersForeignRaster(*data);
    case CF_METAFILEPICT:
    case CF_ENHMETAFILE:
      return OffersMetafile(*data);
    case CF_TEXT:
      return data->hasText();
    default:
      return false;
  }
}

std::optional<gdi::Surface> TClipboard::GetBitmap() const {
  const QMimeData* data = Current(system());
  if (!data) return std::nullopt;
  if (const auto* ours = dynamic_cast<const BitmapMimeData*>(data)) return ours->pixels();
  return ReadForeignImage(*data).pixels;
}

void TClipboard::AssignTo(graphics::TBitmap& bitmap) const {
  const QMimeData* data = Current(system());
  if (!data) throw graphics::EClipboardException(kNoBitmapText);
  if (const auto* ours = dynamic_cast<const BitmapMimeData*>(data)) {
    bitmap.SetSurface(ours->pixels());
    return;
  }
  ForeignImage image = ReadForeignImage(*data);
  if (image.failure == ForeignReadFailure::kTooLarge) {
    throw graphics::EClipboardTooLarge(TooLargeText(image.size));
  }
  if (!image.pixels) throw graphics::EClipboardException(kNoBitmapText);
  bitmap.SetSurface(std::move(*image.pixels));
}

std::optional<std::vector<std::uint8_t>> TClipboard::GetMetafile() const {
  const QMimeData* data = Current(system());
  if (!data) return std::nullopt;
  if (const auto* ours = dynamic_cast<const MetafileMimeData*>(data)) return ours->bytes();
  for (const char* type : {kOwnWmfMimeType, kWmfMimeType}) {
    const QString name = QString::fromLatin1(type);
    if (!data->hasFormat(name)) continue;
    const QByteArray bytes = data->data(name);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  return std::nullopt;
}

void TClipboard::SetBitmap(const gdi::Surface& pixels) {
  if (QClipboard* target = system()) {
    target->setMimeData(new BitmapMimeData(pixels), QClipboard::Clipboard);
  }
}

void TClipboard::SetMetafile(std::vector<std::uint8_t> wmf_bytes) {
  if (QClipboard* target = system()) {
    target->setMimeData(new MetafileMimeData(std::move(wmf_bytes)), QClipboard::Clipboard);
  }
}

void TClipboard::Clear() {
  if (QClipboard* target = system()) target->clear(QClipboard::Clipboard);
}

QClipboard* TClipboard::system() const {
  return SystemOrApplication(system_);
}

TClipboard& Clipboard() {
  // It holds no state of its own: each use goes to the running application's clipboard.
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace forms
