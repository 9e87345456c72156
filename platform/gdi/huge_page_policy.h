// Whether large pixel blocks are advised to take transparent huge pages.
#pragma once

namespace gdi {

// False where the kernel would make a fault in memory so advised wait while it compacts memory
// to find a free huge page (its defrag setting "always", "madvise" or "defer+madvise"): such a
// fault can take a hundred times as long as usual, and how long depends on what else the
// machine has done. Where huge pages come only when free ("defer") or never, or the setting
// cannot be read, the advice costs nothing and is given. Read once.
[[nodiscard]] bool HugePagesWithoutStalls();

}  // namespace gdi
