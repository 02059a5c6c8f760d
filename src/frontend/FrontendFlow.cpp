// The HUD services of the game flow (interim; see FrontendFlow.h).
#include "frontend/FrontendFlow.h"

namespace FEngHud {
void ClearHudElements() {}
}
