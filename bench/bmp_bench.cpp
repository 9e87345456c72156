// Decode and encode of 8000 x 8000 BMP files: ours against stb_image / stb_image_write and Qt's
// QImage in the same run, in every depth, and the peak memory of opening a 24-bit file. After
// the console report come the ratios, each from the median of the repetitions:
//   decode, every depth stb reads: stb_image / ours at least 2 (24 bits: at least 4, end to
//     end from the file's bytes to the surface);
//   decode, run-length: QImage / ours at least 1;
//   encode: stb_image_write / ours at least 3, ours / writing the bytes at most 2;
//   opening a 24-bit file: peak memory at most the surface plus 10%;
//   saving the 8000 x 8000 card (TBitmap::SaveToFile, synced to the disk): at most 1.5 times
//     `cp` of a file of the same size into the same folder, shown also against `cp` followed
//     by a sync of the copy; peak memory of the save at most 16 MB over the open card.
// The saves go to BMP_BENCH_FOLDER (default /tmp).
// QImage keeps 1, 4 and 8-bit pictures (run-length ones too) as indices, a quarter of the
// bytes or less that the others write; stb_image writes three bytes per pixel, we write four.
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bmp_bench_files.h"
#include "gdi/pixel_memory.h"
#include "graphics/bitmap.h"
#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"
#include "graphics/file_io.h"

namespace {

using bench::BmpForm;
using bench::File;
using bench::kSide;
using bench::Picture;

constexpr int kRepetitions = 5;
constexpr double kMinTime = 0.5;

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void DecodeOurs(benchmark::State& state, BmpForm form, int threads) {
  const std::vector<std::uint8_t>& file = File(form);
  for (auto _ : state) {
    graphics::Result<gdi::Surface> decoded = graphics::DecodeBmp(file, threads);
    if (!decoded.ok()) {
      state.SkipWithError(decoded.error().detail.c_str());
      break;
    }
    benchmark::DoNotOptimize(decoded.value().Row(0));
  }
  SetBytes(state, file.size());
}

void DecodeStbImage(benchmark::State& state, BmpForm form) {
  const std::vector<std::uint8_t>& file = File(form);
  for (auto _ : state) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &channels, 0);
    if (pixels == nullptr) {
      state.SkipWithError("refused");
      break;
    }
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
  SetBytes(state, file.size());
}

void DecodeQImage(benchmark::State& state, BmpForm form) {
  const std::vector<std::uint8_t>& file = File(form);
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
  for (auto _ : state) {
    QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull()) {
      state.SkipWithError("refused");
      break;
    }
    benchmark::DoNotOptimize(image.constBits());
  }
  SetBytes(state, file.size());
}

// The 24-bit file on disk (in the page cache after its first reading), removed at the end.
const std::string& FilePath() {
  static const std::string path = [] {
    const std::string p = "/tmp/bmp_bench_" + std::to_string(::getpid()) + ".bmp";
    std::ofstream out(p, std::ios::binary);
    const std::vector<std::uint8_t>& file = File(BmpForm::k24);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return p;
  }();
  return path;
}

// Opening the file as the editor does, against reading it whole first, and stb_image's own.
void OpenOurs(benchmark::State& state) {
  for (auto _ : state) {
    graphics::TBitmap bitmap;
    bitmap.LoadFromFile(FilePath());
    benchmark::DoNotOptimize(bitmap.Surface().Row(0));
  }
  SetBytes(state, File(BmpForm::k24).size());
}

void OpenWholeFile(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<std::uint8_t> bytes = graphics::ReadWholeFile(FilePath());
    graphics::Result<gdi::Surface> decoded = graphics::DecodeBmp(bytes);
    benchmark::DoNotOptimize(decoded.value().Row(0));
  }
  SetBytes(state, File(BmpForm::k24).size());
}

std::size_t EncodedSize();

