// The oil slick: the patch laid behind its user, the cars it spins out and
// its fade.
#include "gameplay/GPickUpHazards.h"

#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GHazardAvoidable.h"
#include "render/EmitterSystem.h"
#include "render/RenderFrameServices.h"
#include "render/View.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WWorldPos.h"

// Takes an oil slick from the button press to its removal. OnTriggerPress places it, lays a
// four-cornered patch on the ground and sets STATE_ON_GROUND; from then on OnTask drives it by its
// state. The slick lies until it hits a car or its life runs out, goes on catching cars for the
// hit time after a first hit, then fades and marks itself for deletion. Patch, fumes and hit test
// all work from mPosition, so the placement has to come first.
float Tweak_OilSlickLifeTime = 30.0f;
float Tweak_OilSlickFadeTime = 2.0f;
// Seconds from the first hit until the fade starts; later hits do not restart the count.
float Tweak_OilSlickHitTime = 5.0f;

namespace {

// The ground query starts this high above the point.
constexpr float kGroundQueryHeight = 2.0f;

}  // namespace

GPickUpOil::GPickUpOil(GPickUpManager& manager, GPickUpSpawner& spawner)
    : GPickUp(manager, spawner, ePickUpType_OilSlick, kTaskRate[ePickUpType_OilSlick]),
      mTexture(GetTextureInfo(bStringHash("OIL_PLAT"), 1, 0)),
      mLifeTime(Tweak_OilSlickLifeTime),
      mFadeTime(Tweak_OilSlickFadeTime),
      mHitTime(Tweak_OilSlickHitTime)
{
    mOilFumeEmitter = MakeEffect("pickup_oil_fume", &GPickUpOil::NotifyAcidEffectDelete);
}

GPickUpOil::~GPickUpOil()
{
    delete mMatrix;
    DeleteEffect(mOilFumeEmitter);
    delete mOilSlickAvoidable;
}

// The owner is read back as a GPickUp before the cast down, so it must have been registered as a
// GPickUp pointer. Clearing the member keeps the destructor from deleting an effect that is
// already gone.
void GPickUpOil::NotifyAcidEffectDelete(void* owner, AcidEffect* effect)
{
    GPickUpOil* oil = static_cast<GPickUpOil*>(static_cast<GPickUp*>(owner));
    if (oil != nullptr && oil->mOilFumeEmitter == effect) oil->mOilFumeEmitter = nullptr;
}

// The alpha sits in the lowest byte: a colour of 0x20304000 with alpha 0x80 gives 0x20304080.
void GPickUpOil::SetAlpha(unsigned char alpha)
{
    for (unsigned int& colour : mOilSlickPoly.Colours) colour = (mOilSplatColor & 0xFFFFFF00u) | alpha;
}

// Each corner follows the ground under the slick, just above it.
void GPickUpOil::LayPatch()
{
    WWorldPos ground(kGroundQueryHeight);
    ground.FindClosestFace(mPosition, true);
    UMath::Vector3 normal;
    ground.UNormal(&normal);
    // The scale is half the side: 3 gives a patch 6 by 6 units around mPosition.
    const float s = mPickupsAttrib.OilSlickScale();
    const float corners[4][2] = {{-s, -s}, {-s, s}, {s, s}, {s, -s}};
    for (int i = 0; i < 4; ++i) {
        UMath::Vector3 corner{mPosition.x + corners[i][0], 0.0f, mPosition.z + corners[i][1]};
        corner.y = ground.HeightAtPoint(corner);
        const bVector3 lifted(corner.x + kAboveGround * normal.x, corner.y + kAboveGround * normal.y,
                              corner.z + kAboveGround * normal.z);
        bConvertFromVesk(mOilSlickPoly.Vertices[i], lifted);
    }
    SetAlpha(kFullAlpha);
}

