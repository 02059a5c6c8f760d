// The drive-by manager: admission of whoosh requests and the detection of
// props, whoosh triggers and sound triggers around the player cars.
#include "sound/world/STATEMGR_DriveBy.h"

#include <cstdint>

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "gameplay/GWorldSoundTags.h"
#include "main/Startup.h"
#include "physics/SmackableTrigger.h"
#include "sim/interfaces/IModel.h"
#include "sound/SndCamera.h"
#include "sound/SoundPause.h"
#include "sound/SoundStates.h"
#include "sound/StateManagers.h"
#include "sound/ZubCarStates.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "world/EventManager.h"
#include "world/VisibleSectionManager.h"
#include "world/VisibleSectionRecords.h"
#include "world/WTrigger.h"
#include "world/WTriggerManager.h"

// Finds the things a player's car passes and turns each into a whoosh request. UpdateParams looks
// for props, whoosh triggers and sound triggers, fills an stDriveByInfo for each find and passes
// it to GetFreeState, which refuses repeats or picks a state for the caller to attach. The
// detection looks again on every update and keeps no record of its own, so the states already
// playing are what stops one object from whooshing over and over. Positions, directions and speeds
// come from SndCamera's per-player arrays, so player indices must stay below kMaxPlayers.
float CAMERA_WOOSH_OFFSET = 2.0f;

namespace {

constexpr int kDriveByObjects = 0x1;  // the whoosh, which brings its positioner
constexpr float kSameSpotDistance = 0.5f;
constexpr float kTriggerMinSpeed = 5.0f;  // m/s
constexpr float kProbeAhead = 0.15f;      // s: where the car will be
constexpr float kTriggerMphPerMetrePerSecond = 2.237f;
constexpr float kSmackableMinSpeed = 10.0f;  // m/s
constexpr float kSmackableRadius = 20.0f;
constexpr unsigned int kSmackableEvent = 0xEB626F77;
// Cosine of the tilt from vertical: 0.8 is about 37 degrees, so a prop leaning further than that
// counts as fallen.
constexpr float kUprightCosine = 0.8f;
constexpr float kUprightMinSpeed = 3.0f;
constexpr float kUprightRange = 12.0f;
constexpr float kCameraByRange = 4.0f;
constexpr float kSectionProbeHeight = -999.0f;

// The audiosystem collection of the whoosh tuning.
constexpr unsigned int kWooshTuning = 0xB223DFF5;

bool Paused() { return zyl::Audio::SoundPause::Instance().IsPaused(); }

bool PlayerIndexValid(int player) { return player >= 0 && player < SndCamera::kMaxPlayers; }

// Capped at kMaxPlayers because the loops below use the result to index SndCamera's arrays.
int PlayerCount() { return SndCamera::NumPlayers < SndCamera::kMaxPlayers ? SndCamera::NumPlayers : SndCamera::kMaxPlayers; }

CSTATEMGR_Base* DriveByManager()
{
    return g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_DRIVEBY] : nullptr;
}

// GetFreeState only chooses a state; the whoosh begins with Attach. A refused request is dropped
// here and not queued.
void Request(CSTATEMGR_Base& manager, stDriveByInfo& info)
{
    if (CSTATE_Base* state = manager.GetFreeState(&info)) state->Attach(&info);
}

// What a sound trigger's key says was passed: a lamppost, a tree, or nothing known.
eDRIVE_BY_TYPE SoundTriggerType(unsigned int key)
{
    switch (key) {
    case 0xF40A48EF:
    case 0x72F66B23:
    case 0xB6BD9C95:
    case 0xF3ABE1C2:
        return DRIVE_BY_LAMPPOST;
    case 0x001D5D4F:
        return DRIVE_BY_TREE;
    default:
        return DRIVE_BY_NONE;
    }
}

void TestSoundTriggers(CSTATEMGR_Base& manager, const bVector3& probe, int player)
{
    // Only the section lookup uses the lowered point. The trigger query below still takes the real
    // probe, height included.
    const bVector3 below(probe.x, probe.y, kSectionProbeHeight);
    DrivableScenerySection* section = TheVisibleSectionManager.FindDrivableSection(&below);
    if (section == nullptr) return;
    PlaySoundTriggers(manager, emTriggerEventsInSection(&probe, section->SectionNumber), player);
}

float CarSpeed(int player)
{
    // Reads the car's own velocity and not SndCamera's stored speed. A player without a car state
    // or a car counts as standing still.
    const ZubTunerCar* state = SndCamera::m_PLayerCars[player];
    if (state == nullptr || state->m_pCar == nullptr) return 0.0f;
    return bLength(&state->m_pCar->mVel0);
}

}  // namespace

