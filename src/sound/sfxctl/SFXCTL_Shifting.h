// The sound of a gear change: for a few hundred milliseconds it takes over
// the engine's RPM, torque, volume and throttle and plays a scripted curve,
// and it raises the one-frame flags the shift samples start from.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/Timer.h"
#include "core/math/bVector.h"
#include "core/tune/Graph.h"
#include "sound/Zub_CarState.h"
#include "sound/sfxctl/SFXCTL.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Declares the gear-shift controller, a state machine whose stage tells other code whether to take
// the scripted values instead of the engine's own. UpdateParams drives it once per update; the
// Begin methods and the stage update share the lines, curve points and stage clock kept as
// members. Results are read through the accessors and public fields, and the sample flags must be
// read before the next UpdateParams clears them.
class SFXCTL_Engine_CG;

// The order matters: IsUpshifting and IsDownShifting test ranges, so a new stage must go inside
// the block of its own direction.
enum SHIFT_STAGE {
    SHFT_NONE = 0,
    SHFT_UP_DISENGAGE = 1,
    SHFT_UP_ENGAGING = 2,
    SHFT_UP_LFO = 3,
    SHFT_DOWN_DISENGAGE = 4,
    SHFT_DOWN_ENGAGING_RISE = 5,
    SHFT_DOWN_ENGAGING_FALL = 6,
    SHFT_DOWN_ENGAGING_REATTACH = 7,
};

enum QUMS_SHIFTING_SAMPLES {
    QUMS_SHIFTING_DOWN = 0,
    QUMS_SHIFTING_UP = 1,
    QUMS_BREAKING = 2,
};

enum FX_POST_SHIFT_LFO {
    SHIFT_LFO_NONE = 0,
    SHIFT_LFO_ON = 1,
};

class SFXCTL_Shifting : public SFXCTL {
public:
    // Enough for the ends of a curve and five points between. FillGraphFromSpline divides by this
    // less one, so it must stay above 1.
    static constexpr int kNumGraphPoints = 7;

    SFXCTL_Shifting();
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    // Asks for one controller, class number 4, and ends the list with -1. AttachController tests
    // for the same number, so change both together.
    int GetController(int i) override { return i == 0 ? 4 : -1; }
    void AttachController(SFXCTL* controller) override;
    void SetupSFX(CSTATE_Base* state) override;
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void UpdateMixerOutputs() override;

    Gear GetCurGear() const;
    Gear GetLastGear() const;
    bool IsActive() const { return eShiftState != SHFT_NONE; }
    bool IsUpshifting() const { return eShiftState >= SHFT_UP_DISENGAGE && eShiftState <= SHFT_UP_LFO; }
    bool IsDownShifting() const
    {
        return eShiftState >= SHFT_DOWN_DISENGAGE && eShiftState <= SHFT_DOWN_ENGAGING_REATTACH;
    }
    float GetShiftingTRQ() const;
    void GetLFO(int& volAmp, int& volFrq, int& trqAmp, int& trqFrq, int& rpmAmp, int& rpmFrq) const;
    void GetEventFlags(bool& shiftGear, bool& disengage, bool& engage, bool& accel, bool& decel, bool& whining,
                       bool& brakeMashed) const;

    void BeginUpShift();
    void BeginDownShift();
    void UpdateGearShiftState(float dt);
    void UpdateRPM(float dt);
    void UpdateTorque(float dt);
    void UpdateTPos();
    void PostShiftFX_Init();
    void PostShiftFX_Update(float dt);
    void PostShiftFX_End();
    void CleanUpShiftFX();
    static void FillGraphFromSpline(const UMath::Matrix4& matrix, bVector2* points, int n, float xScale, float yScale);

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_Shifting>(allocator); }
    // The brake value the previous update saw, one for every car; -1 before the first.
    static inline float s_LastBrake = -1.0f;

    // Null until AttachController receives it; the gears are also read through it.
    SFXCTL_Engine_CG* m_pEngineCtl = nullptr;
    bool m_bNeed_ShiftGearSnd = false;
    bool m_bNeed_DisengageSnd = false;
    bool m_bNeed_EngageSnd = false;
    bool m_bNeed_AccelSnd = false;
    bool m_bNeed_DeccelSnd = false;
    bool m_bShouldBeWhining = false;
    bool m_bBrakePedalMashed = false;
    const Attrib::Gen::shiftpattern* m_pShiftingPatternData = nullptr;
    SHIFT_STAGE eShiftState = SHFT_NONE;
    SHIFT_STAGE eShiftStageChanged = SHFT_NONE;
    int m_VOL_LFO_AMP = 0, m_VOL_LFO_FRQ = 0, m_TRQ_LFO_AMP = 0, m_TRQ_LFO_FRQ = 0, m_RPM_LFO_AMP = 0,
        m_RPM_LFO_FRQ = 0;
    bool m_bPendingNeedShiftSound = false;
    // Says which kind of sample m_bNeed_ShiftGearSnd asks for.
    QUMS_SHIFTING_SAMPLES ShiftType = QUMS_SHIFTING_UP;
    // The running-clock time after which the pending sample may start.
    float tShiftDelay = 0.0f;
    float t_Last_Shift = 0.0f;
    float RPM_AtShift = 0.0f;
    // Both limits are in percent, the unit of m_InterpShiftTorque.
    float mfAttribTorqueMin = 0.0f;
    float mfAttribTorqueMax = 100.0f;
    cInterpLine m_InterpShiftTorque;
    cInterpLine m_InterpShiftRPM;
    cInterpLine m_InterpShiftVol;
    // Storage behind m_RPMGraph, refilled for each fall segment and for the engage curve; x must
    // be in ms to match t_CurStage.
    bVector2 m_RPMPoints[kNumGraphPoints];
    Graph m_RPMGraph;
    // Milliseconds since the current curve began. Only the up-shift stages use it to decide when
    // to move on; down-shift stages wait for the RPM line.
    float t_CurStage = 0.0f;
    // Index of the fall segment being played, not a SHIFT_STAGE value.
    unsigned char m_CurStage = 0;
    // Whole RPM that the curve's offsets are added to: the shift's starting RPM for the first
    // fall, the physics RPM while engaging.
    unsigned short RPMOffset = 0;
    Timer m_timeBrakeLastMashed;
    cInterpLine m_Shift_RPM_AMP_DECAY;
    cInterpLine m_Shift_VOL_AMP_DECAY;
    FX_POST_SHIFT_LFO eShift_LFO = SHIFT_LFO_NONE;
    // Runs beside m_InterpShiftRPM with a simpler fall, and is stepped only while a shift is
    // active.
    cInterpLine m_VisualRPM;
    // Meaningful while a shift is active; UpdateTPos does not run otherwise.
    float mfThrottlePos = 0.0f;

private:
    Zub_CarState* Car() const;
    float PhysRPM() const;
    float PhysTRQ() const;
    void SetShiftRPM(float v);
    // Fills the graph from fall segment i; false when there is none.
    bool FillFallSegment(unsigned int i);
};

// The same controller without mixer inputs; it has a descriptor but is never registered.
class SFXCTL_AIShifting : public SFXCTL_Shifting {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void UpdateMixerOutputs() override {}
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_AIShifting>(allocator); }
};
