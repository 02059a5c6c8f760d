// The race cars a scene drives: the car animation slots, the controllers made
// from the scene's per-car animations, and each car placed in the scene's
// frame or sent back to its start.
#include "anim/AnimBanks.h"
#include "anim/AnimCarStates.h"
#include "anim/AnimChooser.h"
#include "anim/AnimCtrl.h"
#include "anim/AnimScene.h"
#include "anim/AnimSkeleton.h"
#include "core/Korb.hpp"
#include "core/hash/UCrc32.h"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/INISCarControl.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WCollisionMgr.h"

// Ties a scene's cars to a global table of slots, each holding a vehicle and the controller that
// animates it. SetCarAnimationPositions fills the table from the INIS instance and has to run
// before CreateCarAnimationControllers, which passes over unused slots. AnimatedCars_Update then
// advances the controllers, and AnimatedCars_SetMainAndWheels carries each resulting bone matrix
// through the scene's frame into the simulation. The ControlRaceCars property gates this: while it
// is off, cars are not animated. The controllers belong to the table, not to the scene object, and
// live until ClearCarAnimationControllers deletes them.
CarAnimationState gCarAnimationStates[kNumCarAnimationStates];
// Indexed by slot, so the order must match the slots: race cars first, then cops. The entry is the
// middle part of an animation name, between the scene name and the channel suffix.
const char* const Car_Name[kNumCarAnimationStates] = {
    "ZPM_Car1", "ZPM_Car2", "ZPM_Car3", "ZPM_Car4", "ZPM_Car5", "ZPM_Car6", "ZPM_Car7",
    "ZPM_Car8", "ZPM_Car9", "ZPM_Car10", "ZPM_Cop1", "ZPM_Cop2", "ZPM_Cop3", "ZPM_Cop4",
};
bool AnimCfg_DebugOutput = false;

namespace {

constexpr int kCopSlot = kNumRaceCarSlots;  // "cop1"; "cop2" to "cop4" follow
constexpr int kMaxCopSlots = kNumCarAnimationStates - kNumRaceCarSlots;

// Both tests are needed: ResetCarAnimState clears the vehicle but leaves CarIndex set.
bool Used(const CarAnimationState& state) { return state.CarIndex != -1 && state.mIVehicle != nullptr; }

// Looks a car up by the hash of its formatted name: "car%d" with 3 asks for "car3".
// INIS::mInstance must not be null; SetCarAnimationPositions checks it before any lookup.
IVehicle* NISCar(const char* format, int number)
{
    char name[16];
    bSNPrintf(name, sizeof(name), format, number);
    return INIS::mInstance->GetCar(UCrc32(stringhash32(name)));
}

void TakeSlot(int slot, IVehicle* vehicle)
{
    // A car the scene lacks leaves its slot as SetCarAnimationPositions cleared it, at -1 and
    // null, so Used rejects it.
    if (vehicle == nullptr) return;
    gCarAnimationStates[slot].CarIndex = slot;
    gCarAnimationStates[slot].mIVehicle = vehicle;
}

// The race cars "car1" to "car10"; a scene placed at the race's start takes
// them out of the race's hands.
void TakeRaceCars(bool deactivate)
{
    for (int i = 0; i < kNumRaceCarSlots; ++i) {
        IVehicle* vehicle = NISCar("car%d", i + 1);
        TakeSlot(i, vehicle);
        // CreateCarAnimationControllers activates again those cars for which it finds animations.
        if (vehicle != nullptr && deactivate) vehicle->Deactivate();
    }
}

// Accepts null, so callers can pass a slot's vehicle unchecked. Without a race status, or for a
// vehicle that has no racer info, nothing moves.
void RestoreStartPosition(IVehicle* vehicle)
{
    if (vehicle == nullptr || !GRaceStatus::Exists()) return;
    if (GRacerInfo* info = GRaceStatus::Get().GetRacerInfo(vehicle->GetSimable())) info->QuickRestoreStartPosition();
}

void DumpBankNames()
{
    for (CAnimBank* bank = g_loadedAnimBankList.GetHead(); bank != g_loadedAnimBankList.EndOfList(); bank = bank->GetNext())
        OSReport("  bank %s\n", bank->m_pName != nullptr ? bank->m_pName : "(unnamed)");
}

}  // namespace

