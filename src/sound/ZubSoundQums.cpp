// The sound system's bank loads for the front end and races.
// Interim: no banks exist yet; each load completes at once.
#include "sound/SoundPause.h"

void ZubSound::LoadQumsFrontEnd(void (*callback)(void*), void* param)
{
    sFrontEndQumsLoaded = true;
    if (callback != nullptr) callback(param);
}

void ZubSound::LoadQumsInGame(void (*callback)(void*), void* param)
{
    sInGameQumsLoaded = true;
    if (callback != nullptr) callback(param);
}

void ZubSound::UnloadQumsFrontEnd() { sFrontEndQumsLoaded = false; }
void ZubSound::UnloadQumsInGame() { sInGameQumsLoaded = false; }
