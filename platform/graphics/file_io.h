// Whole-file reading and a write that never leaves a half-written target behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace graphics {

// The largest picture file read: a 32-bit bitmap at the surface limit (2^28 pixels) with room for
// its headers and palette.
inline constexpr std::uint64_t kMaxPictureFileBytes = (std::uint64_t{1} << 30) + (1 << 20);

// The file's bytes; throws EFOpenError when it cannot be opened or read, or is larger than
// kMaxPictureFileBytes.
[[nodiscard]] std::vector<std::uint8_t> ReadWholeFile(const std::string& file_name);

// Writes into a temporary file in the target's folder, flushes it to the disk and renames it over
// the target only when complete, so a failed write leaves an existing file as it was. Throws
// EFCreateError when the file cannot be created or written.
void WriteFileReplacing(const std::string& file_name, std::span<const std::uint8_t> bytes);

}  // namespace graphics
