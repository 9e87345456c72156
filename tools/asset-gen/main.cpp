// Writes the card editor's pictures into a directory: images/ receives the palette pictures,
// the glyphs, the window icon and the marker; Data/Land1/ receives the standard card. The
// output depends on nothing but this program, so running it again gives the same bytes.
//
// Usage: pintora_asset_gen <output directory>
//        pintora_asset_gen --desktop-icons <icons directory>
// The second form writes both programs' icons for the desktop's icon theme (hicolor/NxN/apps/),
// which the build makes and installs and nothing commits.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bmp_writer.h"
#include "desktop_icons.h"
#include "pictures.h"

namespace {

namespace fs = std::filesystem;
using asset_gen::Bytes;

bool WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

bool WriteAll(const fs::path& root) {
  const fs::path images = root / "images";
  const fs::path cards = root / "Data" / "Land1";
  std::error_code error;
  fs::create_directories(images, error);
  fs::create_directories(cards, error);
  bool ok = true;
  for (const auto& picture : asset_gen::MakePalettePictures()) {
    ok &= WriteFile(images / (picture.name + ".bmp"), asset_gen::EncodeBmp24(picture.image));
  }
  for (const auto& glyph : asset_gen::MakeGlyphs()) {
    ok &= WriteFile(images / (glyph.name + ".bmp"),
                    asset_gen::EncodeBmp4(glyph.image, asset_gen::kSilver));
  }
  // The icons also as plain bitmaps, their transparent pixels in fuchsia, for readers of BMP
  // files only.
  const asset_gen::IndexedImage window = asset_gen::MakeWindowIcon();
  ok &= WriteFile(images / "window.ico", asset_gen::EncodeIco4(window));
  ok &= WriteFile(images / "window.bmp", asset_gen::EncodeBmp4(window, asset_gen::kFuchsia));
  const asset_gen::IndexedImage marker = asset_gen::MakeMarker();
  ok &= WriteFile(images / "marker.ico", asset_gen::EncodeIco4(marker));
  ok &= WriteFile(images / "marker.bmp", asset_gen::EncodeBmp4(marker, asset_gen::kFuchsia));
  ok &= WriteFile(cards / "Edit1.bmp", asset_gen::EncodeBmp24(asset_gen::MakeStandardCard()));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--desktop-icons") {
    bool ok =
        asset_gen::WriteDesktopIcons(argv[2], "org.vellmoor.Pintora", asset_gen::MakeWindowIcon());
    ok &=
        asset_gen::WriteDesktopIcons(argv[2], "org.vellmoor.Keyvane", asset_gen::MakeKeyvaneIcon());
    return ok ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output directory> | --desktop-icons <directory>\n", argv[0]);
    return 2;
  }
  return WriteAll(argv[1]) ? 0 : 1;
}
