/*
 * Finds the standard card, first from the working directory and then in the data folder installed
 * near the program, whose own folder is read from the Linux link /proc/self/exe.
 */
#include "standard_card.h"

#include <system_error>

#include "assets/asset_names.h"

#ifndef PINTORA_INSTALLED_DATA_FOLDER
// The data folder relative to the program's folder in an installed tree (bin/ beside share/).
#define PINTORA_INSTALLED_DATA_FOLDER "../share/pintora"
#endif

namespace pintora {

namespace fs = std::filesystem;

std::string StandardCardFile(const fs::path& program_folder) {
  const fs::path relative{std::string(assets::kStandardCardPath)};
  std::error_code error;
  // With an error code, a path that cannot be checked counts as missing instead of throwing.
  if (fs::exists(relative, error) || program_folder.empty()) return relative.string();
  const fs::path installed = program_folder / PINTORA_INSTALLED_DATA_FOLDER / relative;
  // Normalizing removes the "..": /usr/bin/../share becomes /usr/share.
  if (fs::exists(installed, error)) return installed.lexically_normal().string();
  return relative.string();
}

fs::path ProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

}  // namespace pintora