// Returning true makes the manager detach the pick-up, so all that needs mCarrier is done before
// that. If no place is found the racer keeps the slick.
bool GPickUpOil::OnTriggerPress()
{
    if (mOilSlickState == STATE_ON_GROUND) return false;
    if (!HazardDrop::Place(mCarrier, mPosition)) return false;
    LayPatch();
    mOilSlickState = STATE_ON_GROUND;
    PlaySound("oil", mCarrier);
    const float radius = mPickupsAttrib.OilSlickScale();
    delete mOilSlickAvoidable;
    mOilSlickAvoidable = new (kMemCategory_Gameplay, "GOilSlick", 0) GOilSlick(mCarrier, mPosition, radius);
    HazardDrop::ShowEffect(mOilFumeEmitter, mOilFumeEmitterMatrix, mPosition);
    return true;
}

void GPickUpOil::CheckOilSlickHit()
{
    // Compared with a squared distance, so the value acts as a squared radius: 25 reaches cars
    // closer than 5 units.
    const float radius = mPickupsAttrib.DetectionRadius();
    for (IVehicle* car : IVehicle::GetList(VEHICLE_ALL)) {
        if (!(SquareDistance(car->GetPosition(), mPosition) < radius)) continue;
        const GArcadeStatus& status = car->GetArcadeStatus();
        // Golden tyres grip through oil and warp speed is past before it bites; a shield does not help.
        if (status.HasGoldenTires() != 0.0f || status.mWarpSpeedTimer > 0.0f) continue;
        if (mPickupsAttrib.OilSlickPrintHits()) ScreenPrintf(-300, 20, "Oil Slick HIT! \n");
        SpinOut(*car);
        if (mOilSlickState == STATE_ON_GROUND) mOilSlickState = STATE_HIT_SOMEONE;
    }
}

void GPickUpOil::StartFading()
{
    mOilSlickState = STATE_FADDING;
    mFadeAlphaStep = mOilSplatAlpha / mFadeTime;
}

// With alpha 200 and 2 seconds to fade the step is 100 a second, so a dt of 0.25 takes off 25. A
// step below 1 truncates to 0, and then mFadeTime alone ends the slick.
void GPickUpOil::Fade(float dt)
{
    const unsigned char decrease = static_cast<unsigned char>(static_cast<int>(mFadeAlphaStep * dt));
    mFadeTime -= dt;
    // Testing the alpha first keeps the unsigned subtraction below from wrapping round to a bright
    // value.
    if (mOilSplatAlpha < decrease || mFadeTime <= 0.0f) {
        mOilSlickState = STATE_END_OF_LIFE;
        MarkForDeletion();
        return;
    }
    mOilSplatAlpha = static_cast<unsigned char>(mOilSplatAlpha - decrease);
    SetAlpha(mOilSplatAlpha);
}

bool GPickUpOil::OnTask(HSIMTASK task, float dt)
{
    if (task != mSimulateTask) return false;
    switch (mOilSlickState) {
    case STATE_ON_GROUND:
        CheckOilSlickHit();
        // A slick nobody drives over still dries up once its life is over.
        if (mOilSlickState == STATE_ON_GROUND) {
            mLifeTime -= dt;
            if (mLifeTime <= 0.0f) {
                StartFading();
                Fade(dt);
            }
        }
        break;
    case STATE_HIT_SOMEONE:
        CheckOilSlickHit();
        mHitTime -= dt;
        if (mHitTime <= 0.0f) {
            StartFading();
            Fade(dt);
        }
        break;
    case STATE_FADDING: Fade(dt); break;
    default: break;
    }
    return true;
}

void GPickUpOil::Render(eView* view)
{
    if (mOilSlickState == STATE_ON_GROUND || mOilSlickState == STATE_FADDING) {
        if (view == nullptr) return;
        // The corners already hold world positions, so the matrix must not move them.
        bMatrix4 identity;
        PlacementAt(identity, UMath::Vector3{0.0f, 0.0f, 0.0f});
        view->Render(&mOilSlickPoly, mTexture, &identity, 0);
        return;
    }
    if (mOilSlickState == STATE_NOT_READY || mOilSlickState == STATE_READY) GPickUp::Render(view);
}
