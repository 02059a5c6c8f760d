// The steam and window-break effects of a car's gameplay damage (see
// GVehicleDamage.h).
#include "gameplay/GVehicleDamage.h"

#include <algorithm>

#include "core/math/bCoordSys.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "render/EmitterSystem.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"

namespace {

// Creates, places, switches and deletes the steam and window effects of one car. Init fills the
// slots through MakeEffect, which leaves each effect disabled; UpdateSteam then picks steam slots
// from hit points, engine state and speed, and PlaceSteam moves and enables the picked ones. A
// filled slot owns its effect until DeleteEffect frees it or the deletion callback empties the
// slot, so a slot has to be tested for null before use. Names, positions and matrices share the
// slot's index.
constexpr unsigned int kEffectFlags = 0x08040000u;
constexpr float kMphToMps = 0.44703f;

// A placement at a simulation point, in render coordinates.
bMatrix4 RenderMatrix(const UMath::Vector3& point)
{
    bVector3 render;
    bConvertFromVesk(render, bVector3(point.x, point.y, point.z));
    // The rotation part is identity and the fourth row holds the translation, so an effect takes
    // the car's place but not its orientation.
    bMatrix4 m;
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(render.x, render.y, render.z, 1.0f);
    return m;
}

}  // namespace

GVehicleDamage::~GVehicleDamage()
{
    for (AcidEffect*& effect : mSteamEmitter) DeleteEffect(effect);
    for (AcidEffect*& effect : mWindowEmitter) DeleteEffect(effect);
}

// Takes the slot by reference so that it can empty it. The effect is unsubscribed before the
// delete, so its deletion is not reported back to a car that is itself clearing the slot or being
// destroyed.
void GVehicleDamage::DeleteEffect(AcidEffect*& effect)
{
    if (effect == nullptr) return;
    effect->UnSubscribe();
    delete effect;
    effect = nullptr;
}

// Can be called again: effects are made only when every slot is empty. One surviving effect is
// enough to take the other branch, which adds the view bits to what exists and leaves empty slots
// empty.
void GVehicleDamage::Init()
{
    bool made = false;
    for (AcidEffect* effect : mSteamEmitter) made = made || effect != nullptr;
    for (AcidEffect* effect : mWindowEmitter) made = made || effect != nullptr;
    if (!made) {
        SetupSteamEmitters();
        SetupWindowEmitters();
    } else {
        const unsigned int restricted = GetRestrictedViewFlag();
        for (AcidEffect* effect : mSteamEmitter)
            if (effect != nullptr) effect->mFlags |= restricted;
        for (AcidEffect* effect : mWindowEmitter)
            if (effect != nullptr) effect->mFlags |= restricted;
    }
    // Steam slots pair up by parity: 0 and 2 (light and heavy) share the moving position, 1 and 3
    // the stationary one.
    mSteamPosition[0] = mSteamPosition[2] = mAttribs.SteamPosition();
    mSteamPosition[1] = mSteamPosition[3] = mAttribs.SteamPositionStationary();
    mWindowPosition[0] = mAttribs.LeftWindowPosition();
    mWindowPosition[1] = mAttribs.RightWindowPosition();
    mWindowPosition[2] = mAttribs.BackWindowPosition();
    mEnableSteamEmitters = true;
    mEnableGlassEmitters = true;
}

// Gives one bit per player, shifted by the settings index: index 0 gives 0x20, index 1 gives 0x40.
// Zero, which adds no restriction when ORed in, is returned outside such a race and for a car
// without a player.
unsigned int GVehicleDamage::GetRestrictedViewFlag()
{
    const IPlayer* player = mSim != nullptr ? mSim->GetPlayer() : nullptr;
    if (!GManager::IsSingleMultiplayerRace() || player == nullptr) return 0;
    return 0x20u << player->GetSettingsIndex();
}

