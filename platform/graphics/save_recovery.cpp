#include "save_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "save_steps.h"

namespace graphics {
namespace {

SaveStepHook g_step_hook = nullptr;

}  // namespace

void SetSaveStepHookForTests(SaveStepHook hook) {
  g_step_hook = hook;
}

namespace save {

void StepDone() {
  if (g_step_hook != nullptr) g_step_hook();
}

namespace {

constexpr char kTemporaryPrefix[] = ".pintora-save-";
constexpr char kCopyPrefix[] = ".pintora-old-";
// A leftover older than this is stale even when its process number has been given to another
// process since.
constexpr std::time_t kStaleSeconds = 24 * 60 * 60;

// What a copy of old contents starts with; the old contents follow the file name.
struct CopyHeader {
  std::array<char, 16> magic{};
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t birth_seconds = 0;  // 0: the file system does not tell
  std::uint32_t birth_nanoseconds = 0;
  std::uint32_t name_length = 0;
  std::uint64_t size = 0;  // of the old contents
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;
};
constexpr std::array<char, 16> kCopyMagic = {'P', 'i', 'n', 't', 'o', 'r', 'a',  ' ',
                                             'o', 'l', 'd', ' ', 'v', '1', '\n', '\0'};

struct Birth {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
};

Birth BirthOf(int fd) {
  struct statx info {};
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &info) != 0 ||
      (info.stx_mask & STATX_BTIME) == 0) {
    return {};
  }
  return {info.stx_btime.tv_sec, info.stx_btime.tv_nsec};
}

std::string CopyName(const struct stat& file) {
  return std::string(kCopyPrefix) + std::to_string(::geteuid()) + "-" +
         std::to_string(std::uint64_t(file.st_dev)) + "-" +
         std::to_string(std::uint64_t(file.st_ino));
}

bool ReadAllAt(int fd, void* to, std::size_t count, off_t at) {
  auto* p = static_cast<std::uint8_t*>(to);
  while (count > 0) {
    const ssize_t n = ::pread(fd, p, count, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    at += n;
    count -= std::size_t(n);
  }
  return true;
}

// Copies count bytes from one descriptor at from_at to the other's position, a step per piece.
bool CopyRange(int from, off_t from_at, std::uint64_t count, int to) {
  std::vector<std::uint8_t> chunk(std::size_t{1} << 20);
  while (count > 0) {
    const auto n = std::size_t(std::min<std::uint64_t>(count, chunk.size()));
    if (!ReadAllAt(from, chunk.data(), n, from_at)) return false;
    if (!WriteAll(to, std::span<const std::uint8_t>(chunk.data(), n))) return false;
    StepDone();
    from_at += off_t(n);
    count -= n;
  }
  return true;
}

// Whether the descriptor, locked by the caller, is still the file under path: a copy written
// back and removed by another process meanwhile is not used again.
bool StillNamed(int fd, const std::string& path) {
  struct stat opened {
  }, named{};
  return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// Opens and locks a leftover of this user's; -1 when it is in use or not ours.
int OpenUnlocked(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info {};
  // A file system without locks (flock failing otherwise than for a lock held) leaves only the
  // process number in a temporary's name to tell a running save by.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || !StillNamed(fd, path)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadHeader(int fd, CopyHeader& header, std::string& name) {
  if (!ReadAllAt(fd, &header, sizeof header, 0) || header.magic != kCopyMagic ||
      header.name_length > 1 << 16) {
    return false;
  }
  name.resize(header.name_length);
  if (!ReadAllAt(fd, name.data(), name.size(), off_t(sizeof header))) return false;
  struct stat info {};
  return ::fstat(fd, &info) == 0 &&
         std::uint64_t(info.st_size) == sizeof header + header.name_length + header.size;
}

// Writes the copy (open and locked as fd) back over its file, found under file_name or else the
// name it was saved under, when that still is the file the copy was made of; then removes the
// copy. False when the copy stays: unreadable, or its file is not there or cannot be written.
bool WriteBack(int fd, const std::string& copy_path, const std::string& file_name = {}) {
  CopyHeader header;
  std::string name;
  if (!ReadHeader(fd, header, name)) return false;
  if (!file_name.empty()) name = file_name;
  Descriptor file(::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      std::uint64_t(info.st_dev) != header.device || std::uint64_t(info.st_ino) != header.inode) {
    return false;
  }
  const Birth birth = BirthOf(file.get());
  if (header.birth_seconds != 0 && birth.seconds != 0 &&
      (birth.seconds != header.birth_seconds || birth.nanoseconds != header.birth_nanoseconds)) {
    return false;  // another file that was given the same number
  }
  const bool untouched = std::uint64_t(info.st_size) == header.size &&
                         info.st_mtim.tv_sec == header.modified_seconds &&
                         info.st_mtim.tv_nsec == header.modified_nanoseconds;
  if (!untouched) {
    if (::lseek(file.get(), 0, SEEK_SET) != 0 ||
        !CopyRange(fd, off_t(sizeof header + header.name_length), header.size, file.get()) ||
        ::ftruncate(file.get(), off_t(header.size)) != 0 || ::fsync(file.get()) != 0) {
      return false;
    }
  }
  ::unlink(copy_path.c_str());
  SyncFolder(FolderOf(copy_path));
  return true;
}

bool Alive(pid_t pid) {
  return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// The process number in a temporary's name, or 0.
pid_t PidOfTemporary(const char* name) {
  const char* digits = name + std::strlen(kTemporaryPrefix);
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  if (end == digits || *end != '-' || std::strlen(end) != 7 || pid <= 0) return 0;
  return pid_t(pid);
}

bool Old(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && std::time(nullptr) - info.st_mtim.tv_sec > kStaleSeconds;
}

}  // namespace

std::string FolderOf(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return file_name.substr(0, slash);
}

std::string TempFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

void SyncFolder(const std::string& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

std::optional<Temporary> MakeTemporary(const std::string& folder) {
  std::string path = folder + "/" + kTemporaryPrefix + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Until the lock is held the process number in the name tells that the file is in use; on a
  // file system without locks it is all there is.
  static_cast<void>(::flock(fd, LOCK_EX | LOCK_NB));
  StepDone();
  return Temporary{fd, std::move(path)};
}

void RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> temporaries, copies;
  const std::string own_copies = kCopyPrefix + std::to_string(::geteuid()) + "-";
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, kTemporaryPrefix, std::strlen(kTemporaryPrefix)) == 0 &&
        PidOfTemporary(name) != 0) {
      temporaries.emplace_back(name);
    } else if (std::strncmp(name, own_copies.c_str(), own_copies.size()) == 0) {
      copies.emplace_back(name);
    }
  }
  ::closedir(dir);
  bool removed = false;
  for (const std::string& name : temporaries) {
    const std::string path = folder + "/" + name;
    Descriptor fd(OpenUnlocked(path, O_RDONLY));
    if (fd.get() < 0) continue;
    if (Alive(PidOfTemporary(name.c_str())) && !Old(fd.get())) continue;
    removed = ::unlink(path.c_str()) == 0 || removed;
  }
  for (const std::string& name : copies) {
    const std::string path = folder + "/" + name;
    Descriptor fd(OpenUnlocked(path, O_RDONLY));
    if (fd.get() < 0) continue;
    // A copy whose file has gone or changed identity is kept a day, in case it was moved.
    if (!WriteBack(fd.get(), path) && Old(fd.get())) removed = ::unlink(path.c_str()) == 0;
  }
  if (removed) SyncFolder(folder);
}

