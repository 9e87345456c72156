/*
 * Turns an indexed icon into PNG files, one for each size in kDesktopIconSizes. WriteDesktopIcons
 * drives the work: ScaleIcon makes RGBA rows whose colours are not multiplied by their opacity,
 * EncodePng compresses them and wraps them in chunks, and the bytes go to disk. The sizes share no
 * state. An empty byte vector is how a compression failure reaches the writer.
 */
#include "desktop_icons.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <system_error>

namespace asset_gen {
namespace {

constexpr int kSamples = 8;  // per axis and target pixel

// Most significant byte first, the order PNG requires for lengths, dimensions and CRCs.
void Put32(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(Bytes& out, const char (&type)[5], const Bytes& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length, which counts only the data and stays outside the CRC.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and the data.
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

Bytes ScaleIcon(const IndexedImage& icon, int size) {
  Bytes rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::array<int, 4> sum{};  // red, green, blue weighted by opacity; opacity
      // At size 48 from a 32-pixel icon, target pixel 1 takes samples 0 to 3 from source pixel 0
      // and 4 to 7 from source pixel 1, an even blend.
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // The sample's position in source pixels, at the centre of its sub-cell.
          const int px = ((x * kSamples + sx) * 2 + 1) * icon.width() / (2 * kSamples * size);
          const int py = ((y * kSamples + sy) * 2 + 1) * icon.height() / (2 * kSamples * size);
          if (icon.IsTransparent(px, py)) continue;
          const Rgb c = kPalette16[icon.At(px, py)];
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
          sum[3] += 1;
        }
      }
      std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      // Dividing by the opaque count alone keeps edges from darkening. With no opaque sample the
      // pixel's colour stays zero.
      if (sum[3] > 0) {
        for (int i = 0; i < 3; ++i)
          pixel[i] = static_cast<std::uint8_t>((sum[i] + sum[3] / 2) / sum[3]);
      }
      // Rounded to the nearest value: 32 opaque samples of 64 give (8160 + 32) / 64 = 128.
      pixel[3] = static_cast<std::uint8_t>((sum[3] * 255 + kSamples * kSamples / 2) /
                                           (kSamples * kSamples));
    }
  }
  return rgba;
}

Bytes EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
  // Each row is preceded by its filter type, 0 (none).
  Bytes raw;
  raw.reserve(static_cast<std::size_t>(height) * (width * 4 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = rgba.subspan(static_cast<std::size_t>(y) * width * 4, width * 4);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  Bytes packed(packed_size);
  if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) !=
      Z_OK) {
    return {};
  }
  // compress2 has replaced the upper bound with the real length.
  packed.resize(packed_size);

  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, plain
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

bool WriteDesktopIcons(const std::filesystem::path& root, const std::string& name,
                       const IndexedImage& icon) {
  bool ok = true;
  for (int size : kDesktopIconSizes) {
    const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path folder = root / "hicolor" / dimensions / "apps";
    std::error_code error;
    // A folder that can't be created shows up below as a stream that fails to open.
    std::filesystem::create_directories(folder, error);
    const Bytes png = EncodePng(size, size, ScaleIcon(icon, size));
    std::ofstream out(folder / (name + ".png"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the stream, so the test below also catches late write errors.
    out.close();
    ok &= !png.empty() && static_cast<bool>(out);
  }
  return ok;
}

}  // namespace asset_gen
