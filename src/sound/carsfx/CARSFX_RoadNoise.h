// The rolling noise of the tyres: one surface loop for each side of the car,
// chosen by the surface under it, and one-shot transitions when a wheel
// crosses onto or off a kerb, hits a spike strip or blows a tyre.
#pragma once

#include "sound/carsfx/SFX_Base.h"

class SFXCTL_Wheel;
class SFXCTL_3DLeftWheelPos;
class SFXCTL_3DRightWheelPos;
class SimSurface;
namespace Trel {
class FX_ROADNOISE;
class FX_ROADNOISE_TRANS;
}  // namespace Trel
namespace zyl { namespace Audio { namespace Splicer {
class Splice;
class ZylSpliceLoop;
}}}  // namespace zyl::Audio::Splicer

enum FXROADNOISE_LOOP {
    FXROADNOISE_LOOP_NONE = -1,
    FXROADNOISE_LOOP_GRAVEL00 = 0,
    FXROADNOISE_LOOP_SIDEWALK = 1,
    FXROADNOISE_LOOP_COBBLESTONE00 = 2,
    FXROADNOISE_LOOP_DEEPWATER = 3,
    FXROADNOISE_LOOP_WETROAD = 4,
    FXROADNOISE_LOOP_ASHPHALT00 = 5,
    FXROADNOISE_LOOP_ASHPHALT01 = 6,
    FXROADNOISE_LOOP_METAL = 7,
    FXROADNOISE_LOOP_STITCH_LOOP = 8,
};

enum FXROADNOISE_TRANSITION {
    FXROADNOISE_TRANSITION_NONE = -1,
    FXROADNOISE_TRANSITION_CURBON = 0,
    FXROADNOISE_TRANSITION_CURBOFF = 1,
    FXROADNOISE_TRANSITION_SPIKESTRIP = 2,
    FXROADNOISE_TRANSITION_BLOWN = 3,
    FXROADNOISE_TRANSITION_DONTPLAY = 4,
};

class CARSFX_RoadNoise : public CARSFX {
public:
    enum { kLeft = 0, kRight = 1, kSides = 2 };
    // The splice loop of the stitched surface.
    static constexpr unsigned long kStitchLoopSpliceKey = 0x4B41DEC8;

    CARSFX_RoadNoise() = default;
    ~CARSFX_RoadNoise() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void InitSFX() override;
    void Destroy() override;
    void UpdateParams(float) override {}
    void ProcessUpdate() override;
    void Detach() override { Destroy(); }

    void Play(FXROADNOISE_LOOP loop, int side);
    void PlayTransition(FXROADNOISE_TRANSITION kind, int side);
    static int MapLoopToVolume(FXROADNOISE_LOOP loop);

    // A surface's loop and transitions; none when the surface names none.
    static FXROADNOISE_LOOP LoopOf(const SimSurface& surface);
    static FXROADNOISE_TRANSITION ArrivalOf(const SimSurface& surface);
    static FXROADNOISE_TRANSITION LeavingOf(const SimSurface& surface);

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_RoadNoise>(allocator); }

    SFXCTL_Wheel* m_pWheelCtl = nullptr;
    SFXCTL_3DLeftWheelPos* m_pLeftWheelPos = nullptr;
    SFXCTL_3DRightWheelPos* m_pRightWheelPos = nullptr;
    int m_eDriverType = 0;  // the driver type; nothing reads it
    Trel::FX_ROADNOISE* m_pRoadNoiseControl[kSides] = {};
    zyl::Audio::Splicer::ZylSpliceLoop* m_pSpliceLoopControl[kSides] = {};
    Trel::FX_ROADNOISE_TRANS* m_pTransition[kSides] = {};
    zyl::Audio::Splicer::Splice* m_pSpliceTransition[kSides] = {};
    int TransitionVol[kSides] = {};
    FXROADNOISE_LOOP LoopID[kSides] = {FXROADNOISE_LOOP_NONE, FXROADNOISE_LOOP_NONE};
    int m_nRTRoadNoiseVol = 0, m_nLTRoadNoiseVol = 0, m_nRTRoadNoisePitch = 0, m_nLTRoadNoisePitch = 0;

private:
    void DestroyLoop(int side);
    void UpdateSide(int side);
};
