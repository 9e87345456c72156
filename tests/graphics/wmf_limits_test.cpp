// What the program writes as a metafile it reads back: at the reader's limits (records, file
// size, bitmap size) a recording is saved and opened again whole; one record or pixel beyond
// them, the save is refused with the create text and the old file stays byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/errors.h"
#include "graphics/metafile.h"
#include "graphics/metafile_records.h"
#include "graphics/wmf_reader.h"
#include "graphics/wmf_records.h"
#include "support/files.h"

namespace graphics {
namespace {

namespace fs = std::filesystem;

using testsupport::ReadBytes;
using testsupport::WriteBytes;

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

// A plain metafile (no placeable header) of count SetPixel records and the end record.
std::vector<std::uint8_t> FileOfPixels(std::size_t count) {
  std::vector<std::uint8_t> out;
  out.reserve(18 + count * 14 + 6);
  const std::size_t words = 9 + count * 7 + 3;
  for (const std::uint32_t v : {1u, 9u, 0x0300u, std::uint32_t(words & 0xFFFF),
                                std::uint32_t(words >> 16), 0u, 7u, 0u, 0u}) {
    Put16(out, v);
  }
  for (std::size_t i = 0; i < count; ++i) {
    for (const std::uint32_t v : {7u, 0u, std::uint32_t(wmf::kSetPixel), 0x00FFu, 0u,
                                  std::uint32_t(i % 100), std::uint32_t(i % 77)}) {
      Put16(out, v);
    }
  }
  for (const std::uint32_t v : {3u, 0u, 0u}) Put16(out, v);
  return out;
}

std::shared_ptr<MetafileContent> Frame() {
  auto content = std::make_shared<MetafileContent>();
  content->width = 100;
  content->height = 100;
  return content;
}

// A recording of count single pixels.
std::shared_ptr<const MetafileContent> RecordedPixels(std::size_t count) {
  auto content = Frame();
  content->records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    content->records.emplace_back(
        record::SetPixel{{std::int32_t(i % 100), std::int32_t(i % 77)}, 0x0000FF});
  }
  return content;
}

// A recording that draws a metafile file of count records.
std::shared_ptr<const MetafileContent> RecordedFile(std::size_t count) {
  TMetafile file;
  file.LoadFromStream(FileOfPixels(count));
  auto content = Frame();
  content->records.emplace_back(record::Play{file.Content(), {0, 0, 100, 100}});
  return content;
}

// A recording of copies of bitmaps of the given sizes.
std::shared_ptr<const MetafileContent> RecordedBitmaps(
    std::initializer_list<std::pair<std::int32_t, std::int32_t>> sizes) {
  auto content = Frame();
  for (const auto& [w, h] : sizes) {
    content->records.emplace_back(record::StretchBlt{
        {0, 0, 100, 100}, gdi::Surface(w, h, 0x00336699), {0, 0, w, h}, gdi::SRCCOPY});
  }
  return content;
}

// The records a file drawn into a recording costs beyond its own: the state it is played in
// around it, and the recording's frame.
std::size_t RecordsAroundAFile() {
  TMetafile written;
  written.SetContent(RecordedFile(1));
  std::vector<std::uint8_t> bytes;
  written.SaveToStream(bytes);
  return wmf::ReadWmf(bytes).value().records.size() - 1;
}

// The records a recording's frame costs: mapping mode, window origin and extent.
constexpr std::size_t kFrameRecords = 3;

struct LimitCase {
  const char* name;
  std::function<std::shared_ptr<const MetafileContent>()> make;
  bool fits;
  std::size_t records;  // read back, where it fits
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class MetafileLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(MetafileLimits, WrittenFilesReadBackOrTheSaveIsRefused) {
  const LimitCase& c = GetParam();
  const fs::path file = fs::temp_directory_path() /
                        ("metafile-limits-" + std::to_string(::getpid()) + "-" + c.name + ".wmf");
  const std::vector<std::uint8_t> old_file = FileOfPixels(3);
  WriteBytes(file, old_file);
  TMetafile metafile;
  metafile.SetContent(c.make());
  if (c.fits) {
    metafile.SaveToFile(file.string());
    TMetafile back;
    back.LoadFromFile(file.string());
    ASSERT_TRUE(back.Content() && back.Content()->file);
    EXPECT_EQ(back.Content()->file->records.size(), c.records);
    EXPECT_EQ(back.Content()->file->damage, wmf::Damage::kNone);
  } else {
    try {
      metafile.SaveToFile(file.string());
      ADD_FAILURE() << "saved a metafile its reader refuses";
    } catch (const EFCreateError& e) {
      EXPECT_EQ(e.Message(), "Datei " + file.string() + " kann nicht erstellt werden");
    }
    EXPECT_EQ(ReadBytes(file), old_file);
  }
  fs::remove(file);
}

const std::size_t kAroundAFile = RecordsAroundAFile();

INSTANTIATE_TEST_SUITE_P(
    Limits, MetafileLimits,
    ::testing::Values(
        LimitCase{"RecordsAtTheLimit",
                  [] { return RecordedPixels(wmf::kMaxRecords - kFrameRecords); }, true,
                  wmf::kMaxRecords},
        LimitCase{"OneRecordTooMany",
                  [] { return RecordedPixels(wmf::kMaxRecords - kFrameRecords + 1); }, false, 0},
        LimitCase{"FileDrawnAtTheLimit",
                  [] { return RecordedFile(wmf::kMaxRecords - kAroundAFile); }, true,
                  wmf::kMaxRecords},
        LimitCase{"FileOfTheLimitDrawn", [] { return RecordedFile(wmf::kMaxRecords); }, false, 0},
        LimitCase{"BitmapAtThePixelLimit",
                  [] {
                    return RecordedBitmaps({{4096, 4096}});
                  },
                  true, kFrameRecords + 1},
        LimitCase{"BitmapOneRowTooLarge",
                  [] {
                    return RecordedBitmaps({{4096, 4097}});
                  },
                  false, 0},
        LimitCase{"BitmapsLargerThanAFile",
                  [] {
                    return RecordedBitmaps({{4096, 4096}, {4096, 1400}});
                  },
                  false, 0}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace graphics