// The effect made from the named emitter group, placed at the car plus the
// offset, disabled, and told to report its deletion. Data without the group
// gives none: the car then shows no such effect rather than halting.
AcidEffect* GVehicleDamage::MakeEffect(const char* name, const UMath::Vector3& offset)
{
    AcidEffect* effect = gEmitterSystem.CreateAcidEffect(Attrib::StringKey(name), kEffectFlags | GetRestrictedViewFlag());
    if (effect == nullptr) return nullptr;
    effect->SubscribeToDeletion(this, &GVehicleDamage::NotifyAcidEffectDelete);
    effect->mFlags |= 1u;
    effect->Disable();
    // The offset is added along the world axes here, without the car's rotation; PlaceSteam works
    // out the rotated position before it enables a steam effect.
    const UMath::Vector3 at = mSim != nullptr ? mSim->GetPosition() : UMath::Vector3{0.0f, 0.0f, 0.0f};
    const bMatrix4 m = RenderMatrix(UMath::Vector3{at.x + offset.x, at.y + offset.y, at.z + offset.z});
    effect->SetLocalWorld(&m);
    return effect;
}

// Overwrites the slots without deleting what they hold, so they must be empty on entry; Init
// checks that first.
void GVehicleDamage::SetupSteamEmitters()
{
    // Both values are scaled once here so that UpdateSteam can compare them directly with the
    // body's speed: an attribute of 50 becomes about 22.35.
    mSteamEmitterTransitionSpeed = mAttribs.SteamTransitionSpeed() * kMphToMps;
    mSteamEmitterTransitionRange = mAttribs.SteamTransitionRange() * kMphToMps;
    // UpdateSteam picks by index, so this order must hold: even slots are moving steam, odd ones
    // stationary, and adding 2 gives the heavy version.
    static const char* const kNames[kNumSteamEmitters] = {"fxcar_steam", "fxcar_steam_stationary", "fxcar_steam_heavy",
                                                          "fxcar_steam_stationary_heavy"};
    for (int i = 0; i < kNumSteamEmitters; ++i) mSteamEmitter[i] = MakeEffect(kNames[i], mSteamPosition[i]);
}

void GVehicleDamage::SetupWindowEmitters()
{
    // The order left, right, back matches the window positions that Init assigns.
    static const char* const kNames[kNumWindowEmitters] = {"fxcar_breakleftwindow", "fxcar_breakrightwindow",
                                                           "fxcar_breakbackwindow"};
    for (int i = 0; i < kNumWindowEmitters; ++i) {
        mWindowEmitterTimer[i] = 0.0f;
        mWindowEmitter[i] = MakeEffect(kNames[i], mWindowPosition[i]);
    }
}

// Static because the subscription hands the owner back as an untyped pointer. It only empties the
// slot and does not delete, since the effect is already going away; an effect sits in one slot, so
// the search ends at the first match.
void GVehicleDamage::NotifyAcidEffectDelete(void* owner, AcidEffect* effect)
{
    GVehicleDamage* self = static_cast<GVehicleDamage*>(owner);
    if (self == nullptr || effect == nullptr) return;
    for (AcidEffect*& slot : self->mSteamEmitter)
        if (slot == effect) {
            slot = nullptr;
            return;
        }
    for (AcidEffect*& slot : self->mWindowEmitter)
        if (slot == effect) {
            slot = nullptr;
            return;
        }
}

