/*
 * Passes pictures between files and the stream methods through one memory buffer, encoding fully
 * before a file is touched.
 */
#include "graphic.h"

#include "file_io.h"

namespace graphics {

void TGraphic::LoadFromFile(const std::string& file_name) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(file_name);
  LoadFromStream(bytes);
}

void TGraphic::SaveToFile(const std::string& file_name) const {
  std::vector<std::uint8_t> bytes;
  SaveToStream(bytes);
  WriteFileReplacing(file_name, bytes);
}

}  // namespace graphics
