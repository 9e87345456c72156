/*
 * Drives libjpeg's compressor from a row callback into a memory buffer, holding one row of samples
 * at a time, then copies the finished file into a vector.
 */
#include "support/jpeg.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace testsupport {

std::vector<std::uint8_t> MakeJpeg(const JpegHeader& header, const JpegRow& row, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = header.width;
  info.image_height = header.height;
  info.input_components = header.components;
  info.in_color_space = header.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so it is set first; they would also overwrite a quality
  // or progressive script chosen earlier.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  if (header.progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> samples(std::size_t{header.width} * std::size_t(header.components));
  while (info.next_scanline < info.image_height) {
    row(info.next_scanline, samples.data());
    JSAMPROW line = samples.data();
    jpeg_write_scanlines(&info, &line, 1);
  }
  jpeg_finish_compress(&info);
  // Finishing flushes the last bytes and settles out and size, so the copy waits for it.
  // Destroying the compressor leaves this malloc'd buffer to the caller.
  std::vector<std::uint8_t> file(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return file;
}

}  // namespace testsupport
