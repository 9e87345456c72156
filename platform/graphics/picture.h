// A picture holder: one graphic of any kind, read from files by their extension.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "bitmap.h"
#include "graphic.h"

namespace graphics {

// Makes a graphic from a file's bytes; throws EInvalidGraphic when they hold none.
using GraphicReader = std::function<std::unique_ptr<TGraphic>(std::span<const std::uint8_t>)>;

// Adds or replaces the reader for an extension (compared without regard to case, given without
// the dot). "bmp" is built in. Returns true so that it can initialise a static flag.
bool RegisterFileFormat(std::string_view extension, GraphicReader reader);

class TPicture {
 public:
  TPicture() = default;
  TPicture(const TPicture& other) { Assign(other); }
  TPicture& operator=(const TPicture& other) {
    Assign(other);
    return *this;
  }
  // A moved picture takes the graphic along, not the OnChange handler: that belongs to whoever
  // holds the picture.
  TPicture(TPicture&& other) noexcept;
  TPicture& operator=(TPicture&& other);

  // Raised after the graphic was replaced (or the picture emptied) and after the bitmap it holds
  // changed its size or its whole set of pixels. Drawing on the bitmap is not reported: it marks
  // the bitmap's changed part.
  std::function<void()> OnChange;

  // Null when the picture is empty.
  [[nodiscard]] TGraphic* Graphic() const { return graphic_.get(); }
  // Takes the graphic over (an independent copy is not made); null empties the picture.
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // Sets an independent copy of the graphic.
  void AssignGraphic(const TGraphic* graphic);

  // The bitmap: an empty picture first gets an empty bitmap, a picture of another kind has its
  // graphic replaced by an empty bitmap.
  [[nodiscard]] TBitmap& Bitmap();

  [[nodiscard]] std::int32_t Width() const { return graphic_ ? graphic_->Width() : 0; }
  [[nodiscard]] std::int32_t Height() const { return graphic_ ? graphic_->Height() : 0; }

  // An independent copy of the other picture's graphic (an empty one empties this). Assigning
  // a picture to itself replaces its graphic by an equal copy.
  void Assign(const TPicture& other);

  // The reader is chosen by the extension without regard to case. On failure the picture is
  // unchanged: EFOpenError, EInvalidGraphic "Unbekannte Bilddateierweiterung (.ext)", or the
  // reader's EInvalidGraphic.
  void LoadFromFile(const std::string& file_name);
  // The graphic in its own kind whatever the extension; an empty picture writes nothing.
  void SaveToFile(const std::string& file_name) const;

  // The canvas as an image control asks for it: an empty picture first gets a white bitmap of
  // the given size; a picture holding another kind has none and raises EInvalidOperation.
  [[nodiscard]] TCanvas& ImageCanvas(std::int32_t width_if_empty, std::int32_t height_if_empty);

 private:
  // Holds the new graphic (hooking a bitmap's changes) and raises OnChange.
  void Replace(std::unique_ptr<TGraphic> graphic);
  void Adopt();
  void Changed() const;

  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace graphics
