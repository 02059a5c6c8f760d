// The collision sound object: mixer slots by description, the impact splice,
// the scrape effect and its tail, and the sweetening stream of hard hits.
#include "sound/carsfx/SFXObj_Collision.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "sound/CollisionEvent.h"
#include "sound/SoundStates.h"
#include "sound/ZubSound.h"
#include "sound/ZylSpliceManager.h"
#include "sound/Zub_CarState.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"

using Sound::CollisionEvent;
using zyl::Audio::Splicer::Splice;
using zyl::Audio::Splicer::SpliceUpdateParams;

// Class 0 of the collision mixer state, with the factory that creates its object.
SndBase::TypeInfo SFXObj_Collision::s_TypeInfo = {SndTypeId(eMM_COLLISION, 0), "SFXObj_Collision",
                                                  &SndBase::s_TypeInfo, SFXObj_Collision::CreateObject};

namespace {

constexpr int kCollisionInputOn = 0x7FFF;
constexpr int kScrapeLowPass = 25000;
constexpr int kDry = 32767;

// True only when every bit of flags is present, unlike a plain mask test, which is satisfied by
// any one of them.
bool HasAll(unsigned int description, unsigned int flags) { return (description & flags) == flags; }

// A car hit a barrier in front of a player: the reflection listener hears it at once.
void SendFrontBarrierHit(const CollisionEvent& event)
{
    MAudioReflection(static_cast<int>(event.mParams.object), 0.0f, false).Send(EventSys::Hash32("FRONT_BARRIER_HIT"));
}

}  // namespace

// The slots need valid starting values because ChooseSlots can leave the volume slot as it is when
// no case matches.
SFXObj_Collision::SFXObj_Collision()
    : m_pCollisionState(nullptr), m_pCollisionEvent(nullptr), m_pCollisionSplice(nullptr), m_fScrapeFade(0.0f),
      m_ptrelScrape(nullptr), m_p3DColPos(nullptr), m_p3DScrapePos(nullptr),
      VolSlot(eVOL_COLLISION_WORLD_WALL_FRONT), AzimSlot(eAZI_COLLISION_COLLISION_AZI),
      PitchSlot(ePCH_COLLISION_COL_PITCH), ReverbSlot(eVRB_COLLISION_RVRB_COL), FirstUpdate(false),
      vCollisionPos(0.0f, 0.0f, 0.0f), vScrapePos(0.0f, 0.0f, 0.0f), vVelocity(0.0f, 0.0f, 0.0f)
{
}

SFXObj_Collision::~SFXObj_Collision() { Destroy(); }

void SFXObj_Collision::SetupSFX(CSTATE_Base* state)
{
    SndBase::SetupSFX(state);
    m_pCollisionState = static_cast<CSTATE_Collision*>(state);
}

// Two position controllers are wanted: 0 for the point of impact and 1 for the moving scrape
// contact.
int SFXObj_Collision::GetController(int i) { return i == 0 || i == 1 ? i : -1; }

void SFXObj_Collision::AttachController(SFXCTL* controller)
{
    if (controller == nullptr) return;
    // Both controllers have the same type, so the class number alone tells which position each one
    // serves. The casts are unchecked and rely on that number.
    switch (SndTypeClass(controller->GetTypeInfo()->ObjectID)) {
    case 0: m_p3DColPos = static_cast<SFXCTL_3DObjPos*>(static_cast<SndBase*>(controller)); break;
    case 1: m_p3DScrapePos = static_cast<SFXCTL_3DObjPos*>(static_cast<SndBase*>(controller)); break;
    default: break;
    }
}

bool SFXObj_Collision::Attached() const { return m_pCollisionState != nullptr && m_pCollisionState->bIsAttached; }

