/*
 * Builds BMP files in memory, one per form, from fixed random seeds so that each run measures the
 * same bytes. File calls Make on the first request for a form and keeps the result. The palette,
 * 16-bit and run-length files are put together here: Headers writes the headers with zero sizes,
 * the rows follow from the bottom one up, and Finish fills the sizes in, so it has to come last.
 * The 24 and 32-bit files come from the project's own writer.
 */
#include "bmp_bench_files.h"

#include <map>
#include <random>

#include "graphics/bmp_writer.h"

namespace bench {
namespace {

// Little-endian, as BMP fields are; bits above the low 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// File and info header for a bottom-up picture; the sizes are patched in at the end.
std::vector<std::uint8_t> Headers(int bits, std::uint32_t compression,
                                  const std::vector<std::uint32_t>& table) {
  std::vector<std::uint8_t> out = {'B', 'M'};
  Put32(out, 0);  // file size
  Put32(out, 0);
  // Where the pixels start, after both headers and the palette: 54 without a palette, 14 + 40 +
  // 1024 = 1078 with 256 colours. Finish reads this field back.
  Put32(out, std::uint32_t(14 + 40 + 4 * table.size()));
  Put32(out, 40);
  Put32(out, kSide);
  Put32(out, kSide);
  Put16(out, 1);
  Put16(out, std::uint32_t(bits));
  Put32(out, compression);
  Put32(out, 0);  // image size
  Put32(out, 3780);
  Put32(out, 3780);
  Put32(out, std::uint32_t(table.size()));
  Put32(out, 0);
  for (std::uint32_t c : table) Put32(out, c);
  return out;
}

void Finish(std::vector<std::uint8_t>& file) {
  const auto size = std::uint32_t(file.size());
  // The image size is all that follows the pixel offset: the 16-bit file has 128000054 bytes, of
  // which 128000000 are pixels.
  const std::uint32_t image = size - (file[10] | file[11] << 8 | file[12] << 16);
  for (int i = 0; i < 4; ++i) {
    file[2 + i] = std::uint8_t(size >> (8 * i));
    file[34 + i] = std::uint8_t(image >> (8 * i));
  }
}

std::vector<std::uint32_t> Table(int colors) {
  std::vector<std::uint32_t> table;
  // The product wraps at 32 bits and the mask then clears the palette entry's reserved top byte.
  // The multiplier is odd, so the colours of one table are all different.
  for (int i = 0; i < colors; ++i) table.push_back(std::uint32_t(i) * 0x9E3779B1u & 0xFFFFFF);
  return table;
}

// Palette indices of the card-like picture: one in noise_one_in pixels is random.
std::vector<std::uint8_t> Indices(int colors, std::uint32_t noise_one_in) {
  std::vector<std::uint8_t> indices(std::size_t(kSide) * kSide);
  std::mt19937 random(8000);
  for (std::int32_t y = 0; y < kSide; ++y) {
    for (std::int32_t x = 0; x < kSide; ++x) {
      // Cells of 64 x 64 pixels: with 16 colours the first cell has index 0 and its right
      // neighbour 37 % 16 = 5.
      unsigned index = unsigned(x / 64 * 37 + y / 64 * 11);
      if (random() % noise_one_in == 0) index = random();
      indices[std::size_t(y) * kSide + std::size_t(x)] = std::uint8_t(index % unsigned(colors));
    }
  }
  return indices;
}

std::vector<std::uint8_t> Indexed(int bits) {
  const int colors = 1 << bits;
  std::vector<std::uint8_t> file = Headers(bits, 0, Table(colors));
  const std::vector<std::uint8_t> indices = Indices(colors, 4);
  // Rows are padded to whole 32-bit words: 1000 bytes at 1 bit, 4000 at 4 and 8000 at 8.
  const std::size_t stride = (std::size_t(kSide) * bits + 31) / 32 * 4;
  for (std::int32_t y = kSide - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (std::int32_t x = 0; x < kSide; ++x) {
      const unsigned index = indices[std::size_t(y) * kSide + std::size_t(x)];
      const std::size_t bit = std::size_t(x) * bits;
      // The leftmost pixel takes the highest bits: at 4 bits x = 0 is shifted by 4 and x = 1 by 0,
      // both into byte 0.
      row[bit / 8] = std::uint8_t(row[bit / 8] | index << (8 - bits - bit % 8));
    }
    file.insert(file.end(), row.begin(), row.end());
  }
  Finish(file);
  return file;
}

std::vector<std::uint8_t> Rgb555() {
  std::vector<std::uint8_t> file = Headers(16, 0, {});
  for (std::int32_t y = kSide - 1; y >= 0; --y) {
    const gdi::Pixel* row = Picture().Row(y);
    for (std::int32_t x = 0; x < kSide; ++x) {
      const gdi::Pixel p = row[x];
      // Keeps the top five bits of each channel: 0xFF8040 gives 31, 16 and 8, stored as 0x7E08. A
      // row is 16000 bytes, already a multiple of 4, so no padding is written.
      Put16(file, (p >> 19 & 0x1F) << 10 | (p >> 11 & 0x1F) << 5 | (p >> 3 & 0x1F));
    }
  }
  Finish(file);
  return file;
}

// Runs of one index, literal groups where no two neighbours repeat, an end of line per row.
std::vector<std::uint8_t> RunLength(int bits) {
  const int colors = 1 << bits;
  const bool four = bits == 4;
  std::vector<std::uint8_t> file = Headers(bits, four ? 2 : 1, Table(colors));
  const std::vector<std::uint8_t> indices = Indices(colors, 64);
  for (std::int32_t y = kSide - 1; y >= 0; --y) {
    const std::uint8_t* row = &indices[std::size_t(y) * kSide];
    std::int32_t x = 0;
    while (x < kSide) {
      std::int32_t run = 1;
      while (x + run < kSide && run < 255 && row[x + run] == row[x]) ++run;
      if (run >= 2) {
        file.push_back(std::uint8_t(run));
        file.push_back(std::uint8_t(four ? row[x] << 4 | row[x] : row[x]));
        x += run;
        continue;
      }
      // The group grows until the next pixel would start a run: in 5 7 8 9 9 it takes 5 7 8 and
      // leaves both nines to the next turn.
      std::int32_t literal = 1;
      while (x + literal < kSide && literal < 254 &&
             (x + literal + 1 >= kSide || row[x + literal] != row[x + literal + 1])) {
        ++literal;
      }
      // After a zero byte, the counts 0, 1 and 2 are escape codes (end of line, end of bitmap,
      // delta), so a group this short goes out as a run of one pixel and the rest is looked at
      // again.
      if (literal < 3) {
        file.push_back(1);
        file.push_back(std::uint8_t(four ? row[x] << 4 : row[x]));
        ++x;
        continue;
      }
      file.push_back(0);
      file.push_back(std::uint8_t(literal));
      std::size_t bytes = 0;
      for (std::int32_t i = 0; i < literal; i += four ? 2 : 1, ++bytes) {
        const unsigned hi = row[x + i];
        const unsigned lo = four && i + 1 < literal ? row[x + i + 1] : 0;
        file.push_back(std::uint8_t(four ? hi << 4 | lo : hi));
      }
      // Literal data must fill whole 16-bit words: five 4-bit indices take three bytes and one of
      // padding.
      if (bytes % 2 != 0) file.push_back(0);
      x += literal;
    }
    file.push_back(0);
    file.push_back(y == 0 ? 1 : 0);  // end of line, and of the bitmap after the top row
  }
  Finish(file);
  return file;
}

std::vector<std::uint8_t> Make(BmpForm form) {
  switch (form) {
    case BmpForm::k1:
      return Indexed(1);
    case BmpForm::k4:
      return Indexed(4);
    case BmpForm::k8:
      return Indexed(8);
    case BmpForm::k16:
      return Rgb555();
    case BmpForm::k24:
      return graphics::EncodeBmp(Picture());
    case BmpForm::k32: {
      std::vector<std::uint8_t> out;
      graphics::EncodeBmp(Picture(), {graphics::BmpDepth::k32, 3780}, out);
      return out;
    }
    case BmpForm::kRle4:
      return RunLength(4);
    case BmpForm::kRle8:
      return RunLength(8);
  }
  return {};
}

}  // namespace

// These names are part of the benchmark names, by which the ratios find their medians, so they
// must stay distinct.
const char* FormName(BmpForm form) {
  switch (form) {
    case BmpForm::k1:
      return "pal1";
    case BmpForm::k4:
      return "pal4";
    case BmpForm::k8:
      return "pal8";
    case BmpForm::k16:
      return "rgb16";
    case BmpForm::k24:
      return "rgb24";
    case BmpForm::k32:
      return "rgb32";
    case BmpForm::kRle4:
      return "rle4";
    case BmpForm::kRle8:
      return "rle8";
  }
  return "?";
}

bool StbReads(BmpForm form) {
  return form != BmpForm::kRle4 && form != BmpForm::kRle8;
}

const gdi::Surface& Picture() {
  static const gdi::Surface picture = [] {
    gdi::Surface s(kSide, kSide);
    std::mt19937 random(8000);
    for (std::int32_t y = 0; y < kSide; ++y) {
      gdi::Pixel* row = s.MutableRow(y);
      for (std::int32_t x = 0; x < kSide; ++x) {
        // The noise adds up to 15 to each channel of the cell's colour; the mask keeps the top
        // byte zero when the sum runs over 24 bits.
        row[x] =
            (gdi::Pixel(x / 64 * 37 + y / 64 * 11) * 0x010305 + (random() & 0x0F0F0F)) & 0x00FFFFFF;
      }
    }
    return s;
  }();
  return picture;
}

const std::vector<std::uint8_t>& File(BmpForm form) {
  // Map nodes don't move, so a returned reference stays valid when other forms are added.
  static std::map<BmpForm, std::vector<std::uint8_t>> files;
  auto found = files.find(form);
  if (found == files.end()) found = files.emplace(form, Make(form)).first;
  return found->second;
}

}  // namespace bench
