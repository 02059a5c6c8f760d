// The console shell: platform start-up in its fixed order, the orderly exits,
// the disc-error task, the console language and the legacy pad reader.
#pragma once

#include "core/CoreTypes.h"
#include "frontend/localization/Languages.h"

struct PADStatus;

extern s32 g_hio2Initilized;
extern u32 arenaLo;
extern u32 g_GC_Disk_GameName;
extern s32 PowerButtonPressed;
extern bool gShutdownInProgress;
extern bool AbortBootRetraceCallback;
extern bool InDVDErrorTask;
extern s32 g_discErrorOccured;
extern s32 g_discErrorNumber;
extern s32 g_discErrorFrames;
extern unsigned short s_CurrentError[1024];
extern PADStatus HardwarePadStatus[4];

// Reset codes of CheckReset.
enum : int {
    RESET_CODE_RESTART = 0,
    RESET_CODE_REBOOT = 1,
    RESET_CODE_POWER_OFF = 2,
    RESET_CODE_SYSTEM_MENU = 100,
    RESET_CODE_DATA_MANAGER = 101,
};

void InitPlatform();
void ServicePlatform();
void EnableInterrupts();
void PowerCallback();
bool MemcardBusy();
void CheckReset(int code);
void MemcardReboot();
void PrepareForShutdown(bool restarting);
int DVDValidErrorState(int driveStatus);
void DVDErrorTask(void* param, int elapsedTicks);
eLanguages GC_GetOSLanguage();
void PlatformInitJoystick();
bool ActualReadJoystickData();

// The text of a disc message: row `language`, index 0 to 5.
const unsigned short* DVDErrorMessage(eLanguages language, int index);

// Host (tests): the disc-error task's statics back to their start values.
void ConsoleShellHostReset();