void ClearCarAnimationControllers()
{
    // The pointers are nulled as well as deleted because the update and reset loops take a
    // non-null AnimCtrl as one they can use. The vehicles stay in their slots.
    for (CarAnimationState& state : gCarAnimationStates) {
        delete state.AnimCtrl;
        state.AnimCtrl = nullptr;
    }
}

// Takes a vehicle out of the table so that later updates no longer touch it. Only the first
// matching slot is emptied, and its controller stays until ClearCarAnimationControllers.
void ResetCarAnimState(IVehicle* vehicle)
{
    for (CarAnimationState& state : gCarAnimationStates) {
        if (state.CarIndex != -1 && state.mIVehicle == vehicle) {
            state.mIVehicle = nullptr;
            return;
        }
    }
}

void CAnimScene::SetCarAnimationPositions()
{
    // Cleared before the instance check, so without an INIS the table ends up empty instead of
    // keeping the previous scene's vehicles. Controllers are not touched here.
    for (CarAnimationState& state : gCarAnimationStates) {
        state.CarIndex = -1;
        state.mIVehicle = nullptr;
    }
    if (INIS::mInstance == nullptr) return;
    switch (GetSceneType()) {
    case CAnimChooser::Intro:
    case CAnimChooser::Ending:
    case CAnimChooser::Moment:
        TakeRaceCars(false);
        TakeSlot(kCopSlot, NISCar("cop%d", 1));
        // Cop numbers start at 1 and slots at 0, hence the -1: "cop2" goes to kCopSlot + 1, right
        // after "cop1".
        for (int i = 2; i <= kMaxCopSlots; ++i) TakeSlot(kCopSlot + i - 1, NISCar("cop%d", i));
        break;
    case CAnimChooser::Unknown:
    case CAnimChooser::World:
        TakeRaceCars(true);
        break;
    default:
        // Countdowns drive no cars; the finish and dynamic-moment kinds are
        // played by other scenes and take none here either.
        break;
    }
}

// Gives each used slot a controller playing that car's path and turn animations from the scene.
// AnimCtrl is overwritten without a delete, so old controllers must be cleared beforehand.
void CAnimScene::CreateCarAnimationControllers()
{
    const NisScene& header = *mAnimSceneData->mNisScene;
    CAnimSkeleton* skeleton = GetSkeletonFromList(skel_ROOT_hash);
    // Leaving here also skips AddProperty at the end, so this method does not switch on car
    // control for a scene without car animation.
    if (!header.HaveCarAnimation || skeleton == nullptr) return;
    for (int slot = 0; slot < kNumCarAnimationStates; ++slot) {
        CarAnimationState& state = gCarAnimationStates[slot];
        if (!Used(state)) continue;
        char name[64];
        // For a scene named "Foo", slot 0 gives "FooZPM_Car1", then "FooZPM_Car1_t" for the path
        // and "FooZPM_Car1_q" for the turns. The names must match those in the loaded banks
        // exactly, since only their hashes are compared.
        bSNPrintf(name, sizeof(name), "%s%s", header.mSceneName, Car_Name[slot]);
        const unsigned int hash = bStringHash(name);
        bSNPrintf(name, sizeof(name), "%s%s_t", header.mSceneName, Car_Name[slot]);
        const unsigned int transHash = bStringHash(name);
        bSNPrintf(name, sizeof(name), "%s%s_q", header.mSceneName, Car_Name[slot]);
        const unsigned int rotHash = bStringHash(name);
        if (hash == 0 || transHash == 0 || rotHash == 0) continue;

        CAnimCtrl* controller = new (kMemCategory_Anim, "Car CAnimCtrl", 0) CAnimCtrl();
        controller->m_NameHash = hash;
        controller->m_timeScale = 0.5f;
        controller->m_flags = CAnimCtrl::kPlayForward;
        // A car needs both its path and its turns; one without the other
        // would leave it half placed, so it keeps its start instead.
        const bool animated = controller->m_animPart.Init(skeleton) &&
                              controller->CreateFnAnimFromNamehash(transHash, CAnimCtrl::kChannelTrans) &&
                              controller->CreateFnAnimFromNamehash(rotHash, CAnimCtrl::kChannelRots) &&
                              controller->m_animPart.m_numGlobalMatrices > 1;
        // The matrix count is part of the test because AnimatedCars_SetMainAndWheels reads global
        // matrix 1 unchecked; a count of 1 would offer index 0 alone. From here the slot owns the
        // controller.
        if (animated) {
            state.AnimCtrl = controller;
            state.mIVehicle->Activate();
        } else {
            // The buffer was last written with the "_q" name, so that is the one printed, even
            // when the path was what failed.
            if (AnimCfg_DebugOutput) {
                OSReport("Anim: no car animations %s for %s; loaded banks:\n", name, header.mSceneName);
                DumpBankNames();
            }
            delete controller;
        }
    }
    // Added even if no slot got a controller: the scene still holds its cars, and
    // AnimatedCars_Update keeps those without one at their start.
    AddProperty(eAnimProp_ControlRaceCars, true);
}

