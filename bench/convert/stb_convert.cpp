// stb-convert IN OUT.bmp: the peer of picture-convert for a bitmap, with Debian's stb_image and
// stb_image_write: reads the picture as 8-bit RGB and writes it as a 24-bit BMP.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: stb-convert IN OUT.bmp\n");
    return 2;
  }
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(argv[1], &width, &height, &channels, 3);
  if (pixels == nullptr) {
    std::fprintf(stderr, "%s\n", stbi_failure_reason());
    return 1;
  }
  const int written = stbi_write_bmp(argv[2], width, height, 3, pixels);
  stbi_image_free(pixels);
  return written != 0 ? 0 : 1;
}
