#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "errors.h"

namespace graphics {
namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += std::size_t(n);
  }
  return true;
}

std::string FolderOf(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return file_name.substr(0, slash);
}

// The file a write to file_name lands in: a symbolic link is followed, so the link stays and
// its target is replaced, as writing through the link would do.
std::string ResolvedTarget(const std::string& file_name) {
  struct stat link {};
  if (::lstat(file_name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return file_name;
  char* real = ::realpath(file_name.c_str(), nullptr);
  if (real == nullptr) return file_name;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& file_name) {
  Descriptor fd(::open(file_name.c_str(), O_RDONLY | O_CLOEXEC));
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

void WriteFileReplacing(const std::string& file_name, std::span<const std::uint8_t> bytes) {
  const std::string target = ResolvedTarget(file_name);
  // A file that could not be opened for writing must not be replaced by a rename either.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    throw EFCreateError(file_name);
  }
  const std::string folder = FolderOf(target);
  std::string temp = folder + "/.picture-XXXXXX";
  Descriptor fd(::mkstemp(temp.data()));
  if (fd.get() < 0) throw EFCreateError(file_name);

  // The new file gets the old one's permissions, or those a newly created file would get.
  struct stat existing {};
  mode_t mode;
  if (::stat(target.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const bool written = ::fchmod(fd.get(), mode) == 0 && WriteAll(fd.get(), bytes) &&
                       ::fsync(fd.get()) == 0 && fd.Close() &&
                       ::rename(temp.c_str(), target.c_str()) == 0;
  if (!written) {
    ::unlink(temp.c_str());
    throw EFCreateError(file_name);
  }
  // Makes the rename itself durable; a failure here no longer endangers the data.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace graphics
