// The renderer's visual treatment, as start-up and the frame loop call it.
// Interim: it does the least its callers rely on until the treatment is built.
#pragma once

#include "core/CallLog.h"
#include "core/memory/MemCategory.h"

#include "render/TexturePack.h"
#include "render/TexturePackLoader.h"
#include "render/eSolid.h"

class View;

class IVisualTreatment {
public:
    enum eVisualLookState { HEAT_LOOK = 0, COPCAM_LOOK = 1, FE_LOOK = 2 };
    static IVisualTreatment* Get();
    void Reset()
    {
        CallLog::Record("IVisualTreatment::Reset");
        DesaturationTarget = 0.0f;
        ColourBloomIntensityTarget = 0.0f;
    }
    void TriggerPulse(float strength) { mLastPulse = strength; }
    // The frame's update for one player view (1 to 4).
    // Interim: the looks are not computed; each view's updates are counted.
    void Update(View* view);
    int mViewUpdates[5] = {};
    // Interim: the over-the-cliff crash look is only switched; its light
    // streaks come with the renderer's treatment.
    void UVESOverCliffOnOff(bool on) { mUVESOverCliffEnabled = on; }
    bool mUVESOverCliffEnabled = false;
    int mWhiteFlash = 0;  // level of the white full-screen flash
    int State = HEAT_LOOK;
    float DesaturationTarget = 0.0f;
    float ColourBloomIntensityTarget = 0.0f;
    float mLastPulse = 0.0f;
};
void OpenVisualTreatment();

