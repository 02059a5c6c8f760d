// The frame's choice of heard cars: ordering by distance to the listener,
// attach and detach candidates, and the allowances of full and light states.
#include "sound/CarAttachmentLogic.h"

#include <cmath>
#include <cstdio>

#include "core/Korb.hpp"
#include "devlink/ScreenPrintf.h"
#include "main/Startup.h"
#include "sim/interfaces/INIS.h"
#include "sound/AudioDebug.h"
#include "sound/CarSoundConn.h"
#include "sound/LodInfoState.h"
#include "sound/LodSettings.h"
#include "sound/SndCamera.h"
#include "sound/SoundPause.h"
#include "sound/StateManagers.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "sound/sfxctl/ZubSndUtil.h"

namespace zyl { namespace Audio {

namespace {

// Traffic is limited by its own count only.
constexpr int kTrafficCombinedAllowance = 65535;

// The managers make at most the car tables' states; the limits follow them.
StatesLimit TableLimit(StatesLimit limit)
{
    // Negative counts become 0, and the light count only gets what the full count leaves over. The
    // second clamp therefore has to run after the first. Were kMaxCarStates 10, a setting of 12
    // full and 5 light would become 10 and 0.
    const auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
    limit.MaxHiLodStates = clamp(limit.MaxHiLodStates, kMaxCarStates);
    limit.MaxLowLodStates = clamp(limit.MaxLowLodStates, kMaxCarStates - limit.MaxHiLodStates);
    return limit;
}

// Null without a sound system. The cast is unchecked, so the slot passed in has to be one that
// holds a car state manager.
CSTATEMGR_CarState* CarManager(eMAINMAPSTATES slot)
{
    return g_pZubSound != nullptr ? static_cast<CSTATEMGR_CarState*>(g_pZubSound->m_pStateMgr[slot]) : nullptr;
}

bVector3 CarPosition(const Zub_CarState* car) { return {car->mMatrix.v3.x, car->mMatrix.v3.y, car->mMatrix.v3.z}; }

// Per context, the debug list's colour of a full state; a light one is half transparent.
constexpr unsigned int kContextColour[CarAttachmentLogic::eCarContextType_Max] = {0xFFFF4040u, 0xFF4080FFu,
                                                                                   0xFFFFFF40u, 0xFF40FF40u};
unsigned int DebugColour(int type, bool light)
{
    // Only the top byte changes for a light state: 0xFFFF4040 becomes 0x80FF4040.
    return light ? (kContextColour[type] & 0x00FFFFFFu) | 0x80000000u : kContextColour[type];
}

}  // namespace

// ---- candidate lists

void CarAttachmentLogic::CandidateList::Add(Zub_CarState* car, float dist)
{
    // A car that finds the list full is dropped silently and is no candidate in this frame.
    if (count < static_cast<int>(sizeof(items) / sizeof(items[0]))) items[count++] = {car, dist};
}

void CarAttachmentLogic::CandidateList::Remove(int i)
{
    // Moving the tail down one place keeps the sorted order, which GetKickOutCandidate relies on
    // when it takes the first match. The index must lie below count, since nothing checks it here.
    for (int j = i + 1; j < count; ++j) items[j - 1] = items[j];
    --count;
}

// Insertion sorts: stable, and no allocation for a list this short.
void CarAttachmentLogic::CandidateList::SortNearestFirst()
{
    for (int i = 1; i < count; ++i) {
        const CarListItem item = items[i];
        int j = i;
        // Larger distances move up until the item fits: 0.9, 0.2, 0.5 becomes 0.2, 0.9, 0.5 and
        // then 0.2, 0.5, 0.9. The strict comparison is what leaves equal distances in their order.
        for (; j > 0 && items[j - 1].fNormalizedDist > item.fNormalizedDist; --j) items[j] = items[j - 1];
        items[j] = item;
    }
}

void CarAttachmentLogic::CandidateList::SortFarthestFirst()
{
    for (int i = 1; i < count; ++i) {
        const CarListItem item = items[i];
        int j = i;
        for (; j > 0 && items[j - 1].fNormalizedDist < item.fNormalizedDist; --j) items[j] = items[j - 1];
        items[j] = item;
    }
}

// ---- the world

CarAttachmentLogic::eCarContextType CarAttachmentLogic::getContext(Sound::Context context)
{
    // Tractor and trailer share the truck context, and with it one set of limits and radii. Player
    // and online cars have no context here and reach the assertion, so callers test
    // IsOrderedContext first.
    switch (context) {
    case Sound::CONTEXT_AIRACER: return eCarContextType_Ai;
    case Sound::CONTEXT_COP: return eCarContextType_Cop;
    case Sound::CONTEXT_TRAFFIC: return eCarContextType_Traffic;
    case Sound::CONTEXT_TRACTOR:
    case Sound::CONTEXT_TRAILER: return eCarContextType_Truck;
    default: break;
    }
    bAssertFail("false", KORB_FILE, __LINE__);
}

// This has to accept exactly the contexts that getContext maps. One added here alone would run
// into the assertion there.
bool CarAttachmentLogic::IsOrderedContext(Sound::Context context)
{
    return context == Sound::CONTEXT_AIRACER || context == Sound::CONTEXT_COP || context == Sound::CONTEXT_TRAFFIC ||
           context == Sound::CONTEXT_TRACTOR || context == Sound::CONTEXT_TRAILER;
}

// Limits and radii are zeroed first, so without detail settings no non-player car is given a
// state. The managers are looked up in both branches because ClearContext counts the states they
// already have attached. Traffic gets a full limit only; its light limit is 0.
void CarAttachmentLogic::EnterWorld()
{
    const LodSettings* lod = g_pZubSound != nullptr ? g_pZubSound->mpLodSettings : nullptr;
    for (CarContext& context : mCarContexts) {
        context.hiLodAttachList.clear();
        context.loLodAttachList.clear();
        context.statesLimit = context.curStatesLimit = {0, 0};
        context.fDetatchRadSquared = context.fAudibleRadSquared = 0.0f;
    }
    mMaxCombinedHiLodCars = 0;
    if (lod != nullptr) {
        const Attrib::Gen::audio_lod& a = lod->GetAttributes();
        const auto set = [this](eCarContextType type, StatesLimit limit, float audible, float detach,
                                eMAINMAPSTATES manager) {
            CarContext& context = mCarContexts[type];
            context.statesLimit = TableLimit(limit);
            // Radii are kept squared so that they compare directly with squared distances, without
            // a root for each car: a distance of 60 is stored as 3600.
            context.fAudibleRadSquared = audible * audible;
            context.fDetatchRadSquared = detach * detach;
            context.pStateMgr = CarManager(manager);
        };
        set(eCarContextType_Ai, a.AiCarStateLimit(), a.AiCarAudibleDistance(), a.AiCarDetachDistance(), eMM_AIRACECAR);
        set(eCarContextType_Cop, a.CopCarStateLimit(), a.CopCarAudibleDistance(), a.CopCarDetachDistance(),
            eMM_COPCAR);
        set(eCarContextType_Truck, a.TruckStateLimit(), a.TruckAudibleDistance(), a.TruckDetachDistance(), eMM_TRUCK);
        set(eCarContextType_Traffic, StatesLimit{a.MaxTrafficCars(), 0}, a.TrafficCarAudibleDistance(),
            a.TrafficCarDetachDistance(), eMM_TRAFFIC);
        // One ceiling shared by the AI, cop and truck contexts, on top of their own limits.
        // Traffic full states are not counted against it.
        mMaxCombinedHiLodCars = a.MaxCombinedHiLodCars();
    } else {
        mCarContexts[eCarContextType_Ai].pStateMgr = CarManager(eMM_AIRACECAR);
        mCarContexts[eCarContextType_Cop].pStateMgr = CarManager(eMM_COPCAR);
        mCarContexts[eCarContextType_Truck].pStateMgr = CarManager(eMM_TRUCK);
        mCarContexts[eCarContextType_Traffic].pStateMgr = CarManager(eMM_TRAFFIC);
    }
    // Has to follow the limits and managers set above, because it derives the remaining allowances
    // from both.
    ClearContext();
    mbIsActive = true;
}

void CarAttachmentLogic::ExitWorld()
{
    // From here on the getters return the empty dummy list, whatever the contexts' lists still
    // contain.
    mbIsActive = false;
    for (CarSoundConn* conn : CarSoundConn::_mTable) {
        Zub_CarState* car = conn->mState;
        if (!conn->mConnected || car == nullptr || !IsOrderedContext(car->mContext)) continue;
        // Detaches directly and leaves the allowances alone; EnterWorld recounts them through
        // ClearContext. Player cars are passed over and keep their states.
        if (car->GetAttachedState() != nullptr) car->GetAttachedState()->Detach();
    }
}

const CarAttachmentLogic::CarList& CarAttachmentLogic::GetHighLodAttachList(eCarContextType type) const
{
    // The getters return a reference, so the inactive case needs a real list to refer to. The type
    // indexes the contexts unchecked and must be below eCarContextType_Max.
    return mbIsActive ? mCarContexts[type].hiLodAttachList : mDummyList;
}

const CarAttachmentLogic::CarList& CarAttachmentLogic::GetLowLodAttachList(eCarContextType type) const
{
    return mbIsActive ? mCarContexts[type].loLodAttachList : mDummyList;
}

void CarAttachmentLogic::OnDestroyCar(Zub_CarState* car)
{
    // The connection's destructor calls this before it deletes the car state, so that no attached
    // state is left with a deleted car. The allowances are not corrected here; the next
    // ClearContext counts afresh.
    if (car != nullptr && car->GetAttachedState() != nullptr) car->GetAttachedState()->Detach();
}

void CarAttachmentLogic::AttachPlayerCar(Zub_CarState* car)
{
    CSTATEMGR_Base* manager = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_PLAYERCAR] : nullptr;
    if (manager == nullptr) return;
    // Unlike the other cars, a player car is attached at once and not through the attach lists. If
    // no state is free it stays unattached, and Update tries again on the next frame.
    if (CSTATE_Base* state = manager->GetFreeState(car)) state->Attach(car);
}

// ---- the frame

void CarAttachmentLogic::ClearContext()
{
    // Allowances are recounted from the managers every frame rather than carried over, so detaches
    // made outside Update are picked up too. With a full limit of 4 and 3 states attached, 1
    // remains. With limits of 0 and states still attached the result is negative, which AttachCars
    // treats as none left.
    mCurMaxCombinedHiLodCars = mMaxCombinedHiLodCars;
    for (int type = 0; type < eCarContextType_Max; ++type) {
        CarContext& context = mCarContexts[type];
        context.hiLodAttachList.clear();
        context.loLodAttachList.clear();
        const int full = context.pStateMgr != nullptr ? context.pStateMgr->GetNumAttachedStates() : 0;
        const int light = context.pStateMgr != nullptr ? context.pStateMgr->GetNumAttachedLightStates() : 0;
        context.curStatesLimit.MaxHiLodStates = context.statesLimit.MaxHiLodStates - full;
        context.curStatesLimit.MaxLowLodStates = context.statesLimit.MaxLowLodStates - light;
        if (type != eCarContextType_Traffic) mCurMaxCombinedHiLodCars -= full;
    }
}

bool CarAttachmentLogic::SimSkipsCar(const Zub_CarState* car)
{
    if (car->mSimUpdating) return false;
    // A car that got no service from the simulation is normally skipped. While an NIS plays with
    // its own audio, such cars still take part in the selection.
    const INIS* nis = INIS::mInstance;
    return !(nis != nullptr && nis->IsPlaying() && nis->UseNISAudio());
}

float CarAttachmentLogic::DistSqrdToListener(const Zub_CarState* car)
{
    const bVector3 position = CarPosition(car);
    int player = 0;
    // The closest player's index selects which camera position is measured against. An index
    // outside the camera array falls back to player 0, so the array read stays in range.
    GetClosestPlayerCar(&position, false, player);
    if (player < 0 || player >= SndCamera::kMaxPlayers) player = 0;
    return DistSqrdBetween(&SndCamera::m_CurCamPos[player], &position);
}

void CarAttachmentLogic::Update()
{
    // A paused frame returns before ClearContext, so the lists and allowances stay as the last
    // running frame left them.
    if (!mbIsActive || SoundPause::Instance().IsPaused()) return;
    if (AudioDebug::PrintCarAttachment()) DebugShowCars();
    ClearContext();
    // Traffic has lists of its own because it does not draw on the combined allowance. A traffic
    // car therefore never competes with an AI car, cop or truck, nor gives up a state for one.
    CandidateList attach, detach, trafficAttach, trafficDetach;
    for (CarSoundConn* conn : CarSoundConn::_mTable) {
        Zub_CarState* car = conn->mState;
        if (!conn->mConnected || car == nullptr) continue;
        if (car->mContext == Sound::CONTEXT_PLAYER) {
            if (car->GetAttachedState() == nullptr) AttachPlayerCar(car);
            continue;
        }
        if (!IsOrderedContext(car->mContext)) continue;
        const eCarContextType type = getContext(car->mContext);
        const CarContext& context = mCarContexts[type];
        // The car loses its state at once, whatever its distance, and is no candidate for a new
        // one.
        if (SimSkipsCar(car)) {
            DetachState(car);
            continue;
        }
        const float d2 = DistSqrdToListener(car);
        // Beyond the detach radius the state goes even when no other car wants it.
        if (d2 > context.fDetatchRadSquared) {
            DetachState(car);
            continue;
        }
        // Between the two radii a car keeps a state it has but cannot gain one, which stops a car
        // near the edge from switching on and off. With radii of 50 and 60, a car at 55 has a
        // squared distance of 3025: not below 2500, not above 3600. If heard, it becomes a detach
        // candidate and only loses its state when a nearer car needs it.
        const bool audible = d2 < context.fAudibleRadSquared;
        const bool heard = car->GetAttachedState() != nullptr;
        const bool bAddToAudibleRadiusList = audible && !heard;
        const bool bAddToDetachCandidateList = !audible && heard;
        if (bAddToAudibleRadiusList && bAddToDetachCandidateList)
            bAssertFail("(bAddToAudibleRadiusList && bAddToDetachCandidateList) == false", KORB_FILE, __LINE__);
        // Dividing by the context's own detach radius makes contexts of different range comparable
        // in one list. At a distance of 50, a detach radius of 100 gives 2500 / 10000 = 0.25 and
        // one of 200 gives 0.0625, so the second car is ordered first. A zero radius gives 0
        // instead of a division by zero.
        const float normalized = context.fDetatchRadSquared > 0.0f ? d2 / context.fDetatchRadSquared : 0.0f;
        const bool traffic = type == eCarContextType_Traffic;
        if (bAddToAudibleRadiusList) (traffic ? trafficAttach : attach).Add(car, normalized);
        if (bAddToDetachCandidateList) (traffic ? trafficDetach : detach).Add(car, normalized);
    }
    AttachCars(attach, detach);
    AttachCars(trafficAttach, trafficDetach);
}

int CarAttachmentLogic::GetKickOutCandidate(const CandidateList& candidates, Sound::Context context, bool light)
{
    // The list is sorted farthest first, so the first match is the farthest suitable car. Every
    // entry must still hold a state, which is why a car that has been detached has to leave the
    // list.
    for (int i = 0; i < candidates.count; ++i) {
        const Zub_CarState* car = candidates.items[i].pCarState;
        const LodInfoState* state = car->GetAttachedState();
        if (state == nullptr) bAssertFail("pAttachedState", KORB_FILE, __LINE__);
        if (state->mbIsLightLod != light) continue;
        if (context == Sound::CONTEXT_MAX || car->mContext == context) return i;
    }
    return -1;
}

void CarAttachmentLogic::AttachCars(CandidateList& attachCandidates, CandidateList& detachCandidates)
{
    // Both orders matter: the nearest unheard car chooses first, and the farthest heard car is the
    // first to give up its state.
    attachCandidates.SortNearestFirst();
    detachCandidates.SortFarthestFirst();
    for (int i = 0; i < attachCandidates.count; ++i) {
        Zub_CarState* car = attachCandidates.items[i].pCarState;
        const eCarContextType type = getContext(car->mContext);
        const CarContext& context = mCarContexts[type];
        const int combined = type == eCarContextType_Traffic ? kTrafficCombinedAllowance : mCurMaxCombinedHiLodCars;
        // Zero means the context itself is full, so only a car of the same context can make room.
        // If the context still has room but the combined allowance is used up, a full state of any
        // context in the list will do: an AI car with 1 of its own left and 0 combined may
        // displace a distant cop.
        const int full = context.curStatesLimit.MaxHiLodStates;
        if (full > 0 && combined > 0) {
            AttachState(car, false);
            continue;
        }
        // The freed state is counted, and taken, on the next frame.
        int out = GetKickOutCandidate(detachCandidates, full == 0 ? car->mContext : Sound::CONTEXT_MAX, false);
        // The waiting car gets nothing in this pass, not even a light state. It is still unheard,
        // so the next Update lists it again if it is still within the audible radius.
        if (out >= 0) {
            DetachState(detachCandidates.items[out].pCarState);
            detachCandidates.Remove(out);
            continue;
        }
        // Reached only when no full state is available and no detach candidate can give one up.
        // For traffic the light limit is 0, so the car stays unheard.
        const int light = context.curStatesLimit.MaxLowLodStates;
        if (light > 0) {
            AttachState(car, true);
            continue;
        }
        // The same exchange for light states. When no candidate fits here either, the car stays
        // silent and the loop goes on, since a farther car of another context may still have an
        // allowance.
        out = GetKickOutCandidate(detachCandidates, light == 0 ? car->mContext : Sound::CONTEXT_MAX, true);
        if (out >= 0) {
            DetachState(detachCandidates.items[out].pCarState);
            detachCandidates.Remove(out);
        }
    }
}

void CarAttachmentLogic::AttachState(Zub_CarState* car, bool light)
{
    // Attaching here only lists the car and takes one from the allowance; no state is bound in
    // this method. Counting at once makes the next candidate in the same pass see what is really
    // left. Callers must have checked that the allowance is above 0.
    if (car->GetAttachedState() != nullptr)
        bAssertFail("pCarState->GetAttachedState() == NULL", KORB_FILE, __LINE__);
    const eCarContextType type = getContext(car->mContext);
    CarContext& context = mCarContexts[type];
    // Light states count against their context only, never against the combined allowance.
    if (light) {
        context.loLodAttachList.push_back(car);
        --context.curStatesLimit.MaxLowLodStates;
        bAssert(context.curStatesLimit.MaxLowLodStates >= 0);
        return;
    }
    context.hiLodAttachList.push_back(car);
    --context.curStatesLimit.MaxHiLodStates;
    bAssert(context.curStatesLimit.MaxHiLodStates >= 0);
    if (type == eCarContextType_Traffic) return;
    --mCurMaxCombinedHiLodCars;
    bAssert(mCurMaxCombinedHiLodCars >= 0);
}

void CarAttachmentLogic::DetachState(Zub_CarState* car)
{
    // A car without a state is left alone, so Update can call this for any ordered car without
    // asking first.
    LodInfoState* state = car->GetAttachedState();
    if (state == nullptr) return;
    const eCarContextType type = getContext(car->mContext);
    CarContext& context = mCarContexts[type];
    if (state->mbIsLightLod) {
        ++context.curStatesLimit.MaxLowLodStates;
        // More left than the limit allows would mean a state was given back that was never counted
        // as taken.
        if (context.curStatesLimit.MaxLowLodStates > context.statesLimit.MaxLowLodStates)
            bAssertFail("carContext.curStatesLimit.MaxLowLodStates <= carContext.statesLimit.MaxLowLodStates",
                        KORB_FILE, __LINE__);
    } else {
        ++context.curStatesLimit.MaxHiLodStates;
        if (context.curStatesLimit.MaxHiLodStates > context.statesLimit.MaxHiLodStates)
            bAssertFail("carContext.curStatesLimit.MaxHiLodStates <= carContext.statesLimit.MaxHiLodStates",
                        KORB_FILE, __LINE__);
        // The increment sits behind the traffic test on purpose of the count: for traffic the left
        // side is false, so the combined allowance is not raised.
        if (type != eCarContextType_Traffic && ++mCurMaxCombinedHiLodCars > mMaxCombinedHiLodCars)
            bAssertFail("mCurMaxCombinedHiLodCars <= mMaxCombinedHiLodCars", KORB_FILE, __LINE__);
    }
    // Comes last because the branch above reads the state's kind to decide which allowance to
    // raise.
    state->Detach();
}

// ---- the debug list

void CarAttachmentLogic::DebugShowCars()
{
    static const char* const kLegend[] = {"AI|", "AI light|", "Cop|", "Cop light|", "Truck|", "Truck light|",
                                          "traffic"};
    int x = -300;
    for (int i = 0; i < 7; ++i) {
        // Entries come in pairs of full and light: index 3 gives type 1 and light, the light cop
        // colour. Index 6 is traffic, which has a single entry.
        const int type = i / 2;
        const bool light = (i % 2) == 1 && type != eCarContextType_Traffic;
        ScreenPrintf(x, -140, DebugColour(type, light), "%s", kLegend[i]);
        x += 60;
    }
    CandidateList heard;
    for (CarSoundConn* conn : CarSoundConn::_mTable) {
        Zub_CarState* car = conn->mState;
        if (!conn->mConnected || car == nullptr || car->GetAttachedState() == nullptr) continue;
        if (!IsOrderedContext(car->mContext) || SimSkipsCar(car)) continue;
        const float detach = mCarContexts[getContext(car->mContext)].fDetatchRadSquared;
        // Distances are normalized as in Update, so the rows are ordered by the share of each
        // context's detach radius and not by plain distance.
        heard.Add(car, detach > 0.0f ? DistSqrdToListener(car) / detach : 0.0f);
    }
    heard.SortNearestFirst();
    int y = -100;
    for (int i = 0; i < heard.count; ++i, y += 20) {
        const Zub_CarState* car = heard.items[i].pCarState;
        const int type = getContext(car->mContext);
        // Undoes the normalization to show a plain distance: 0.25 with a squared radius of 3600
        // gives 900, so 30. A context with a zero radius shows 0.
        const float metres = std::sqrt(heard.items[i].fNormalizedDist * mCarContexts[type].fDetatchRadSquared);
        // The text needs 11 characters with its terminator: the prefix, eight hex digits and the
        // closing zero.
        char engine[16];
        std::snprintf(engine, sizeof(engine), "0x%08X", car->mEngineInfo.GetCollection());
        ScreenPrintf(-300, y, DebugColour(type, car->GetAttachedState()->mbIsLightLod),
                     "pvehicle [%s], engineaudio [%s], distance %f",
                     car->mAttributes.IsValid() ? car->mAttributes.VehicleName().GetString() : "", engine,
                     static_cast<double>(metres));
    }
}

}}  // namespace zyl::Audio
