// The smackable render service (interim; see SmackableRenderInterim.h).
#include "cars/SmackableRenderInterim.h"

void SmackableRender_Init() {}
void SmackableRender_Shutdown() {}
void SmackableRender_Service(float) {}
