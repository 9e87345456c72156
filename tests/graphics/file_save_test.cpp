// Saving keeps the file what it was: its links, owner, group and mode, also where a rename
// would have made a new file (a hard link, another owner, a folder without the right to create
// files, a named pipe); a failure halfway leaves the old contents. Each case runs as root and as
// an unprivileged user (nobody), the save in a child process of that user's; a named pipe is
// refused without waiting, for reading as for saving.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/errors.h"
#include "graphics/file_io.h"
#include "support/accounts.h"
#include "support/files.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;

using testsupport::Account;
using testsupport::NamesIn;
using testsupport::Nobody;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(seed + i * 7);
  return bytes;
}

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

enum class Saver : std::uint8_t { kRoot, kUser };

// How a save run in the child ended.
enum class Outcome : std::uint8_t { kSaved, kRefused, kOtherError, kHung, kNotRun };

std::string NameOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::kSaved:
      return "saved";
    case Outcome::kRefused:
      return "refused with the create text";
    case Outcome::kOtherError:
      return "failed otherwise";
    case Outcome::kHung:
      return "hung";
    case Outcome::kNotRun:
      return "not run";
  }
  return "?";
}

class SaveAs : public ::testing::TestWithParam<Saver> {
 protected:
  void SetUp() override {
    const bool root = ::geteuid() == 0;
    if (GetParam() == Saver::kRoot) {
      if (!root) {
        GTEST_SKIP() << "not running as root: the root cases need it";
      }
      saver_ = Account{0, 0};
    } else if (root) {
      const std::optional<Account> nobody = Nobody();
      if (!nobody) {
        GTEST_SKIP() << "no user 'nobody' to run the user cases as";
      }
      saver_ = *nobody;
    } else {
      saver_ = Account{::geteuid(), ::getegid()};
    }
    // The test's name holds a slash before the saver's name.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    base_ = fs::temp_directory_path() / ("file-save-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(base_);
    fs::create_directories(base_);
    ::chmod(base_.c_str(), 0777);
    folder_ = base_ / "cards";
    temp_ = base_ / "temp";
    fs::create_directories(folder_);
    fs::create_directories(temp_);
    GiveToSaver(folder_);
    GiveToSaver(temp_);
  }
  void TearDown() override {
    if (base_.empty()) return;
    std::error_code ignored;
    for (const fs::path& p : {folder_, temp_}) fs::permissions(p, fs::perms::all, ignored);
    fs::remove_all(base_, ignored);
  }

  void GiveToSaver(const fs::path& path, mode_t mode = 0755) const {
    if (::geteuid() == 0) {
      ASSERT_EQ(::lchown(path.c_str(), saver_.uid, saver_.gid), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }

  // Saves the bytes to the path in a child process that runs as the saver, with the temporary
  // folder of its own and optionally a file size limit; a child that does not finish in ten
  // seconds has hung.
  Outcome Save(const fs::path& path, const std::vector<std::uint8_t>& bytes,
               std::optional<rlim_t> size_limit = std::nullopt) const {
    const pid_t child = ::fork();
    if (child < 0) return Outcome::kNotRun;
    if (child == 0) {
      ::alarm(10);
      if (::geteuid() == 0 && saver_.uid != 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(saver_.gid) != 0 ||
            ::setuid(saver_.uid) != 0) {
          ::_exit(4);
        }
      }
      ::setenv("TMPDIR", temp_.c_str(), 1);
      if (size_limit) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{*size_limit, *size_limit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
      }
      try {
        WriteFileReplacing(path.string(), bytes);
        ::_exit(0);
      } catch (const EFCreateError& error) {
        ::_exit(error.Message() == "Datei " + path.string() + " kann nicht erstellt werden" ? 1
                                                                                            : 2);
      } catch (...) {
        ::_exit(2);
      }
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return Outcome::kNotRun;
    if (WIFSIGNALED(status))
      return WTERMSIG(status) == SIGALRM ? Outcome::kHung : Outcome::kOtherError;
    switch (WEXITSTATUS(status)) {
      case 0:
        return Outcome::kSaved;
      case 1:
        return Outcome::kRefused;
      case 4:
        return Outcome::kNotRun;
      default:
        return Outcome::kOtherError;
    }
  }

  Account saver_{};
  fs::path base_;
  fs::path folder_;
  fs::path temp_;
  const std::vector<std::uint8_t> old_ = Pattern(500, 1);
  const std::vector<std::uint8_t> new_ = Pattern(30000, 9);
};

TEST_P(SaveAs, OwnFileIsReplacedWithItsModeKept) {
  const fs::path card = folder_ / "card.bmp";
  WriteBytes(card, old_);
  GiveToSaver(card, 0640);
  EXPECT_EQ(NameOf(Save(card, new_)), NameOf(Outcome::kSaved));
  EXPECT_EQ(ReadBytes(card), new_);
  const struct stat after = StatOf(card);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, saver_.uid);
  EXPECT_EQ(after.st_gid, saver_.gid);
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"card.bmp"});
  EXPECT_TRUE(NamesIn(temp_).empty());
}

TEST_P(SaveAs, NewFileIsCreated) {
  const fs::path card = folder_ / "new.bmp";
  EXPECT_EQ(NameOf(Save(card, new_)), NameOf(Outcome::kSaved));
  EXPECT_EQ(ReadBytes(card), new_);
  EXPECT_EQ(StatOf(card).st_uid, saver_.uid);
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"new.bmp"});
}

