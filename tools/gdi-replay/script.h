// The interpreter of GDI drawing scripts: the language of the GDI oracle, run on our own device
// context, so that a scene can be rendered by both and compared pixel for pixel.
//
// One command a line; `#` at the start of a token begins a comment; tokens are separated by
// blanks and a file name may be quoted. The first drawing-related command must be `surface` or
// `load`. File names are relative to the base folder given to Run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/surface.h"

namespace gdiscript {

// Whether `save FILE.bmp` commands write their files or are only checked.
enum class SaveFiles { kWrite, kSkip };

struct Options {
  SaveFiles saves = SaveFiles::kWrite;
};

struct Result {
  // The final surface, when the script ran to its end.
  std::optional<gdi::Surface> surface;
  // The depth the script asked for: 24 or 32.
  int bits_per_pixel = 24;
  // `error: line N: ...` when the script failed; empty on success.
  std::string error;
  // What the script printed (`getpixel`), one line each.
  std::vector<std::string> output;

  [[nodiscard]] bool ok() const { return error.empty(); }
};

[[nodiscard]] Result Run(std::string_view script, const std::filesystem::path& base_dir,
                         const Options& options = {});

// Reads the script file and runs it with its own folder as the base folder.
[[nodiscard]] Result RunFile(const std::filesystem::path& script, const Options& options = {});

}  // namespace gdiscript
