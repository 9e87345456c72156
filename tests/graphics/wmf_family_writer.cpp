// Writes the seeded metafile families for the GDI oracle: DIR/FAMILY-SEED.wmf and the script
// DIR/FAMILY-SEED.gdi that renders its reference, for wmf_golden/family_hashes.py.
//
//   wmf_family_writer DIR
#include <cstdio>
#include <fstream>
#include <string>

#include "wmf_families.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wmf_family_writer DIR\n");
    return 1;
  }
  const std::string dir = argv[1];
  for (const wmftest::Family& f : wmftest::kFamilies) {
    for (unsigned seed = 0; seed < wmftest::kSeedsPerFamily; ++seed) {
      const wmftest::FamilyCase c = f.make(seed);
      const std::string name = std::string(f.name) + "-" + std::to_string(seed);
      std::ofstream(dir + "/" + name + ".wmf", std::ios::binary)
          .write(reinterpret_cast<const char*>(c.wmf.data()), std::streamsize(c.wmf.size()));
      std::string script = c.oracle;
      if (const auto at = script.find("{wmf}"); at != std::string::npos)
        script.replace(at, 5, name + ".wmf");
      std::ofstream(dir + "/" + name + ".gdi")
          << "surface " << c.width << " " << c.height << " 24\n"
          << script;
    }
  }
  return 0;
}
