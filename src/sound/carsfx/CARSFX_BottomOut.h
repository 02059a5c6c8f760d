// A car's landing after a jump and its underbody hitting the road: watches
// how long each pair of wheels is off the ground and starts short splices of
// the collision bank when a pair touches down.
#pragma once

#include "sound/carsfx/SFX_Base.h"

namespace zyl { namespace Audio { namespace Splicer { class Splice; } } }

class CARSFX_BottomOut : public CARSFX {
public:
    static constexpr int kLandingSlots = 3;
    // Up axis below this (dot with world up) with no wheel down: leaning heavily.
    static constexpr float DOT_PROD_FOR_HEAVY_LEAN = 0.8f;
    // Shorter hangs make no sound; longer than the big one make a big landing.
    static constexpr float kLeastHangTime = 0.12f;
    static constexpr float kBigHangTime = 0.7f;

    CARSFX_BottomOut();
    ~CARSFX_BottomOut() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    void Detach() override { Destroy(); }
    void Destroy() override;

    void LandJumpPlay(int intensity, bool big);
    void BottomOutPlay(int intensity);

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_BottomOut>(allocator); }

    zyl::Audio::Splicer::Splice* m_pBottomOut;
    zyl::Audio::Splicer::Splice* m_pStichLandJump[kLandingSlots];
    int m_Intesity[kLandingSlots];
    bool FrontWheelsTouched, RearWheelsTouched, RightWheelsTouched, LeftWheelsTouched;
    float FrontHangTime, RearHangTime, RightHangTime, LeftHangTime;
    bool IsCarLeaningHeavily;
    // Each kind's turn through its splices.
    int mBigCounter = 0;
    int mNormalCounter = 0;
    int mBottomOutCounter = 0;
};
