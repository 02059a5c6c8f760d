// The console's system settings, held in memory.
#include "host/sc/SC.h"

namespace {
u8 sLanguage = SC_LANG_ENGLISH;
u8 sAspect = SC_ASPECT_RATIO_4x3;
u32 sBusyPolls = 0;
u8 sEuRgb60 = 0;
}  // namespace

s32 SCCheckStatus() {
    // Each busy answer uses up one poll: after SCHostSetBusyPolls(2), two calls return
    // SC_STATUS_BUSY and the third SC_STATUS_READY. Testing for zero first keeps the unsigned
    // counter from wrapping.
    if (sBusyPolls) {
        --sBusyPolls;
        return SC_STATUS_BUSY;
    }
    return SC_STATUS_READY;
}
u8 SCGetLanguage() { return sLanguage; }
u8 SCGetAspectRatio() { return sAspect; }
u8 SCGetEuRgb60Mode() { return sEuRgb60; }
void SCHostSetLanguage(u8 language) { sLanguage = language; }
void SCHostSetAspectRatio(u8 aspect) { sAspect = aspect; }
void SCHostSetBusyPolls(u32 polls) { sBusyPolls = polls; }
void SCHostSetEuRgb60Mode(u8 on) { sEuRgb60 = on ? 1 : 0; }
