#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "errors.h"
#include "file_descriptor.h"

namespace graphics {

std::vector<std::uint8_t> ReadWholeFile(const std::string& file_name) {
  RestoreInterruptedSave(file_name);
  // Opened without waiting: a named pipe or a device would otherwise hold the program in the
  // open until some writer turned up. Only a regular file is a picture file.
  Descriptor fd(::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  // A file larger than any picture the readers accept is refused before it is read.
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      std::uint64_t(info.st_size) > kMaxPictureFileBytes) {
    throw EFOpenError(file_name);
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(std::size_t(info.st_size));
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError(file_name);
    }
    if (n == 0) break;
    // The file may grow while it is read; it is not read past the limit.
    if (bytes.size() + std::size_t(n) > kMaxPictureFileBytes) throw EFOpenError(file_name);
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

}  // namespace graphics
