// gdi-replay SCRIPT OUT.bmp: renders a GDI drawing script with the raster core and writes the
// final surface as a BMP file of the script's depth. Exit status 0 ok, 1 usage error, 2 script
// error (the message on standard error).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "bmp_file.h"
#include "script.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gdi-replay SCRIPT OUT.bmp   (SCRIPT - reads standard input)\n");
    return 1;
  }
  const std::string script_arg = argv[1];
  const std::filesystem::path out = argv[2];
  gdiscript::Result result;
  if (script_arg == "-") {
    const std::string text((std::istreambuf_iterator<char>(std::cin)),
                           std::istreambuf_iterator<char>());
    result = gdiscript::Run(text, std::filesystem::current_path());
  } else {
    result = gdiscript::RunFile(script_arg);
  }
  for (const std::string& line : result.output) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (!result.ok()) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    std::error_code ignored;
    std::filesystem::remove(out, ignored);  // never leave a stale picture behind a failed run
    return 2;
  }
  if (!gdiscript::WriteBmpFile(out, *result.surface, result.bits_per_pixel)) {
    std::fprintf(stderr, "error: cannot write '%s'\n", out.c_str());
    return 2;
  }
  return 0;
}
