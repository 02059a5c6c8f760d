// A trigger: a volume placed in the gameplay data that tells the scripts when
// a car enters, stays in or leaves it (MTriggerEnter, MTriggerInside and
// MTriggerExit on "Gameplay"), optionally only under race conditions. It may
// show a map icon, a pair of particle posts (checkpoint or finish line) and a
// world model, and it tells the managers whether it spawns pick-ups or tags
// curves or tunnels. Its world volume is registered with the collision
// assets only while the trigger is enabled.
#pragma once

#include "core/containers/UTLVector.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/ePickUpType.h"
#include "gameplay/eTagTypes.h"
#include "world/WTrigger.h"

class AcidEffect;
class GIcon;
class WorldModel;

// Debug switch: opening-lap inert triggers (cop spawners) work from the start.
extern bool EnableCopsInFirstLap;

class GTrigger : public GRuntimeInstance {
public:
    static constexpr GameplayObjType kType = kGameplayObjType_Trigger;
    static constexpr int kMaxSimablesInside = 16;
    static constexpr int kStimulusEnter = 1;  // entering or still inside
    static constexpr int kStimulusExit = 2;
    // The world volume's flags: enabled, its two test bits, event owned by
    // the trigger, fire on exit and also on entry and while inside.
    static constexpr unsigned int kWorldFlags = WTrigger::kEnabled | 0x4 | 0x8 | WTrigger::kExternallyOwned |
                                                WTrigger::kFireOnExit | WTrigger::kFireOnEnter;

    explicit GTrigger(const unsigned int& key);
    ~GTrigger() override;
    GameplayObjType GetType() const override { return kType; }

    void Enable(bool on);
    void Disable() { Enable(false); }
    bool IsEnabled() const { return mEnabled; }
    void AddActivationReference();
    void RemoveActivationReference();
    int GetActivationReferences() const { return mActivationReferences; }

    // The world reports a simable entering or inside (1) or leaving (2).
    void NotifySimableTrigger(ISimable* simable, int stimulus);
    bool AllConditionsMet(ISimable* simable);
    void MarkAsInside(ISimable* simable);
    void MarkAsOutside(ISimable* simable);
    bool IsInside(ISimable* simable) const;
    bool IsAnythingInside() const { return !mSimObjInside.empty(); }
    void PreRaceReset();

    void ShowIcon();
    void HideIcon();
    void RefreshIconColor();
    GIcon* GetIcon() const { return mIcon; }

    // A disabled effect of that emitter group at the point, or null.
    AcidEffect* CreateParticleEffect(const char* name, UMath::Vector3& point);
    void CreateAllParticleEffects();
    bool GetParticlePositions(UMath::Vector3& left, UMath::Vector3& right);
    void ClearParticleEffects();
    void EnableParticleEffects(bool on);
    void RefreshParticleEffects();
    static void NotifyAcidEffectDelete(void* trigger, AcidEffect* effect);
    static void NotifyCollisionPackLoaded(int section, bool loaded);
    static void RemoveAllRaceEffects();

    // GetPosition (the volume's centre) and GetDirection come with the base.
    void SetPositionDirection(const UMath::Vector3& position, const UMath::Vector3& direction);
    ePickUpType GetPickupType() const;
    eCurveTagType GetCurveTagType() const;
    eTunnelTagType GetTunnelTagType() const;

    WTrigger mWorldTrigger;
    UMath::Vector3 mDirection;
    unsigned int mTriggerEnabled;
    UTL::FixedVector<ISimable*, kMaxSimablesInside, 16> mSimObjInside;
    unsigned int mTriggerEventData[4];
    AcidEffect* mParticleEffect[2];
    WorldModel* mWorldModel;
    GIcon* mIcon;
    bool mEnabled;
    int mActivationReferences;
    int mCondNumberOfLap;
    int mCondPositionOfTriggerer;
    int mCondTimeSinceStart;
    int mObserveConditionOnlyInLapX;
    unsigned int mTriggerKey;

private:
    void BuildVolume();
    void Classify();
    void CreateModel();
    bool DropToGround(UMath::Vector3& point) const;
    bool IsCurrentFinishLine() const;
};
