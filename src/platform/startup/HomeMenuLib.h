// Our own small home-button menu, in place of the console's menu library:
// two buttons (system menu, reset) and a close button, picked with the
// pointer or cursor and A; HOME closes it. Drawn through the graphics calls.
#pragma once

#include "host/os/OSTypes.h"

struct KPADStatus;

enum HBMSelectBtnNum { HBM_SELECT_NULL = -1, HBM_SELECT_HOMEBTN = 0, HBM_SELECT_BTN1 = 1, HBM_SELECT_BTN2 = 2 };

struct HBMDataInfo {
    void* layoutBuf;
    void* spkSeBuf;
    void* msgBuf;
    const char* configBuf;
    void* mem;
    void* sound_callback;
    int backFlag;
    int region;
    int cursor;
    int messageFlag;
    u32 configBufSize;
    u32 memSize;
    f32 frameDelta;
    f32 adjustX, adjustY;
    void* pAllocator;
};

struct HBMKPadData {
    KPADStatus* kpad;
    f32 posX, posY;
    u32 use_devtype;
};

struct HBMControllerData {
    HBMKPadData wiiCon[4];
};

void HBMCreate(const HBMDataInfo* info);
void HBMDelete();
void HBMInit();
void HBMSetAdjustFlag(BOOL on);
// -1 while the menu stays open, else the button that closed it.
HBMSelectBtnNum HBMCalc(const HBMControllerData* data);
void HBMDraw();
HBMSelectBtnNum HBMGetSelectBtnNum();
BOOL HBMIsReassignedControllers();
void HBMCreateSound(void* soundData, void* memBuf, u32 memSize);
void HBMDeleteSound();
void HBMUpdateSound();
