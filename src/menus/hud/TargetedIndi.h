// The targeting display: while the player holds a rocket or a heat pick-up,
// a lock-on marker over the targeted car with its name and police heat; and
// a warning while the player's own car is targeted by others.
#pragma once

#include "core/math/bVector.h"
#include "events/Dudaza.h"
#include "gameplay/ePickUpType.h"
#include "menus/hud/HudElement.h"

class FEString;
class IVehicle;
class ISimable;
struct MNotifyGotPickUp;
struct MNotifyPickUpUsed;

class TargetedIndi : public HudElement {
public:
    // Seconds the marker may stay once the pick-up is gone; the lock-on
    // range (m); the package's half screen and its widescreen shift.
    static constexpr float kGraceTime = 2.0f;
    static constexpr float kLockOnRange = 150.0f;
    static constexpr float kScreenWidth = 640.0f;
    static constexpr float kScreenHeight = 480.0f;
    static constexpr float kWidescreenOffset = 0.25f * (854.0f - 640.0f);
    static constexpr int kNumHeatLevels = 5;

    TargetedIndi(const char* package, IPlayer* player);
    ~TargetedIndi() override;

    using HudElement::Update;
    void Update(IPlayer* player, float dt);

    void OnPickedUp(const MNotifyGotPickUp& message) const;
    void OnUsePickUp(const MNotifyPickUpUsed& message) const;
    // Whether the target is close enough to lock on to.
    static bool IsTargetVisible(const ISimable* player, const ISimable* target);
    // True while the vehicle is one of the race's live vehicles.
    static bool IsLiveVehicle(const IVehicle* vehicle);
    // A point of the 640 x 480 screen, scaled to the view, in the package's
    // coordinates for player `player` of `racers` local racers.
    static bVector3 ToPackagePosition(float x, float y, int player, int racers, bool widescreen);

    IPlayer* mPlayer;
    bool mTargetingActive = false;
    FEObject* mTargetingHUD = nullptr;
    FEString* mTargetingHUDname = nullptr;
    FEImage* mTargetingHUDIcon = nullptr;
    FEObject* mTargetingHeatFlasherGroup = nullptr;
    FEImage* mTargetingHeatLevels[kNumHeatLevels] = {};
    int mCurrentTargetingHeatLevel = 0;
    float mTargetTimer = 0.0f;
    IVehicle* mTargetVehicle = nullptr;
    FEImage* mTargetedIcon = nullptr;
    int mNumTargetAttacks = 0;
    bool mWasTargeted = false;
    mutable ePickUpType mCurrentPickUp = ePickUpType_Total;
    bVector3 mTargetFEngPos{0.0f, 0.0f, 0.0f};
    Dudaza::HHANDLER mPickedUpHandler = nullptr;
    Dudaza::HHANDLER mUsePickUpHandler = nullptr;
    bool mLockedTargetIsHidden = false;

private:
    // False when the held pick-up turns out not to target (the update ends).
    bool TakeTarget();
    bool IsFacingTarget(int player) const;
    void PlaceMarker(int player);
    void ShowTargetInfo();
    void HideMarker(bool lookedAway);
    void UpdateWarning(int player);
};
