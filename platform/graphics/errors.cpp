/*
 * Builds the messages of the platform's exceptions by putting names into the fixed text patterns,
 * and holds the checked integer division.
 */
#include "errors.h"

#include <limits>

namespace graphics {

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 32);
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      // With the arguments used up, a further "%s" is dropped. Inserted text is not scanned again,
      // so a "%s" inside a file name stays as it is.
      if (next != args.end()) out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

EInvalidGraphic EInvalidGraphic::UnknownExtension(std::string_view extension) {
  return EInvalidGraphic(FormatText(texts::kUnknownExtension, {extension}));
}

EFOpenError::EFOpenError(std::string_view file_name)
    : EStreamError(FormatText(texts::kCannotOpenFile, {file_name})) {}

EFCreateError::EFCreateError(std::string_view file_name)
    : EStreamError(FormatText(texts::kCannotCreateFile, {file_name})) {}

EConvertError EConvertError::NotAnInteger(std::string_view text) {
  return EConvertError(FormatText(texts::kNotAnInteger, {text}));
}

int DivideOrThrow(int dividend, int divisor) {
  if (divisor == 0) throw EDivByZero();
  // This quotient would be 2147483648, one above the largest int, so it must be caught before
  // dividing.
  if (dividend == std::numeric_limits<int>::min() && divisor == -1) throw EIntOverflow();
  return dividend / divisor;
}

}  // namespace graphics
