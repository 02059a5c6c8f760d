// Game audio's start-up calls.
// Interim: the sound system is the counting one of SoundPause.h; nothing is loaded.
#include "sound/SoundStartup.h"

#include "core/CallLog.h"
#include "main/Startup.h"
#include "sound/SoundPause.h"

void ZubSound::Create()
{
    static ZubSound sound;
    if (!g_pZubSound) g_pZubSound = &sound;
}

void InitializeSoundLoad() {}

void CloseSound()
{
    CallLog::Record("CloseSound");
    if (IsSoundEnabled && g_pZubSound != nullptr) g_pZubSound->CloseSound();
}
