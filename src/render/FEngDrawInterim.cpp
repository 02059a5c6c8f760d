// The front end's draw pass (interim; see FEngDrawInterim.h).
#include "render/FEngDrawInterim.h"

#include "frontend/FEManager.h"

bool DrawFEng = true;

void RenderFengToScreen()
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->Render();
}

