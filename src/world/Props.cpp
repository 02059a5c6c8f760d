// The world's props (interim; see Props.h).
#include "world/Props.h"

#include "core/CallLog.h"

namespace Props {
// Holds a mask of exclusion bits that callers set and clear; two other calls record their names in
// the call log.
unsigned int gExclusions = 0;
void Init() {}
void AddExclusions(unsigned int bits) { gExclusions |= bits; }
void RemoveExclusions(unsigned int bits) { gExclusions &= ~bits; }
void Pose() {}
void RestoreScenery() { CallLog::Record("Props::RestoreScenery"); }
void ResetTimers() { CallLog::Record("Props::ResetTimers"); }
void SyncSceneryGroupOverrides() {}
}  // namespace Props

void ResetScenery() {}
