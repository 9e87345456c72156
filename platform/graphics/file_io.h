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

// Saves the bytes so that a failed write leaves an existing file as it was, and a successful
// one leaves the file what it was: the same file with its links, owner, group and mode. A new
// file, or one the program could make anew unchanged, is written into a temporary file in its
// folder and renamed over the target when complete; any other (more than one link, another
// owner, a folder without the right to create files, a special file) is written in place, with
// a copy of the old contents kept aside until the write has completed. Throws EFCreateError
// when the file cannot be created or written.
void WriteFileReplacing(const std::string& file_name, std::span<const std::uint8_t> bytes);

}  // namespace graphics
