// The minimap (interim; see MinimapInterim.h).
#include "menus/hud/MinimapInterim.h"

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEImage.h"

// Finds the finish line and speed-trap images by name in the package, then places the race's
// markers. The lookups come first because the placing step works on the image pointers stored
// here.
Minimap::Minimap(const char* package, int playerNumber) : HudElement(package, HUD_MINIMAP), mPlayerNumber(playerNumber)
{
    mRaceRouteFinishLine = FE::Image::FindImage(package, "MINIMAP_ICON_FINISHLINE");
    static const char* const kSpeedTrapIcons[kNumSpeedTraps] = {"MINIMAP_ICON_SPEEDTRAP_0", "MINIMAP_ICON_SPEEDTRAP_1",
                                                                "MINIMAP_ICON_SPEEDTRAP_2"};
    for (int i = 0; i < kNumSpeedTraps; ++i) mSpeedTraps[i] = FE::Image::FindImage(package, kSpeedTrapIcons[i]);
    InitStaticMiniMapItems();
}
