#include "graphics/jpeg_reader.h"

// The library's header needs the standard types declared first.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <optional>

namespace graphics {
namespace {

struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->back, 1);
}

// Warnings are silent, except that the data ended early: the library would fill the rest with
// grey, where a file is refused.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JumpBack(info);
}

void NoOutput(j_common_ptr) {}

// The header stage: the size, and the output in the surface's order (blue, green, red, unused).
// Holds nothing that needs destroying, so that the jump back from a failure skips nothing.
bool ReadHeader(jpeg_decompress_struct* info, ErrorJump* error, const std::uint8_t* data,
                std::size_t size) {
  if (setjmp(error->back)) return false;
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  jpeg_read_header(info, TRUE);
  info->out_color_space = JCS_EXT_BGRX;
  return true;
}

bool Start(jpeg_decompress_struct* info, ErrorJump* error) {
  if (setjmp(error->back)) return false;
  jpeg_start_decompress(info);
  return true;
}

struct Rows {
  gdi::Surface* surface;
};

// The pixel stage, in a frame as bare as the header stage's.
bool ReadRows(jpeg_decompress_struct* info, ErrorJump* error, const Rows* rows) {
  if (setjmp(error->back)) return false;
  while (info->output_scanline < info->output_height) {
    const auto y = static_cast<std::int32_t>(info->output_scanline);
    gdi::Pixel* row = rows->surface->MutableRow(y);
    JSAMPROW line = reinterpret_cast<JSAMPROW>(row);
    jpeg_read_scanlines(info, &line, 1);
    // The library sets the unused byte; the surface keeps it 0.
    for (JDIMENSION x = 0; x < info->output_width; ++x) row[x] &= 0x00FFFFFF;
  }
  return true;
}

// The library's state, freed on every way out.
class Decompressor {
 public:
  Decompressor() {
    info_.err = jpeg_std_error(&error_.manager);
    error_.manager.error_exit = JumpBack;
    error_.manager.emit_message = OnMessage;
    error_.manager.output_message = NoOutput;
    jpeg_create_decompress(&info_);
    info_.mem->max_memory_to_use = kMaxJpegWorkingBytes;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct* info() { return &info_; }
  ErrorJump* error() { return &error_; }

 private:
  ErrorJump error_{};
  jpeg_decompress_struct info_{};
};

}  // namespace

Result<gdi::Surface> DecodeJpeg(std::span<const std::uint8_t> file) {
  if (file.size() < 2 || file[0] != 0xFF || file[1] != 0xD8) {
    return Fail(DecodeFailure::kBadSignature, "not JPEG");
  }
  Decompressor jpeg;
  if (!ReadHeader(jpeg.info(), jpeg.error(), file.data(), file.size())) {
    return Fail(DecodeFailure::kBadHeader, "header");
  }
  if (!gdi::Surface::SizeAllowed(jpeg.info()->image_width, jpeg.info()->image_height)) {
    return Fail(DecodeFailure::kTooLarge, "dimensions");
  }
  if (!Start(jpeg.info(), jpeg.error())) {
    // A progressive file's coefficients that do not fit the working memory fail here, and so
    // does a colour space that has no conversion to RGB (CMYK).
    const int code = jpeg.error()->manager.msg_code;
    if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY) {
      return Fail(DecodeFailure::kTooLarge, "working memory");
    }
    return Fail(DecodeFailure::kUnsupported, "colour space");
  }
  std::optional<gdi::Surface> surface =
      gdi::Surface::Uninitialized(static_cast<std::int32_t>(jpeg.info()->output_width),
                                  static_cast<std::int32_t>(jpeg.info()->output_height));
  if (!surface) return Fail(DecodeFailure::kTooLarge, "out of memory");
  if (surface->empty()) return *std::move(surface);
  const Rows rows{&*surface};
  if (!ReadRows(jpeg.info(), jpeg.error(), &rows)) return Fail(DecodeFailure::kBadData, "data");
  return *std::move(surface);
}

}  // namespace graphics