std::optional<OldContents> OldContents::Keep(int file, const std::string& target,
                                             const struct stat& existing) {
  // The name kept is absolute, so that a later save from another working folder finds the file.
  std::string name = target;
  if (name.front() != '/') {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd != nullptr) name = std::string(cwd) + "/" + name;
    std::free(cwd);
  }
  CopyHeader header;
  header.magic = kCopyMagic;
  header.device = existing.st_dev;
  header.inode = existing.st_ino;
  const Birth birth = BirthOf(file);
  header.birth_seconds = birth.seconds;
  header.birth_nanoseconds = birth.nanoseconds;
  header.name_length = std::uint32_t(name.size());
  header.size = std::uint64_t(existing.st_size);
  header.modified_seconds = existing.st_mtim.tv_sec;
  header.modified_nanoseconds = existing.st_mtim.tv_nsec;
  const std::uint64_t contents_at = sizeof header + name.size();
  for (const std::string& folder : {FolderOf(target), TempFolder()}) {
    std::optional<Temporary> temp = MakeTemporary(folder);
    if (!temp) continue;
    const std::string path = folder + "/" + CopyName(existing);
    const bool made =
        WriteAll(temp->fd,
                 std::span(reinterpret_cast<const std::uint8_t*>(&header), sizeof header)) &&
        WriteAll(temp->fd,
                 std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size())) &&
        CopyRange(file, 0, header.size, temp->fd) && ::fsync(temp->fd) == 0 &&
        // Never over a copy another save of the same file is still holding.
        ::renameat2(AT_FDCWD, temp->path.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
    if (!made) {
      ::unlink(temp->path.c_str());
      ::close(temp->fd);
      continue;
    }
    StepDone();
    SyncFolder(folder);
    StepDone();
    return OldContents(temp->fd, path, contents_at, header.size);
  }
  return std::nullopt;
}

OldContents::OldContents(OldContents&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      contents_at_(other.contents_at_),
      size_(other.size_) {
  other.path_.clear();
}

OldContents::~OldContents() {
  if (fd_ >= 0) ::close(fd_);
}

bool OldContents::PutBack(int file) const {
  return ::lseek(file, 0, SEEK_SET) == 0 && CopyRange(fd_, off_t(contents_at_), size_, file) &&
         ::ftruncate(file, off_t(size_)) == 0 && ::fsync(file) == 0;
}

void OldContents::Discard() {
  if (path_.empty()) return;
  ::unlink(path_.c_str());
  StepDone();
  SyncFolder(FolderOf(path_));
  path_.clear();
}

bool RestoreFromCopy(const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return false;
  for (const std::string& folder : {FolderOf(path), TempFolder()}) {
    const std::string copy = folder + "/" + CopyName(file);
    Descriptor fd(OpenUnlocked(copy, O_RDONLY));
    if (fd.get() >= 0 && WriteBack(fd.get(), copy, path)) return true;
  }
  return false;
}

}  // namespace save
}  // namespace graphics
