// A save killed at any instant loses nothing: the saving child process is killed (SIGKILL) at
// each step of its write in turn, for a plain file, a hard-linked one, one of another owner and
// one in a folder where the saver may create no files. After each kill the file's name holds the
// old or the new picture once the next open has run, and the next save leaves no temporary and
// no copy behind, in the folder or the temporary folder.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/bmp_writer.h"
#include "graphics/errors.h"
#include "graphics/file_io.h"
#include "graphics/save_steps.h"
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

// A picture of its own per seed, as a BMP file.
std::vector<std::uint8_t> Picture(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  gdi::Surface surface(width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      surface.Set(x, y, (seed * 2654435761u + std::uint32_t(x * 31 + y * 977)) & 0x00FFFFFF);
    }
  }
  return EncodeBmp(surface);
}

// Bytes handed out in small pieces, so that the write itself has many steps to be killed at.
class Pieces final : public FileContents {
 public:
  explicit Pieces(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  [[nodiscard]] bool WriteTo(const PieceWriter& write) const override {
    for (std::size_t at = 0; at < bytes_.size(); at += 2048) {
      const std::size_t n = std::min<std::size_t>(2048, bytes_.size() - at);
      if (!write(std::span(bytes_).subspan(at, n))) return false;
    }
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

int g_steps_left = 0;
void KillAtTheStep() {
  if (--g_steps_left == 0) ::raise(SIGKILL);
}

// Runs work in a child process as the account, with its own temporary folder. The child's
// exit status, or 128 + the signal that ended it.
int RunAs(const Account& account, const fs::path& temp, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::alarm(20);
    if (::geteuid() == 0 && account.uid != 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(account.gid) != 0 ||
         ::setuid(account.uid) != 0)) {
      ::_exit(90);
    }
    ::setenv("TMPDIR", temp.c_str(), 1);
    int code = 91;
    try {
      code = work();
    } catch (...) {
      code = 92;
    }
    ::_exit(code);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// Where the saved file stands.
enum class Place : std::uint8_t { kPlain, kHardLink, kOtherOwner, kFolderWithoutCreateRight };

struct Case {
  const char* name;
  Place place;
  bool saver_is_nobody;  // else root, where the tests run as root
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class KilledSave : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const bool root = ::geteuid() == 0;
    saver_ = Account{::geteuid(), ::getegid()};
    if (GetParam().saver_is_nobody || GetParam().place == Place::kOtherOwner) {
      if (!root) GTEST_SKIP() << "not running as root: cannot act as another user";
      const std::optional<Account> nobody = Nobody();
      if (!nobody) GTEST_SKIP() << "no user 'nobody'";
      nobody_ = *nobody;
      if (GetParam().saver_is_nobody) saver_ = *nobody;
    }
    base_ = fs::temp_directory_path() /
            ("killed-save-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(base_);
    fs::create_directories(base_);
    ::chmod(base_.c_str(), 0755);
    folder_ = base_ / "cards";
    temp_ = base_ / "temp";
    fs::create_directories(folder_);
    fs::create_directories(temp_);
    if (root) {
      ASSERT_EQ(::chown(folder_.c_str(), saver_.uid, saver_.gid), 0);
      ASSERT_EQ(::chown(temp_.c_str(), saver_.uid, saver_.gid), 0);
    }
  }
  void TearDown() override {
    if (base_.empty()) return;
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::all, ignored);
    fs::remove_all(base_, ignored);
  }

  // Puts the old picture in place as the case says; the names the folder then holds.
  std::vector<std::string> PlaceOldPicture() {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::all, ignored);
    for (const std::string& name : NamesIn(folder_)) fs::remove(folder_ / name);
    WriteBytes(card_, old_);
    std::vector<std::string> names{"card.bmp"};
    Account owner = saver_;
    if (GetParam().place == Place::kOtherOwner) owner = saver_.uid == 0 ? nobody_ : Account{0, 0};
    if (::geteuid() == 0) {
      EXPECT_EQ(::chown(card_.c_str(), owner.uid, owner.gid), 0);
    }
    owner_ = owner.uid;
    ::chmod(card_.c_str(), GetParam().place == Place::kOtherOwner ? 0666 : 0644);
    if (GetParam().place == Place::kHardLink) {
      fs::create_hard_link(card_, folder_ / "same card.bmp");
      names.emplace_back("same card.bmp");
    }
    if (GetParam().place == Place::kFolderWithoutCreateRight) ::chmod(folder_.c_str(), 0555);
    inode_ = Inode();
    return names;
  }

  [[nodiscard]] struct stat Stat() const {
    struct stat info {};
    EXPECT_EQ(::stat(card_.c_str(), &info), 0);
    return info;
  }
  [[nodiscard]] ino_t Inode() const { return Stat().st_ino; }

  // Saves the new picture, killed at the step'th step (0: not killed).
  int Save(const std::vector<std::uint8_t>& bytes, int step) const {
    return RunAs(saver_, temp_, [&] {
      g_steps_left = step;
      SetSaveStepHookForTests(step > 0 ? KillAtTheStep : nullptr);
      WriteFileReplacing(card_.string(), Pieces(bytes));
      return 0;
    });
  }

  // Opens the card as the program does: 0 with the old picture, 1 with the new one, else 2.
  int Open() const {
    return RunAs(saver_, temp_, [&] {
      TBitmap bitmap;
      bitmap.LoadFromFile(card_.string());
      const std::vector<std::uint8_t> seen = EncodeBmp(bitmap.Surface());
      if (seen == old_) return 0;
      if (seen == new_) return 1;
      return 2;
    });
  }

  Account saver_{};
  Account nobody_{};
  fs::path base_, folder_, temp_;
  fs::path card_ = fs::path();
  ino_t inode_ = 0;
  uid_t owner_ = 0;
  const std::vector<std::uint8_t> old_ = Picture(40, 30, 1);
  const std::vector<std::uint8_t> new_ = Picture(120, 120, 2);
  const std::vector<std::uint8_t> newer_ = Picture(20, 20, 3);
};

TEST_P(KilledSave, LeavesTheOldOrTheNewPictureAndNothingAfterTheNextSave) {
  card_ = folder_ / "card.bmp";
  int kills = 0;
  for (int step = 1; step < 200; ++step) {
    SCOPED_TRACE(::testing::Message() << "killed at step " << step);
    const std::vector<std::string> names = PlaceOldPicture();
    const int outcome = Save(new_, step);
    if (outcome == 0) break;  // the save had fewer steps
    ASSERT_EQ(outcome, 128 + SIGKILL) << "the save failed otherwise";
    ++kills;
    const int opened = Open();
    ASSERT_TRUE(opened == 0 || opened == 1) << "the name holds neither picture: " << opened;
    const std::vector<std::uint8_t> now = ReadBytes(card_);
    EXPECT_TRUE(now == old_ || now == new_) << "the open left neither picture on the disk";
    // The file stays what it was: the same file under both names, its owner kept.
    if (GetParam().place != Place::kPlain) {
      EXPECT_EQ(Inode(), inode_);
    }
    EXPECT_EQ(Stat().st_uid, owner_);
    if (GetParam().place == Place::kHardLink) {
      EXPECT_EQ(ReadBytes(folder_ / "same card.bmp"), now);
    }
    ASSERT_EQ(Save(newer_, 0), 0);
    EXPECT_EQ(ReadBytes(card_), newer_);
    EXPECT_EQ(NamesIn(folder_), names);
    EXPECT_EQ(NamesIn(temp_), std::vector<std::string>{});
  }
  RecordProperty("kill_points", kills);
  // Every stage was met: the temporary, the pieces, the syncs, the rename or the copy.
  EXPECT_GE(kills, 20);
}

INSTANTIATE_TEST_SUITE_P(
    Places, KilledSave,
    ::testing::Values(Case{"PlainFile", Place::kPlain, false},
                      Case{"HardLink", Place::kHardLink, false},
                      Case{"HardLinkSavedByAUser", Place::kHardLink, true},
                      Case{"FileOfAnotherOwner", Place::kOtherOwner, false},
                      Case{"FileOfRootSavedByAUser", Place::kOtherOwner, true},
                      Case{"FolderWithoutCreateRight", Place::kFolderWithoutCreateRight, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A save in place killed halfway through its write, the file named relative
// to the working folder: the next save of another file in that folder, from another working
// folder, writes the old contents back and removes the copy.
TEST(KilledSaveInPlace, IsUndoneByTheNextSaveOfAnotherFileInItsFolder) {
  const fs::path folder = testsupport::FreshTempFolder("copy-left");
  const Account me{::geteuid(), ::getegid()};
  const std::vector<std::uint8_t> old_bytes = Picture(40, 30, 5);
  const std::vector<std::uint8_t> new_bytes = Picture(120, 120, 6);
  bool met = false;
  for (int step = 1; step < 100 && !met; ++step) {
    for (const std::string& name : NamesIn(folder)) fs::remove(folder / name);
    WriteBytes(folder / "card.bmp", old_bytes);
    fs::create_hard_link(folder / "card.bmp", folder / "link.bmp");
    const int outcome = RunAs(me, folder, [&] {
      if (::chdir(folder.c_str()) != 0) return 93;
      g_steps_left = step;
      SetSaveStepHookForTests(KillAtTheStep);
      WriteFileReplacing("card.bmp", Pieces(new_bytes));
      return 0;
    });
    ASSERT_TRUE(outcome == 128 + SIGKILL || outcome == 0) << outcome;
    const std::vector<std::string> names = NamesIn(folder);
    // Killed with the copy made and the file already half written.
    met = std::any_of(names.begin(), names.end(),
                      [](const std::string& n) { return n.rfind(".pintora-old-", 0) == 0; }) &&
          ReadBytes(folder / "card.bmp") != old_bytes;
  }
  ASSERT_TRUE(met) << "no kill left a half-written file and the copy of its old contents";
  ASSERT_EQ(RunAs(me, folder,
                  [&] {
                    if (::chdir("/") != 0) return 93;
                    WriteFileReplacing((folder / "other.bmp").string(), Pieces(new_bytes));
                    return 0;
                  }),
            0);
  EXPECT_EQ(ReadBytes(folder / "card.bmp"), old_bytes);
  EXPECT_EQ(ReadBytes(folder / "link.bmp"), old_bytes);
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"card.bmp", "link.bmp", "other.bmp"}));
  fs::remove_all(folder);
}

// Saves new_bytes over the hard-linked card (old_bytes) in a child killed at each step in turn
// until one leaves the card half written beside the copy of its old contents; that copy's
// name, or "" when no step did.
std::string KillHalfway(const fs::path& folder, const fs::path& card,
                        const std::vector<std::uint8_t>& old_bytes,
                        const std::vector<std::uint8_t>& new_bytes) {
  for (int step = 1; step < 100; ++step) {
    for (const std::string& name : NamesIn(folder)) fs::remove(folder / name);
    WriteBytes(card, old_bytes);
    fs::create_hard_link(card, folder / "link.bmp");
    const int outcome = RunAs({::geteuid(), ::getegid()}, folder, [&] {
      g_steps_left = step;
      SetSaveStepHookForTests(KillAtTheStep);
      WriteFileReplacing(card.string(), Pieces(new_bytes));
      return 0;
    });
    if (outcome != 128 + SIGKILL) return {};
    if (ReadBytes(card) == old_bytes) continue;
    for (const std::string& name : NamesIn(folder)) {
      if (name.rfind(".pintora-old-", 0) == 0) return name;
    }
  }
  return {};
}

// While the copy of a file's old contents is locked, a save is still writing the file: an open
// then leaves both alone, and once the lock is gone the open writes the old contents back.
TEST(KilledSaveInPlace, CopyInUseIsLeftAlone) {
  const fs::path folder = testsupport::FreshTempFolder("copy-in-use");
  const fs::path card = folder / "card.bmp";
  const std::vector<std::uint8_t> old_bytes = Picture(40, 30, 7);
  const std::string copy = KillHalfway(folder, card, old_bytes, Picture(120, 120, 8));
  ASSERT_FALSE(copy.empty()) << "no kill left a half-written file and its copy";
  const std::vector<std::uint8_t> half = ReadBytes(card);
  const int lock = ::open((folder / copy).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  RestoreInterruptedSave(card.string());
  EXPECT_EQ(ReadBytes(card), half);
  EXPECT_TRUE(fs::exists(folder / copy));
  ::close(lock);
  RestoreInterruptedSave(card.string());
  EXPECT_EQ(ReadBytes(card), old_bytes);
  EXPECT_FALSE(fs::exists(folder / copy));
  fs::remove_all(folder);
}

// The readers that take a file whole (metafiles) put the old contents back first as well, and
// so does a save of the same file under its other name.
TEST(KilledSaveInPlace, IsUndoneByEveryWayOfReadingOrSavingTheFile) {
  const fs::path folder = testsupport::FreshTempFolder("undone");
  const fs::path card = folder / "card.bmp";
  const std::vector<std::uint8_t> old_bytes = Picture(40, 30, 9);
  const std::vector<std::uint8_t> new_bytes = Picture(120, 120, 10);
  ASSERT_FALSE(KillHalfway(folder, card, old_bytes, new_bytes).empty());
  EXPECT_EQ(ReadWholeFile(card.string()), old_bytes);
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"card.bmp", "link.bmp"}));

  ASSERT_FALSE(KillHalfway(folder, card, old_bytes, new_bytes).empty());
  // Through the other name: the copy found by the file's identity is written back before this
  // save keeps its own copy, so the save starts from the old contents.
  const std::vector<std::uint8_t> newer = Picture(10, 10, 11);
  WriteFileReplacing((folder / "link.bmp").string(), newer);
  EXPECT_EQ(ReadBytes(card), newer);
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"card.bmp", "link.bmp"}));
  fs::remove_all(folder);
}