// Steam on a badly damaged car or a blown engine: moving, stationary or both
// by speed, heavy below a quarter of the hit points.
void GVehicleDamage::UpdateSteam()
{
    // Steam shows only through its effects; a car without them stops here.
    bool haveSteam = false;
    for (const AcidEffect* effect : mSteamEmitter) haveSteam = haveSteam || effect != nullptr;
    if (GRaceStatus::fObj == nullptr || !haveSteam) return;
    const GRacerInfo* racer = mSim != nullptr ? GRaceStatus::fObj->GetRacerInfo(mSim) : nullptr;
    const bool blown = racer != nullptr && racer->IsFinishReason(kFinishReason_EngineBlown);
    bool selected[kNumSteamEmitters] = {};
    // Exactly 0.5 hit points already steams. A blown engine steams even with the emitters switched
    // off or the hit points full.
    if ((mEnableSteamEmitters && mHitpoints <= 0.5f) || blown) {
        // Exactly 0.25 counts as heavy.
        const bool light = mHitpoints > 0.25f;
        const IRigidBody* body = mSim != nullptr ? mSim->GetRigidBody() : nullptr;
        const float speed = body != nullptr ? body->GetSpeed() : 0.0f;
        // With a transition speed of 20 and a range of 5, speeds above 25 pick moving steam, below
        // 15 stationary, and 15 to 25 both. At 0.4 hit points and speed 20 that is slots 0 and 1;
        // at 0.2 it is slots 2 and 3. A blown engine takes both heavy slots at any speed.
        if (blown) {
            selected[2] = selected[3] = true;
        } else if (speed > mSteamEmitterTransitionSpeed + mSteamEmitterTransitionRange) {
            selected[light ? 0 : 2] = true;
        } else if (speed < mSteamEmitterTransitionSpeed - mSteamEmitterTransitionRange) {
            selected[light ? 1 : 3] = true;
        } else {
            selected[light ? 0 : 2] = selected[light ? 1 : 3] = true;
        }
        if (body != nullptr) PlaceSteam(*body, selected);
    }
    // Runs even when nothing was selected, which is how steam stops after a repair lifts the hit
    // points above the limit.
    for (int i = 0; i < kNumSteamEmitters; ++i)
        if (!selected[i] && mSteamEmitter[i] != nullptr && mSteamEmitter[i]->IsEnabled()) mSteamEmitter[i]->Disable();
}

void GVehicleDamage::PlaceSteam(const IRigidBody& body, const bool selected[kNumSteamEmitters])
{
    UMath::Vector3 forward, right, up;
    body.GetForwardVector(forward);
    body.GetRightVector(right);
    body.GetUpVector(up);
    const UMath::Vector3& at = body.GetPosition();
    const float speed = body.GetSpeed();
    for (int i = 0; i < kNumSteamEmitters; ++i) {
        AcidEffect* effect = mSteamEmitter[i];
        if (!selected[i] || effect == nullptr) continue;
        const UMath::Vector3& o = mSteamPosition[i];
        // The offset is in the car's own axes: x along right, y along forward, z along up. An
        // offset of (0, 2, 0.5) lands 2 ahead of the body's position and 0.5 above it, however the
        // car is turned.
        const UMath::Vector3 p{at.x + forward.x * o.y + right.x * o.x + up.x * o.z,
                               at.y + forward.y * o.y + right.y * o.x + up.y * o.z,
                               at.z + forward.z * o.y + right.z * o.x + up.z * o.z};
        mSteamEmitterMatrix[i] = RenderMatrix(p);
        // A running effect is only moved. The placement, enabling and intensity below happen just
        // when it starts, so the intensity does not follow later changes of speed.
        if (effect->IsEnabled()) {
            effect->MoveTo(&mSteamEmitterMatrix[i]);
            continue;
        }
        effect->SetLocalWorld(&mSteamEmitterMatrix[i]);
        effect->Enable();
        if (speed >= 20.0f) effect->mIntensity = 1.5f + std::clamp(speed / 25.0f, 0.0f, 0.75f);
    }
}


// The effects stay in their slots, so UpdateSteam can enable steam again without making new ones.
void GVehicleDamage::DisableEffects()
{
    for (AcidEffect* effect : mSteamEmitter)
        if (effect != nullptr) effect->Disable();
    for (AcidEffect* effect : mWindowEmitter)
        if (effect != nullptr) effect->Disable();
}
