// Metafile reading and playback on arbitrary bytes: the reader, the player into a small
// surface, and TMetafile's load and save. Seed it with the corpus: fuzz_wmf CORPUS_DIR
// ../shared/corpus/wmf.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gdi/dc.h"
#include "gdi/text.h"
#include "graphics/errors.h"
#include "graphics/metafile.h"
#include "graphics/wmf_player.h"
#include "graphics/wmf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  auto doc = graphics::wmf::ReadWmf(bytes);
  if (doc) {
    const auto natural = graphics::wmf::NaturalSize(doc.value());
    const std::int32_t w = std::clamp(natural.width, 1, 160);
    const std::int32_t h = std::clamp(natural.height, 1, 160);
    gdi::Surface surface(w, h);
    gdi::DeviceContext dc(surface);
    gdi::BackgroundOnlyTextRenderer text;
    graphics::wmf::Play(doc.value(), dc, {0, 0, w, h}, &text);
  }
  try {
    graphics::TMetafile metafile;
    metafile.LoadFromStream(bytes);
    std::vector<std::uint8_t> saved;
    metafile.SaveToStream(saved);
    if (saved.size() != size) __builtin_trap();  // a file must be written back as it was read
  } catch (const graphics::EInvalidGraphic&) {
  }
  return 0;
}
