/*
 * Converts between integers and text; StrToInt rests on TryStrToInt and differs only in throwing
 * where that returns nothing.
 */
#include "conversions.h"

#include "errors.h"

namespace graphics {

std::string IntToStr(std::int64_t value) {
  return std::to_string(value);
}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  unsigned base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Refuses a text with no digits left after its prefix, such as "", "-", "$" or "0x".
  if (i == text.size()) return std::nullopt;
  // The magnitude may reach 2^31 for a negative number only.
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = unsigned(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = unsigned(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = unsigned(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    if (digit >= base) return std::nullopt;
    magnitude = magnitude * base + digit;
    // Testing after each digit keeps the magnitude below 2^32, so the next multiplication cannot
    // overflow 64 bits however long the text is. "-2147483648" passes, while "2147483648" and
    // "$80000000" are refused.
    if (magnitude > limit) return std::nullopt;
  }
  // The sign is applied in 64 bits because 2^31 itself does not fit in 32.
  const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
  return std::int32_t(value);
}

std::int32_t StrToInt(std::string_view text) {
  if (auto value = TryStrToInt(text)) return *value;
  throw EConvertError::NotAnInteger(text);
}

}  // namespace graphics
