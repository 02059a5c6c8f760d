// Collision events: classification, the choice of what to play, admission
// by the collision states, and the distances shared by other sounds.
#include "sound/CollisionEvent.h"

#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "camera/Camera.h"
#include "camera/CameraAnchor.h"
#include "camera/CameraMover.h"
#include "core/Korb.hpp"
#include "main/TimeManager.h"
#include "main/Startup.h"
#include "render/View.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"

namespace Sound {

namespace {

using Attrib::Gen::audioimpact;
using Attrib::Gen::audioscrape;

constexpr unsigned int kWallLikeWordKey = 0xFDC476A6;
// A soft hit on something smashable against a wall is not heard.
constexpr int kLeastSmokableWallIntensity = 10;

// Bounds come out exactly: -0.3 gives 0, 1.7 gives 1, and anything between is returned as it is.
float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
// The fraction is cut off, not rounded: 0.5 gives 63, and 1.0 or more gives 127. The clamp is what
// holds Intensity within 0 to 127.
int IntensityOf(float magnitude) { return static_cast<int>(127.0f * Clamp01(magnitude)); }

// Null for a player without a view, so the loops over all player ids have to test the result
// before using it.
CameraMover* PlayerMover(int id)
{
    View* view = View::Get(id);
    return view != nullptr ? view->GetGameCameraMover() : nullptr;
}

// Null while the sound system is absent or its collision slot holds no manager; Admit turns either
// into a refusal.
CSTATEMGR_Base* CollisionStates()
{
    return g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_COLLISION] : nullptr;
}

// Hands the event to a free collision state; the state then owns its first reference.
bool Admit(CollisionEvent* event)
{
    CSTATEMGR_Base* states = CollisionStates();
    CSTATE_Base* state = states != nullptr ? states->GetFreeState(event) : nullptr;
    // On refusal the event still belongs to the caller, and both Play and PlayScrape then delete
    // it themselves.
    if (state == nullptr) return false;
    state->Attach(event);
    return true;
}

}  // namespace

float DistanceToView(const bVector3* point)
{
    // Doubles as the answer when no camera is found. Being far above kMaxDistance (100), it makes
    // Play and PlayScrape refuse every event until a camera exists.
    float best = 100000.0f;
    for (int id = View::PLAYER1; id <= View::PLAYER4; ++id) {
        CameraMover* mover = PlayerMover(id);
        const Camera* camera = mover != nullptr ? mover->GetCamera() : nullptr;
        // A view may lack a mover, and a mover a camera; such players simply do not take part in
        // the minimum.
        if (camera == nullptr) continue;
        const bVector3& c = camera->CurrentKey.Position;
        const float dx = point->x - c.x, dy = point->y - c.y, dz = point->z - c.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < best) best = d;
    }
    return best;
}

// Compares ids only, so a worldID of 0 would match an anchor whose own id is 0. Callers have to
// rule out 0 first, as the constructor does for both objects.
bool IsPrimaryTarget(unsigned int worldID)
{
    for (int id = View::PLAYER1; id <= View::PLAYER4; ++id) {
        CameraMover* mover = PlayerMover(id);
        const CameraAnchor* anchor = mover != nullptr ? mover->GetAnchor() : nullptr;
        if (anchor != nullptr && anchor->mWorldID == worldID) return true;
    }
    return false;
}

unsigned int GetCollisionDescription(const Attrib::StringKey& word)
{
    // Words are compared by hash, and the first match gives the flag. A new word needs a row here
    // and a flag bit of its own in the class.
    static const struct {
        unsigned int key, flag;
    } kWords[] = {
        {Attrib::StringHash32("SMOKABLE"), CollisionEvent::kSmokable},
        {Attrib::StringHash32("WALL"), CollisionEvent::kWall},
        {kWallLikeWordKey, CollisionEvent::kWallLike},
        {Attrib::StringHash32("CAR"), CollisionEvent::kCar},
        {Attrib::StringHash32("ROLLOVER"), CollisionEvent::kRollover},
        {Attrib::StringHash32("BOTTOMOUT"), CollisionEvent::kBottomOut},
        {Attrib::StringHash32("FRONT"), CollisionEvent::kFront},
        {Attrib::StringHash32("SIDE"), CollisionEvent::kSide},
        {Attrib::StringHash32("EVENT"), CollisionEvent::kEvent},
    };
    for (const auto& w : kWords)
        if (w.key == word.GetHash32()) return w.flag;
    // Past the assertion the result is 0, which adds no bit when the constructor ORs it into
    // Description.
    bAssertMsg(false, "%s", "false");
    return 0;
}

