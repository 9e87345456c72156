// The data this program puts on the system clipboard: a bitmap kept as our own pixels and
// encoded for other programs only when they ask, or a metafile's WMF bytes.
#pragma once

#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "forms/clipboard_offer.h"
#include "gdi/surface.h"

namespace forms {

// The pixels of a surface as an opaque image for other programs (alpha set, so that every
// consumer sees them as solid).
[[nodiscard]] QImage OpaqueImageFromSurface(const gdi::Surface& pixels);
// The same for a part of the surface, which must lie inside it.
[[nodiscard]] QImage OpaqueImageFromSurface(const gdi::Surface& pixels, const gdi::Rect& part);

// Other programs' requests are served by the offer, which encodes each type once, a large
// picture on a worker thread.
class BitmapMimeData final : public QMimeData {
 public:
  explicit BitmapMimeData(gdi::Surface pixels, OfferThreading threading = OfferThreading::kBySize)
      : offer_(std::move(pixels), threading) {}
  explicit BitmapMimeData(DeferredPixels deferred,
                          OfferThreading threading = OfferThreading::kBySize)
      : offer_(std::move(deferred), threading) {}

  // Makes deferred pixels first; reading them changes nothing a caller sees.
  [[nodiscard]] const gdi::Surface& pixels() const { return offer_.pixels(); }
  // The pixels if they are made already, else null.
  [[nodiscard]] const gdi::Surface* BuiltPixels() const { return offer_.BuiltPixels(); }

  [[nodiscard]] QStringList formats() const override;
  [[nodiscard]] bool hasFormat(const QString& mime_type) const override;

 protected:
  [[nodiscard]] QVariant retrieveData(const QString& mime_type,
                                      QMetaType preferred_type) const override;

 private:
  // Encodings are made on request and kept; asking for them changes nothing a caller sees.
  mutable ClipboardOffer offer_;
};

class MetafileMimeData final : public QMimeData {
 public:
  explicit MetafileMimeData(std::vector<std::uint8_t> wmf_bytes);
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace forms
