// The engine and gearbox of every racing car: throttle, top-speed limiter,
// torque and engine braking, clutch, torque converter, the coupling of engine
// and wheels, rpm smoothing and sabotage; the gearbox with its shift points,
// automatic and sport shifting; induction and the engine-sound signals; the
// three kinds of nitrous, the boost bars and the launch window.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/Timer.h"
#include "physics/BehaviorSpecsPtr.h"
#include "physics/VehicleBehavior.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IEngineDamage.h"
#include "sim/interfaces/IInductable.h"
#include "sim/interfaces/IRaceEngine.h"
#include "sim/interfaces/ITiptronic.h"
#include "sim/interfaces/ITransmission.h"
#include "vehicle/EngineClutch.h"
#include "vehicle/GearboxTypes.h"

// Declares one object that serves as both engine and gearbox, and shows it to the rest of the game
// through six interfaces. Its protected virtual methods are the points where a derived engine
// changes single stages, while the state they share lies in protected fields. The gear, the shift
// timer and the rpm tie the halves together: queries from outside mostly just read them. Nitrous
// is kept in three separate stores, and the general nitrous queries answer from the boost bars.
class IInput;
class ISuspension;
class ICheater;
namespace zyl { namespace Audio { class AudioEvent; } }
namespace Attrib { class Collection; }

// Developer switches of the nitrous: both off unless a tool sets them.
extern bool gIsInfiniteNOS;
extern bool Tweak_InfiniteNOS;
// How far below the red line a manual gearbox advises the up-shift (rpm).
extern float Tweak_RPMBelowRedLineOfManualShiftUp;

// Data-access ids the engine reads.
namespace EngineDAL {
constexpr int kInPerfectLaunchRange = 2031;  // per player settings index
// The constructor reads this and the racer count below to decide whether a cop's car gets the top
// nitrous.
constexpr int kEventInfiniteNOS = 3028;
constexpr int kEventNumLocalRacers = 3009;
}  // namespace EngineDAL