// Where the saves go, and the copy cp makes there.
std::string SaveFolder() {
  const char* folder = std::getenv("BMP_BENCH_FOLDER");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

std::string SavedPath(const char* who) {
  return SaveFolder() + "/bmp_bench_" + std::to_string(::getpid()) + "_" + who + ".bmp";
}

// The card saved as the editor saves it, over the file of the previous iteration.
void SaveOurs(benchmark::State& state) {
  graphics::TBitmap bitmap;
  bitmap.LoadFromFile(FilePath());
  const std::string target = SavedPath("ours");
  for (auto _ : state) bitmap.SaveToFile(target);
  SetBytes(state, EncodedSize());
  std::remove(target.c_str());
}

// cp of a file of the same size, over the copy of the previous iteration; with sync, the copy
// then synced to the disk as the save syncs its file.
void SaveCp(benchmark::State& state, bool sync) {
  const std::string target = SavedPath(sync ? "cp_sync" : "cp");
  const std::string command = "cp '" + FilePath() + "' '" + target + "'" +
                              (sync ? " && sync '" + target + "'" : std::string());
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("cp failed");
      break;
    }
  }
  SetBytes(state, EncodedSize());
  std::remove(target.c_str());
}

void OpenStbImage(benchmark::State& state) {
  for (auto _ : state) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(FilePath().c_str(), &w, &h, &channels, 0);
    if (pixels == nullptr) {
      state.SkipWithError("refused");
      break;
    }
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
  SetBytes(state, File(BmpForm::k24).size());
}

std::size_t EncodedSize() {
  return graphics::EncodedBmpSize(Picture(), graphics::BmpLayout{});
}

// Pages of a fresh buffer: huge pages asked for, as the writer asks for them when it grows a
// vector, or small ones, as a buffer from elsewhere (a clipboard offer's) may come.
enum class Pages { kHuge, kSmall };

std::unique_ptr<std::uint8_t[]> FreshBuffer(std::size_t size, Pages pages) {
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[size]);
  if (pages == Pages::kHuge) gdi::AdviseHugePages(out.get(), size);
  return out;
}

// The form a save uses: a std::vector, which the writer grows on huge pages.
void EncodeOurs(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t> file = graphics::EncodeBmp(Picture());
    benchmark::DoNotOptimize(file.data());
  }
  SetBytes(state, EncodedSize());
}

// Into a buffer fresh from the allocator, which is never zero-filled.
void EncodeOursInto(benchmark::State& state, Pages pages, int threads) {
  const std::size_t size = EncodedSize();
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> out = FreshBuffer(size, pages);
    graphics::EncodeBmpInto(Picture(), graphics::BmpLayout{}, std::span(out.get(), size), threads);
    benchmark::DoNotOptimize(out.get());
  }
  SetBytes(state, size);
}

// The bound: writing the file's bytes into a buffer fresh from the allocator.
void WriteTheBytes(benchmark::State& state, Pages pages) {
  const std::size_t size = EncodedSize();
  for (auto _ : state) {
    std::unique_ptr<std::uint8_t[]> out = FreshBuffer(size, pages);
    std::memset(out.get(), 0x5A, size);
    benchmark::DoNotOptimize(out.get());
  }
  SetBytes(state, size);
}

void EncodeStbImageWrite(benchmark::State& state) {
  // stb_image_write takes packed RGB rows.
  std::vector<std::uint8_t> rgb(std::size_t(kSide) * kSide * 3);
  for (std::int32_t y = 0; y < kSide; ++y) {
    for (std::int32_t x = 0; x < kSide; ++x) {
      const gdi::Pixel p = Picture().At(x, y);
      std::uint8_t* q = &rgb[(std::size_t(y) * kSide + x) * 3];
      q[0] = std::uint8_t(p >> 16);
      q[1] = std::uint8_t(p >> 8);
      q[2] = std::uint8_t(p);
    }
  }
  for (auto _ : state) {
    std::vector<std::uint8_t> file;
    file.reserve(EncodedSize());
    stbi_write_bmp_to_func(
        [](void* context, void* data, int size) {
          auto* out = static_cast<std::vector<std::uint8_t>*>(context);
          const auto* bytes = static_cast<const std::uint8_t*>(data);
          out->insert(out->end(), bytes, bytes + size);
        },
        &file, kSide, kSide, 3, rgb.data());
    benchmark::DoNotOptimize(file.data());
  }
  SetBytes(state, EncodedSize());
}

