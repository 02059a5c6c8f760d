// The sound-module globals the game sets.
// Interim: the generated global setters are not built; a value set is kept
// here for whoever reads it, and reaches no sound module yet.
#pragma once

namespace Trel {

inline int gPause_stateInterim = 0;
inline void SetPause_state(int value) { gPause_stateInterim = value; }

}  // namespace Trel
