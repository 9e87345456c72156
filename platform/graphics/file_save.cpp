// Saving a file: a failed save leaves the old file as it was, and a successful one leaves the
// file what it was (its links, owner, group and mode).
//
// The usual way is a temporary file renamed over the target. A rename makes a new file, though:
// it splits hard links, gives the file the saver as owner and needs the right to create files in
// the folder. Where any of that would change the file, the new contents are written into the file
// itself, and a copy of the old contents is kept aside until the write has completed, so that a
// failure halfway can put them back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "errors.h"
#include "file_descriptor.h"
#include "file_io.h"

namespace graphics {
namespace {

std::string FolderOf(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return file_name.substr(0, slash);
}

std::string LastNameOf(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of('/');
  return slash == std::string::npos ? file_name : file_name.substr(slash + 1);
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

// Whether the program, as the user it runs as, may do this to the path.
bool Allowed(const std::string& path, int what) {
  return ::faccessat(AT_FDCWD, path.c_str(), what, AT_EACCESS) == 0;
}

enum class SaveWay : std::uint8_t { kRename, kInPlace, kIntoSpecialFile };

SaveWay WayFor(const std::string& target, const struct stat& existing) {
  if (!S_ISREG(existing.st_mode)) return SaveWay::kIntoSpecialFile;
  if (existing.st_nlink > 1 || existing.st_uid != ::geteuid()) return SaveWay::kInPlace;
  if (!Allowed(FolderOf(target), W_OK | X_OK)) return SaveWay::kInPlace;
  return SaveWay::kRename;
}

void SyncFolder(const std::string& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

enum class RenameResult : std::uint8_t { kSaved, kWouldChangeTheFile };

// The temporary file renamed over the target. Reports when the new file could not get the old
// one's group, which would change the file; the caller then writes in place.
RenameResult SaveByRename(const std::string& file_name, const std::string& target,
                          const struct stat* existing, std::span<const std::uint8_t> bytes) {
  const std::string folder = FolderOf(target);
  std::string temp = folder + "/.picture-XXXXXX";
  Descriptor fd(::mkstemp(temp.data()));
  if (fd.get() < 0) throw EFCreateError(file_name);

  // The new file gets the old one's group and permissions, or those a new file would get.
  mode_t mode;
  if (existing != nullptr) {
    mode = existing->st_mode & 07777;
    struct stat made {};
    if (::fstat(fd.get(), &made) != 0 ||
        (made.st_gid != existing->st_gid && ::fchown(fd.get(), -1, existing->st_gid) != 0)) {
      ::unlink(temp.c_str());
      return RenameResult::kWouldChangeTheFile;
    }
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
  SyncFolder(folder);
  return RenameResult::kSaved;
}

// Copies what is left to read from one descriptor to the other.
bool CopyRest(int from, int to) {
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(from, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(to, std::span<const std::uint8_t>(chunk, std::size_t(n)))) return false;
  }
}

// The old contents, copied aside: beside the file when the folder allows it, else in the
// temporary folder. The copy is removed when the object goes, unless it is kept.
class OldContents {
 public:
  static std::optional<OldContents> CopyOf(int file, const std::string& target) {
    for (std::string path : {FolderOf(target), TempFolder()}) {
      path += "/.";
      path += LastNameOf(target);
      path += ".old-XXXXXX";
      const int fd = ::mkstemp(path.data());
      if (fd < 0) continue;
      OldContents copy(fd, std::move(path));
      if (::lseek(file, 0, SEEK_SET) == 0 && CopyRest(file, fd) && ::fsync(fd) == 0) return copy;
    }
    return std::nullopt;
  }
  OldContents(OldContents&& other) noexcept
      : fd_(other.fd_), path_(std::move(other.path_)), keep_(other.keep_) {
    other.fd_ = -1;
    other.path_.clear();
  }
  OldContents& operator=(OldContents&&) = delete;
  ~OldContents() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty() && !keep_) ::unlink(path_.c_str());
  }

  // Writes the old contents back over the file; true when they are all back.
  [[nodiscard]] bool PutBack(int file) const {
    const off_t size = ::lseek(fd_, 0, SEEK_END);
    return size >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0 && ::lseek(file, 0, SEEK_SET) == 0 &&
           CopyRest(fd_, file) && ::ftruncate(file, size) == 0 && ::fsync(file) == 0;
  }
  // Leaves the copy on the disk: the file could not be given its old contents back.
  void Keep() { keep_ = true; }

 private:
  OldContents(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  static std::string TempFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
  }
  int fd_;
  std::string path_;
  bool keep_ = false;
};

// Writes into the file itself, which keeps it the same file.
void SaveInPlace(const std::string& file_name, const std::string& target,
                 const struct stat& existing, std::span<const std::uint8_t> bytes) {
  Descriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  struct stat opened {};
  // The file opened must be the one looked at; another put there meanwhile is not written.
  if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || opened.st_dev != existing.st_dev ||
      opened.st_ino != existing.st_ino) {
    throw EFCreateError(file_name);
  }
  // Without a copy of the old contents a failed write could not be undone: no write then.
  std::optional<OldContents> old = OldContents::CopyOf(fd.get(), target);
  if (!old) throw EFCreateError(file_name);
  const bool written = ::lseek(fd.get(), 0, SEEK_SET) == 0 && WriteAll(fd.get(), bytes) &&
                       ::ftruncate(fd.get(), off_t(bytes.size())) == 0 && ::fsync(fd.get()) == 0;
  if (!written) {
    if (!old->PutBack(fd.get())) old->Keep();
    throw EFCreateError(file_name);
  }
}

// A named pipe or a device takes the bytes as they come; opened without waiting, so a pipe
// nobody reads is refused at once instead of holding the program.
void SaveIntoSpecialFile(const std::string& file_name, const std::string& target,
                         std::span<const std::uint8_t> bytes) {
  Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) throw EFCreateError(file_name);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      !WriteAll(fd.get(), bytes) || !fd.Close()) {
    throw EFCreateError(file_name);
  }
}

}  // namespace

void WriteFileReplacing(const std::string& file_name, std::span<const std::uint8_t> bytes) {
  const std::string target = ResolvedTarget(file_name);
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0) {
    if (errno != ENOENT) throw EFCreateError(file_name);
    static_cast<void>(SaveByRename(file_name, target, nullptr, bytes));
    return;
  }
  // A file that could not be opened for writing is not replaced by a rename either.
  if (!Allowed(target, W_OK)) throw EFCreateError(file_name);
  switch (WayFor(target, existing)) {
    case SaveWay::kRename:
      if (SaveByRename(file_name, target, &existing, bytes) == RenameResult::kSaved) return;
      SaveInPlace(file_name, target, existing, bytes);
      return;
    case SaveWay::kInPlace:
      SaveInPlace(file_name, target, existing, bytes);
      return;
    case SaveWay::kIntoSpecialFile:
      SaveIntoSpecialFile(file_name, target, bytes);
      return;
  }
}

}  // namespace graphics
