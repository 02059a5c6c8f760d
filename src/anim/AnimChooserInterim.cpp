// The animation chooser's scene-type names (interim; see AnimChooserInterim.h).
#include "anim/AnimChooserInterim.h"

#include <strings.h>

CAnimChooser::eType CAnimChooser::eTypeStringToEnum(const char* text)
{
    static const char* const kNames[] = {"Unknown", "Intro", "Ending", "World", "Moment", "Countdown", "MomentDynamic", "FinishCam"};
    if (text == nullptr) return Unknown;
    for (int i = 0; i < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])); ++i) {
        if (strcasecmp(text, kNames[i]) == 0) return static_cast<eType>(i);
    }
    return Unknown;
}

void CAnimChooser::DetermineCarClassScene(char*, int) {}
