// The points between the steps of a save, where a test may stop the program as a crash would
// (a kill at that instant) and then look at what the save has left on the disk.
#pragma once

namespace graphics {

using SaveStepHook = void (*)();

// Called at every step of every save from then on; nullptr removes it. For tests only.
void SetSaveStepHookForTests(SaveStepHook hook);

namespace save {
// Marks the end of one step: a temporary made, a piece written, a file synced, a rename.
void StepDone();
}  // namespace save

}  // namespace graphics
