#include "huge_page_policy.h"

#include <fstream>
#include <string>

namespace gdi {
namespace {

// The bracketed word of a setting such as "always defer defer+madvise [madvise] never".
std::string Selected(const std::string& setting) {
  const std::size_t open = setting.find('[');
  const std::size_t close = setting.find(']', open);
  if (open == std::string::npos || close == std::string::npos) return {};
  return setting.substr(open + 1, close - open - 1);
}

bool Decide() {
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/defrag");
  std::string setting;
  if (!std::getline(file, setting)) return true;
  const std::string mode = Selected(setting);
  return mode != "always" && mode != "madvise" && mode != "defer+madvise";
}

}  // namespace

bool HugePagesWithoutStalls() {
  static const bool decided = Decide();
  return decided;
}

}  // namespace gdi
