// The front end's draw pass and blur (interim; see FEngDrawInterim.h).
#include "render/FEngDrawInterim.h"

#include "frontend/FEManager.h"

bool DrawFEng = true;
int gFEBlurRequests = 0;

void RenderFengToScreen()
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->Render();
}

bool FEngFirstViewHasCamera() { return true; }

void AddFEBlurEffect() { ++gFEBlurRequests; }
