// The console's system settings: language and aspect ratio. On the host they
// are set by the command line (or by tests) through the host controls.
#pragma once

#include "host/os/OSTypes.h"

// Console languages (SCGetLanguage).
enum : u8 {
    SC_LANG_JAPANESE = 0,
    SC_LANG_ENGLISH = 1,
    SC_LANG_GERMAN = 2,
    SC_LANG_FRENCH = 3,
    SC_LANG_SPANISH = 4,
    SC_LANG_ITALIAN = 5,
    SC_LANG_DUTCH = 6,
    SC_LANG_SIMP_CHINESE = 7,
    SC_LANG_TRAD_CHINESE = 8,
    SC_LANG_KOREAN = 9,
};
enum : u8 { SC_ASPECT_RATIO_4x3 = 0, SC_ASPECT_RATIO_16x9 = 1 };
enum : s32 { SC_STATUS_READY = 0, SC_STATUS_BUSY = 1 };

s32 SCCheckStatus();
u8 SCGetLanguage();
u8 SCGetAspectRatio();
// 1 when a PAL console shows 60 Hz pictures (EURGB60).
u8 SCGetEuRgb60Mode();

// Host controls: English, 4:3 and EURGB60 off at start; the settings report busy for the
// next `polls` status checks.
void SCHostSetLanguage(u8 language);
void SCHostSetAspectRatio(u8 aspect);
void SCHostSetBusyPolls(u32 polls);
void SCHostSetEuRgb60Mode(u8 on);
