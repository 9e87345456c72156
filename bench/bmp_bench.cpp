// Decode and encode of an 8000 x 8000 24-bit BMP: ours against stb_image / stb_image_write and
// Qt's QImage in the same run. The ratio that matters is decode time of stb_image over ours
// (goal: at least 1.5).
#include <benchmark/benchmark.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "graphics/bmp_reader.h"
#include "graphics/bmp_writer.h"

namespace {

constexpr std::int32_t kSide = 8000;

// A card-like picture: areas of one colour with noise, so no coder gets a trivial input.
const gdi::Surface& Picture() {
  static const gdi::Surface picture = [] {
    gdi::Surface s(kSide, kSide);
    std::mt19937 random(8000);
    for (std::int32_t y = 0; y < kSide; ++y) {
      gdi::Pixel* row = s.MutableRow(y);
      for (std::int32_t x = 0; x < kSide; ++x) {
        row[x] =
            (gdi::Pixel(x / 64 * 37 + y / 64 * 11) * 0x010305 + (random() & 0x0F0F0F)) & 0x00FFFFFF;
      }
    }
    return s;
  }();
  return picture;
}

const std::vector<std::uint8_t>& File() {
  static const std::vector<std::uint8_t> file = graphics::EncodeBmp(Picture());
  return file;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(File().size()));
}

void BM_DecodeOurs(benchmark::State& state) {
  for (auto _ : state) {
    graphics::Result<gdi::Surface> decoded = graphics::DecodeBmp(File());
    if (!decoded.ok()) state.SkipWithError("refused");
    benchmark::DoNotOptimize(decoded.value().Row(0));
  }
  SetBytes(state);
}

void BM_DecodeStbImage(benchmark::State& state) {
  for (auto _ : state) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(File().data(), int(File().size()), &w, &h, &channels, 0);
    if (pixels == nullptr) state.SkipWithError("refused");
    benchmark::DoNotOptimize(pixels);
    stbi_image_free(pixels);
  }
  SetBytes(state);
}

void BM_DecodeQImage(benchmark::State& state) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(File().data()),
                                                   qsizetype(File().size()));
  QImageReader::setAllocationLimit(0);  // the picture is beyond Qt's default 128 MiB
  for (auto _ : state) {
    QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull()) state.SkipWithError("refused");
    benchmark::DoNotOptimize(image.constBits());
  }
  SetBytes(state);
}

void BM_EncodeOurs(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t> file = graphics::EncodeBmp(Picture());
    benchmark::DoNotOptimize(file.data());
  }
  SetBytes(state);
}

void BM_EncodeStbImageWrite(benchmark::State& state) {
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
    file.reserve(File().size());
    stbi_write_bmp_to_func(
        [](void* context, void* data, int size) {
          auto* out = static_cast<std::vector<std::uint8_t>*>(context);
          const auto* bytes = static_cast<const std::uint8_t*>(data);
          out->insert(out->end(), bytes, bytes + size);
        },
        &file, kSide, kSide, 3, rgb.data());
    benchmark::DoNotOptimize(file.data());
  }
  SetBytes(state);
}

void BM_EncodeQImage(benchmark::State& state) {
  // Qt's encoder reads one block: the picture's rows copied into it, outside the timing.
  QImage image(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y)
    std::memcpy(image.scanLine(y), Picture().Row(y), std::size_t(kSide) * 4);
  for (auto _ : state) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    benchmark::DoNotOptimize(bytes.data());
  }
  SetBytes(state);
}

BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeStbImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeQImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EncodeOurs)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EncodeStbImageWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EncodeQImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The console report, then each peer's time over ours from the same run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name();
      name = name.substr(0, name.find('/'));
      times_[name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ratio = [&](const char* peer, const char* ours) {
      if (times_.count(peer) == 0 || times_.count(ours) == 0) return;
      std::printf("%-24s / %-14s = %.2f\n", peer, ours, times_[peer] / times_[ours]);
    };
    ratio("BM_DecodeStbImage", "BM_DecodeOurs");
    ratio("BM_DecodeQImage", "BM_DecodeOurs");
    ratio("BM_EncodeStbImageWrite", "BM_EncodeOurs");
    ratio("BM_EncodeQImage", "BM_EncodeOurs");
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