void EncodeQImage(benchmark::State& state) {
  // The picture's bands in one block, copied before the timing, so that the peer reads one
  // image in place as it would from its own storage.
  QImage image(kSide, kSide, QImage::Format_RGB32);
  for (std::int32_t y = 0; y < kSide; ++y)
    std::memcpy(image.scanLine(y), Picture().Row(y), std::size_t(kSide) * 4);
  for (auto _ : state) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    benchmark::DoNotOptimize(bytes.data());
  }
  SetBytes(state, EncodedSize());
}

template <class F>
void Register(const std::string& name, F f) {
  benchmark::RegisterBenchmark(name.c_str(), f)
      ->Unit(benchmark::kMillisecond)
      ->MinTime(kMinTime)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true)
      ->UseRealTime();
}

void RegisterAll() {
  for (const BmpForm form : bench::kAllForms) {
    const std::string prefix = std::string("decode/") + bench::FormName(form) + "/";
    Register(prefix + "ours", [form](benchmark::State& s) { DecodeOurs(s, form, 0); });
    if (bench::StbReads(form)) {  // run-length data is decoded on one thread whatever the count
      Register(prefix + "ours_1_thread", [form](benchmark::State& s) { DecodeOurs(s, form, 1); });
    }
    if (bench::StbReads(form)) {
      Register(prefix + "stb_image", [form](benchmark::State& s) { DecodeStbImage(s, form); });
    }
    Register(prefix + "QImage", [form](benchmark::State& s) { DecodeQImage(s, form); });
  }
  Register("open/rgb24/ours", OpenOurs);
  Register("open/rgb24/whole_file", OpenWholeFile);
  Register("open/rgb24/stb_image", OpenStbImage);
  Register("encode/rgb24/ours", EncodeOurs);
  Register("encode/rgb24/ours_1_thread",
           [](benchmark::State& s) { EncodeOursInto(s, Pages::kHuge, 1); });
  Register("encode/rgb24/ours_small_pages",
           [](benchmark::State& s) { EncodeOursInto(s, Pages::kSmall, 0); });
  Register("encode/rgb24/write_the_bytes",
           [](benchmark::State& s) { WriteTheBytes(s, Pages::kHuge); });
  Register("encode/rgb24/write_the_bytes_small_pages",
           [](benchmark::State& s) { WriteTheBytes(s, Pages::kSmall); });
  Register("encode/rgb24/stb_image_write", EncodeStbImageWrite);
  Register("encode/rgb24/QImage", EncodeQImage);
  Register("save/rgb24/ours", SaveOurs);
  Register("save/rgb24/cp", [](benchmark::State& s) { SaveCp(s, false); });
  Register("save/rgb24/cp_and_sync", [](benchmark::State& s) { SaveCp(s, true); });
}

// The console report, then ratios of the median times from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Aggregate ||
          run.aggregate_name != "median") {
        continue;
      }
      medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nRatios of median times (%d repetitions):\n", kRepetitions);
    for (const BmpForm form : bench::kAllForms) {
      const std::string p = std::string("decode/") + bench::FormName(form) + "/";
      Ratio(p + "stb_image", p + "ours");
      Ratio(p + "QImage", p + "ours");
      Ratio(p + "ours_1_thread", p + "ours");
    }
    Ratio("open/rgb24/stb_image", "open/rgb24/ours");
    Ratio("open/rgb24/whole_file", "open/rgb24/ours");
    Ratio("encode/rgb24/stb_image_write", "encode/rgb24/ours");
    Ratio("encode/rgb24/QImage", "encode/rgb24/ours");
    Ratio("encode/rgb24/ours", "encode/rgb24/write_the_bytes");
    Ratio("encode/rgb24/ours_1_thread", "encode/rgb24/write_the_bytes");
    Ratio("encode/rgb24/ours_small_pages", "encode/rgb24/write_the_bytes_small_pages");
    Ratio("save/rgb24/ours", "save/rgb24/cp");
    Ratio("save/rgb24/ours", "save/rgb24/cp_and_sync");
  }

 private:
  void Ratio(const std::string& a, const std::string& b) {
    if (medians_.count(a) == 0 || medians_.count(b) == 0) return;
    std::printf("  %-30s / %-28s = %6.2f\n", a.c_str(), b.c_str(), medians_[a] / medians_[b]);
  }
  std::map<std::string, double> medians_;
};