// The first matching case wins, so the order matters: smokable objects come before plain cars, and
// the narrower car, wall and front test before car and wall. An event with car, wall, front and
// side set therefore takes the front wall slot.
void SFXObj_Collision::ChooseSlots(unsigned int d)
{
    using E = CollisionEvent;
    AzimSlot = eAZI_COLLISION_COLLISION_AZI;
    PitchSlot = ePCH_COLLISION_COL_PITCH;
    ReverbSlot = eVRB_COLLISION_RVRB_COL;
    if (HasAll(d, E::kSmokable | E::kCar | E::kEvent)) {
        VolSlot = eVOL_COLLISION_SMOKABLE_CAR;
        // Despite its prefix this slot holds an azimuth; ProcessUpdate reads it as one through
        // AzimSlot.
        AzimSlot = eVOL_COLLISION_SMACKABLE_AZI;
        PitchSlot = ePCH_COLLISION_SMAK_PITCH;
    } else if (d & E::kSmokable) {
        VolSlot = eVOL_COLLISION_SMOKABLE_WORLD;
        AzimSlot = eVOL_COLLISION_SMACKABLE_AZI;
        PitchSlot = ePCH_COLLISION_SMAK_PITCH;
        // Only this case changes the reverb slot. A smokable hit by a car in an event keeps the
        // collision reverb set above.
        ReverbSlot = eVRB_COLLISION_RVRB_SMAK;
    } else if (HasAll(d, E::kCar | E::kWall | E::kFront)) {
        VolSlot = eVOL_COLLISION_WORLD_WALL_FRONT;
    } else if (HasAll(d, E::kCar | E::kWall)) {
        VolSlot = eVOL_COLLISION_WORLD_WALL_SIDE;
    } else if (HasAll(d, E::kCar | E::kBottomOut)) {
        VolSlot = eVOL_COLLISION_WORLD_BOTTEMOUT;
    } else if (HasAll(d, E::kCar | E::kRollover)) {
        VolSlot = eVOL_COLLISION_WORLD_ROLLOVER;
    } else if (HasAll(d, E::kCar | E::kSide)) {
        VolSlot = eVOL_COLLISION_CAR_SIDE;
    } else if (HasAll(d, E::kCar | E::kFront)) {
        VolSlot = eVOL_COLLISION_CAR_FRONT;
    }
    // Otherwise the slot of the previous event stays.
}

// Picks a stream by the hit's intensity and posts it as a moment event for whoever plays streams.
// It expects a non-null event, which InitSFX has checked.
void SFXObj_Collision::PostStreamSweetener()
{
    const CollisionEvent& e = *m_pCollisionEvent;
    const Attrib::Gen::audioimpact impact(e.mAudioFX != 0 ? Attrib::FindCollection(Attrib::Gen::audioimpact::ClassKey(), e.mAudioFX)
                                                           : nullptr,
                                          0);
    const zyl::Audio::StreamSweetenerEntry* chosen = nullptr;
    // Walks from the last entry to the first and keeps overwriting, so the qualifying entry with
    // the lowest index wins. With least intensities of 80, 40 and 10 and a hit of 50, entries 2
    // and 1 qualify and entry 1 is kept; the table thus works when ordered from hard to soft.
    for (int i = static_cast<int>(impact.Num_StreamSweetner()) - 1; i >= 0; --i) {
        const zyl::Audio::StreamSweetenerEntry& entry = impact.StreamSweetner(static_cast<unsigned int>(i));
        if (entry.MinIntensity <= e.Intensity) chosen = &entry;
    }
    // A hit weaker than every entry's minimum gets no stream.
    if (chosen == nullptr) return;
    unsigned int worldID = 0;
    // Looks for a car on either side of the collision whose context is not 0 and takes the first
    // in the table. If there is none, the id stays 0.
    for (Zub_CarState* car : Zub_CarState::_mTable) {
        if ((car->mWorldID == e.mActor || car->mWorldID == e.mActee) && car->mContext != 0) {
            worldID = car->mWorldID;
            break;
        }
    }
    // The stream moment speaks the simulation frame.
    const bVector3& p = vCollisionPos;
    // Reorders the axes: a sound position of (1, 2, 3) becomes (-2, 3, 1).
    const UMath::Vector4 position{-p.y, p.z, p.x, 0.0f}, zero{0.0f, 0.0f, 0.0f, 0.0f};
    // The event is built in the event system's own memory, and nothing here deletes it. If no
    // memory is given, the stream is skipped.
    if (void* memory = EventSys::Event::Allocate(sizeof(EMomentStrm), 0))
        new (memory) EMomentStrm(position, zero, zero, worldID, nullptr,
                                 EventSys::Hash32(chosen->Stream.GetCollectionKey()));
}

