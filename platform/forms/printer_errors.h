// The printer's exception and its German texts.
#pragma once

#include <string>
#include <string_view>

#include "graphics/errors.h"

namespace forms {

namespace texts {
inline constexpr std::string_view kNoDefaultPrinter = "Kein Standarddrucker ausgewählt";
inline constexpr std::string_view kNotPrinting = "Der Drucker druckt gerade nicht";
inline constexpr std::string_view kPrinterFailed = "Druckerfehler";
}  // namespace texts

class EPrinter : public graphics::Exception {
 public:
  explicit EPrinter(std::string_view message) : Exception(std::string(message)) {}
};

}  // namespace forms
