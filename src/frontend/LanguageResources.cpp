// Language files and font textures (interim; see LanguageResources.h).
#include "frontend/LanguageResources.h"

#include "core/CallLog.h"

void LoadLanguageResources(bool global, bool frontend, bool ingame, bool wait)
{
    CallLog::Record("LoadLanguageResources(%d,%d,%d,%d)", global, frontend, ingame, wait);
}
