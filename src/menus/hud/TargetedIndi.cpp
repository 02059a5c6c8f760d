// The lock-on marker and the targeted warning.
#include "menus/hud/TargetedIndi.h"

#include <algorithm>
#include <cmath>

#include "camera/Camera.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "events/messages/Messages.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEString.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GRaceStatus.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudPickUpMessages.h"
#include "menus/hud/HudTypes.h"
#include "render/View.h"
#include "render/VideoOutput.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {
constexpr float kPi = 3.14159265f;
// Racer names hold at most this many characters.
constexpr int kTargetNameLength = 31;

// The two types for which the marker searches a target. TakeTarget and Update both use this test,
// so a new targeting type has to be added here.
bool IsTargetingPickUp(ePickUpType type) { return type == ePickUpType_Rocket || type == ePickUpType_HeatOpponents; }

ISimable* CarOf(IPlayer* player) { return player != nullptr ? player->GetSimable() : nullptr; }

// The view's size in pixels: its render target's, else the frame buffer's.
float ViewPixels(const View& view, bool width)
{
    if (view.GetRenderTarget() != nullptr) return static_cast<float>(width ? view.GetPixelWidth() : view.GetPixelHeight());
    return static_cast<float>(width ? VideoOutput::efbSizeX() : VideoOutput::efbSizeY());
}

// Simulation and renderer use different axes. Positions and directions from the simulation have to
// pass through here before they are compared with the camera or projected.
bVector3 RenderPosition(const UMath::Vector3& sim)
{
    bVector3 out;
    bConvertFromVesk(out, bVector3(sim.x, sim.y, sim.z));
    return out;
}
}  // namespace

// The message handlers are registered last, when the elements have been found, and are kept so
// that the destructor can remove them.
TargetedIndi::TargetedIndi(const char* package, IPlayer* player) : HudElement(package, HUD_TARGETED), mPlayer(player)
{
    mTargetingHUD = RegisterObject(bStringHash("LOCKED_ON_TARGET"));
    mTargetingHUDname = HudUtil::FindTextAsSet(package, bStringHash("LOCKED_ON_TARGET_NAME"));
    mTargetingHUDIcon = FE::Image::FindImage(package, static_cast<int>(bStringHash("LOCKED_ON_TARGET_ICON")));
    mTargetingHeatFlasherGroup = FE::Object::FindObject(package, bStringHashUpper("TARGET_HEAT_INDICATOR_FLASHER"));
    for (int i = 0; i < kNumHeatLevels; ++i)
        mTargetingHeatLevels[i] =
            FE::Image::FindImage(package, static_cast<int>(FE::String::HashString("TARGET_HEAT_METER_LVL_%d", i)));
    mTargetedIcon = RegisterImage(bStringHash("LOCKED_ON_WARNING"));
    HudUtil::ListenForPickUps(this, mPickedUpHandler, mUsePickUpHandler);
}

// The handlers refer to this object, so they must be gone before it is.
TargetedIndi::~TargetedIndi()
{
    HudUtil::StopListeningForPickUps(mPickedUpHandler, mUsePickUpHandler);
}

// Only stores the type, and only for this player's car; Update notices the change on its next call
// and starts or ends the targeting.
void TargetedIndi::OnPickedUp(const MNotifyGotPickUp& message) const
{
    if (HudUtil::IsPlayersCar(mPlayer, message.fPlayer)) mCurrentPickUp = message.fPickUpType;
}

// ePickUpType_Total stands for having no pick-up.
void TargetedIndi::OnUsePickUp(const MNotifyPickUpUsed& message) const
{
    if (HudUtil::IsPlayersCar(mPlayer, message.fPlayer)) mCurrentPickUp = ePickUpType_Total;
}

// Tests distance alone, not walls or the direction of view. Comparing squares saves the root; a
// target exactly at kLockOnRange is already out of reach.
bool TargetedIndi::IsTargetVisible(const ISimable* player, const ISimable* target)
{
    if (player == nullptr || target == nullptr) return false;
    const UMath::Vector3& a = player->GetPosition();
    const UMath::Vector3& b = target->GetPosition();
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z < kLockOnRange * kLockOnRange;
}