// Each interface base is given an InterfaceHost for this object in the constructor. A further
// interface needs the same entry in the initialiser list.
class EngineRacer : public VehicleBehavior,
                    public ITransmission,
                    public IEngine,
                    public IInductable,
                    public ITiptronic,
                    public IRaceEngine,
                    public IEngineDamage {
public:
    explicit EngineRacer(const BehaviorParams& bp);
    ~EngineRacer() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override;
    // The drag engine calls this first and then adds its own heat and boost, so the rpm and gear
    // must be final for the step when it returns.
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

    // Attribute changes need no work.
    void OnAttributeChange(const Attrib::Collection*, unsigned long) {}

    // ---- IRaceEngine
    float GetPerfectLaunchRange(float& range) override;

    // ---- IEngine
    bool GetMissedLaunch() const override { return mWasInPerfectLaunchRange <= 0; }
    // This and the other staging queries read the engine attributes directly, so nothing is stored
    // for them here.
    float GetStagingGreenAreaSmokeDensity() const override;
    float GetMaxHorsePower() const override { return mMaxHP; }
    float GetMinHorsePower() const override;
    float GetHorsePower() const override;
    float GetRPM() const override { return mRPM; }
    float GetMaxRPM() const override { return mEngineInfo.MAX_RPM(); }
    float GetPeakTorqueRPM() const override { return mPeakTorqueRPM; }
    float GetRedline() const override { return mEngineInfo.RED_LINE(); }
    float GetMinRPM() const override { return mEngineInfo.IDLE(); }
    float GetStagingMaxNitro() const override;
    float GetStagingNitroFillRate() const override;
    float GetStagingNitroEmptyRate() const override;
    float GetAudioRPM() const override { return mAudioRPM; }
    float GetAudioLoad() const override { return mAudioLoad; }
    float GetPerfectShiftEnd() const override;
    void MatchSpeed(float speed) override;
    float GuessWheelAngularSpeed(float carSpeed, float slippage) override;
    float GetWarpSpeedNOSCapacity() const override { return mWarpSpeedNOSCapacity; }
    float GetWarpSpeedNOSBoost() const override { return mWarpSpeedNOSBoost; }
    float GetPowerslideNOSCapacity() const override;
    float GetPowerslideNOSCapacity(int slot) const override;
    bool GetPowerslideNOSSwapping(int slot) const override;
    bool IsPowerslideNOSEngaged() const override { return GetNumberOfPowerslideNOSEngaged() > 0; }
    void DisengagePowerslideNOS() override;
    bool IsPowerslideNOSEngaged(int slot) const override;
    // Overloads the virtual version without a slot, but is itself neither virtual nor part of
    // IEngine.
    void DisengagePowerslideNOS(int slot);
    float GetPowerslideNOSBoost() const override { return mPowerslideNOSBoost; }
    // The general nitrous queries, here and in the two lines like it below, report the boost bars.
    // The plain bottle in mNOSCapacity does not show through them.
    float GetNOSCapacity() const override { return GetPowerslideNOSCapacity(); }
    bool IsNOSEngaged() const override { return IsPowerslideNOSEngaged(); }
    float GetNOSBoost() const override { return GetPowerslideNOSBoost(); }
    int GetNumberOfPowerslideNOSEngaged() const override;
    float OverRevStagingRumbleStrength() override;
    bool DoWheelie() override { return mEngineInfo.WHEELIE(); }
    // Counts as engaged only at full engagement: 0.9 is still false, unlike tests elsewhere in
    // this class that ask for more than 0.
    bool IsWarpSpeedNOSEngaged() const override { return mWarpSpeedNOSEngaged >= 1.0f; }
    bool HasNOS() const override;
    float GetNOSFlowRate() const override { return mNOSInfo.FLOW_RATE(); }
    void ChargeNOS(float amount) override;
    // The amount may be negative: the drag engine passes a penalty this way after a badly timed
    // shift.
    void ChargePowerslideNOS(float amount) override;
    void SetInvisiblePowerslideNOSBoost(float boost) override { mInvisiblePowerslideNOSBoost = boost; }
    void SetPowerslideNOSLockBarsDelay(float delay) override;
    // The lock is simply a delay that has not run out, so a delay of 0 means unlocked.
    bool IsPowerslideNOSLocked() const override { return mPowerslideNOSLockBarsDelay > 0.0f; }
    void SetPowerslideNOSBoostDischarge(float mult) override { mPowerslideNOSDischargeMult = mult; }
    void ChargeWarpSpeedNOS(float amount) override;
    // Counts bars, not an amount of gas. It follows kMaxBars, so it answers 2.
    float GetMaxNOSBottle() const override { return static_cast<float>(kMaxBars); }
    // Clears the plain bottle only; the boost bars have EmptyPowerslideNOS for that.
    void EmptyNOS() override { mNOSCapacity = 0.0f; }
    void EmptyPowerslideNOS() override;
    void FillNOS() override {}
    const Attrib::Gen::nos& GetNOSAttributes() override { return mNOSInfo; }
    bool IsEngineBraking() const { return mEngineBraking; }
    bool IsShiftingGear() const { return mGearShiftTimer > 0.0f; }
    bool IsReversing() const override { return mGear == G_REVERSE; }
    bool IsPressingGas() const override;
    void NotifyDrafting(float bonus) override;
    bool IsDrafting() override { return mDraftingBonus > 0.0f; }
    // Flips the switch at each call, so a caller that wants a certain state has to know the
    // present one.
    void ToggleUnlimitedNOS() override { mUnlimitedNOS = !mUnlimitedNOS; }
    void SetStagingRPMRange(float range) override { mStagingRPMRange = range; }
    float GetStagingRPMRange() override { return mStagingRPMRange; }
    bool IsBoostBarAvailable(int bar) const override;
    int GetNbBoostBarAvailable() const override;

    // ---- IInductable
    Physics::Info::eInductionType InductionType() const override;
    float GetInductionPSI() const override { return mPSI; }
    float InductionSpool() const override { return mSpool; }
    // The limit comes from the induction attributes, while the present pressure is the field mPSI.
    float GetMaxInductionPSI() const override { return mInductionInfo.MAX_PSI(); }

    // ---- IEngineDamage
    bool IsBlown() const override { return mBlown; }
    // Has no effect on a blown engine. A derived class that overrides it must call this version by
    // its qualified name to set the flag.
    void Blow() override;
    // The argument is a length in seconds of simulation time, while the field it sets holds the
    // end time.
    void Sabotage(float time) override;
    // Ends sabotage and breakdown together. A derived engine with damage of its own, such as heat,
    // has to extend it.
    void Repair() override;
    // Tests the stored end time against 0, not against the clock, so it stays true until something
    // sets mSabotage back to 0.
    bool IsSabotaged() const override { return mSabotage > 0.0f; }

    // ---- ITiptronic
    bool SportShift(GearID gear) override;

    // ---- ITransmission
    float GetDriveTorque() const override { return mDriveTorque; }
    float GetMaxTractionForce() const override;
    GearID GetTopGear() const override;
    // The gear is kept as an int so that it can be used in sums and as an index; the cast restores
    // the type for callers.
    GearID GetGear() const override { return static_cast<GearID>(mGear); }
    // The drag engine relies on this to hold back its shift boost until the new gear is in.
    bool IsGearChanging() const override { return mGearShiftTimer > 0.0f; }
    // Marks the change as asked for by someone, not by the automatic gearbox.
    bool Shift(GearID gear) override { return DoGearChange(gear, false); }
    float GetSpeedometer() const override;
    float GetMaxSpeedometer() const override;
    float GetShiftPoint(GearID from, GearID to) const override;
    ShiftStatus GetShiftStatus() const override { return mShiftStatus; }
    ShiftPotential GetShiftPotential() const override { return mShiftPotential; }

    // ---- placing a car at a speed
    GearID GuessGear(float speed) const;
    float GuessRPM(float speed, GearID gear) const;

    // Sizes the bar arrays and bounds the loops over them, so a valid slot is 0 or 1.
    static constexpr int kMaxBars = 2;

protected:
    // ---- hooks a drag-race engine replaces in part
    virtual ShiftStatus OnGearChange(GearID gear);
    // The drag engine answers true only while staging, so code that uses this must cope with rpm
    // above the red line.
    virtual bool UseRevLimiter() const;
    virtual void DoECU();
    virtual float DoThrottle();
    virtual void DoInduction(const Physics::Tunings* tunings, float dt);
    virtual float DoNos(float weight, float dt, bool engaged);
    virtual float DoPowerslideNos(float weight, float dt);
    virtual float DoWarpSpeedNos(float weight, float dt, bool engaged);
    virtual void DoShifting(float dt);
    // Only passes the question on. The search itself is not virtual, so an override can still call
    // FindShiftPotential for the plain advice, as the drag engine does.
    virtual ShiftPotential UpdateShiftPotential(GearID gear, float rpm) { return FindShiftPotential(gear, rpm); }
    // Used by the horsepower and traction queries as well, so an override shows up there too. It
    // is const: an override may read boost or heat but not use them up.
    virtual float GetEngineTorque(float rpm) const;

    // ---- gearbox
    void CalcShiftPoints();
    ShiftPotential FindShiftPotential(GearID gear, float rpm) const;
    void AutoShift();
    // The flag tells automatic changes from requested ones; Shift passes false.
    bool DoGearChange(GearID gear, bool automatic);
    float GetRatioChange(GearID a, GearID b) const;
    float CalcSpeedometer(float rpm, int gear) const;

    // ---- drivetrain helpers
    float GetBrakingTorque(float torque, float rpm) const;
    float GetTorqueSplit() const;
    bool IsDrivenWheel(int wheel) const;
    float GetDifferentialAngularVelocity(bool locked) const;
    void SetDifferentialAngularVelocity(float w);
    void LimitFreeWheels(float limit);
    float GetDriveWheelSlippage() const;
    void UpdateLaunchWindow(int staging);

    // ---- nitrous helpers
    void EngagePowerslideNos();
    void CompactPowerslideNos();
    float UseNitrous(float dt, float duration, bool isCop) const;
    // One step of a single bottle (plain or warp-speed); the answer is its torque factor.
    float RunBottle(const Attrib::Gen::nos& info, float& capacity, float& engagement, float weight, float dt,
                    bool engaged, bool isCop);
    // Returns a reference into the vehicle's attributes, or into the owner's when there is no
    // vehicle, and so makes no copy.
    const Attrib::Gen::pvehicle& VehicleAttributes() const;
    // Despite its name it checks nothing: it replaces the plain nitrous data even when the car has
    // its own.
    void EnsureHasNos();

    // ---- sound signals
    void UpdateAudioSignals(float dt);

    bool IsDragStyle() const;
    // False when the engine has no owner, so callers need no null check first.
    bool IsPlayerCar() const;

    float mDriveTorque;
    // Holds a GearID value. It starts as neutral in the constructor, but Reset puts it in first
    // before construction ends.
    int mGear;
    // Above 0 while a change is under way; both IsShiftingGear and IsGearChanging read it.
    float mGearShiftTimer;
    float mThrottle;
    float mSpool;
    float mPSI;
    float mInductionBoost;
    // Indexed by the value of the gear being left, hence G_MAX entries. CalcShiftPoints fills it
    // on construction and on each Reset.
    float mShiftUpRPM[G_MAX];
    float mShiftDownRPM[G_MAX];
    // In radians a second, while mRPM is in revolutions a minute; Reset sets both from the same
    // idle value.
    float mAngularVelocity;
    float mAngularAcceleration;
    float mTransmissionVelocity;
    // The plain bottle's content. Like the bars below and the warp-speed store, it survives Reset.
    float mNOSCapacity;
    float mPowerslideNOSCapacities[kMaxBars];
    bool mPowerslideNOSSwapping[kMaxBars];
    float mPowerslideNOSDischargeMult;
    float mWarpSpeedNOSCapacity;
    // Starts at 1 and returns to 1 on Reset, unlike its neighbours, which return to 0.
    float mInvisiblePowerslideNOSBoost;
    float mPowerslideNOSLockBarsDelay;
    float mNOSBoost;
    float mPowerslideNOSBoost;
    float mWarpSpeedNOSBoost;
    bool mIsFillingNos;
    float mNOSEngaged;
    float mPowerslideNOSEngaged[kMaxBars];
    float mWarpSpeedNOSEngaged;
    float mClutchRPMDiff;
    // Weight of the installed nitrous upgrade, read once in the constructor; a car without
    // customisations has 0.
    float mNOSWeight;
    float mPowerslideNOSWeight;
    float mWarpSpeedNOSWeight;
    float mDraftingBonus;
    bool mJustFinishedDrafting;
    // GetMissedLaunch reports a miss while this is 0 or less, so a car that has just been reset
    // counts as having missed.
    int mWasInPerfectLaunchRange;
    Timer mTimeStagingStarted;
    bool mEngineBraking;
    float mSportShifting;
    float mAudioLoad;
    float mAudioAirTime;
    float mAudioRPM;
    float mAudioBurnoutTime;
    float mAudioLastAirTime;
    float mAudioAirStartRPM;
    float mAudioAirStartLoad;
    // This and the three pointers below are borrowed and may be null. OnBehaviorChange refreshes
    // them, and the destructor does not release them.
    IInput* mIInput;
    ISuspension* mSuspension;
    ITransmission* mTransmission;
    ICheater* mCheater;
    BehaviorSpecsPtr<Attrib::Gen::nos> mNOSInfo;
    BehaviorSpecsPtr<Attrib::Gen::nos> mPowerslideNOSInfo;
    // Built from the fixed key for warp speed, not from the owner, hence the plain type instead of
    // BehaviorSpecsPtr.
    Attrib::Gen::nos mWarpSpeedNOSInfo;
    BehaviorSpecsPtr<Attrib::Gen::induction> mInductionInfo;
    BehaviorSpecsPtr<Attrib::Gen::engine> mEngineInfo;
    BehaviorSpecsPtr<Attrib::Gen::transmission> mTranyInfo;
    BehaviorSpecsPtr<Attrib::Gen::tires> mTireInfo;
    // The rpm that GetRPM reports and the drag engine judges a player's shifts by.
    float mRPM;
    ShiftStatus mShiftStatus;
    ShiftPotential mShiftPotential;
    float mPeakTorque;
    // The rpm at which GetMaxTractionForce asks for torque, so it must be set before that query
    // means anything.
    float mPeakTorqueRPM;
    float mMaxHP;
    // Simulation time at which the sabotage ends, or 0 for none. It survives Reset; Blow and
    // Repair clear it.
    float mSabotage;
    Clutch mClutch;
    // Null, or a sound this engine holds and must release; the destructor does so.
    zyl::Audio::AudioEvent* mpNitrousFillSnd;
    float mStagingRPMRange;
    bool mUnlimitedNOS;
    // Survives Reset. It is cleared by Repair, and directly by the drag engine once its countdown
    // has run out.
    bool mBlown;
    Timer mDragFirstGearHelpTimer;
};

// The engine speed step of one simulation step: the fall of the rpm is
// limited by the engine's inertia, and the shown rpm lags the new one.
float Engine_SmoothRPM(bool shifting, bool staging, GearID gear, float dt, float oldRPM, float newRPM, float inertia);

// The engine's braking torque against a torque at an rpm, from its braking
// table over idle to the maximum rpm.
float Engine_BrakingTorque(const Attrib::Gen::engine& info, float torque, float rpm);
// The rpm at which a gearbox's shift points advise a change between two gears.
float Engine_ShiftPoint(const float* shiftUp, const float* shiftDown, GearID from, GearID to, GearID top);
