// The renderer's widescreen state (interim; see the header).
#include "render/eWidescreenInterim.h"

#include "frontend/FEManagerServices.h"

bool eIsWidescreen()
{
    GlobalProfile* profile = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    return profile != nullptr && profile->mOptionsSettings.TheVideoSettings.WideScreen;
}
