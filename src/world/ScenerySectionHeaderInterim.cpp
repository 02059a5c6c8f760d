// Loaded scenery sections (interim; see ScenerySectionHeader.h).
#include "world/ScenerySectionHeader.h"

ScenerySectionHeader* GetScenerySectionHeader(int) { return nullptr; }
