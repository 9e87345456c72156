// wmf-compare-qt: renders a metafile with our player and the toolkit's text renderer, as the
// programs show metafiles once Application->Initialize has installed it.
//
//   wmf-compare-qt render FILE.wmf OUT.bmp [W H]   plays the picture into (0, 0, W, H) on white
//
// compare.sh uses it, when it is built, in place of wmf-compare's text stand-in.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "file_io.h"
#include "forms/application.h"
#include "gdi/dc.h"
#include "metafile.h"
#include "wmf_player.h"
#include "wmf_reader.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if ((args.size() != 3 && args.size() != 5) || args[0] != "render") {
    std::fprintf(stderr, "usage: wmf-compare-qt render FILE.wmf OUT.bmp [W H]\n");
    return 1;
  }
  // Fonts need no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  forms::Application->Initialize();
  const auto bytes = graphics::ReadWholeFile(args[1]);
  auto doc = graphics::wmf::ReadWmf(bytes);
  if (!doc) {
    std::fprintf(stderr, "%s: %s\n", args[1].c_str(), doc.error().detail.c_str());
    return 2;
  }
  int w = args.size() == 5 ? std::atoi(args[3].c_str()) : 0;
  int h = args.size() == 5 ? std::atoi(args[4].c_str()) : 0;
  if (w <= 0 || h <= 0) {
    const auto size = graphics::wmf::NaturalSize(doc.value());
    w = size.width;
    h = size.height;
  }
  gdi::Surface surface(w, h);
  gdi::DeviceContext dc(surface);
  graphics::wmf::Play(doc.value(), dc, {0, 0, w, h}, &graphics::MetafileTextRenderer());
  graphics::WriteFileReplacing(args[2], graphics::EncodeBmp(surface));
  return 0;
}
