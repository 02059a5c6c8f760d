// A car's engine heard: two crossfade players (the intake and the exhaust
// side) driven by the engine controller, mixed into the car's engine submix,
// with the rev limiter's throttle cut and one-shot and, for the player's car,
// the transmission whine.
#pragma once

#include "attrib/AttribHash.h"
#include "sound/SndBase.h"
#include "sound/sfxctl/ZubSndUtil.h"
#include "sound/tmix/VidoRivPlayer.h"

class SFXCTL_Engine_CG;
class SFXCTL_Shifting;
class SFXCTL_Tunnel;
class SFXCTL_AccelTrans;
namespace Attrib { namespace Gen { class engineaudio; } }
namespace Trel {
class FX_REV;
class CAR_TRANNY;
}  // namespace Trel

namespace zyl { namespace Audio {

class EngineVoiceMgr;

class SFXObj_Engine : public SndBase {
public:
    // The rev limiter's tuning; the car's "RevLimiter" collection overrides it.
    struct RevLimiterParams {
        float rpmLimitRatio = 0.99f;
        unsigned int cutoffFramesShort = 1;
        unsigned int totalFramesShort = 2;
        unsigned int cutoffFramesLong = 2;
        unsigned int totalFramesLong = 5;
        float rpmRatioDropShort = 0.05f;
        float rpmRatioDropLong = 0.15f;
        float loadForShortCycle = 0.0f;
        float loadForLongCycle = 0.05f;
        float loadCutRatio = 0.4f;
        float throttleCutRatio = 0.4f;
        float randomRangeVariation = 0.4f;
        float verylongProbability = 0.02f;
        unsigned int verylongTotalFrames = 10;
    };
    // The submix's tone filter: a peak at the firing frequency.
    struct PlayerDSPParams {
        float exhaustHarmonic = 8.0f;  // firing pulses per engine cycle
        float exhaustHarmonicPeakQ = 1.0f;
        float exhaustHarmonicPeakGain = 1.0f;
    };
    // One side's levels, rebuilt every frame.
    struct EngineVolParams {
        float volume = 0.0f;
        float volumeBias = 0.0f;
        float pitch = 0.0f;
        float azimuth = 0.0f;
        float attribVol = 0.0f;
    };

    SFXObj_Engine();
    ~SFXObj_Engine() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void InitSFX() override;
    void SetupLoadData() override;
    void Detach() override { Cleanup(); }
    void UpdateParams(float) override {}
    void ProcessUpdate() override;
    bool IsHiLodEngine() const { return true; }

    // False when the exhaust data is missing: the object stays disabled.
    bool InitSlicko();
    void CalcRpmRanges();
    void GetPlayerDSPSettingsFromAttrib();
    void ProcessSlicko();
    void ProcessOutputs(EngineVolParams& exhaust, EngineVolParams& engine, float distance);
    // The RPM-ratio dip of the running limiter cycle; cuts load and throttle in its cut phase.
    float RevLimiterProcess(float rpmRatio, float& load, float& throttle);
    void TriggerRevLimiterSFX();
    void InitTranny();
    void ProcessTranny();
    void DestroySlicko();
    void Cleanup();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_Engine>(allocator); }

    VidoRiv::VidoRivPlayer mEnginePlayer;
    VidoRiv::VidoRivPlayer mExhaustPlayer;
    Jitterer mHipassJitterer;
    SFXCTL_Engine_CG* m_pEngineCtl = nullptr;
    SFXCTL_Shifting* m_pShiftingCtl = nullptr;
    SFXCTL_Tunnel* m_pTunnelCtl = nullptr;
    SFXCTL_AccelTrans* m_pAccelCtl = nullptr;
    Attrib::StringKey mEngineStringKey;
    Attrib::StringKey mExhaustStringKey;
    Trel::FX_REV* mRevLimFX = nullptr;
    float mMinRpm = 0.0f;
    float mRpmRange = 0.0f;
    float mShuffleWidthAtMax = 12.0f;
    float mShuffleWidthAtMin = 4.0f;
    float mOcclusionRatio = 0.65f;
    float mRevLimitingTime = 0.0f;
    unsigned int mRevLimitingFrame = 0;
    unsigned int mThrottleOnFrame = 0;
    unsigned int mRevLimitEndFrame = 0;
    float mRevLimitRpmDrop = 0.0f;
    RevLimiterParams mRevLimitParams;
    PlayerDSPParams mPlayerDspParams;
    EngineVoiceMgr* mpVoiceManager = nullptr;
    Trel::CAR_TRANNY* m_pTranny = nullptr;
    bool m_bUseEnginePlayer = false;

private:
    const Attrib::Gen::engineaudio* EngineAttributes() const;
    // Binds one side's table; false when its data is not in memory or is refused.
    bool BindPlayer(VidoRiv::VidoRivPlayer& player, Attrib::StringKey key);
    void ReadRevLimiterParams();
    void FeedPlayer(VidoRiv::VidoRivPlayer& player, float rpm, float load, float tpos, float pitch, float shuffle);
    void PrintEngineInfo(const EngineVolParams& exhaust, const EngineVolParams& engine, float rpm, float load,
                         float tpos, float harmonic, float reverb);
};

}}  // namespace zyl::Audio
