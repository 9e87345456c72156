// The data this program puts on the system clipboard: a bitmap kept as our own pixels and
// encoded for other programs only when they ask, or a metafile's WMF bytes.
#pragma once

#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "gdi/surface.h"

namespace forms {

// The pixels of a surface as an opaque image for other programs (alpha set, so that every
// consumer sees them as solid).
[[nodiscard]] QImage OpaqueImageFromSurface(const gdi::Surface& pixels);
// The same for a part of the surface, which must lie inside it.
[[nodiscard]] QImage OpaqueImageFromSurface(const gdi::Surface& pixels, const gdi::Rect& part);

class BitmapMimeData final : public QMimeData {
 public:
  explicit BitmapMimeData(gdi::Surface pixels) : pixels_(std::move(pixels)) {}

  [[nodiscard]] const gdi::Surface& pixels() const { return pixels_; }

  [[nodiscard]] QStringList formats() const override;
  [[nodiscard]] bool hasFormat(const QString& mime_type) const override;

 protected:
  [[nodiscard]] QVariant retrieveData(const QString& mime_type,
                                      QMetaType preferred_type) const override;

 private:
  gdi::Surface pixels_;
};

class MetafileMimeData final : public QMimeData {
 public:
  explicit MetafileMimeData(std::vector<std::uint8_t> wmf_bytes);
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace forms
