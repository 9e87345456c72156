// Writes a recorded metafile as a placeable Windows metafile at 96 units per inch, so that
// its frame pixels are the file's logical units.
#pragma once

#include <cstdint>
#include <vector>

#include "metafile_records.h"

namespace graphics {

// Coordinates beyond the file format's 16 bits are clamped. A picture read from a file and
// drawn into the recording is written as its records mapped into place when it is itself a
// recording; a file drawn into it is written as its own records, renumbered and mapped there.
// Throws ETooLargeToWrite for a picture the metafile reader would not read back whole: more
// records than wmf::kMaxRecords, a file larger than wmf::kMaxFileBytes, a bitmap of more than
// wmf::kMaxDibPixels.
[[nodiscard]] std::vector<std::uint8_t> EncodeRecordsAsWmf(const MetafileContent& content);

}  // namespace graphics
