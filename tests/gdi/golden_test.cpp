// Golden scenes: every golden/NAME.gdi is rendered by the script interpreter and compared in
// red, green and blue with golden/NAME.bmp, which the GDI oracle rendered from the same script.
// On a mismatch the rendered picture is written to the build folder as NAME.actual.bmp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "script.h"
#include "support/bmp.h"
#include "support/golden.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> GoldenScripts() {
  std::vector<fs::path> scripts;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(PINTORA_GOLDEN_DIR, ec))
    if (entry.path().extension() == ".gdi") scripts.push_back(entry.path());
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

class GoldenScene : public testing::TestWithParam<fs::path> {};

TEST_P(GoldenScene, MatchesTheOracle) {
  const fs::path script = GetParam();
  fs::path golden = script;
  golden.replace_extension(".bmp");
  const auto expected = testsupport::ReadBmp(golden);
  ASSERT_TRUE(expected.has_value()) << "no readable golden image " << golden;

  // `save` commands are checked but write nothing: only the final surface is compared.
  const gdiscript::Result result =
      gdiscript::RunFile(script, gdiscript::Options{gdiscript::SaveFiles::kSkip});
  ASSERT_TRUE(result.ok()) << result.error;

  const testsupport::ImageDifference diff = testsupport::CompareRgb(*expected, *result.surface);
  if (diff.differing_pixels != 0) {
    const fs::path actual =
        fs::path(PINTORA_GOLDEN_ACTUAL_DIR) / (script.stem().string() + ".actual.bmp");
    fs::create_directories(actual.parent_path());
    testsupport::WriteBmp(actual, *result.surface, result.bits_per_pixel);
    ADD_FAILURE() << script.filename().string() << ": " << diff.description << "; rendered "
                  << actual.string();
  }
}

std::string SceneName(const testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.stem().string();
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenScene, testing::ValuesIn(GoldenScripts()), SceneName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenScene);

// The scenes are committed beside this test: a folder moved or renamed must fail here rather
// than leave no scene to compare.
TEST(GoldenScenes, AreFound) {
  EXPECT_FALSE(GoldenScripts().empty()) << "no .gdi scenes in " << PINTORA_GOLDEN_DIR;
}

}  // namespace