// Reports failure only through its fields: an early return leaves m_ImpactSpliceIdx at -1 and
// mTRELEffect null. Play and PlayScrape test those two values to tell a usable event from one to
// delete, so nothing may set them before the choice has succeeded.
CollisionEvent::CollisionEvent(const AudioEventParams& params, bool scrape)
    : AudioEvent(params),
      InitialContactPoint(params.position),
      CurrentContactPoint(params.position),
      CurrentVelocity(params.velocity),
      ImpulseNormal(params.normal),
      mActor(params.object),
      mActee(params.other_object)
{
    CollisionTime = TimeManager::WorldTimer;
    if (params.object != 0 && WorldConn::_Server != nullptr) mTarget.Set(params.object);
    // Without the object's body or its attributes the event plays nothing.
    if (!mTarget.IsLocked() || !mAttributes.IsValid()) return;

    const Attrib::Gen::GenericAccessor words(mAttributes);
    // Flags are ORed together, so word order does not matter and a repeated word changes nothing.
    for (unsigned int i = 0; i < words.Num_DESCRIPTION(); ++i)
        Description |= GetCollisionDescription(
            Attrib::Gen::detail::Keyed<Attrib::StringKey>(mAttributes, Attrib::StringHash32("DESCRIPTION"), i));
    // 0 names no object: it never counts as a camera's target.
    if ((params.object != 0 && IsPrimaryTarget(params.object)) ||
        (params.other_object != 0 && IsPrimaryTarget(params.other_object)))
        Description |= kPrimary;

    Intensity = IntensityOf(params.magnitude);
    // With both flags set, a magnitude of 0.07 becomes intensity 8 and returns here with nothing
    // chosen, while 0.08 becomes 10 and goes on.
    if ((Description & kSmokable) && (Description & kWall) && Intensity < kLeastSmokableWallIntensity) return;
    if (scrape)
        ChooseScrape();
    else
        ChooseImpact(params.magnitude);
}

CollisionEvent::~CollisionEvent() { mTarget.Set(0); }

// Magnitude selects one of up to four loudness levels, and a running counter selects the splice
// within it. Splice and volume are then taken from the same level.
void CollisionEvent::ChooseImpact(float magnitude)
{
    const audioimpact impact(mAttributes);
    const unsigned int lengths[4] = {impact.Num_STITCH_LEVEL_0(), impact.Num_STITCH_LEVEL_1(),
                                     impact.Num_STITCH_LEVEL_2(), impact.Num_STITCH_LEVEL_3()};
    // Only the levels up to the first empty one are usable.
    int levels = 0;
    while (levels < 4 && lengths[levels] != 0) ++levels;
    // Leaves the splice index at -1, so Play drops the event. It also keeps levels - 1 from going
    // negative below and the modulo from dividing by zero.
    if (levels == 0) return;
    // Adding 0.5 rounds to the nearest level. With three levels, 0.2 gives 0.9 and level 0, 0.6
    // gives 1.7 and level 1, 0.75 gives 2.0 and level 2.
    int level = static_cast<int>(Clamp01(magnitude) * static_cast<float>(levels - 1) + 0.5f);
    if (level > levels - 1) level = levels - 1;
    if (level < 0) level = 0;
    ++sImpactCounter;
    // One counter serves all impacts, so successive hits on the same level move on through its
    // list: count 7 with 3 splices gives entry 1. The divisor is not zero because level lies below
    // the first empty one.
    const unsigned int at = static_cast<unsigned int>(sImpactCounter) % lengths[level];
    const unsigned int splices[4] = {impact.STITCH_LEVEL_0(at), impact.STITCH_LEVEL_1(at),
                                     impact.STITCH_LEVEL_2(at), impact.STITCH_LEVEL_3(at)};
    const short volumes[4] = {impact.Volume0(), impact.Volume1(), impact.Volume2(), impact.Volume3()};
    m_ImpactSpliceIdx = static_cast<int>(splices[level]);
    mVolume = volumes[level];
    mAudioFX = mParams.attributes.GetCollectionKey();
}

