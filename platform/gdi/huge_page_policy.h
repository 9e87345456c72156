// Whether large pixel blocks are advised to take transparent huge pages.
#pragma once

#include <cstddef>

namespace gdi {

// Whether a block of this many bytes may be advised to take huge pages now. Where the kernel
// would make a fault in memory so advised wait while it compacts memory to find a free huge
// page (its defrag setting "always", "madvise" or "defer+madvise"), such a fault can take a
// hundred times as long as usual: the advice is then given only while the kernel has free
// huge pages for twice the block, so that no fault needs compaction. Where huge pages come only
// when free ("defer") or never, the advice costs nothing and is always given. Never after
// SetHugePages(false).
[[nodiscard]] bool HugePagesWithoutStalls(std::size_t bytes);

// For a program that touches each page of its pictures once, such as a converter run on one
// file: huge pages save it nothing, and the time their first touch takes varies with where the
// kernel finds them.
void SetHugePages(bool wanted);

}  // namespace gdi
