// A little-endian reader over a byte span that refuses to read past the end instead of asserting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace graphics {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  [[nodiscard]] bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  [[nodiscard]] std::optional<std::uint8_t> U8(std::size_t offset) const {
    if (!Has(offset, 1)) return std::nullopt;
    return bytes_[offset];
  }
  [[nodiscard]] std::optional<std::uint16_t> U16(std::size_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    return std::uint16_t(bytes_[offset] | (bytes_[offset + 1] << 8));
  }
  [[nodiscard]] std::optional<std::uint32_t> U32(std::size_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    return std::uint32_t(bytes_[offset]) | (std::uint32_t(bytes_[offset + 1]) << 8) |
           (std::uint32_t(bytes_[offset + 2]) << 16) | (std::uint32_t(bytes_[offset + 3]) << 24);
  }
  [[nodiscard]] std::optional<std::int32_t> S32(std::size_t offset) const {
    if (auto v = U32(offset)) return std::int32_t(*v);
    return std::nullopt;
  }
  // The bytes from offset on, count of them; empty when they are not all there.
  [[nodiscard]] std::span<const std::uint8_t> Bytes(std::size_t offset, std::size_t count) const {
    if (!Has(offset, count)) return {};
    return bytes_.subspan(offset, count);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace graphics
