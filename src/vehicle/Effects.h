// Collision effects: the behaviours that turn an object's collision records
// into sparks, scrapes and thuds chosen by data. A hit fires a one-shot
// effect; a scrape keeps a continuous effect alive while the contact lasts.
// Cars add bottoming out, smackables the moment they are knocked loose.
#pragma once

#include "attrib/RefSpec.h"
#include "physics/Behavior.h"
#include "sim/SimCollision.h"
#include "sim/SimEffect.h"
#include "sim/SimSurface.h"

class ICollisionBody;
class ISuspension;
namespace Attrib { class Instance; }

// A cache of one effect choice: which effect plays for a contact kind on a
// surface, and over which range of the contact's measure.
struct EffectLookup {
    // Keeps the cached choice when asked again for the same object
    // collection, attribute and surface.
    void Init(const SimSurface& surface, const Attrib::Instance& source, unsigned long key);

    Attrib::RefSpec mEffect;  // empty when none plays
    unsigned long mSourceKey = 0;
    unsigned long mDataKey = 0;
    unsigned long mSurfaceKey = 0;
    float mMinSpeed = 0.0f;
    float mMaxSpeed = 0.0f;
};

class Effects : public Behavior, public Sim::Collision::IListener {
public:
    explicit Effects(const BehaviorParams& bp);
    ~Effects() override;

    // ---- Behavior
    void Reset() override { mScrape.Stop(); }
    void OnPause() override { mScrape.Stop(); }
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

    // ---- Sim::Collision::IListener
    void OnCollision(const Sim::Collision::Info& info) override;

    // One hook for each contact kind, routing it to DoHit or DoScrape.
    virtual void OnHitWorld(const SimSurface& surface, float impulse, const UMath::Vector3& position,
                            const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE me);
    virtual void OnScrapeWorld(const SimSurface& surface, const UMath::Vector3& position,
                               const UMath::Vector3& velocity, const UMath::Vector3& normal);
    virtual void OnHitObject(const SimSurface& surface, float impulse, const UMath::Vector3& position,
                             const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE other, HSIMABLE me);
    virtual void OnScrapeObject(const SimSurface& surface, const UMath::Vector3& position,
                                const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE other);
    virtual void OnHitGround(const SimSurface& surface, float impulse, const UMath::Vector3& position,
                             const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE me);
    virtual void OnScrapeGround(const SimSurface& surface, const UMath::Vector3& position,
                                const UMath::Vector3& velocity, const UMath::Vector3& normal);

    // True when a one-shot effect was fired.
    bool DoHit(const SimSurface& surface, float impact, const UMath::Vector3& position, const UMath::Vector3& velocity,
               const UMath::Vector3& normal, unsigned long key, HSIMABLE other, HSIMABLE me);
    // True when the scrape effect was set.
    bool DoScrape(const SimSurface& surface, const UMath::Vector3& position, const UMath::Vector3& velocity,
                  const UMath::Vector3& normal, unsigned long key, HSIMABLE other);

    const Sim::Effect& GetScrape() const { return mScrape; }

    static constexpr float kScrapeLinger = 0.2f;     // seconds a scrape outlives its last contact
    static constexpr float kLandingWindow = 2.0f;    // seconds of one landing-impact window
    static constexpr int kMaxLandingImpacts = 24;    // landing impacts allowed per window

protected:
    ICollisionBody* mCollisionBody;
    EffectLookup mHitEffects;
    EffectLookup mScrapeEffects;
    Sim::Effect mScrape;
    float mScrapeTimeOut;
    float mLandingImpactTimer;
    int mMaxNumLandingImpactEffects;
    int mNumLandingImpactEffects;
};

class EffectsVehicle : public Effects {
public:
    using Effects::Effects;
    static Behavior* Construct(const BehaviorParams& bp);
};

class EffectsCar : public EffectsVehicle {
public:
    explicit EffectsCar(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnHitGround(const SimSurface& surface, float impulse, const UMath::Vector3& position,
                     const UMath::Vector3& velocity, const UMath::Vector3& normal, HSIMABLE me) override;
    void OnScrapeGround(const SimSurface& surface, const UMath::Vector3& position, const UMath::Vector3& velocity,
                        const UMath::Vector3& normal) override;

private:
    // The underside touches: the car stands on its wheels, upright against the ground.
    bool IsBottomingOut(const UMath::Vector3& normal) const;

    ISuspension* mSuspension;
};

class EffectsPlayer : public EffectsCar {
public:
    using EffectsCar::EffectsCar;
    static Behavior* Construct(const BehaviorParams& bp);
};

class EffectsSmackable : public Effects {
public:
    using Effects::Effects;
    static Behavior* Construct(const BehaviorParams& bp);
    void OnCollision(const Sim::Collision::Info& info) override;
};

class EffectsFragment : public Effects {
public:
    using Effects::Effects;
    static Behavior* Construct(const BehaviorParams& bp);
};