void SFXObj_Collision::StartScrape()
{
    // Starts full; ProcessUpdate counts it down once the event is no longer active.
    m_fScrapeFade = 1.0f;
    const Attrib::Gen::audioscrape scrape(
        Attrib::FindCollection(Attrib::Gen::audioscrape::ClassKey(), m_pCollisionEvent->mParams.attributes.GetCollectionKey()),
        0);
    // Starts with its levels at 0, and ProcessUpdate supplies the mixer's values.
    m_ptrelScrape = new Trel::FX_Scrape(0, 0, 0, scrape.QumsId(), 0, kScrapeLowPass, 0, kDry, 0);
}

void SFXObj_Collision::InitSFX()
{
    SndBase::InitSFX();
    m_pCollisionEvent = m_pCollisionState != nullptr ? m_pCollisionState->m_pCollisionEvent : nullptr;
    // Without an event nothing is started, and the update methods test for this null.
    if (m_pCollisionEvent == nullptr) return;
    CollisionEvent& e = *m_pCollisionEvent;
    // Stays set through the first UpdateParams and is cleared by the first ProcessUpdate, so both
    // see it once.
    FirstUpdate = true;
    // Copies of the event's values whose addresses go to the controllers. The impact point and the
    // velocity stay as they are here, while UpdateParams keeps the scrape point current.
    vCollisionPos = e.InitialContactPoint;
    vScrapePos = e.CurrentContactPoint;
    vVelocity = e.CurrentVelocity;
    if (m_p3DColPos != nullptr) {
        m_p3DColPos->AssignPositionVector(&vCollisionPos);
        m_p3DColPos->AssignVelocityVector(&vVelocity);
    }
    if (m_p3DScrapePos != nullptr) {
        m_p3DScrapePos->AssignPositionVector(&vScrapePos);
        m_p3DScrapePos->AssignVelocityVector(&vVelocity);
    }
    // Must precede the first ProcessUpdate, which reads the mixer through the chosen slots.
    ChooseSlots(e.Description);
    // Sweetening goes to primary hits on something wall-like and to every collision marked as an
    // event.
    if (((e.Description & CollisionEvent::kPrimary) && (e.Description & CollisionEvent::kWallLike)) ||
        (e.Description & CollisionEvent::kEvent))
        PostStreamSweetener();
    // An event gets either a scrape effect or an impact splice, not both, and the update methods
    // tell the two kinds apart by which pointer is set.
    if (e.Description & CollisionEvent::kScrape) {
        StartScrape();
    } else {
        // A splice still held here would be overwritten and leaked.
        bAssertMsg(m_pCollisionSplice == nullptr, "%s", "!m_pCollisionSplice");
        if (g_pZubSound != nullptr && g_pZubSound->mpSpliceManager != nullptr)
            m_pCollisionSplice = g_pZubSound->mpSpliceManager->StartSplicePlayback(0, e.m_ImpactSpliceIdx);
    }
}

void SFXObj_Collision::UpdateParams(float)
{
    // Clearing the three trigger inputs first turns each into a pulse that lasts until the next
    // update. It happens before the attachment test, so a detached object does not leave one
    // switched on.
    if (m_pDMixIO != nullptr)
        for (int i = 0; i < 3; ++i) m_pDMixIO->SetDMixInput(i, 0);
    if (!Attached()) return;
    // The end of the splice ends the whole collision state. The return keeps the rest of the
    // update from working on a state just let go.
    if (m_pCollisionSplice != nullptr && !m_pCollisionSplice->IsPlaying()) {
        m_pCollisionState->Detach();  // the impact has ended
        return;
    }
    if (m_pCollisionEvent == nullptr) return;
    const CollisionEvent& e = *m_pCollisionEvent;
    // Runs once, for impacts only. The mixer input is 0 for wall-like hits, 2 for smokable ones
    // and 1 for the remaining car hits; with none of these, only the intensity is sent.
    if (FirstUpdate && m_ptrelScrape == nullptr) {
        int input = -1;
        if (e.Description & CollisionEvent::kWallLike) {
            input = 0;
        } else if (e.Description & CollisionEvent::kSmokable) {
            input = 2;
        } else if (e.Description & CollisionEvent::kCar) {
            input = 1;
            SendFrontBarrierHit(e);
        }
        if (m_pDMixIO != nullptr) {
            if (input >= 0) m_pDMixIO->SetDMixInput(input, kCollisionInputOn);
            m_pDMixIO->SetDMixInput(4, e.Intensity * 255);
        }
    }
    // Unlike the impact's trigger, this is sent on every update for as long as the scrape effect
    // exists.
    if (m_ptrelScrape != nullptr &&
        HasAll(e.Description, CollisionEvent::kPrimary | CollisionEvent::kCar | CollisionEvent::kWall))
        SendFrontBarrierHit(e);
    // Moves the scrape source to the present contact point; the position controller was given this
    // member's address.
    vScrapePos = e.CurrentContactPoint;
}

