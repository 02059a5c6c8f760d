// Our own small home-button menu: three buttons picked with the cursor and A.
#include "platform/startup/HomeMenuLib.h"

#include "host/gx/GX.h"
#include "host/input/WPAD.h"

namespace {
// Runs a three-button menu whose state is held in the file's statics: an open flag, the chosen
// button and one cursor. HBMCreate must come before HBMCalc, and HBMInit before each showing. Each
// frame the caller passes the controllers to HBMCalc, which moves the cursor and records a choice,
// then calls HBMDraw while nothing is chosen.
bool sCreated = false;
HBMSelectBtnNum sSelected = HBM_SELECT_NULL;
f32 sCursorX = 0, sCursorY = 0;

struct Button {
    HBMSelectBtnNum id;
    f32 left, top, right, bottom;  // in -1..1, y down
};
const Button kButtons[] = {
    {HBM_SELECT_BTN1, -0.8f, -0.2f, -0.1f, 0.2f},    // system menu
    {HBM_SELECT_BTN2, 0.1f, -0.2f, 0.8f, 0.2f},      // reset
    {HBM_SELECT_HOMEBTN, -0.3f, 0.5f, 0.3f, 0.8f},   // close
};
}  // namespace

void HBMCreate(const HBMDataInfo*) { sCreated = true; }
void HBMDelete() { sCreated = false; }
void HBMInit() { sSelected = HBM_SELECT_NULL; }
void HBMSetAdjustFlag(BOOL) {}

HBMSelectBtnNum HBMCalc(const HBMControllerData* data) {
    // Without HBMCreate the answer is the close button, so a caller that loops until something is
    // chosen still gets out.
    if (!sCreated) return HBM_SELECT_HOMEBTN;
    for (const HBMKPadData& pad : data->wiiCon) {
        if (!pad.kpad) continue;
        sCursorX = pad.posX;
        sCursorY = pad.posY;
        u32 trig = pad.kpad->trig;
        if (trig & WPAD_BUTTON_HOME) sSelected = HBM_SELECT_HOMEBTN;
        else if (trig & WPAD_BUTTON_A)
            for (const Button& b : kButtons)
                if (sCursorX >= b.left && sCursorX <= b.right && sCursorY >= b.top && sCursorY <= b.bottom)
                    sSelected = b.id;
        // The choice stays until HBMInit clears it, so a later call with a controller present
        // returns it again.
        if (sSelected != HBM_SELECT_NULL) return sSelected;
    }
    return HBM_SELECT_NULL;
}

void HBMDraw() {
    // The buttons as flat quads in the menu's projection (about +-304 by +-228),
    // each corner a position and a colour.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    auto quad = [](f32 l, f32 t, f32 r, f32 b, u32 colour) {
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        // y is negated because button edges run downward while the projection runs upward: for the
        // first button, left -0.8 becomes -243.2 and top -0.2 becomes 45.6.
        GXPosition3f32(l * 304, -t * 228, 0);
        GXColor1u32(colour);
        GXPosition3f32(r * 304, -t * 228, 0);
        GXColor1u32(colour);
        GXPosition3f32(r * 304, -b * 228, 0);
        GXColor1u32(colour);
        GXPosition3f32(l * 304, -b * 228, 0);
        GXColor1u32(colour);
        GXEnd();
    };
    quad(-1, -1, 1, 1, 0x202040C0u);
    for (const Button& b : kButtons) quad(b.left, b.top, b.right, b.bottom, 0xC0C0C0FFu);
    quad(sCursorX - 0.02f, sCursorY - 0.03f, sCursorX + 0.02f, sCursorY + 0.03f, 0xFFFFFFFFu);
}

HBMSelectBtnNum HBMGetSelectBtnNum() { return sSelected; }
BOOL HBMIsReassignedControllers() { return FALSE; }
void HBMCreateSound(void*, void*, u32) {}
void HBMDeleteSound() {}
void HBMUpdateSound() {}
