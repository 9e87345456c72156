// Metafile reading and playback on arbitrary bytes: the reader, the player into a small
// surface, and TMetafile's load and save. Seed it with the corpus: fuzz_wmf CORPUS_DIR
// ../shared/corpus/wmf ../shared/corpus/wmf-slow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gdi/dc.h"
#include "gdi/text.h"
#include "graphics/errors.h"
#include "graphics/metafile.h"
#include "graphics/metafile_records.h"
#include "graphics/metafile_wmf_writer.h"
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
    // The file drawn into a recording that is saved: its records copied into the new file,
    // which must read back whole and play.
    auto inner = std::make_shared<graphics::MetafileContent>();
    inner->width = w;
    inner->height = h;
    inner->file = doc.take();
    graphics::MetafileContent recording;
    recording.width = 2 * w;
    recording.height = 2 * h;
    recording.records = {graphics::record::Play{inner, {w / 2, h / 2, 2 * w, 2 * h}}};
    const std::vector<std::uint8_t> saved = graphics::EncodeRecordsAsWmf(recording);
    auto reread = graphics::wmf::ReadWmf(saved);
    if (!reread || reread.value().damage != graphics::wmf::Damage::kNone) __builtin_trap();
    graphics::wmf::Play(reread.value(), dc, {0, 0, w, h}, &text);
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