// Peak memory is measured in a fresh process per way of opening, so that nothing this process
// holds counts: the child opens the file once and prints the peak of its own memory (VmHWM:
// the peak of its address space since exec, which its resource usage would not give, as that
// keeps the peak of the process image it replaced).
constexpr const char* kPeakFlag = "--open-once=";

int OpenOnce(const std::string& how, const std::string& path) {
  if (how == "ours") {
    graphics::TBitmap bitmap;
    bitmap.LoadFromFile(path);
    if (bitmap.Width() != kSide) return 1;
  } else if (how == "ours_and_save") {
    graphics::TBitmap bitmap;
    bitmap.LoadFromFile(path);
    const std::string target = SavedPath("peak");
    bitmap.SaveToFile(target);
    std::remove(target.c_str());
  } else if (how == "whole_file") {
    const std::vector<std::uint8_t> bytes = graphics::ReadWholeFile(path);
    if (!graphics::DecodeBmp(bytes).ok()) return 1;
  } else if (how == "stb_image") {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 0);
    const bool ok = pixels != nullptr && w == kSide;
    stbi_image_free(pixels);
    if (!ok) return 1;
  } else if (how != "nothing") {
    return 2;
  }
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) std::printf("%s\n", line.c_str() + 6);
  }
  return 0;
}

// The child's peak resident memory in bytes, or -1.
double PeakOfChild(const std::string& how, const std::string& path) {
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  const std::string command = std::string("'") + self + "' " + kPeakFlag + how + ":" + path;
  FILE* child = ::popen(command.c_str(), "r");
  if (child == nullptr) return -1;
  long kib = -1;
  if (std::fscanf(child, "%ld", &kib) != 1) kib = -1;
  if (::pclose(child) != 0) return -1;
  return kib < 0 ? -1 : double(kib) * 1024.0;
}

void ReportPeakMemory() {
  const std::string& path = FilePath();
  const double surface = double(kSide) * kSide * sizeof(gdi::Pixel);
  const double base = PeakOfChild("nothing", path);
  std::printf(
      "\nPeak memory opening the 24-bit file, over a process that opens nothing, per\n"
      "byte of the 256 MB surface:\n");
  for (const char* how : {"ours", "whole_file", "stb_image"}) {
    const double peak = PeakOfChild(how, path);
    if (peak < 0 || base < 0) {
      std::printf("  %-12s failed\n", how);
      continue;
    }
    std::printf("  %-12s %6.3f  (%.0f MiB)\n", how, (peak - base) / surface,
                (peak - base) / (1 << 20));
  }
  const double opened = PeakOfChild("ours", path);
  const double saved = PeakOfChild("ours_and_save", path);
  if (opened >= 0 && saved >= 0) {
    std::printf("\nPeak memory of saving the opened card, over opening it: %.1f MiB\n",
                (saved - opened) / (1 << 20));
  }
  std::remove(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  QImageReader::setAllocationLimit(0);  // the pictures are beyond Qt's default 128 MiB
  if (argc == 2 && std::strncmp(argv[1], kPeakFlag, std::strlen(kPeakFlag)) == 0) {
    const std::string rest = argv[1] + std::strlen(kPeakFlag);
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) return 2;
    try {
      return OpenOnce(rest.substr(0, colon), rest.substr(colon + 1));
    } catch (const std::exception&) {
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ReportPeakMemory();
  return 0;
}
