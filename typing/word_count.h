// The word counter of the typing test and the code-page conversion it counts on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace keyvane {

// The text as bytes of the Windows-1252 code page. Each character outside that code page
// becomes '?', which separates words like every other byte that is no letter or digit.
[[nodiscard]] std::string ToWindows1252(std::string_view utf8);

// Whether the run-time library's character table classes the byte as a letter or a decimal
// digit: exactly A-Z, a-z and 0-9.
[[nodiscard]] constexpr bool IsWordByte(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9');
}

// The number of maximal runs of word bytes.
[[nodiscard]] std::int32_t CountWords(std::string_view bytes);

}  // namespace keyvane
