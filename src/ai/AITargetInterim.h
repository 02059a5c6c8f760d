// AI targets as the simulation kernel updates them after the rigid-body step.
// Interim: the one call the kernel makes; the AI's targets replace this.
#pragma once

namespace AITarget {
// Interim: updates every AI target; there are none yet.
void TrackAll();
}  // namespace AITarget
