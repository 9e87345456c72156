#include "huge_page_policy.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

namespace gdi {
namespace {

std::atomic<bool> g_wanted{true};

// The bracketed word of a setting such as "always defer defer+madvise [madvise] never".
std::string Selected(const std::string& setting) {
  const std::size_t open = setting.find('[');
  const std::size_t close = setting.find(']', open);
  if (open == std::string::npos || close == std::string::npos) return {};
  return setting.substr(open + 1, close - open - 1);
}

bool FaultsMayCompact() {
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/defrag");
  std::string setting;
  if (!std::getline(file, setting)) return false;
  const std::string mode = Selected(setting);
  return mode == "always" || mode == "madvise" || mode == "defer+madvise";
}

// The bytes the kernel holds in free blocks of a huge page (order 9, 2 MiB) and larger, from
// /proc/buddyinfo: "Node 0, zone Normal" and the free block counts of orders 0 to 10.
std::size_t FreeHugePageBytes() {
  std::ifstream file("/proc/buddyinfo");
  std::string line;
  std::size_t free = 0;
  while (std::getline(file, line)) {
    const std::size_t zone = line.find("zone");
    if (zone == std::string::npos) continue;
    std::istringstream fields(line.substr(zone + 4));
    std::string name;
    fields >> name;
    std::size_t count = 0;
    for (int order = 0; fields >> count; ++order) {
      if (order >= 9) free += count * (std::size_t{4096} << order);
    }
  }
  return free;
}

}  // namespace

bool HugePagesWithoutStalls(std::size_t bytes) {
  if (!g_wanted.load(std::memory_order_relaxed)) return false;
  static const bool may_compact = FaultsMayCompact();
  return !may_compact || FreeHugePageBytes() >= 2 * bytes;
}

void SetHugePages(bool wanted) {
  g_wanted.store(wanted, std::memory_order_relaxed);
}

}  // namespace gdi
