// Interim render clocks (see RenderTimeInterim.h).
#include "render/RenderTimeInterim.h"

float Render::GetScrollTime() { return 0.0f; }
