// The car-context managers: AI racers, cops, traffic and trucks, each with
// full and light states bound to the cars the attachment logic lists.
#include "sound/StateManagers.h"

#include "core/Korb.hpp"
#include "devlink/ScreenPrintf.h"
#include "sound/LodInfoState.h"
#include "sound/LodSettings.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"

namespace {

constexpr int kRacerControllers = 0x1C0;  // tunnel, car position, rear position

// Null without a sound system or its settings; the EnterWorld methods then make no states but
// still mark the manager as initialized.
const zyl::Audio::LodSettings* CarLodSettings()
{
    return g_pZubSound != nullptr ? g_pZubSound->mpLodSettings : nullptr;
}

// The cast is unchecked: the states in these managers' pools must derive from LodInfoState.
bool IsLight(const CSTATE_Base* state) { return static_cast<const zyl::Audio::LodInfoState*>(state)->mbIsLightLod; }

// The full and light state counts of a context: together no more than the car tables hold.
void LimitCarStates(zyl::Audio::StatesLimit& limit, const char* name)
{
    // Full states are clamped first and light ones get the room that remains, so the order decides
    // which kind gives way. With room for 10, a request for 8 and 5 ends as 8 and 2.
    limit.MaxHiLodStates = ClampStateCount(limit.MaxHiLodStates, kMaxCarStates, name);
    limit.MaxLowLodStates = ClampStateCount(limit.MaxLowLodStates, kMaxCarStates - limit.MaxHiLodStates, name);
}

}  // namespace

namespace zyl { namespace Audio {

// Takes no argument, so it does not override the base's virtual GetFreeState(void*). Light states
// are skipped even when no full one is free.
CSTATE_Base* CSTATEMGR_CarState::GetFreeState()
{
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState)
        if (!s->bIsAttached && !IsLight(s)) return s;
    return nullptr;
}

CSTATE_Base* CSTATEMGR_CarState::GetFreeStateLightLod()
{
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState)
        if (!s->bIsAttached && IsLight(s)) return s;
    return nullptr;
}

// Counts full states only; add GetNumAttachedLightStates for the total.
int CSTATEMGR_CarState::GetNumAttachedStates() const
{
    int n = 0;
    for (const CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState)
        if (s->bIsAttached && !IsLight(s)) ++n;
    return n;
}

int CSTATEMGR_CarState::GetNumAttachedLightStates() const
{
    int n = 0;
    for (const CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState)
        if (s->bIsAttached && IsLight(s)) ++n;
    return n;
}

// Binds the listed cars to free states of the matching detail. It relies on Attach marking the
// state as attached, as otherwise the next car would be given the same one. When a pool runs out,
// the car stays without a state, the assertion reports it and the loop goes on.
void CSTATEMGR_CarState::AttachCarState(CarAttachmentLogic::eCarContextType type)
{
    for (Zub_CarState* car : mAttachmentLogic.GetHighLodAttachList(type)) {
        if (CSTATE_Base* state = GetFreeState())
            state->Attach(car);
        else
            bAssertFailPrint("false", "STATEMGR_CarState", __LINE__);
    }
    for (Zub_CarState* car : mAttachmentLogic.GetLowLodAttachList(type)) {
        if (CSTATE_Base* state = GetFreeStateLightLod())
            state->Attach(car);
        else
            bAssertFailPrint("false", "STATEMGR_CarState", __LINE__);
    }
}

// Full states come first in the list, then light ones: with 4 full and 2 light, indices 0 to 3 are
// full and 4 and 5 light. If no class answers for the slot, creation stops at once and the pool
// stays short.
void CSTATEMGR_CarState::MakeStates(int full, int light, unsigned int fullMask, unsigned int lightMask, int forced)
{
    for (int i = 0; i < full + light; ++i) {
        CSTATE_Base* state = CreateState(0, 0);
        if (state == nullptr) return;
        // Set before Setup, so the detail level is already in place while the state is being set
        // up.
        static_cast<LodInfoState*>(state)->mbIsLightLod = i >= full;
        state->Setup(static_cast<int>(i >= full ? lightMask : fullMask));
        if (forced != 0) state->ForceCreateSFXCtrls(forced);
    }
}

void CSTATEMGR_CarState::UpdateContext(CarAttachmentLogic::eCarContextType type, float dt)
{
    // Attaching comes before the update, so a car bound in this frame gets its first update in the
    // same frame.
    AttachCarState(type);
    CSTATEMGR_Base::UpdateParams(dt);
}

void CSTATEMGR_AICar::EnterWorld(eSndGameMode mode)
{
    if (const LodSettings* lod = CarLodSettings()) {
        StatesLimit limit = lod->GetAttributes().AiCarStateLimit();
        LimitCarStates(limit, "AiCarStateLimit");
        MakeStates(limit.MaxHiLodStates, limit.MaxLowLodStates, lod->GetAiCarSfxIds(false), lod->GetAiCarSfxIds(true),
                   kRacerControllers);
    }
    // Comes last, so the manager counts as initialized only once its pool is complete.
    CSTATEMGR_Base::EnterWorld(mode);
}

void CSTATEMGR_CopCar::EnterWorld(eSndGameMode mode)
{
    if (const LodSettings* lod = CarLodSettings()) {
        StatesLimit limit = lod->GetAttributes().CopCarStateLimit();
        LimitCarStates(limit, "CopCarStateLimit");
        MakeStates(limit.MaxHiLodStates, limit.MaxLowLodStates, lod->GetCopCarSfxIds(false),
                   lod->GetCopCarSfxIds(true), kRacerControllers);
    }
    CSTATEMGR_Base::EnterWorld(mode);
}

void CSTATEMGR_Truck::EnterWorld(eSndGameMode mode)
{
    if (const LodSettings* lod = CarLodSettings()) {
        StatesLimit limit = lod->GetAttributes().TruckStateLimit();
        LimitCarStates(limit, "TruckStateLimit");
        // The final 0 forces no controllers, unlike the racer and cop managers, which pass
        // kRacerControllers.
        MakeStates(limit.MaxHiLodStates, limit.MaxLowLodStates, lod->GetTruckSfxIds(false), lod->GetTruckSfxIds(true),
                   0);
    }
    CSTATEMGR_Base::EnterWorld(mode);
}

void CSTATEMGR_TrafficCar::EnterWorld(eSndGameMode mode)
{
    if (const LodSettings* lod = CarLodSettings()) {
        const int count = ClampStateCount(lod->GetAttributes().MaxTrafficCars(), kMaxCarStates, "MaxTrafficCars");
        // Traffic has one level of detail: all its states are full and the light mask goes unused.
        // A traffic car on the low-detail list would therefore find no state and end in the
        // assertion.
        MakeStates(count, 0, lod->GetTrafficCarSfxIds(), 0, 0);
    }
    CSTATEMGR_Base::EnterWorld(mode);
}

void CSTATEMGR_TrafficCar::UpdateParams(float dt)
{
    UpdateContext(CarAttachmentLogic::eCarContextType_Traffic, dt);
    if (!DEBUG_TRAFFIC_CAR_CONNECTIONS) return;
    int y = -170;
    // One text row per state, 15 units apart: -170, -155, -140 and so on.
    for (const CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState, y += 15) {
        const Zub_CarState* car = s->m_pCar;
        // A state may have no car, so the pointer is tested before its attributes are read.
        const bool named = car != nullptr && car->mAttributes.IsValid();
        ScreenPrintf(250, y, "%s", named ? car->mAttributes.VehicleName().GetString() : "unattached");
    }
}

}}  // namespace zyl::Audio
