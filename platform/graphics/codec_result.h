// The outcome of a decoding stage: a value, or the reason it could not be made.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace graphics {

enum class DecodeFailure {
  kTruncated,      // the data ends before a structure it announces
  kBadSignature,   // not the format's magic number
  kBadHeader,      // a header size or field the format does not define
  kBadDimensions,  // zero, negative beyond what the format allows, or inconsistent sizes
  kTooLarge,       // beyond the decoder's limits on dimensions or memory
  kUnsupported,    // a valid variant this decoder does not read
  kBadData,        // compressed or indexed data that contradicts the header
};

struct DecodeError {
  DecodeFailure failure;
  std::string detail;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}            // NOLINT: implicit by design
  Result(DecodeError error) : state_(std::move(error)) {}  // NOLINT

  [[nodiscard]] bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }
  [[nodiscard]] T& value() { return std::get<0>(state_); }
  [[nodiscard]] const T& value() const { return std::get<0>(state_); }
  [[nodiscard]] T&& take() { return std::move(std::get<0>(state_)); }
  [[nodiscard]] const DecodeError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, DecodeError> state_;
};

[[nodiscard]] inline DecodeError Fail(DecodeFailure failure, std::string detail) {
  return DecodeError{failure, std::move(detail)};
}

}  // namespace graphics
