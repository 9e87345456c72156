/*
 * Decodes a PNG into a gdi::Surface with libpng's simplified API: the public functions begin the
 * read from a path or a buffer, and FinishRead fetches and repacks the pixels.
 */
#include "png_reference.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace graphics::testing {

namespace {

// Finishes a read begun from a file or from memory: the pixels as 0x00RRGGBB, alpha dropped.
std::optional<gdi::Surface> FinishRead(png_image& image) {
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer's size from it.
  image.format = PNG_FORMAT_BGRA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  gdi::Surface out(std::int32_t(image.width), std::int32_t(image.height));
  for (std::int32_t y = 0; y < out.height(); ++y) {
    gdi::Pixel* row = out.MutableRow(y);
    // Row stride 0 above means tightly packed rows, hence width * 4 bytes each.
    const std::uint8_t* src = pixels.data() + std::size_t(y) * image.width * 4;
    for (std::int32_t x = 0; x < out.width(); ++x, src += 4) {
      // Bytes 10 20 FF 80 (blue, green, red, alpha) become 0x00FF2010.
      row[x] = gdi::Pixel(src[2]) << 16 | gdi::Pixel(src[1]) << 8 | src[0];
    }
  }
  return out;
}

}  // namespace

std::optional<gdi::Surface> ReadPng(const std::string& file_name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file_name.c_str())) return std::nullopt;
  return FinishRead(image);
}

std::optional<gdi::Surface> ReadPngBytes(const std::vector<std::uint8_t>& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return std::nullopt;
  return FinishRead(image);
}

}  // namespace graphics::testing
