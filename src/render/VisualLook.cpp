// The track's visual look.
#include "render/VisualLook.h"

#include <cstdio>

#include "gameplay/RaceParameters.h"

// Holds one shared look, looked up by the track number written as decimal text; a new track number
// has no effect until eSetVisualEnvironmentLook is called again.
Attrib::Gen::visuallook envVisLook;

void eSetVisualEnvironmentLook()
{
    char number[16];
    std::snprintf(number, sizeof(number), "%d", TheRaceParameters.TrackNumber);
    Attrib::Gen::visuallook look(Attrib::StringToKey(number), 0);
    if (!look.IsValid()) look = Attrib::Gen::visuallook(Attrib::StringToKey("environment"), 0);
    envVisLook = look;
}

const char* eVisualLookText(const Attrib::StringKey& name)
{
    return name.GetString() != nullptr ? name.GetString() : "";
}
