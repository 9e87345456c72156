// Whole-file reading and a write that never leaves a half-written target behind.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace graphics {

// The largest picture file read: a 32-bit bitmap at the surface limit (2^28 pixels) with room for
// its headers and palette.
inline constexpr std::uint64_t kMaxPictureFileBytes = (std::uint64_t{1} << 30) + (1 << 20);

// The file's bytes; throws EFOpenError when it cannot be opened or read, or is larger than
// kMaxPictureFileBytes. A save of this file that was cut off is undone first (see
// RestoreInterruptedSave).
[[nodiscard]] std::vector<std::uint8_t> ReadWholeFile(const std::string& file_name);

// What a save writes, handed out in pieces so that a large file never has to be in memory
// whole. WriteTo gives every piece to write, in order, and stops with false as soon as write
// returns false.
using PieceWriter = std::function<bool(std::span<const std::uint8_t>)>;
class FileContents {
 public:
  virtual ~FileContents() = default;
  [[nodiscard]] virtual bool WriteTo(const PieceWriter& write) const = 0;
};

// Bytes already in memory.
class BytesContents final : public FileContents {
 public:
  explicit BytesContents(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  [[nodiscard]] bool WriteTo(const PieceWriter& write) const override { return write(bytes_); }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Saves the contents so that a failed write leaves an existing file as it was, and a successful
// one leaves the file what it was: the same file with its links, owner, group and mode. A new
// file, or one the program could make anew unchanged, is written into a temporary file in its
// folder and renamed over the target when complete; any other (more than one link, another
// owner, a folder without the right to create files) is written in place, after a complete copy
// of the old contents has been put where the next open or save of the file finds it, so that
// even a save killed halfway is undone then. A special file (a named pipe, a device) takes the
// bytes as they come. A symbolic link is written through: its target is replaced, or created
// when it does not exist. Temporaries that a killed save left in the folder are removed.
// Throws EFCreateError when the file cannot be created or written.
void WriteFileReplacing(const std::string& file_name, const FileContents& contents);
void WriteFileReplacing(const std::string& file_name, std::span<const std::uint8_t> bytes);

// Puts back the old contents of a file whose save in place was cut off (the program killed
// halfway), when the copy kept for it is found and no save is running on it now. Reading and
// saving call it themselves; it never throws.
void RestoreInterruptedSave(const std::string& file_name);

}  // namespace graphics
