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
#include "forms/clipboard_offer.h"
#include "forms/clipboard_other.h"
#include "graphics/bitmap.h"
#include "graphics/errors.h"
#include "graphics/graphic.h"
#include "graphics/picture.h"

namespace forms {
namespace {

// The text a refused read reports; the platform has no text of its own for it, so it says
// what happened in the platform's language.
constexpr const char* kNoBitmapText = "Die Zwischenablage enthält kein Bitmap";

// A change of the clipboard held back while another program's request is being served (see
// DeferWhileServing): reads see it at once, the system clipboard once the request is answered.
struct HeldBackChange {
  QClipboard* target = nullptr;
  std::unique_ptr<QMimeData> data;  // null: the clipboard is emptied
};

std::optional<HeldBackChange>& HeldBack() {
  static std::optional<HeldBackChange> change;
  return change;
}

[[nodiscard]] const QMimeData* Current(QClipboard* system) {
  if (const auto& held = HeldBack(); held && held->target == system) return held->data.get();
  return system ? system->mimeData(QClipboard::Clipboard) : nullptr;
}

// Puts the data on the clipboard, or empties it for null.
void Replace(QClipboard* target, std::unique_ptr<QMimeData> data) {
  if (!target) return;
  if (OfferBeingServed()) {
    const bool first = !HeldBack().has_value();
    HeldBack() = HeldBackChange{target, std::move(data)};
    if (first) {
      DeferWhileServing([] {
        HeldBackChange change = std::move(*HeldBack());
        HeldBack().reset();
        if (change.data) {
          change.target->setMimeData(change.data.release(), QClipboard::Clipboard);
        } else {
          change.target->clear(QClipboard::Clipboard);
        }
      });
    }
    return;
  }
  if (data) {
    target->setMimeData(data.release(), QClipboard::Clipboard);
  } else {
    target->clear(QClipboard::Clipboard);
  }
}

[[nodiscard]] QClipboard* SystemOrApplication(QClipboard* system) {
  return system ? system : QGuiApplication::clipboard();
}

[[nodiscard]] bool OffersMetafile(const QStringList& types) {
  return types.contains(QString::fromLatin1(kOwnWmfMimeType)) ||
         types.contains(QString::fromLatin1(kWmfMimeType));
}

// Text under the toolkit's name for it or under the names X programs offer it by.
[[nodiscard]] bool OffersText(const QStringList& types) {
  for (const QString& type : types) {
    if (type.startsWith(QLatin1String("text/plain")) || type == QLatin1String("UTF8_STRING") ||
        type == QLatin1String("STRING") || type == QLatin1String("TEXT")) {
      return true;
    }
  }
  return false;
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
  // A bitmap without pixels stays ours alone: no image format can carry it. Deferred pixels are
  // not made just to list the types.
  if (offer_.empty()) return {};
  return {QStringLiteral("application/x-qt-image"), QStringLiteral("image/png"),
          QStringLiteral("image/bmp")};
}

bool BitmapMimeData::hasFormat(const QString& mime_type) const {
  return formats().contains(mime_type);
}

// Nothing here may touch this object once the offer has answered: while a large encoding is
// waited for, another program may take the clipboard over, and the toolkit then deletes it.
QVariant BitmapMimeData::retrieveData(const QString& mime_type, QMetaType preferred_type) const {
  if (offer_.empty()) return {};
  if (mime_type == QLatin1String("application/x-qt-image")) {
    // Asked for as bytes, the toolkit would encode the image as PNG itself, slowly and on this
    // thread: our own PNG serves instead.
    if (preferred_type.id() == QMetaType::QByteArray) {
      return offer_.File(QStringLiteral("image/png"));
    }
    return offer_.Image();
  }
  const QByteArray bytes = offer_.File(mime_type);
  if (bytes.isEmpty()) return {};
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
  const bool ours_bitmap = dynamic_cast<const BitmapMimeData*>(data) != nullptr;
  const bool ours = ours_bitmap || dynamic_cast<const MetafileMimeData*>(data) != nullptr;
  // Our own data answers at once; another program's is asked within the bounded wait.
  const QStringList types = ours ? data->formats() : OtherProgramsTypes(data);
  switch (format) {
    case CF_BITMAP:
    case CF_DIB:
      return ours_bitmap || (!ours && OffersForeignRaster(types));
    case CF_METAFILEPICT:
    case CF_ENHMETAFILE:
      return OffersMetafile(types);
    case CF_TEXT:
      return OffersText(types);
    default:
      return false;
  }
}

std::optional<gdi::Surface> TClipboard::ReadBitmap() const {
  const QMimeData* data = Current(system());
  if (const auto* ours = dynamic_cast<const BitmapMimeData*>(data)) {
    const gdi::Surface& pixels = ours->pixels();
    // Deferred pixels that could not be made now are no picture this time.
    if (ours->BuiltPixels() == nullptr) return std::nullopt;
    return pixels;
  }
  if (dynamic_cast<const MetafileMimeData*>(data) != nullptr) return std::nullopt;
  ForeignImage image = ReadOtherProgramsImage(data);
  if (image.failure == ForeignReadFailure::kTooLarge) {
    throw graphics::EClipboardTooLarge(TooLargeText(image.size));
  }
  return std::move(image.pixels);
}

std::optional<gdi::Surface> TClipboard::GetBitmap() const {
  try {
    return ReadBitmap();
  } catch (const graphics::EClipboardTooLarge&) {
    return std::nullopt;
  }
}

void TClipboard::AssignTo(graphics::TBitmap& bitmap) const {
  std::optional<gdi::Surface> pixels = ReadBitmap();
  if (!pixels) throw graphics::EClipboardException(kNoBitmapText);
  bitmap.SetSurface(std::move(*pixels));
}

std::optional<std::vector<std::uint8_t>> TClipboard::GetMetafile() const {
  const QMimeData* data = Current(system());
  if (const auto* ours = dynamic_cast<const MetafileMimeData*>(data)) return ours->bytes();
  if (dynamic_cast<const BitmapMimeData*>(data) != nullptr) return std::nullopt;
  const std::optional<QByteArray> bytes = OtherProgramsBytes(
      data, {QString::fromLatin1(kOwnWmfMimeType), QString::fromLatin1(kWmfMimeType)});
  if (!bytes) return std::nullopt;
  return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

void TClipboard::SetBitmap(const gdi::Surface& pixels) {
  Replace(system(), std::make_unique<BitmapMimeData>(pixels));
}

void TClipboard::SetBitmapBuiltOnRead(DeferredPixels deferred) {
  Replace(system(), std::make_unique<BitmapMimeData>(std::move(deferred)));
}

void TClipboard::SetMetafile(std::vector<std::uint8_t> wmf_bytes) {
  Replace(system(), std::make_unique<MetafileMimeData>(std::move(wmf_bytes)));
}

void TClipboard::Clear() {
  Replace(system(), nullptr);
}

bool TClipboard::HoldsOwnContent() const {
  const QMimeData* data = Current(system());
  return dynamic_cast<const BitmapMimeData*>(data) != nullptr ||
         dynamic_cast<const MetafileMimeData*>(data) != nullptr;
}

bool TClipboard::HoldsOwnBitmapOf(const gdi::Surface& pixels) const {
  const auto* ours = dynamic_cast<const BitmapMimeData*>(Current(system()));
  // Deferred pixels not made yet are no surface's: nothing else can have their stamp.
  const gdi::Surface* held = ours != nullptr ? ours->BuiltPixels() : nullptr;
  return held != nullptr && held->width() == pixels.width() && held->height() == pixels.height() &&
         held->ContentStamp() == pixels.ContentStamp();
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
