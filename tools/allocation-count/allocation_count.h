// Counts every allocation of the process, the toolkit's included, for the programs that link
// this library: the idle benchmark and the quiet-tick test. It replaces the C allocator's entry
// points, so a program takes it whole or not at all, and never in a sanitizer build, whose
// allocator it would bypass.
#pragma once

namespace allocation_count {

// Calls of malloc, calloc and realloc so far, on any thread.
[[nodiscard]] long SoFar();

}  // namespace allocation_count