// Brings the cars to a standstill so that no leftover motion or input works against the animation.
// It does nothing until the ControlRaceCars property is on, so CreateCarAnimationControllers comes
// first.
void CAnimScene::AnimatedCars_Bind()
{
    if (!IsPropertyEnabled(eAnimProp_ControlRaceCars)) return;
    const UMath::Vector3 still{0.0f, 0.0f, 0.0f};
    for (CarAnimationState& state : gCarAnimationStates) {
        if (!Used(state)) continue;
        IVehicle* vehicle = state.mIVehicle;
        // Speed, body velocities and driver input are separate states; clearing just one would let
        // the others move the car again.
        vehicle->SetSpeed(0.0f);
        if (ISimable* simable = vehicle->GetSimable())
            if (IRigidBody* body = simable->GetRigidBody()) {
                body->SetLinearVelocity(still);
                body->SetAngularVelocity(still);
            }
        if (IInput* input = UCOM::QueryInterface<IInput>(vehicle->GetAIVehiclePtr())) {
            input->SetControlHandBrake(1.0f);
            input->SetControlGas(0.0f);
            input->SetControlBrake(1.0f);
        }
    }
}

void CAnimScene::AnimatedCars_UnBind()
{
    // Tested first because SetPropertyEnabled adds a property it does not find.
    if (IsPropertyEnabled(eAnimProp_ControlRaceCars)) SetPropertyEnabled(eAnimProp_ControlRaceCars, false);
    const int racers = static_cast<int>(IVehicle::GetList(VEHICLE_RACERS).size());
    for (int slot = 0; slot < kNumCarAnimationStates; ++slot) {
        CarAnimationState& state = gCarAnimationStates[slot];
        if (!Used(state)) continue;
        state.mIVehicle->SetAnimating(false);
        // Slots are compared with the number of racers: with 4 racers, slots 0 to 3 stay active,
        // while used slots from 4 up, cops included, are deactivated.
        if (slot >= racers) state.mIVehicle->Deactivate();
    }
}

void CAnimScene::AnimatedCars_ResetToBeginning()
{
    for (CarAnimationState& state : gCarAnimationStates) {
        // Zero makes the next placement count as a first one, so the jump back is not taken as
        // movement from the old position.
        state.HaveLastCarPosition = 0;
        if (state.AnimCtrl != nullptr) state.AnimCtrl->m_evalTime = 0.0f;
    }
    // A step of zero evaluates the pose at the start and places the cars at once, without waiting
    // for the next update.
    AnimatedCars_Update(0.0f);
}

// Jumps by rewinding each controller to zero and advancing it once by the whole time, so the
// result does not depend on where it stood. A time of exactly 0 is ignored;
// AnimatedCars_ResetToBeginning handles the start.
void CAnimScene::AnimatedCars_SetTime(float time)
{
    if (!mIsBoundToGame || time == 0.0f) return;
    for (CarAnimationState& state : gCarAnimationStates) {
        state.HaveLastCarPosition = 0;
        if (state.AnimCtrl == nullptr) continue;
        state.AnimCtrl->m_evalTime = 0.0f;
        state.AnimCtrl->AdvanceAnimTime(0.0f);
        state.AnimCtrl->UpdateAnimPose(true);
    }
    // The absolute time can serve as the step because every controller was just set back to zero.
    AnimatedCars_Update(time);
}

