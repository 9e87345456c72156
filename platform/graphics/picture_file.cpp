#include "picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "errors.h"
#include "file_io.h"

namespace graphics {

PictureFile::PictureFile(const std::string& file_name) : name_(file_name) {
  // A save of this file that was cut off is undone before it is read.
  RestoreInterruptedSave(file_name);
  // Without O_NONBLOCK, opening a named pipe would wait for a writer that may never come.
  fd_ = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) ||
      std::uint64_t(info.st_size) > kMaxPictureFileBytes) {
    if (fd_ >= 0) ::close(fd_);
    throw EFOpenError(file_name);
  }
  size_ = std::uint64_t(info.st_size);
  // The rows are read front to back (by each thread in its band): a wide read-ahead pays.
  ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

PictureFile::~PictureFile() {
  ::close(fd_);
}

bool PictureFile::ReadAt(std::uint64_t offset, std::size_t count, std::uint8_t* dst) const {
  if (offset > size_ || count > size_ - offset) return false;
  while (count > 0) {
    const ssize_t n = ::pread(fd_, dst, count, off_t(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      read_failed_ = true;
      return false;
    }
    if (n == 0) return false;  // cut short since it was opened
    dst += n;
    offset += std::uint64_t(n);
    count -= std::size_t(n);
  }
  return true;
}

}  // namespace graphics
