// Letting go of large pixel buffers away from the thread that drew with them.
#pragma once

#include <memory>

namespace gdi {

// Drops `holder` on a background thread. Returning a few hundred megabytes of pixels to the
// system takes tens of milliseconds, which a window must not spend between two events. Falls
// back to dropping it at once when no thread can be started.
void ReleaseInBackground(std::shared_ptr<const void> holder);

// Waits until everything handed over so far has been dropped: for tests and measurements that
// look at memory, never needed for correctness.
void WaitForBackgroundReleases();

}  // namespace gdi
