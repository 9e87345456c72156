// wmf-compare: renders metafiles with our player and measures how far two renderings differ.
//
//   wmf-compare size FILE.wmf            prints the picture's natural size "W H"
//   wmf-compare render FILE.wmf OUT.bmp [W H]   plays the picture into (0, 0, W, H) on white
//   wmf-compare diff A.bmp B.bmp         prints the share of pixels whose colour differs
//
// compare.sh runs these against the GDI oracle's rendering of the same files.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "bmp_writer.h"
#include "file_io.h"
#include "gdi/dc.h"
#include "gdi/text.h"
#include "wmf_player.h"
#include "wmf_reader.h"

namespace {

// Returns 1 for a wrong command line, which keeps it apart from 2 for a failed read or an
// exception and 3 for images of different sizes.
int Usage() {
  std::fprintf(stderr,
               "usage: wmf-compare size FILE.wmf\n"
               "       wmf-compare render FILE.wmf OUT.bmp [W H]\n"
               "       wmf-compare diff A.bmp B.bmp\n");
  return 1;
}

// A file that does not parse is reported here and gives nullopt, which callers turn into exit code
// 2. Exceptions from reading the file pass through to main.
std::optional<graphics::wmf::Document> Load(const std::string& path) {
  const auto bytes = graphics::ReadWholeFile(path);
  auto doc = graphics::wmf::ReadWmf(bytes);
  if (!doc) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), doc.error().detail.c_str());
    return std::nullopt;
  }
  return doc.take();
}

int Size(const std::string& path) {
  const auto doc = Load(path);
  if (!doc) return 2;
  const auto size = graphics::wmf::NaturalSize(*doc);
  std::printf("%d %d\n", size.width, size.height);
  return 0;
}

int Render(const std::string& path, const std::string& out, int w, int h) {
  const auto doc = Load(path);
  if (!doc) return 2;
  // One size that is not positive replaces both: "200 0" renders at the natural width and height,
  // not at 200 wide. main passes 0 and 0 when no size is given, and atoi also yields 0 for text
  // that is no number.
  if (w <= 0 || h <= 0) {
    const auto size = graphics::wmf::NaturalSize(*doc);
    w = size.width;
    h = size.height;
  }
  // The context draws into this surface, which is encoded afterwards, so the surface must be
  // declared first and outlive it.
  gdi::Surface surface(w, h);
  gdi::DeviceContext dc(surface);
  gdi::BackgroundOnlyTextRenderer text;
  graphics::wmf::Play(*doc, dc, {0, 0, w, h}, &text);
  const auto bytes = graphics::EncodeBmp(surface);
  graphics::WriteFileReplacing(out, bytes);
  return 0;
}

int Diff(const std::string& a_path, const std::string& b_path) {
  auto a = graphics::DecodeBmp(graphics::ReadWholeFile(a_path));
  auto b = graphics::DecodeBmp(graphics::ReadWholeFile(b_path));
  if (!a || !b) {
    std::fprintf(stderr, "cannot read the images\n");
    return 2;
  }
  const gdi::Surface& sa = a.value();
  const gdi::Surface& sb = b.value();
  // Past this check one pair of coordinates is valid in both images.
  if (sa.width() != sb.width() || sa.height() != sb.height()) {
    std::printf("size %dx%d vs %dx%d\n", sa.width(), sa.height(), sb.width(), sb.height());
    return 3;
  }
  std::int64_t differing = 0;
  // The mask drops the top byte, so 0xFF102030 equals 0x00102030. A pixel counts once however far
  // its colours are apart.
  for (std::int32_t y = 0; y < sa.height(); ++y)
    for (std::int32_t x = 0; x < sa.width(); ++x)
      if ((sa.At(x, y) & 0xFFFFFF) != (sb.At(x, y) & 0xFFFFFF)) ++differing;
  // Converting the width first makes the product a double, so large images cannot overflow an int.
  // An empty image has a total of 0 and prints 0.000% instead of dividing by zero; 25 differing
  // pixels in 100 x 100 print 0.250%.
  const double total = double(sa.width()) * sa.height();
  std::printf("%.3f%% (%lld of %.0f pixels)\n", total > 0 ? 100.0 * differing / total : 0.0,
              static_cast<long long>(differing), total);
  // Success means the comparison ran, even when pixels differ; the share is only in the output.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "size") return Size(args[1]);
    // Width and height come together or not at all; a single one makes four arguments and falls
    // through to the usage text.
    if ((args.size() == 3 || args.size() == 5) && args[0] == "render")
      return Render(args[1], args[2], args.size() == 5 ? std::atoi(args[3].c_str()) : 0,
                    args.size() == 5 ? std::atoi(args[4].c_str()) : 0);
    if (args.size() == 3 && args[0] == "diff") return Diff(args[1], args[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wmf-compare: %s\n", e.what());
    return 2;
  }
  return Usage();
}