// Leftovers in a folder: what the next save there removes, and what it leaves to others.
TEST(StaleTemporaries, OnlyUnlockedOnesOfProcessesThatAreGoneAreRemoved) {
  const fs::path folder = testsupport::FreshTempFolder("stale-temporaries");
  // A process number that is free: a child that has ended and been waited for.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string me = std::to_string(::getpid());
  struct Leftover {
    std::string name;
    bool locked;
    bool removed;
    int days_old = 0;
    bool nobodys = false;  // owned by another user
  };
  const std::string dead = std::to_string(gone);
  const std::vector<Leftover> leftovers = {
      {".pintora-save-" + dead + "-a1B2c3", false, true},
      {".pintora-save-" + me + "-d4E5f6", false, false},    // its process still runs
      {".pintora-save-" + me + "-j1K2l3", false, true, 2},  // a day old: the number was reused
      {".pintora-save-" + dead + "-g7H8i9", true, false},   // in use
      {".pintora-save-" + dead + "-m4N5o6", false, false, 0, true},  // another user's
      {".pintora-save-" + dead + "-short", false, false},            // not our pattern
      {".picture-Ab12Cd", false, false},                             // another program's
      {".card.bmp.swp", false, false},
  };
  const passwd* nobody = ::getpwnam("nobody");
  std::vector<int> locks;
  for (const Leftover& leftover : leftovers) {
    const fs::path path = folder / leftover.name;
    WriteBytes(path, {1, 2, 3});
    if (leftover.locked) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
      locks.push_back(fd);
    }
    if (leftover.days_old != 0) {
      fs::last_write_time(
          path, fs::file_time_type::clock::now() - std::chrono::hours(24 * leftover.days_old));
    }
    if (leftover.nobodys) {
      if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "cannot give a file to nobody";
      ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
  }
  WriteFileReplacing((folder / "card.bmp").string(), std::vector<std::uint8_t>{7, 8});
  for (const Leftover& leftover : leftovers) {
    EXPECT_EQ(fs::exists(folder / leftover.name), !leftover.removed) << leftover.name;
  }
  for (const int fd : locks) ::close(fd);
  EXPECT_EQ(ReadBytes(folder / "card.bmp"), (std::vector<std::uint8_t>{7, 8}));
  fs::remove_all(folder);
}

// A link whose target does not exist yet: the save creates the target and keeps the link.
TEST(SaveThroughALink, DanglingLinkGetsItsTargetCreated) {
  const fs::path folder = testsupport::FreshTempFolder("dangling-link");
  fs::create_directories(folder / "real");
  const struct {
    const char* link_to;
    const char* created;
  } cases[] = {{"real/card.bmp", "real/card.bmp"}, {"chain.bmp", "real/chained.bmp"}};
  fs::create_symlink("real/chained.bmp", folder / "chain.bmp");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link_to);
    const fs::path link = folder / "link.bmp";
    fs::remove(link);
    fs::create_symlink(c.link_to, link);
    const std::vector<std::uint8_t> bytes = Picture(3, 2, 4);
    WriteFileReplacing(link.string(), bytes);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(folder / c.created), bytes);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace graphics