void CollisionEvent::ChooseScrape()
{
    const audioscrape scrape(mAttributes);
    // mTRELEffect stays null here, which PlayScrape takes as nothing to play.
    if (scrape.Num_TREL_EFFECT() == 0) return;
    const Attrib::StringKey& effect = scrape.TREL_EFFECT();
    // Success is judged by the pointer being non-null, so a null string is replaced to let the
    // event go on to admission. The pointer is borrowed from the key; no copy is made.
    mTRELEffect = effect.GetString() != nullptr ? effect.GetString() : "";
    Description |= kScrape;
    mActive = true;
}

// The result is null even when the impact plays: the state holds the only reference, and the
// caller gets nothing to update or release.
AudioEvent* CollisionEvent::Play(const AudioEventParams& params)
{
    if (!IsSoundEnabled || g_pZubSound == nullptr) return nullptr;
    if (DistanceToView(&params.position) > kMaxDistance) return nullptr;
    bAssertMsg(params.attributes.GetClassKey() == audioimpact::ClassKey(), "%s",
               "aep.attributes.GetClassKey()==Attrib::ClassName::audioimpact");
    if (params.attributes.GetCollectionKey() == 0) return nullptr;
    auto* event = new (kMemCategory_Audio, "Sound::CollisionEvent", 1) CollisionEvent(params, false);
    if (event == nullptr) return nullptr;
    // The splice test comes first, so an event without a sound never takes up a state. A refused
    // event has no other holder and is deleted directly.
    if (event->m_ImpactSpliceIdx < 0 || !Admit(event)) delete event;
    return nullptr;
}

AudioEvent* CollisionEvent::PlayScrape(const AudioEventParams& params)
{
    if (DistanceToView(&params.position) > kMaxDistance) return nullptr;
    if (!IsSoundEnabled || g_pZubSound == nullptr) return nullptr;
    bAssertMsg(params.attributes.GetClassKey() == audioscrape::ClassKey(), "%s",
               "aep.attributes.GetClassKey()==Attrib::ClassName::audioscrape");
    if (params.attributes.GetCollectionKey() == 0) return nullptr;
    auto* event = new (kMemCategory_AudioTemp, "Sound::CollisionEvent", 0) CollisionEvent(params, true);
    if (event == nullptr) return nullptr;
    if (event->mTRELEffect == nullptr || !Admit(event)) {
        delete event;
        return nullptr;
    }
    // Raises the count to 2, one for the state and one for the caller, so neither can destroy the
    // event while the other still uses it.
    ++event->mRefCount;  // the caller's
    return event;
}

// Refreshes the time, intensity and current contact point of a continuing contact.
// InitialContactPoint is left alone here and keeps the place where it began.
void CollisionEvent::Update(const bVector3& position, const bVector3& normal, const bVector3& velocity,
                            float magnitude)
{
    AudioEvent::Update(position, normal, velocity, magnitude);
    Intensity = IntensityOf(magnitude);
    CurrentContactPoint = position;
    CollisionTime = TimeManager::WorldTimer;
}

// Every call, not just the last, clears mActive and detaches the owning state. The count is
// dropped at the end because the members are gone once it reaches 0.
void CollisionEvent::Release()
{
    mActive = false;
    if (Owner != nullptr) Owner->Detach();
    bAssertMsg(mRefCount > 0, "%s", "mRefCount");
    if (--mRefCount == 0) delete this;
}

namespace {
// The two products of the factory, by the class of the effect's audio attributes.
AudioEvent::Prototype gImpactPrototype(audioimpact::ClassKey(), CollisionEvent::Play);
AudioEvent::Prototype gScrapePrototype(audioscrape::ClassKey(), CollisionEvent::PlayScrape);
}  // namespace

}  // namespace Sound
