// The driver layer that makes a racing car something the police can chase:
// every AI racer and the local player's car drive through it. It keeps the
// car's heat and threat level (heat decays with race position, down to a
// floor for the leaders), marks what the car hits or blows up as caused by
// it, tells the leading player once per stay in first place that the police
// are after them, and carries the racer's base skill and catch-up cheat.
#pragma once

#include "ai/AIVehiclePid.h"
#include "attrib/gen/AttribGen.h"
#include "sim/interfaces/ICause.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/IPerpetrator.h"

class GRacerInfo;
class PidError;

class AIPerpVehicle : public AIVehiclePid, public IPerpetrator, public ICause, public ICheater {
public:
    explicit AIPerpVehicle(const BehaviorParams& bp);
    ~AIPerpVehicle() override;

    // Spreads the drivers' think tasks: 0, 0.5, 1.0, 0, 0.5, ...
    static inline float mStagger = 0.0f;
    static constexpr float kStaggerStep = 0.5f;
    // Seconds in first place before the race-leader notice.
    static constexpr float kLeaderNoticeDelay = 2.0f;
    // A caused collision counts towards heat this long after its cause (s).
    static constexpr float kCauseWindow = 2.0f;
    // The car effect of the heat messages.
    static constexpr unsigned char kHeatCarFX = 1;
    // Localised texts of the race-leader and criminal-damage messages.
    static constexpr unsigned int kRaceLeaderText = 0x78dca72bu;
    static constexpr unsigned int kCriminalDamageText = 0x59d1a8adu;
    static constexpr unsigned int kDangerousDrivingText = 0xe542a560u;
    // The highest heat band with a police-car count of its own.
    static constexpr int kMaxHeatBand = 4;
    // The heat messages' text buffer, terminator included.
    static constexpr int kMessageSize = 64;

    // ---- IPerpetrator
    float GetHeat() const override { return mHeat; }
    int GetThreatLevel() const override { return mThreatLevel; }
    void SetHeat(float heat) override { mHeat = heat; }
    void AddHeat(float amount) override;
    void UpdateHeat(float dt) override;
    void SetPursuitLevel(int level) override;
    const Attrib::Gen::pursuitescalation& GetPursuitEscalationAttrib() override { return *mPursuitEscalationAttrib; }
    const Attrib::Gen::pursuitlevels& GetPursuitLevelAttrib() override { return mPursuitLevelAttrib; }
    const Attrib::Gen::pursuitsupport& GetPursuitSupportAttrib() override { return mPursuitSupportAttrib; }
    HSIMABLE GetAttacker() override { return mAttacker; }
    void SetAttacker(HSIMABLE attacker) override { mAttacker = attacker; }
    void AddCostToState(int) override {}
    int GetCostToState() const override { return mCostToState; }
    void SetCostToState(int cost) override { mCostToState = cost; }
    bool IsRacing() const override;
    bool IsBeingPursued() const override;
    bool IsHiddenFromCars() const override { return mHiddenFromCars; }
    bool IsHiddenFromHelicopters() const override { return mHiddenFromHelicopters; }
    bool IsPartiallyHidden(float& amount) const override;
    void SetRacerInfo(GRacerInfo* info) override;
    GRacerInfo* GetRacerInfo() const override { return pRacerInfo; }
    float GetLastTrafficHitTime() const override { return LastTrafficHitTime; }
    void SetVehicleHeatPenaltyTimer(float time) override { mVehicleHeatPenaltyTimer = time; }
    float GetVehicleHeatPenaltyTimer() override { return mVehicleHeatPenaltyTimer; }

    // ---- ICause
    void OnCausedCollision(const Sim::Collision::Info& info, ISimable* causer, ISimable* victim) override;
    void OnCausedExplosion(IExplosion* explosion, ISimable* victim) override;

    // ---- ICheater
    float GetCatchupCheat() const override;
    void SetCatchupCheatOverride(float amount) override { mCheatOverride = amount; }

    // ---- own
    // Shows a heat message to the player of `playerIndex`: the car's heat
    // effect, the localised text and a one-shot sound on the car.
    static void ShowHeatMessage(ISimable& car, int playerIndex, unsigned int textKey, unsigned long sound);
    // Police cars the current heat calls for.
    virtual int GetNumCops();
    virtual int GetCurrentPursuitLevel() const { return mCurrentPursuitLevel; }

    // ---- driver
    using AIVehicle::GetSkill;
    void Update(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override { AIVehiclePid::OnBehaviorChange(mechanic); }
    float GetSkill() const override;
    float GetBaseSkill() const override { return fBaseSkill; }
    float GetPercentRaceComplete() const override;
    bool OnClearCausality(float) override { return false; }

protected:
    // The base skill from the car's AI profile; 0 for a player's car.
    void ComputeSkill();

    // The threat level the heat reaches, and the level record that decides
    // the hold time (level 1's when no level above 0 is reached).
    int FindThreatLevel(Attrib::Gen::pursuitlevels& record) const;
    // Whether the police may take notice of this racer's doings now.
    bool CopsNoticeRacer(GRacerInfo& racer) const;
    void UpdateLeaderNotice(GRacerInfo& racer, float dt);
    void DecayHeat(int ranking, float dt);
    HCAUSE GetCause() const { return ICause::GetInstanceHandle(); }

    Attrib::Gen::debug mDebugAttrib;
    float mVehicleHeatPenaltyTimer = 0.0f;
    int mCurrentPursuitLevel = 0;
    float mHeat = 0.0f;
    float mHeatDelayTimer = 0.0f;
    int mThreatLevel = 0;
    int mCostToState = 0;
    bool mHiddenFromCars = false;
    bool mHiddenFromHelicopters = false;
    bool mWasInRaceEventLastHeatUpdate = false;
    float mHiddenZoneTimer = 0.0f;
    float mHiddenZoneLatchTime = 0.05f;
    bool mWasInZoneLastUpdate = false;
    int mPursuitZoneCheck = 0;
    Attrib::Gen::pursuitlevels mPursuitLevelAttrib;
    Attrib::Gen::pursuitsupport mPursuitSupportAttrib;
    Attrib::Gen::pursuitescalation* mPursuitEscalationAttrib = nullptr;
    GRacerInfo* pRacerInfo = nullptr;
    float fBaseSkill = 0.5f;
    float fGlueSkill = 0.0f;
    PidError* pGlueError = nullptr;
    float fGlueTimer = 0.0f;
    float fGlueOutput = 0.0f;
    float mCheatOverride = -1.0f;
    HSIMABLE mAttacker = nullptr;
    float LastTrafficHitTime = -1.0f;
    float mFirstPlaceTimer = 0.0f;
};
