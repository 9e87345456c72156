// The standard card's lookup: the working directory first, then the data folder installed beside
// the program, and the relative path when neither has it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "standard_card.h"

namespace {

namespace fs = std::filesystem;

// Builds a folder tree of its own for each test, with an empty home as the working directory and
// prefix/bin as the program folder, and checks which path StandardCardFile returns as card files
// are added. Relative paths in the tests resolve against home, while the installed card hangs off
// prefix.
class StandardCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("standard-card-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown leaves its folder behind, and a card still lying there
    // would be found by a test that expects none.
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "prefix" / "bin");
    old_ = fs::current_path();
    fs::current_path(root_ / "home");
  }
  void TearDown() override {
    // The working directory must leave the tree before it is deleted, or the next SetUp would ask
    // for a current path that no longer exists.
    fs::current_path(old_);
    fs::remove_all(root_);
  }
  static void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "BM";
  }
  [[nodiscard]] fs::path Program() const { return root_ / "prefix" / "bin"; }
  [[nodiscard]] fs::path Installed() const {
    return root_ / "prefix" / "share" / "pintora" / "Data" / "Land1" / "Edit1.bmp";
  }

  fs::path root_;
  fs::path old_;
};

TEST_F(StandardCardTest, TheWorkingDirectoryComesFirst) {
  Touch("Data/Land1/Edit1.bmp");
  Touch(Installed());
  EXPECT_EQ(pintora::StandardCardFile(Program()), "Data/Land1/Edit1.bmp");
}

TEST_F(StandardCardTest, AProgramStartedElsewhereFindsTheInstalledCard) {
  Touch(Installed());
  // Paths compare element by element, so a result still holding "bin/.." would not match.
  EXPECT_EQ(fs::path(pintora::StandardCardFile(Program())), Installed().lexically_normal());
  // A Data folder without the card does not hide the installed one.
  fs::create_directories("Data/Land1");
  EXPECT_EQ(fs::path(pintora::StandardCardFile(Program())), Installed().lexically_normal());
}

TEST_F(StandardCardTest, WithoutEitherTheRelativePathIsReportedMissing) {
  EXPECT_EQ(pintora::StandardCardFile(Program()), "Data/Land1/Edit1.bmp");
  EXPECT_EQ(pintora::StandardCardFile({}), "Data/Land1/Edit1.bmp");
}

TEST_F(StandardCardTest, TheProgramFolderIsWhereTheTestProgramLies) {
  const fs::path folder = pintora::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // Holds only while the test program is built under the name editor_tests.
  EXPECT_TRUE(fs::exists(folder / "editor_tests"));
}

}  // namespace
