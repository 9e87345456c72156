// The object editor's tests: the editor window with its dialogs scripted, the object picture set
// directly, and the preview tick driven by the test.
#pragma once

#include <memory>

#include "document_fixture.h"
#include "graphics/bitmap.h"

namespace pintora::testing {

class ObjectEditorTest : public DocumentTest {
 protected:
  // Makes the object picture an independent bitmap holding these pixels.
  void SetObject(const gdi::Surface& pixels) {
    gdi::Surface own(pixels.width(), pixels.height());
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < pixels.width(); ++x) own.Set(x, y, pixels.At(x, y));
    }
    form->ie.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(std::move(own)));
  }
  [[nodiscard]] const gdi::Surface& PixelsOf(forms::TImage& image) {
    return image.Picture().Bitmap().Surface();
  }
  [[nodiscard]] const gdi::Surface& ObjectPixels() { return PixelsOf(form->ie); }
  void Tick() { ASSERT_TRUE(form->Timer3.Tick()); }
  // The display size as the user sets it, then the refresh that applies it.
  void SetDisplay(int w1, int h1) {
    form->w1.SetPosition(w1);
    form->h1.SetPosition(h1);
    ASSERT_TRUE(form->Timer2.Tick());
  }
};

// A picture whose pixels all differ from their neighbours and from white, so that a shift, a
// cut or a missing part shows.
[[nodiscard]] inline gdi::Surface Pattern(int width, int height, gdi::Pixel seed = 0) {
  gdi::Surface pixels(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.Set(x, y, (seed + 0x10305u * (x + 1) + 0x2B0107u * (y + 1)) & 0x00FEFEFE);
    }
  }
  return pixels;
}

// A single colour, as a pixel (0x00RRGGBB, unlike a TColor).
[[nodiscard]] inline gdi::Surface Plain(int width, int height, gdi::Pixel color) {
  return gdi::Surface(width, height, color);
}

// What `top` drawn unscaled at the top-left of `under` gives.
[[nodiscard]] inline gdi::Surface DrawnOver(const gdi::Surface& under, const gdi::Surface& top) {
  gdi::Surface result = under;
  for (int y = 0; y < top.height() && y < result.height(); ++y) {
    for (int x = 0; x < top.width() && x < result.width(); ++x) result.Set(x, y, top.At(x, y));
  }
  return result;
}

}  // namespace pintora::testing
