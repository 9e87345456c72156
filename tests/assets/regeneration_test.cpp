// The committed pictures are the generator's output, byte for byte; the library embeds them
// unchanged; and the build puts the standard card where the editor looks for it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "test_support.h"

namespace assets_test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty vector, not an error, so callers see a missing file
// as one without bytes.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file under `root`/images and `root`/Data, by path relative to `root`.
std::map<std::string, std::vector<std::uint8_t>> GeneratedFiles(const fs::path& root) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const char* folder : {"images", "Data"}) {
    // The directory iterator would throw on a missing folder; skipping it lets the caller's
    // comparison report the absent files by name.
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.is_regular_file()) {
        files[fs::relative(entry.path(), root).generic_string()] = ReadFile(entry.path());
      }
    }
  }
  return files;
}

TEST(Regeneration, GeneratorReproducesTheCommittedFiles) {
  // The process id keeps simultaneous runs apart; the removal that follows clears what an earlier
  // process with the same id may have left.
  const fs::path out = fs::temp_directory_path() / ("pintora-assets-" + std::to_string(getpid()));
  fs::remove_all(out);
  const std::string command = std::string("\"") + PINTORA_ASSET_GEN + "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto generated = GeneratedFiles(out);
  const auto committed = GeneratedFiles(PINTORA_ASSETS_SOURCE_DIR);
  // Both maps hold the file contents, so the folder can go before the assertions, which may leave
  // the test early.
  fs::remove_all(out);
  // If both maps were empty, the loops below would pass without comparing anything.
  ASSERT_FALSE(generated.empty());
  for (const auto& [path, bytes] : generated) {
    const auto it = committed.find(path);
    ASSERT_NE(it, committed.end()) << path << " is generated but not committed";
    EXPECT_TRUE(it->second == bytes)
        << path << " differs from the generator's output; build the target regenerate_assets";
  }
  // The loop above visits generated paths only, so a leftover committed file shows up here.
  for (const auto& [path, bytes] : committed) {
    EXPECT_TRUE(generated.contains(path)) << path << " is committed but no longer generated";
  }
}

TEST(Embedding, EveryFileIsEmbeddedUnchangedUnderItsName) {
  const fs::path images = fs::path(PINTORA_ASSETS_SOURCE_DIR) / "images";
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(images)) {
    const std::string name = entry.path().filename().string();
    const auto bytes = ReadFile(entry.path());
    const auto embedded = assets::AssetBytes(name);
    // The four-iterator form also compares lengths, so a truncated or missing asset fails unless
    // the file itself is empty.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), embedded.begin(), embedded.end())) << name;
    ++files;
  }
  // The loop goes from disk to library; the count catches an embedded asset that has no file in
  // the folder.
  EXPECT_EQ(assets::AssetNames().size(), files);
  EXPECT_TRUE(assets::AssetBytes("Image31.bmp").empty());
  EXPECT_TRUE(assets::AssetBytes("").empty());
}

TEST(Embedding, EveryListedNameIsEmbedded) {
  std::vector<std::string_view> names(assets::kPalettePictures.begin(),
                                      assets::kPalettePictures.end());
  names.insert(names.end(), assets::kGlyphs.begin(), assets::kGlyphs.end());
  names.insert(names.end(), {assets::kWindowIcon, assets::kWindowIconBitmap, assets::kMarkerIcon,
                             assets::kMarkerBitmap});
  for (std::string_view name : names) EXPECT_FALSE(assets::AssetBytes(name).empty()) << name;
  // Catches the opposite gap: an embedded asset that none of the lists names. It counts entries,
  // so a name listed twice would upset it.
  EXPECT_EQ(names.size(), assets::AssetNames().size());
}

TEST(StandardCard, IsA24BitCardCopiedNextToTheEditor) {
  const fs::path source = fs::path(PINTORA_ASSETS_SOURCE_DIR) / assets::kStandardCardPath;
  const fs::path copy = fs::path(PINTORA_EDITOR_BINARY_DIR) / assets::kStandardCardPath;
  const auto bytes = ReadFile(source);
  const auto card = ReadBmp(bytes);
  // Must stop the test on failure, because the lines below dereference the card.
  ASSERT_TRUE(card.has_value());
  EXPECT_EQ(card->bits, 24);
  EXPECT_EQ(card->width, 400);
  EXPECT_EQ(card->height, 300);
  EXPECT_TRUE(ReadFile(copy) == bytes) << copy << " is missing or stale";
}

}  // namespace
}  // namespace assets_test