// A writable file in a folder where the saver may not create files (root may everywhere).
TEST_P(SaveAs, WritableFileInAFolderWithoutTheRightToCreateIsSaved) {
  const fs::path card = folder_ / "card.bmp";
  WriteBytes(card, old_);
  GiveToSaver(card, 0644);
  const ino_t inode = StatOf(card).st_ino;
  GiveToSaver(folder_, 0555);
  EXPECT_EQ(NameOf(Save(card, new_)), NameOf(Outcome::kSaved));
  EXPECT_EQ(ReadBytes(card), new_);
  if (GetParam() == Saver::kUser) {
    EXPECT_EQ(StatOf(card).st_ino, inode) << "written in place";
  }
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"card.bmp"});
  EXPECT_TRUE(NamesIn(temp_).empty());
}

TEST_P(SaveAs, HardLinkedFileStaysOneFileUnderBothNames) {
  const fs::path card = folder_ / "card.bmp";
  const fs::path other_name = folder_ / "same card.bmp";
  WriteBytes(card, old_);
  GiveToSaver(card, 0644);
  fs::create_hard_link(card, other_name);
  const ino_t inode = StatOf(card).st_ino;
  EXPECT_EQ(NameOf(Save(card, new_)), NameOf(Outcome::kSaved));
  EXPECT_EQ(ReadBytes(other_name), new_);
  EXPECT_EQ(StatOf(card).st_ino, inode);
  EXPECT_EQ(StatOf(card).st_nlink, 2u);
  EXPECT_EQ(NamesIn(folder_), (std::vector<std::string>{"card.bmp", "same card.bmp"}));
  EXPECT_TRUE(NamesIn(temp_).empty());
}

TEST_P(SaveAs, FileOfAnotherOwnerKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "not running as root: cannot make a file of another owner";
  }
  // Root saves a file of nobody's, nobody one of root's; both may write it.
  Account other{0, 0};
  if (GetParam() == Saver::kRoot) {
    const std::optional<Account> nobody = Nobody();
    if (!nobody) {
      GTEST_SKIP() << "no user 'nobody' to own the file";
    }
    other = *nobody;
  }
  GiveToSaver(folder_, 0777);
  const fs::path card = folder_ / "card.bmp";
  WriteBytes(card, old_);
  ASSERT_EQ(::chown(card.c_str(), other.uid, other.gid), 0);
  ASSERT_EQ(::chmod(card.c_str(), 0666), 0);
  const ino_t inode = StatOf(card).st_ino;
  EXPECT_EQ(NameOf(Save(card, new_)), NameOf(Outcome::kSaved));
  EXPECT_EQ(ReadBytes(card), new_);
  const struct stat after = StatOf(card);
  EXPECT_EQ(after.st_uid, other.uid);
  EXPECT_EQ(after.st_gid, other.gid);
  EXPECT_EQ(after.st_mode & 07777, 0666u);
  EXPECT_EQ(after.st_ino, inode);
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"card.bmp"});
}

// The write fails halfway (a file size limit): the file written in place gets its old contents
// back, and the copy kept aside meanwhile is gone.
TEST_P(SaveAs, WriteInPlaceThatFailsHalfwayLeavesTheOldContents) {
  const fs::path card = folder_ / "card.bmp";
  const fs::path other_name = folder_ / "same card.bmp";
  WriteBytes(card, old_);
  GiveToSaver(card, 0644);
  fs::create_hard_link(card, other_name);
  EXPECT_EQ(NameOf(Save(card, new_, rlim_t{4096})), NameOf(Outcome::kRefused));
  EXPECT_EQ(ReadBytes(card), old_);
  EXPECT_EQ(StatOf(card).st_nlink, 2u);
  EXPECT_EQ(NamesIn(folder_), (std::vector<std::string>{"card.bmp", "same card.bmp"}));
  EXPECT_TRUE(NamesIn(temp_).empty());
  // The same where the copy cannot lie beside the file.
  GiveToSaver(folder_, 0555);
  EXPECT_EQ(NameOf(Save(card, new_, rlim_t{4096})), NameOf(Outcome::kRefused));
  EXPECT_EQ(ReadBytes(card), old_);
  EXPECT_TRUE(NamesIn(temp_).empty());
}

// A named pipe that nobody reads: the save is refused at once, and the pipe stays a pipe.
TEST_P(SaveAs, NamedPipeWithoutAReaderIsRefusedWithoutWaiting) {
  const fs::path pipe = folder_ / "pipe.bmp";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  GiveToSaver(pipe, 0666);
  EXPECT_EQ(NameOf(Save(pipe, new_)), NameOf(Outcome::kRefused));
  EXPECT_TRUE(S_ISFIFO(StatOf(pipe).st_mode));
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"pipe.bmp"});
}

INSTANTIATE_TEST_SUITE_P(Savers, SaveAs, ::testing::Values(Saver::kRoot, Saver::kUser),
                         [](const ::testing::TestParamInfo<Saver>& info) {
                           return info.param == Saver::kRoot ? "Root" : "User";
                         });

// Opening a named pipe as a picture returns at once with the open text; a child process keeps
// a hang from holding the test.
TEST(ReadWholeFile, NamedPipeIsRefusedWithoutWaiting) {
  const fs::path pipe = fs::temp_directory_path() / ("read-pipe-" + std::to_string(::getpid()));
  fs::remove(pipe);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(10);
    try {
      static_cast<void>(ReadWholeFile(pipe.string()));
      ::_exit(1);
    } catch (const EFOpenError& error) {
      ::_exit(error.Message() == "Datei " + pipe.string() + " kann nicht geöffnet werden" ? 0 : 2);
    } catch (...) {
      ::_exit(3);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  fs::remove(pipe);
  ASSERT_FALSE(WIFSIGNALED(status)) << "the open waited for a writer";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace graphics
