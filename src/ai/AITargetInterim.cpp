// Interim: AI target tracking, empty until the AI exists.
#include "ai/AITargetInterim.h"

namespace AITarget {
void TrackAll() {}
}  // namespace AITarget
