// The safety net under every car: it remembers the last few places the car
// drove safely, notices when the car is stuck (in a hole, tumbling through
// the air, on unknown ground, on its roof) and puts it back on the road with
// a short invulnerability. Manual resets from the player take the same path.
#pragma once

#include "core/umath/UMathTypes.h"
#include "physics/VehicleBehavior.h"
#include "sim/interfaces/IResetable.h"
#include "world/NavCookie.h"
#include "world/TrackPathManager.h"

class ICollisionBody;
class IRBVehicle;
class ISuspension;

// One remembered place.
struct ResetCookie {
    UMath::Vector3 position;
    unsigned int flags;  // bit 0: recorded while driving, snapped to the nearest lane at reset
    UMath::Vector3 direction;
    float time;
};
static_assert(sizeof(ResetCookie) == 32);

extern bool Tweak_DisableAutoReset;
extern float Tweak_CookieDist;
extern float kTweak_MinimumResetHeight;
extern float Tweak_TimeBeforeReset;
extern float Tweak_ResetCar_FlipTime;
extern float Tweak_ResetCar_GroundDot;
extern float Tweak_ResetCar_UprightDot;
extern float Tweak_ResetInvulnerablitiyTime;
extern float Tweak_ResetNoSpeedTimer;
extern float Tweak_ResetVehicleEffectsTime;
extern float Tweak_ResetCar_InitialSpeedMPH;
extern float Tweak_ResetCar_InitialSpeedMPHLow;

class ResetCar : public VehicleBehavior, public IResetable {
public:
    static constexpr unsigned int kDefaultAttribs = 0xeec2271a;  // carreset "default"

    explicit ResetCar(const BehaviorParams& bp);
    ~ResetCar() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    bool OnTask(HSIMTASK task, float dT) override;
    void Reset() override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

    // ---- IResetable
    bool HasResetPosition() override { return mCookies.Count() != 0; }
    bool ResetVehicle(bool manual, float) override;
    void SetResetPosition(const UMath::Vector3& position, const UMath::Vector3& direction) override;
    void ClearResetPosition() override { mCookies.Clear(); }

    HSIMTASK GetCheckTask() const { return mCheckTask; }
    const CookieTrail<ResetCookie, 4>& GetCookies() const { return mCookies; }
    bool IsResetting() const { return mIsResetting; }
    float GetRespawnSpeedMph() const { return mRespawnSpeedMph; }

private:
    // The track paths lie in the map's 2-D frame: (z, -x) of a world position.
    static bVector2 TrackPoint(const UMath::Vector3& p);
    void Check(float dT);
    void TrackState(float dT);
    bool CheckZone(eTrackPathZoneType type);
    bool CanRecord() const;
    bool ValidTerrain(int checktires) const;
    bool ShouldReset(float dT);
    bool ShouldResetRacer() const;
    void ReportReset(const char* reason) const;
    void TriggerCarFX(int fx) const;
    void TriggerDespawnFX();
    bool ResetVehicleInternal(bool manual, float resetSpeed);
    void ResetAfterEffects();
    bool FindNearestRoad(ResetCookie& cookie) const;
    bool ResetTo(const UMath::Vector3& position, const UMath::Vector3& direction, bool manual, float resetSpeed);
    void QueryInterfaces();

    float mFlippedOver;
    CookieTrail<ResetCookie, 4> mCookies;
    ICollisionBody* mCollisionBody;
    ISuspension* mSuspension;
    IRBVehicle* mVehicleBody;
    HSIMTASK mCheckTask;
    float mResetTimer;
    float mInAirLowUpnessTime;
    bool mIsResetting;
    bool mIsManualReset;
    float mIsResettingTimer;
    float mLastTimeResetTimer;
    float mIsInvulnerableTimer;
    float mRespawnSpeedMph;
};
