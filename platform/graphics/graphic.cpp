#include "graphic.h"

#include "errors.h"
#include "file_io.h"

namespace graphics {

void TGraphic::LoadFromFile(const std::string& file_name) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(file_name);
  LoadFromStream(bytes);
}

void TGraphic::SaveToFile(const std::string& file_name) const {
  std::vector<std::uint8_t> bytes;
  try {
    SaveToStream(bytes);
  } catch (const ETooLargeToWrite&) {
    // Nothing has touched the file yet: it stays as it was.
    throw EFCreateError(file_name);
  }
  WriteFileReplacing(file_name, bytes);
}

}  // namespace graphics
