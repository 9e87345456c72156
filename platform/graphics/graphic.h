// The abstract picture: something with a size that draws itself onto a canvas and saves itself
// to bytes in its own format.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gdi/types.h"

namespace graphics {

class TCanvas;

enum class GraphicKind { kBitmap, kMetafile, kIcon };

class TGraphic {
 public:
  virtual ~TGraphic() = default;

  [[nodiscard]] virtual GraphicKind Kind() const = 0;
  [[nodiscard]] virtual std::int32_t Width() const = 0;
  [[nodiscard]] virtual std::int32_t Height() const = 0;
  [[nodiscard]] virtual bool Empty() const { return Width() == 0 || Height() == 0; }

  // Draws the picture scaled into rect on the canvas (the canvas's copy mode applies to
  // bitmaps).
  virtual void Draw(TCanvas& canvas, const gdi::Rect& rect) const = 0;

  // An independent copy of the same kind.
  [[nodiscard]] virtual std::unique_ptr<TGraphic> Clone() const = 0;
  // Becomes an independent copy of source; throws EConvertError when the kinds do not convert.
  virtual void Assign(const TGraphic& source) = 0;

  // Replaces the picture with the one the bytes hold; throws EInvalidGraphic when they hold
  // none, leaving the picture as it was.
  virtual void LoadFromStream(std::span<const std::uint8_t> bytes) = 0;
  // The picture in its own file format.
  virtual void SaveToStream(std::vector<std::uint8_t>& out) const = 0;

  // Reads the whole file and loads it as LoadFromStream does; throws EFOpenError when it cannot
  // be read. A kind may read its files in pieces instead.
  virtual void LoadFromFile(const std::string& file_name);
  // Writes SaveToStream's bytes to the file (WriteFileReplacing); throws EFCreateError when the
  // file cannot be written or the picture is beyond what its format holds, keeping the old file.
  // A kind may write its file in pieces instead.
  virtual void SaveToFile(const std::string& file_name) const;

 protected:
  TGraphic() = default;
  TGraphic(const TGraphic&) = default;
  TGraphic& operator=(const TGraphic&) = default;
};

}  // namespace graphics