void PlaySoundTriggers(CSTATEMGR_Base& manager, emEvent* const* events, int player)
{
    if (events == nullptr || !PlayerIndexValid(player)) return;
    for (; *events != nullptr; ++events) {
        const emEvent* event = *events;
        // Events of other kinds, or without trigger data, are passed over; only a null entry ends
        // the list.
        if (event->ID != TRIGGER_EVENT_SOUND || event->pEventTrigger == nullptr) continue;
        const EventTrigger& trigger = *event->pEventTrigger;
        stDriveByInfo info;
        info.eDriveByType = SoundTriggerType(trigger.NameHash);
        info.ClosingVelocity = SndCamera::m_WorldCarVel[player];
        info.vLocation = bVector3(trigger.PositionX, trigger.PositionY, trigger.PositionZ);
        // An unknown key still takes its state, which it leaves unattached.
        CSTATE_Base* state = manager.GetFreeState(&info);
        if (state != nullptr && info.eDriveByType != DRIVE_BY_NONE) state->Attach(&info);
    }
}

void CSTATEMGR_DriveBy::EnterWorld(eSndGameMode mode)
{
    const Attrib::Gen::audio_lod* lod = SoundLodAttributes();
    // Without lod attributes the count is 0, so no states are made and drive-bys stay silent.
    const int count = ClampStateCount(lod != nullptr ? lod->MaxDriveBys() : 0, kMaxStatesPerManager, "MaxDriveBys");
    for (int i = 0; i < count; ++i)
        if (CSTATE_Base* state = CreateState(0, 0)) state->Setup(kDriveByObjects);
    CSTATEMGR_Base::EnterWorld(mode);
}

// Admission runs in two passes. The first compares the request with the attached states and
// refuses a repeat; the second finds it a state, taking a busy one only when none is free. The
// state comes back unattached, and null means the request is to be dropped.
CSTATE_Base* CSTATEMGR_DriveBy::GetFreeState(void* thing)
{
    if (Paused() || thing == nullptr) return nullptr;
    const stDriveByInfo& info = *static_cast<const stDriveByInfo*>(thing);
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState) {
        if (!s->bIsAttached) continue;
        const stDriveByInfo& playing = static_cast<CSTATE_DriveBy*>(s)->m_DriveByInfo;
        bVector3 a = playing.vLocation, b = info.vLocation;
        // Two whooshes may not share a spot, whatever their kinds: 0.4 apart is refused, 0.5 or
        // more goes on to the next test.
        if (bDistBetween(&a, &b) < kSameSpotDistance) return nullptr;
        // Catches an object that has moved since its whoosh began, such as a flying prop, which
        // the distance test would let through. An id of 0 means the request has no identity, so
        // only its position counts.
        if (info.UniqueID != 0 && info.UniqueID == playing.UniqueID && info.eDriveByType == playing.eDriveByType)
            return nullptr;
    }
    if (CSTATE_Base* free = CSTATEMGR_Base::GetFreeState(thing)) return free;
    // Every state busy: the first playing a kind no higher than the one asked gives way.
    for (CSTATE_Base* s = m_pHeadStateObj; s != nullptr; s = s->m_pNextState) {
        // The enum's order serves as the priority. If the playing kinds are 3, 2 and 1 in list
        // order and kind 2 is asked for, the second state gives way, though the third is lower. A
        // request below every playing kind gets nothing.
        if (static_cast<CSTATE_DriveBy*>(s)->m_DriveByInfo.eDriveByType <= info.eDriveByType) {
            // Detached before it is handed out, because the caller attaches the new request to it
            // straight away.
            s->Detach();
            return s;
        }
    }
    return nullptr;
}

void CSTATEMGR_DriveBy::UpdateParams(float dt)
{
    // A pause stops the detection only; the base update below still runs the states.
    if (!Paused()) {
        TestAllSmackablesForWhoosh();
        for (int p = 0; p < PlayerCount(); ++p) {
            if (SndCamera::m_WorldCarVel[p] < kTriggerMinSpeed) continue;
            bVector3 probe = SndCamera::m_v3WorldCarVel[p];
            // Moves the probe to where the car will be in 0.15 s: at 40 m/s that is 6 m ahead.
            // Slower than 5 m/s, a car is not probed for triggers at all.
            bScale(&probe, &probe, kProbeAhead);
            bAdd(&probe, &probe, &SndCamera::m_v3WorldCarPos[p]);
            UpdateWooshTriggers(probe, p);
            TestSoundTriggers(*this, probe, p);
        }
    }
    CSTATEMGR_Base::UpdateParams(dt);
}

void CSTATEMGR_DriveBy::UpdateWooshTriggers(bVector3 probe, int player)
{
    if (!PlayerIndexValid(player)) return;
    const float mph = kTriggerMphPerMetrePerSecond * SndCamera::m_WorldCarVel[player];
    const Attrib::Gen::audiosystem tuning(kWooshTuning, 0);
    // The tuned minimum is compared in mph, hence the conversion first: 20 m/s is about 44.7 mph.
    if (mph < tuning.WooshTriggerMinSpeed()) return;
    const GWooshTriggerManager* triggers = GWooshTriggerManager::Get();
    const WooshTrigger* trigger = triggers != nullptr ? triggers->GetClosestTrigger(probe) : nullptr;
    if (trigger == nullptr) return;
    stDriveByInfo info;
    // The trigger's own kind is not consulted: a whoosh trigger is requested as a tree. With the
    // id at 0, only the same-spot test keeps it from repeating while the car stays near.
    info.eDriveByType = DRIVE_BY_TREE;
    info.ClosingVelocity = mph;
    info.vLocation = trigger->mPos;
    info.UniqueID = 0;
    Request(*this, info);
}

