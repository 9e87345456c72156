// Tokens and values of the script language: numbers, colours, names of modes and raster
// operations. Every parser throws ScriptError with the message the script's user sees.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/constants.h"
#include "gdi/types.h"

namespace gdiscript {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits one line into tokens; stops at a token that starts with `#`.
[[nodiscard]] std::vector<std::string> Tokenize(std::string_view line);

// A decimal 32-bit integer with an optional sign; `what` names it in the error.
[[nodiscard]] std::int32_t ParseInt(const std::string& s, const char* what);
// RRGGBB to the colour reference 0x00BBGGRR.
[[nodiscard]] gdi::ColorRef ParseColor(const std::string& s);
// 0xXXXXXXXX or one of the standard names (srccopy ...).
[[nodiscard]] gdi::Rop3 ParseRop3(const std::string& s);
// A mix-mode name (black ... white) or its number 1 to 16.
[[nodiscard]] int ParseRop2(const std::string& s);
[[nodiscard]] int ParsePenStyle(const std::string& s);
[[nodiscard]] int ParseHatchStyle(const std::string& s);
[[nodiscard]] int ParseStretchMode(const std::string& s);

}  // namespace gdiscript