void SFXObj_Collision::ProcessUpdate()
{
    int azimuth = 0;
    // The azimuth is read on the first update only; later updates pass 0.
    if (FirstUpdate) {
        azimuth = GetDMixOutput(AzimSlot, Morvex::DMixIO::DMX_AZIM);
        FirstUpdate = false;
    }
    int volume = GetDMixOutput(VolSlot, Morvex::DMixIO::DMX_VOL);
    // The event's own volume is a 15-bit factor: 16384 halves the mixer's level.
    if (m_pCollisionEvent != nullptr) volume = (volume * m_pCollisionEvent->mVolume) >> 15;
    const int wet = GetDMixOutput(ReverbSlot, Morvex::DMixIO::DMX_VOL);
    const int pitch = GetDMixOutput(PitchSlot, Morvex::DMixIO::DMX_PITCH);
    if (m_pCollisionSplice != nullptr)
        m_pCollisionSplice->Update(SpliceUpdateParams(volume, pitch, azimuth, wet, SndBase::m_fDeltaTime));
    if (m_ptrelScrape == nullptr) return;
    // The world has let go of the contact, or there is no event, so the tail begins.
    if (m_pCollisionEvent == nullptr || !m_pCollisionEvent->mActive) {
        // The fade is only the tail's timer: the scrape stays at full level.
        const float dt = m_pCollisionState != nullptr ? m_pCollisionState->t_DeltaTime : 0.0f;
        // Falls from 1 to 0 in kScrapeTail seconds: at 60 updates a second each step takes off
        // 1/15, so the tail lasts about 15 updates.
        m_fScrapeFade -= dt / kScrapeTail;
        if (m_fScrapeFade < 0.0f) {
            if (m_pCollisionState != nullptr) m_pCollisionState->Detach();
            // This object's Detach deletes the effect, so nothing below may touch it once the
            // state has been detached.
            return;
        }
    }
    Trel::FX_Scrape& fx = *m_ptrelScrape;
    fx.SetVolume(GetDMixOutput(eVOL_COLLISION_SCRAPE, Morvex::DMixIO::DMX_VOL));
    fx.SetPitch(GetDMixOutput(ePCH_COLLISION_SCRAPE_PITCH, Morvex::DMixIO::DMX_PITCH));
    fx.SetAzimuth(GetDMixOutput(eAZI_COLLISION_SCRAPE_AZI, Morvex::DMixIO::DMX_AZIM));
    fx.SetFilter_Effects_Dry_FX(kDry);
    fx.SetFilter_Effects_Wet_FX(GetDMixOutput(eVRB_COLLISION_RVRB_SCRP, Morvex::DMixIO::DMX_VOL));
    fx.SetFilter_Effects_LoPass(kScrapeLowPass);
    // With no event the impulse is 0, though the scrape's volume still comes from the mixer.
    fx.SetImpulse_magnitude(m_pCollisionEvent != nullptr ? m_pCollisionEvent->Intensity : 0);
    if (fx.mpClass != nullptr) fx.mpClass->SetMemberData(&fx.mData);
}

// Reached from Detach and from the destructor, so it must bear running twice; nulling the pointers
// ensures that. The event is not owned and is merely forgotten.
void SFXObj_Collision::Destroy()
{
    delete m_pCollisionSplice;
    m_pCollisionSplice = nullptr;
    delete m_ptrelScrape;
    m_ptrelScrape = nullptr;
    m_pCollisionEvent = nullptr;
}
