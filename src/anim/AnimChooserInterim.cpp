// The animation chooser's scene-type names and scene choice (interim; see AnimChooserInterim.h).
#include "anim/AnimChooserInterim.h"

#include <strings.h>

#include "core/Korb.hpp"
#include "database/DALManager.h"

// Matches a request's type text to an eType and fills in a countdown left as "(Automatic)" from
// the linked name and track held in this shared object; requests of other types pass through
// untouched.
CAnimChooser TheAnimChooser;

CAnimChooser::eType CAnimChooser::eTypeStringToEnum(const char* text)
{
    static const char* const kNames[] = {"Unknown", "Intro", "Ending", "World", "Moment", "Countdown", "MomentDynamic", "FinishCam"};
    if (text == nullptr) return Unknown;
    // The index becomes the eType, so kNames must keep the enum's order: "countdown" matches entry
    // 5, Countdown.
    for (int i = 0; i < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])); ++i) {
        if (strcasecmp(text, kNames[i]) == 0) return static_cast<eType>(i);
    }
    return Unknown;
}

void CAnimChooser::DetermineCarClassScene(char*, int) {}

void CAnimChooser::ChooseAnim(const char* typeName, char* sceneName, int& cameraTrack)
{
    if (sceneName == nullptr || eTypeStringToEnum(typeName) != Countdown) return;
    if (bStrCmp(sceneName, kAutomatic) != 0) return;
    bStrNCpy(sceneName, mLinkedCountdown, kMaxSceneName);
    sceneName[kMaxSceneName] = '\0';
    cameraTrack = mLinkedCountdownCamera;
}

bool CAnimChooser::PlayerWon()
{
    // Stays 0, not won, if GetInt writes nothing.
    int won = 0;
    gTheDALManager.GetInt(DALManager::kPlayerWon, won);
    return won != 0;
}