void CAnimScene::AnimatedCars_Update(float dt)
{
    if (!IsPropertyEnabled(eAnimProp_ControlRaceCars)) {
        for (CarAnimationState& state : gCarAnimationStates) RestoreStartPosition(state.mIVehicle);
        return;
    }
    // The comparison is strict: at exactly the total length the cars are still animated, and they
    // are let go on the first update beyond it.
    if (IsPropertyEnabled(eAnimProp_UnBindRaceCars) && mTimeElapsed > mTimeTotalLength) {
        AnimatedCars_UnBind();
        return;
    }
    for (int slot = 0; slot < kNumCarAnimationStates; ++slot) {
        CarAnimationState& state = gCarAnimationStates[slot];
        if (!Used(state)) continue;
        // A car with no animation is put back at its start on every update, so it cannot drift
        // while the scene runs.
        if (state.AnimCtrl == nullptr) {
            RestoreStartPosition(state.mIVehicle);
            continue;
        }
        state.AnimCtrl->AdvanceAnimTime(dt);
        // Forced: the cars move every simulation step, however many a frame.
        state.AnimCtrl->UpdateAnimPose(true);
        AnimatedCars_SetMainAndWheels(slot, state.AnimCtrl, dt);
    }
}

void CAnimScene::AnimatedCars_SetMainAndWheels(int slot, CAnimCtrl* controller, float dt)
{
    CarAnimationState& state = gCarAnimationStates[slot];
    // Index 1 is known to exist: CreateCarAnimationControllers keeps only controllers with more
    // than one global matrix.
    const QxGL4::Transform& global = controller->m_animPart.m_pGlobalMatrices[1];
    bMatrix4 bone;
    bone.v0 = bVector4(global.m[0][0], global.m[0][1], global.m[0][2], global.m[0][3]);
    bone.v1 = bVector4(global.m[1][0], global.m[1][1], global.m[1][2], global.m[1][3]);
    bone.v2 = bVector4(global.m[2][0], global.m[2][1], global.m[2][2], global.m[2][3]);
    bone.v3 = bVector4(global.m[3][0], global.m[3][1], global.m[3][2], global.m[3][3]);
    bMatrix4 rotated;
    bMatrix4 placed;
    // The turn goes first and the shift second. The other way round, the scene's offset would be
    // rotated too and the car would swing around the world origin.
    bMulMatrix(&rotated, &mSceneRotationMatrix, &bone);
    bMulMatrix(&placed, &mSceneTranslationMatrix, &rotated);
    bMatrix4 sim;
    // Physics uses other axes than the animation; after this, y is the height, which the ground
    // test below relies on.
    bConvertToVesk(sim, placed);
    UMath::Matrix4 m{{sim.v0.x, sim.v0.y, sim.v0.z, sim.v0.w},
                     {sim.v1.x, sim.v1.y, sim.v1.z, sim.v1.w},
                     {sim.v2.x, sim.v2.y, sim.v2.z, sim.v2.w},
                     {sim.v3.x, sim.v3.y, sim.v3.z, sim.v3.w}};

    IVehicle* vehicle = state.mIVehicle;
    if (INISCarControl* control = UCOM::QueryInterface<INISCarControl>(vehicle)) {
        // The animated height is replaced by the ground height plus NIS_FUDGE, so the car follows
        // the real road. If no ground is found, the animated height stays. Under full animation
        // control the car may leave the ground.
        if (!control->IsUnderFullAnimationControl()) {
            float height = 0.0f;
            const UMath::Vector3 at{m.v3.x, m.v3.y, m.v3.z};
            if (WCollisionMgr(0, 3).GetWorldHeightAtPointRigorous(at, height, nullptr)) m.v3.y = height + NIS_FUDGE;
        }
        // The second argument is true for a first placement. A refused one sets the counter to -1,
        // the increment at the end makes it 0, and the next update is again a first placement.
        // After a success it goes from 0 to 1, and the argument becomes false.
        if (!control->SetNISPosition(m, state.HaveLastCarPosition == 0, dt)) state.HaveLastCarPosition = -1;
    } else if (vehicle->IsAnimating()) {
        if (ISimable* simable = vehicle->GetSimable())
            if (IRigidBody* body = simable->GetRigidBody()) {
                body->SetOrientation(m);
                body->SetPosition(UMath::Vector3{m.v3.x, m.v3.y, m.v3.z});
            }
    }
    ++state.HaveLastCarPosition;
}
