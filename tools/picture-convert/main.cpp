// picture-convert IN OUT.bmp: reads any picture the picture classes read (chosen by IN's
// extension), renders a metafile at its own size onto a white bitmap, and writes OUT as a
// 24-bit BMP. On failure it prints the platform's text and exits with 1.
#include <cstdio>
#include <new>
#include <string>

#include "gdi/huge_page_policy.h"
#include "graphics/bitmap.h"
#include "graphics/errors.h"
#include "graphics/picture.h"

namespace {

void Convert(const std::string& in, const std::string& out) {
  graphics::TPicture picture;
  picture.LoadFromFile(in);
  const graphics::TGraphic* graphic = picture.Graphic();
  if (graphic->Kind() == graphics::GraphicKind::kBitmap) {
    graphic->SaveToFile(out);
    return;
  }
  graphics::TBitmap rendered(graphic->Width(), graphic->Height());
  rendered.Canvas().Draw(0, 0, *graphic);
  rendered.SaveToFile(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: picture-convert IN OUT.bmp\n");
    return 2;
  }
  // One picture read and written once: huge pages would save nothing here, and how long their
  // first touch takes varies from run to run with where the kernel finds them.
  gdi::SetHugePages(false);
  try {
    Convert(argv[1], argv[2]);
  } catch (const graphics::Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s\n", std::string(graphics::texts::kOutOfMemory).c_str());
    return 1;
  }
  return 0;
}