void TestAllSmackablesForWhoosh()
{
    WTriggerManager* manager = WTriggerManager::fgTriggerManager;
    if (manager == nullptr) return;
    for (int p = 0; p < PlayerCount(); ++p) {
        if (SndCamera::m_WorldCarVel[p] < kSmackableMinSpeed) continue;
        bVector3 sim;
        // The trigger manager works in the simulation's axes, so the car's world position is
        // converted before the search.
        bConvertToVesk(sim, SndCamera::m_v3WorldCarPos[p]);
        WTriggerManager::TriggerList found;
        manager->GetIntersectingTriggers(UMath::Vector3{sim.x, sim.y, sim.z}, kSmackableRadius, &found);
        for (WTrigger* trigger : found) {
            const EventSys::StaticData* data = nullptr;
            // HasEvent also fills in data, which is read below to get the model's handle.
            if (!trigger->HasEvent(kSmackableEvent, &data)) continue;
            if (data == nullptr) {
                bAssertFail("data", "STATEMGR_DriveBy", __LINE__);
                continue;
            }
            const HMODEL handle = static_cast<const SmackableTrigger::EventData*>(data)->fModel;
            // The trigger holds a handle and not a pointer, so the model is looked up afresh each
            // time and may be gone.
            IModel* model = IModel::FindInstance(handle);
            if (model == nullptr) {
                bAssertFail("model", "STATEMGR_DriveBy", __LINE__);
                continue;
            }
            if (!model->IsHidden()) TestSmackableForWoosh(model, p);
        }
    }
}

void TestSmackableForWoosh(IModel* model, int player)
{
    // Repeats the caller's hidden test because this function is also declared in the header and
    // can be called on its own.
    if (!IsSoundEnabled || model == nullptr || model->IsHidden() || !PlayerIndexValid(player)) return;
    const Attrib::Instance& attributes = model->GetAttributes();
    // The class is checked before the attributes are read as a smackable's; props of another class
    // have no whoosh settings to read.
    if (attributes.GetClass() != Attrib::Gen::smackable::ClassKey()) return;
    const Attrib::Gen::smackable prop(attributes);
    if (!prop.WOOSHABLE()) return;
    UMath::Matrix4 m;
    model->GetTransform(m);
    bVector3 position;
    const bVector3 simPosition(m.v3.x, m.v3.y, m.v3.z);
    bConvertFromVesk(position, simPosition);
    eDRIVE_BY_TYPE type;
    // The y component of the model's second axis says how upright it stands: 1 when straight up, 0
    // when lying flat. It decides whether the prop is measured against the car or against the
    // camera.
    if (m.v1.y > kUprightCosine) {
        // A standing prop whooshes when a moving car passes it close by.
        bVector3 carVelocity = SndCamera::m_v3WorldCarVel[player];
        if (bLength(&carVelocity) < kUprightMinSpeed) return;
        // Measured on the ground plane, so the height of a prop's origin does not count: 5 across
        // and 9 along is about 10.3 and passes.
        const bVector2 prop2(position.x, position.y);
        const bVector2 car2(SndCamera::m_v3WorldCarPos[player].x, SndCamera::m_v3WorldCarPos[player].y);
        if (bDistBetween(&prop2, &car2) > kUprightRange) return;
        type = static_cast<eDRIVE_BY_TYPE>(prop.WooshType());
    } else {
        // A fallen or flying one whooshes past the camera.
        bVector3 point = SndCamera::m_CurCamDir[player];
        // The test point lies CAMERA_WOOSH_OFFSET in front of the camera, so with an offset of 2
        // and a range of 4 the prop may be up to 6 ahead but only 2 behind.
        bScale(&point, &point, CAMERA_WOOSH_OFFSET);
        bAdd(&point, &point, &SndCamera::m_CurCamPos[player]);
        if (bDistBetween(&position, &point) > kCameraByRange) return;
        type = DRIVE_BY_CAMERA_BY;
    }
    CSTATEMGR_Base* manager = DriveByManager();
    if (manager == nullptr) return;
    stDriveByInfo info;
    info.eDriveByType = type;
    info.ClosingVelocity = CarSpeed(player);
    info.vLocation = position;
    // The instance handle identifies the prop for as long as its whoosh plays, so a tumbling prop
    // is not admitted again at each new position.
    info.UniqueID = static_cast<unsigned int>(reinterpret_cast<std::uintptr_t>(model->GetInstanceHandle()));
    Request(*manager, info);
}