// The package has its origin in the middle of the screen. With two racers, the top left corner (0,
// 0) of a view becomes (-halfW, -halfH) for player 0 and (-halfW, 0) for player 1, whose view is
// the lower half.
bVector3 TargetedIndi::ToPackagePosition(float x, float y, int player, int racers, bool widescreen)
{
    const float halfW = kScreenWidth * 0.5f, halfH = kScreenHeight * 0.5f;
    const float w = widescreen ? kWidescreenOffset : 0.0f;
    // Each player's view sits in its own part of the package's screen.
    switch (player) {
    // The widescreen offset pushes left-hand views further left and right-hand ones further right.
    // With fewer than four racers player 0 has the full width, so none applies.
    case 0: return racers == 4 ? bVector3(x - halfW - w, y - halfH, 0.0f) : bVector3(x - halfW, y - halfH, 0.0f);
    case 1:
        if (racers == 2) return bVector3(x - halfW, y, 0.0f);
        // With three racers the lower half is shared by players 1 and 2; with four, player 1 moves
        // to the upper right.
        if (racers == 3) return bVector3(x - halfW - w, y, 0.0f);
        return bVector3(x + w, y - halfH, 0.0f);
    case 2: return racers == 3 ? bVector3(x + w, y, 0.0f) : bVector3(x - halfW - w, y, 0.0f);
    default: return bVector3(x + w, y, 0.0f);
    }
}

// Returns whether the held pick-up targets, not whether it has found someone: true can come with a
// null mTargetVehicle. The player must have a car.
bool TargetedIndi::TakeTarget()
{
    ISimable* car = CarOf(mPlayer);
    bAssert(car != nullptr);
    GRacerInfo* racer = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerInfo(car) : nullptr;
    GPickUp* pickUp = racer != nullptr ? racer->GetPickUp() : nullptr;
    if (pickUp == nullptr || !IsTargetingPickUp(pickUp->mType)) {
        // Clearing the type makes the next Update see that targeting has ended and start the grace
        // time.
        mCurrentPickUp = ePickUpType_Total;
        return false;
    }
    const auto* targeting = dynamic_cast<const GTargettingPickUp*>(pickUp);
    mTargetVehicle = targeting != nullptr ? targeting->getTargetVehicle() : nullptr;
    return true;
}

// Compares addresses without reading through the pointer, because the car behind it may already
// have been removed.
bool TargetedIndi::IsLiveVehicle(const IVehicle* vehicle)
{
    if (vehicle == nullptr) return false;
    for (const IVehicle* live : IVehicle::GetList(VEHICLE_ALL))
        if (live == vehicle) return true;
    return false;
}

// True only with a camera, a body and a target in range. PlaceMarker relies on this, as it uses
// the view and the target without testing them.
bool TargetedIndi::IsFacingTarget(int player) const
{
    View* view = View::Get(player + 1);
    const Camera* camera = view != nullptr ? view->GetCamera() : nullptr;
    ISimable* car = CarOf(mPlayer);
    const IRigidBody* body = car != nullptr ? car->GetRigidBody() : nullptr;
    if (camera == nullptr || body == nullptr) return false;
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    const bVector3 heading = RenderPosition(forward);
    const bVector3& look = camera->CurrentKey.Direction;
    // A camera looking back at the car shows nothing ahead.
    if (look.x * heading.x + look.y * heading.y + look.z * heading.z < std::sin(kPi)) return false;
    return mTargetVehicle != nullptr && IsTargetVisible(car, mTargetVehicle->GetSimable());
}

// Expects a target. Name and heat are independent: a car without racer information keeps the old
// name but still updates its heat.
void TargetedIndi::ShowTargetInfo()
{
    if (mTargetingHUDname == nullptr || mTargetingHeatFlasherGroup == nullptr) return;
    ISimable* target = mTargetVehicle->GetSimable();
    const GRacerInfo* racer = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerInfo(target) : nullptr;
    if (racer != nullptr) FE::String::Printf(mTargetingHUDname, "%.*s", kTargetNameLength, racer->GetName());
    const IPerpetrator* perpetrator = UCOM::QueryInterface<IPerpetrator>(mTargetVehicle);
    if (perpetrator == nullptr) return;
    // Rounded up, so any heat above zero lights at least one step.
    const int level = static_cast<int>(std::ceil(static_cast<float>(kNumHeatLevels) * perpetrator->GetHeat()));
    if (level == mCurrentTargetingHeatLevel) return;
    HudUtil::ShowHeatSteps(mTargetingHeatLevels, kNumHeatLevels, level);
    // The gain or loss flash starts only from the resting "SHOW" script, so a flash in progress is
    // not cut short. The old level is still needed here and is replaced afterwards.
    if (HudUtil::ScriptIs(mTargetingHeatFlasherGroup, "SHOW"))
        HudUtil::RunScript(mTargetingHeatFlasherGroup, level > mCurrentTargetingHeatLevel ? "HEAT_GAIN" : "HEAT_LOSS", false);
    mCurrentTargetingHeatLevel = level;
}

