// The first stage of every car's engine sound: physics RPM, torque,
// throttle, accelerating flag and gear, published on the car's sound state
// each frame, or replayed from a cinematic's rev track.
#pragma once

#include "core/math/bVector.h"
#include "core/tune/Average.h"
#include "events/Dudaza.h"
#include "sound/NIS_RevManager.h"
#include "sound/Zub_CarState.h"
#include "sound/sfxctl/SFXCTL.h"

struct MAIEngineRev;

enum NIS_ENGINE_REVING_STATE {
    NIS_DISABLED = 0,
    NIS_OFF = 1,
    NIS_PATTERN_ON = 2,
    NIS_MERGE_WITH_PHYSICS = 3,
};

class SFXCTL_Physics : public SFXCTL {
public:
    SFXCTL_Physics();
    ~SFXCTL_Physics() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void SetupSFX(CSTATE_Base* state) override;
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void UpdateMixerOutputs() override;

    // Steps this car's rev track at the scene's time; false while none plays.
    void UpdateNIS(float sceneTime, float dt);
    void MsgRevEngine(const MAIEngineRev&) const {}
    void MsgRevOff(const MAIEngineRev&) const {}

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_Physics>(allocator); }

    bool m_bBlownEngineStreamQueued = false;
    float PhysicsRPM;
    float RedLineRPM = 0.0f;
    float fMinPhysRPM = 0.0f;
    float fMaxPhysRPM;
    float fRedLinePhysRPM = 0.0f;
    float PhysicsTRQ;
    float fMaxPhysTRQ;
    float m_fThrottle;
    float m_OldThrottle;
    float m_OldDesiredSpeed = 0.0f;
    Average m_fDeltaDesiredSpeed;
    float m_tHoldDecel = 0.0f;
    bool IsAccelerating;
    float t_Last_Deccel = 0.0f;
    float t_Last_Accel = 0.0f;
    Gear m_CurGear;
    Gear m_LastGear;
    const bMatrix4* mRPMCurve;
    Dudaza::HHANDLER mMsgRevEngine;
    Dudaza::HHANDLER mMsgRevOff;

    // Rev replay.
    bool PattternPlay;
    int PatternNumber;
    int CarID;
    bool bPlayerEngEnable;
    int RevFramesRemaining;
    bool NISRevingEnabled;
    NIS_ENGINE_REVING_STATE eCurNisRevingState;
    float TimeIntoRev;
    int NumDataPoints = 0;
    const sNISRevvingPoint* pRevData = nullptr;
    float NISRPM;
    float NISTRQ;
    int mTmpCtn = 0;
    float mTime = 0.0f;
    // The manager's track generation the replay reads; a close ends the replay.
    unsigned int mRevGeneration = 0;

protected:
    Zub_CarState* Car() const;
    // Writes the outputs on the car's sound state.
    void PublishOutputs();
    // Replays instead of reading physics while a cinematic or the staging revs run.
    bool ReplayRevs(bool sceneStep, float dt);

private:
    bMatrix4 mRPMCurveData;
};
