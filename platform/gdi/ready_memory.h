// Present memory for the next large write, made ready ahead on background threads.
#pragma once

#include <cstddef>

namespace gdi {

// Why: the first touch of fresh memory makes the system supply and clear each page, and on a
// machine whose memory is itself lent out on first touch (a virtual machine) that costs several
// times what writing the pixels does: a pass over a whole large card that gets new pixels then
// waits mostly on faults. When the program expects such a pass (the menu of such passes opened, see
// SpareSnapshot in the editor), it asks for the memory here; background threads map it and
// have the system supply its pages, in parallel and without writing to it, so that a taker may
// use any part at once. A pass that takes it only moves pixels.

// Has `bytes` ready, in one mapping on huge pages: what is ready already when it is at least
// that much, otherwise a new mapping in its place. Returns at once.
void ReadyLargeMemory(std::size_t bytes);
// The front `bytes` (a whole number of small pages) of the ready memory, rounded up to whole
// huge pages, with the rounded size in `taken`; null when less is ready. Its contents are
// undefined; it is given back with UnmapPixels(start, taken).
[[nodiscard]] void* TakeReadyMemory(std::size_t bytes, std::size_t& taken);
// Gives what is ready back to the system: when no large write is expected any more.
void ReleaseReadyMemory();

// Has the system supply the pages of [start, start + bytes), memory not touched yet, on several
// threads at once, and returns when they are there: for a large block needed right away, whose
// faults would otherwise be taken one after another by the thread that writes it.
void PopulateInParallel(void* start, std::size_t bytes);

[[nodiscard]] std::size_t ReadyMemoryBytes();
// Waits until the background has supplied every page of what is ready: for tests and
// benchmarks.
void WaitForReadyMemory();

}  // namespace gdi
