// The files a save keeps beside its target while it runs, and what a later open or save does
// with those a killed save left behind.
//
// A temporary is named ".pintora-save-PID-XXXXXX" after the saving process and holds an
// exclusive lock for as long as that process has it open. One that is unlocked while its
// process is gone (or for a day) belongs to a save that was killed, and the next save in its
// folder removes it.
//
// Before a file is written in place, a complete copy of its old contents goes into a file
// ".pintora-old-UID-DEV-INODE", beside the file when the folder allows it, else in the
// temporary folder. The name comes from the file's identity, so every name of a hard-linked
// file finds it. The copy is made under a temporary's name and given its own name only when it
// is complete and on the disk, and it stays locked until the new contents are. A copy found
// unlocked means the save was cut off: its contents are written back over the file.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "file_descriptor.h"

namespace graphics::save {

[[nodiscard]] std::string FolderOf(const std::string& file_name);

// Where copies go when the file's folder takes none: TMPDIR, else /tmp.
[[nodiscard]] std::string TempFolder();

// Makes the folder's entries lasting.
void SyncFolder(const std::string& folder);

// A locked temporary file in the folder; nothing when none can be made there.
struct Temporary {
  int fd = -1;
  std::string path;
};
[[nodiscard]] std::optional<Temporary> MakeTemporary(const std::string& folder);

// Removes what killed saves of this user's left in the folder: unlocked temporaries of
// processes that are gone, and copies of old contents (written back first where their file
// still is the one they were made of).
void RemoveStaleTemporaries(const std::string& folder);

// The copy of a file's old contents kept while the file is written in place.
class OldContents {
 public:
  // Copies the contents of file (the descriptor of target, as `existing` describes it); nothing
  // when no copy can be made and put in its place.
  static std::optional<OldContents> Keep(int file, const std::string& target,
                                         const struct stat& existing);
  OldContents(OldContents&& other) noexcept;
  OldContents& operator=(OldContents&&) = delete;
  OldContents(const OldContents&) = delete;
  // Unlocks the copy and leaves it on the disk: a later open or save writes it back.
  ~OldContents();

  // Writes the old contents back over file; true when they are all back.
  [[nodiscard]] bool PutBack(int file) const;
  // The new contents are complete: the copy goes.
  void Discard();

 private:
  OldContents(int fd, std::string path, std::uint64_t contents_at, std::uint64_t size)
      : fd_(fd), path_(std::move(path)), contents_at_(contents_at), size_(size) {}
  int fd_;
  std::string path_;
  std::uint64_t contents_at_;
  std::uint64_t size_;
};

// Writes back the old contents of the file at path from a copy a cut-off save left; true when
// there was one (written back or found to be no longer needed).
bool RestoreFromCopy(const std::string& path);

}  // namespace graphics::save
