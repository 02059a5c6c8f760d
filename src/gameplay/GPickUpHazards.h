// The pick-ups that leave a hazard on the road behind their user: the oil
// slick that spins out the cars driving over it, and the smoke cloud that
// blinds the cars inside it and throws rockets off their target.
#pragma once

#include "gameplay/GPickUp.h"
#include "render/ePoly.h"

class GOilSlick;
class GSmoke;
struct TextureInfo;

// Seconds an untouched slick stays, its fade, and how long it stays
// dangerous after the first car hit it.
extern float Tweak_OilSlickLifeTime;
extern float Tweak_OilSlickFadeTime;
extern float Tweak_OilSlickHitTime;
// Seconds the spent smoke takes to clear.
extern float Tweak_SmokeFadeTime;

class GPickUpOil : public GPickUp {
public:
    enum OilSlickState {
        STATE_NOT_READY = 0,
        STATE_READY = 1,
        STATE_ON_GROUND = 2,
        STATE_HIT_SOMEONE = 3,
        STATE_FADDING = 4,
        STATE_END_OF_LIFE = 5,
    };
    static constexpr unsigned char kFullAlpha = 127;
    // The patch floats this far above the ground.
    static constexpr float kAboveGround = 0.08f;

    GPickUpOil(GPickUpManager& manager, GPickUpSpawner& spawner);
    ~GPickUpOil() override;

    bool OnTask(HSIMTASK task, float dt) override;
    bool OnTriggerPress() override;
    bool OnTriggerRelease() override { return false; }
    void Render(eView* view) override;
    void CheckOilSlickHit();
    static void NotifyAcidEffectDelete(void* owner, AcidEffect* effect);

    OilSlickState mOilSlickState = STATE_NOT_READY;
    unsigned int mOilSplatColor = 0x80808000u;
    ePoly mOilSlickPoly{};
    TextureInfo* mTexture = nullptr;
    bMatrix4* mMatrix = nullptr;
    float mFadeAlphaStep = 0.0f;
    unsigned char mOilSplatAlpha = kFullAlpha;
    float mLifeTime;
    float mFadeTime;
    float mHitTime;
    GOilSlick* mOilSlickAvoidable = nullptr;
    AcidEffect* mOilFumeEmitter = nullptr;
    bMatrix4 mOilFumeEmitterMatrix{};

private:
    void LayPatch();
    void StartFading();
    void Fade(float dt);
    void SetAlpha(unsigned char alpha);
};

class GPickUpSmokeVision : public GPickUp {
public:
    enum SmokeState {
        STATE_NOT_READY = 0,
        STATE_READY = 1,
        STATE_ON_GROUND = 2,
        STATE_FADDING = 3,
        STATE_END_OF_LIFE = 4,
    };

    GPickUpSmokeVision(GPickUpManager& manager, GPickUpSpawner& spawner);
    ~GPickUpSmokeVision() override;

    bool OnTask(HSIMTASK task, float dt) override;
    bool OnTriggerPress() override;
    bool OnTriggerRelease() override { return false; }
    void CheckSmokeHit();
    static void NotifyAcidEffectDelete(void* owner, AcidEffect* effect);

    SmokeState mSmokeState = STATE_NOT_READY;
    float mLifeTime;
    float mFadeTime;
    float mHitTime;
    GSmoke* mSmokeAvoidable = nullptr;
    AcidEffect* mSmokeFumeEmitter = nullptr;
    bMatrix4 mSmokeFumeEmitterMatrix{};
};

namespace HazardDrop {

// The place a hazard lands: 2.5 m behind the user's car. False while the car
// is off the ground.
bool Place(ISimable* user, UMath::Vector3& position);
// Shows the hazard's effect a metre above where it lies.
void ShowEffect(AcidEffect* effect, bMatrix4& placement, const UMath::Vector3& position);

}  // namespace HazardDrop