// Projects the target to the nominal screen, clamps it, scales it to the view's pixels and then
// moves it to the player's part of the package.
void TargetedIndi::PlaceMarker(int player)
{
    View* view = View::Get(player + 1);
    const bVector3 world = RenderPosition(mTargetVehicle->GetSimable()->GetPosition());
    const Rendering::Viewport screen{0.0f, 0.0f, kScreenWidth, kScreenHeight, 0, 0, 640, 480};
    bVector3 at;
    view->GetScreenPosition(&at, &world, &screen);
    // A target beyond an edge is drawn at it, as off screen.
    const bool onScreen = at.x >= 0.0f && at.x <= kScreenWidth && at.y >= 0.0f && at.y <= kScreenHeight;
    // Visibility was decided before this clamp, since afterwards every point would count as on
    // screen. The factor adapts to the view: half the nominal width in pixels halves x.
    at.x = std::clamp(at.x, 0.0f, kScreenWidth) * (ViewPixels(*view, true) / kScreenWidth);
    at.y = std::clamp(at.y, 0.0f, kScreenHeight) * (ViewPixels(*view, false) / kScreenHeight);
    const int racers = HudUtil::ReadInt(DALManager::kNumLocalRacers, 1);
    const bool widescreen = HudUtil::ReadInt(HudUtil::kIdWidescreen, 0) != 0;
    mTargetFEngPos = ToPackagePosition(at.x, at.y, player, racers, widescreen);

    ShowTargetInfo();
    if (mTargetingHUD != nullptr && mTargetingHUD->GetObjData() != nullptr) {
        // The depth is kept, because SetPosition replaces all three coordinates.
        const float z = mTargetingHUD->GetObjData()->Pos.z;
        mTargetingHUD->SetPosition(FEVector3(mTargetFEngPos.x, mTargetFEngPos.y, z), false);
        FE::Object::SetRotationZ(mTargetingHUD, 0.0f);
    }
    if (onScreen) {
        HudUtil::RunScriptOnce(mTargetingHUD, "SHOW", false);
    } else {
        HudUtil::RunScriptOnce(mTargetingHUD, "HIDE", false);
        // The timer is above zero only during the grace time. A marker lost then stays hidden
        // until a new targeting pick-up arrives.
        if (mTargetTimer > 0.0f) mLockedTargetIsHidden = true;
    }
}

// The idle path passes false, so merely having no target does not count as losing one.
void TargetedIndi::HideMarker(bool lookedAway)
{
    HudUtil::RunScriptOnce(mTargetingHUD, "HIDE", false);
    if (lookedAway && mTargetTimer > 0.0f) mLockedTargetIsHidden = true;
}

// Reacts to the change between none and some: a second attacker joining the first does not restart
// the intro.
void TargetedIndi::UpdateWarning(int player)
{
    mNumTargetAttacks = HudUtil::ReadInt(HudUtil::kIdIsTargeted, 0, player);
    if (mNumTargetAttacks > 0 && !mWasTargeted) {
        HudUtil::RunScript(mTargetedIcon, "INTRO", true);
        mWasTargeted = true;
    } else if (mNumTargetAttacks <= 0 && mWasTargeted) {
        HudUtil::RunScript(mTargetedIcon, "OUTRO", true);
        mWasTargeted = false;
    }
}

// The marker runs through three states: active while a targeting pick-up is held, a grace time of
// kGraceTime afterwards with the last target, then hidden. The warning at the end is independent
// of them.
void TargetedIndi::Update(IPlayer* player, float dt)
{
    const int index = HudUtil::PlayerIndex(player != nullptr ? player : mPlayer, 0);
    const bool wanted = IsTargetingPickUp(mCurrentPickUp);
    if (wanted != mTargetingActive) {
        mTargetingActive = wanted;
        // Losing the pick-up starts the grace time; gaining one clears what is left of it.
        mTargetTimer = wanted ? 0.0f : kGraceTime;
    }
    // A finished player gets no grace time either, so the marker goes at once.
    if (HudUtil::HasFinished(mPlayer)) {
        mTargetingActive = false;
        mTargetTimer = 0.0f;
    }
    if (!mTargetingActive && (!(mTargetTimer > 0.0f) || mLockedTargetIsHidden)) {
        HideMarker(false);
    } else {
        if (mTargetingActive) {
            mLockedTargetIsHidden = false;
            // A pick-up that does not target ends the frame, warning and all.
            if (!TakeTarget()) return;
        } else if (!IsLiveVehicle(mTargetVehicle)) {
            // The grace after the pick-up keeps the last target only while
            // that car is still in the race: a car removed meanwhile is gone.
            mTargetVehicle = nullptr;
        }
        if (IsFacingTarget(index))
            PlaceMarker(index);
        else
            HideMarker(true);
        // Counted down after the marker was placed, so the frame on which the time runs out still
        // shows it.
        if (mTargetTimer > 0.0f) mTargetTimer -= dt;
    }
    UpdateWarning(index);
}
