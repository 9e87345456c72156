// Integer-to-text and text-to-integer conversion as the platform's run-time library does them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace graphics {

// Decimal with an optional sign, no leading zeros, no grouping.
[[nodiscard]] std::string IntToStr(std::int64_t value);

// Leading blanks, an optional '+' or '-', then decimal digits or a hexadecimal number written
// "$1F" or "0x1F". Anything after the number, an empty number and a value outside the signed
// 32-bit range are refused.
[[nodiscard]] std::optional<std::int32_t> TryStrToInt(std::string_view text);

// TryStrToInt, raising EConvertError "'text' ist kein gültiger Integerwert" on refusal.
[[nodiscard]] std::int32_t StrToInt(std::string_view text);

}  // namespace graphics
