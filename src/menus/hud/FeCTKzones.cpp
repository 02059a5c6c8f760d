// The CTK zone display.
#include "menus/hud/FeCTKzones.h"

#include "core/hash/bStringHash.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"

// Ties the METRIC_CTK_GROUP group to this HUD element and looks up its three texts; no pointer to
// any of them is kept here.
FeCTKzones::FeCTKzones(const char* package, int playerNumber) : HudElement(package, HUD_CTK_ZONES), mPlayerNumber(playerNumber)
{
    RegisterGroup(bStringHashUpper("METRIC_CTK_GROUP"));
    for (const char* text : {"METRIC_CTK_VALUE_UNIT", "METRIC_CTK_VALUE_UNIT_SHADOW", "METRIC_CTK_TIME_DIFF"})
        HudUtil::FindTextAsSet(package, bStringHashUpper(text));
}
