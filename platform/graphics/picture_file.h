// A picture file opened for reading in pieces, so that a large file is never held in memory
// whole: the BMP reader fetches rows as it converts them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace graphics {

class PictureFile {
 public:
  // Throws EFOpenError when the file cannot be opened, is no regular file (a named pipe or a
  // device is refused without waiting for a writer) or is larger than kMaxPictureFileBytes.
  explicit PictureFile(const std::string& file_name);
  ~PictureFile();
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // The size when the file was opened; nothing beyond it is read.
  [[nodiscard]] std::uint64_t size() const { return size_; }
  [[nodiscard]] const std::string& name() const { return name_; }

  // Reads count bytes at offset into dst. False when they lie past size(), when the file ends
  // before them (it was cut short after it was opened) or when the read fails. Safe to call
  // from several threads at once.
  [[nodiscard]] bool ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* dst) const;
  // Whether a read failed for another reason than the file's end: such a file is reported as
  // unreadable, not as a broken picture.
  [[nodiscard]] bool ReadFailed() const { return read_failed_.load(); }

 private:
  std::string name_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  mutable std::atomic<bool> read_failed_{false};
};

}  // namespace graphics
