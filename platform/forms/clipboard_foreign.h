// Pictures that other programs put on the clipboard, decoded into surface pixels.
//
// They are read by the same rules as files: a Windows bitmap goes through our own reader, which
// refuses a header that promises more pixels than the data holds, and a PNG or JPEG through our
// own row-by-row readers, straight into the surface. The other image types go through the toolkit's
// readers, which decode into an image of their own first; they are read only while that image
// stays small. A picture larger than a surface may be is refused before it is decoded, and says
// so.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "gdi/surface.h"

namespace forms {

enum class ForeignReadFailure {
  kNone,
  kNoImage,      // the clipboard offers no image type we read (or gave no answer in time)
  kUndecodable,  // it offers one, but none of its images could be decoded
  kTooLarge,     // its picture has more pixels than a surface may hold
};

struct ForeignImage {
  std::optional<gdi::Surface> pixels;
  ForeignReadFailure failure = ForeignReadFailure::kNone;
  // The refused picture's size, for the error text.
  QSize size;
};

// What another program offers, as the reading needs it: the types, and the bytes in one type.
class ForeignOffer {
 public:
  virtual ~ForeignOffer() = default;
  [[nodiscard]] virtual QStringList Types() const = 0;
  // Nothing when the owner gives no answer (in time).
  [[nodiscard]] virtual std::optional<QByteArray> Fetch(const QString& type) = 0;
  // An image object, as a program in this process offers one; null for none.
  [[nodiscard]] virtual QImage Image() { return {}; }
};

// A program's data in this process (or the toolkit's view of another program's, on platforms
// whose clipboard answers at once).
class MimeDataOffer final : public ForeignOffer {
 public:
  explicit MimeDataOffer(const QMimeData& data) : data_(data) {}
  [[nodiscard]] QStringList Types() const override { return data_.formats(); }
  [[nodiscard]] std::optional<QByteArray> Fetch(const QString& type) override;
  [[nodiscard]] QImage Image() override;

 private:
  const QMimeData& data_;
};

// True when the types include an image type we try to read.
[[nodiscard]] bool OffersForeignRaster(const QStringList& types);
[[nodiscard]] ForeignImage ReadForeignImage(ForeignOffer& offer);

// The text of the error that a picture too large to paste raises.
[[nodiscard]] std::string TooLargeText(QSize size);

// An image of any format as surface pixels; nothing when it is too large for a surface.
// Converted a band of rows at a time, so that a large image is never held twice in full.
[[nodiscard]] std::optional<gdi::Surface> SurfaceFromImage(const QImage& image);

// The toolkit decodes an image of another type only while its own image of it takes at most this
// much: beyond, that image beside the surface would be a second copy of the picture.
inline constexpr qsizetype kToolkitImageBudget = qsizetype{48} << 20;

}  // namespace forms
