// Saving a file: a failed save leaves the old file as it was, a save killed at any instant
// leaves either the old or the new contents or what the next open or save puts back, and a
// successful one leaves the file what it was (its links, owner, group and mode).
//
// The usual way is a temporary file renamed over the target. A rename makes a new file, though:
// it splits hard links, gives the file the saver as owner and needs the right to create files in
// the folder. Where any of that would change the file, the new contents are written into the file
// itself, and a complete copy of the old contents is kept where a later open finds it until the
// write has completed (save_recovery.h).
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "errors.h"
#include "file_descriptor.h"
#include "file_io.h"
#include "save_recovery.h"
#include "save_steps.h"

namespace graphics {
namespace {

using save::FolderOf;

// The file a write to file_name lands in: symbolic links are followed, also to a target that
// does not exist yet, so the link stays and its target is replaced or created, as writing
// through the link would do. A loop of links is left to fail when the result is opened.
std::string ResolvedTarget(const std::string& file_name) {
  std::string path = file_name;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char to[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), to, sizeof to);
    if (n <= 0 || std::size_t(n) == sizeof to) return path;
    const std::string next(to, std::size_t(n));
    path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
  }
  return path;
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

// Writes the contents at the descriptor's position, counting the bytes.
bool WriteContents(int fd, const FileContents& contents, std::uint64_t& written) {
  written = 0;
  return contents.WriteTo([&](std::span<const std::uint8_t> piece) {
    if (!WriteAll(fd, piece)) return false;
    written += piece.size();
    save::StepDone();
    return true;
  });
}

enum class RenameResult : std::uint8_t { kSaved, kWouldChangeTheFile };

// The temporary file renamed over the target. Reports when the new file could not get the old
// one's group, which would change the file; the caller then writes in place.
RenameResult SaveByRename(const std::string& file_name, const std::string& target,
                          const struct stat* existing, const FileContents& contents) {
  const std::string folder = FolderOf(target);
  std::optional<save::Temporary> temp = save::MakeTemporary(folder);
  if (!temp) throw EFCreateError(file_name);
  Descriptor fd(temp->fd);

  // The new file gets the old one's group and permissions, or those a new file would get.
  mode_t mode;
  if (existing != nullptr) {
    mode = existing->st_mode & 07777;
    struct stat made {};
    if (::fstat(fd.get(), &made) != 0 ||
        (made.st_gid != existing->st_gid && ::fchown(fd.get(), -1, existing->st_gid) != 0)) {
      ::unlink(temp->path.c_str());
      return RenameResult::kWouldChangeTheFile;
    }
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::uint64_t written = 0;
  // Closed before the rename, since a file system may report a failed write only there; the
  // process number in the name keeps the unlocked temporary from being taken for a stale one.
  const bool complete = ::fchmod(fd.get(), mode) == 0 &&
                        WriteContents(fd.get(), contents, written) && ::fsync(fd.get()) == 0 &&
                        fd.Close();
  save::StepDone();
  if (!complete || ::rename(temp->path.c_str(), target.c_str()) != 0) {
    ::unlink(temp->path.c_str());
    throw EFCreateError(file_name);
  }
  save::StepDone();
  // Makes the rename itself durable; a failure here no longer endangers the data.
  save::SyncFolder(folder);
  return RenameResult::kSaved;
}

// Writes into the file itself, which keeps it the same file.
void SaveInPlace(const std::string& file_name, const std::string& target,
                 const struct stat& existing, const FileContents& contents) {
  Descriptor fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  struct stat opened {};
  // The file opened must be the one looked at; another put there meanwhile is not written.
  if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || opened.st_dev != existing.st_dev ||
      opened.st_ino != existing.st_ino) {
    throw EFCreateError(file_name);
  }
  // Where the folder takes no files, the copy goes to the temporary folder: clean up there too.
  if (!Allowed(FolderOf(target), W_OK | X_OK)) save::RemoveStaleTemporaries(save::TempFolder());
  // Without a copy of the old contents a cut-off write could not be undone: no write then.
  std::optional<save::OldContents> old = save::OldContents::Keep(fd.get(), target, opened);
  if (!old) throw EFCreateError(file_name);
  std::uint64_t written = 0;
  const bool complete = ::lseek(fd.get(), 0, SEEK_SET) == 0 &&
                        WriteContents(fd.get(), contents, written) &&
                        ::ftruncate(fd.get(), off_t(written)) == 0 && ::fsync(fd.get()) == 0;
  save::StepDone();
  // A copy that could not be written back stays for the next open.
  if (complete || old->PutBack(fd.get())) old->Discard();
  if (!complete) throw EFCreateError(file_name);
}

// A named pipe or a device takes the bytes as they come; opened without waiting, so a pipe
// nobody reads is refused at once instead of holding the program.
void SaveIntoSpecialFile(const std::string& file_name, const std::string& target,
                         const FileContents& contents) {
  Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) throw EFCreateError(file_name);
  const int flags = ::fcntl(fd.get(), F_GETFL);
  std::uint64_t written = 0;
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      !WriteContents(fd.get(), contents, written) || !fd.Close()) {
    throw EFCreateError(file_name);
  }
}

}  // namespace

void WriteFileReplacing(const std::string& file_name, const FileContents& contents) {
  const std::string target = ResolvedTarget(file_name);
  // What a killed save left: its old contents go back first, so that they are what this save
  // keeps a copy of, and its temporaries go.
  save::RestoreFromCopy(target);
  save::RemoveStaleTemporaries(FolderOf(target));
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0) {
    if (errno != ENOENT) throw EFCreateError(file_name);
    static_cast<void>(SaveByRename(file_name, target, nullptr, contents));
    return;
  }
  // A file that could not be opened for writing is not replaced by a rename either.
  if (!Allowed(target, W_OK)) throw EFCreateError(file_name);
  switch (WayFor(target, existing)) {
    case SaveWay::kRename:
      if (SaveByRename(file_name, target, &existing, contents) == RenameResult::kSaved) return;
      SaveInPlace(file_name, target, existing, contents);
      return;
    case SaveWay::kInPlace:
      SaveInPlace(file_name, target, existing, contents);
      return;
    case SaveWay::kIntoSpecialFile:
      SaveIntoSpecialFile(file_name, target, contents);
      return;
  }
}

void WriteFileReplacing(const std::string& file_name, std::span<const std::uint8_t> bytes) {
  WriteFileReplacing(file_name, BytesContents(bytes));
}

void RestoreInterruptedSave(const std::string& file_name) {
  save::RestoreFromCopy(ResolvedTarget(file_name));
}

}  // namespace graphics
