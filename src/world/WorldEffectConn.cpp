// Effect connections, the one-shot effect service, the choice of impact
// sound and the effect strength curves.
#include "world/WorldEffectConn.h"

#include <cmath>
#include <cstring>

#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "core/math/bCoordSys.h"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "core/umath/UQuat.h"
#include "gameplay/GRaceStatus.h"
#include "render/EmitterSystem.h"
#include "sim/interfaces/ISimable.h"
#include "sound/CollisionEvent.h"

// The least sound intensity that starts a scrape sound.
float Tweak_ScrapeThreashold = 0.0f;

namespace {

using Attrib::Gen::effects;
namespace Keys = Attrib::Hash::effects;

// The build stops if either generated key changes its value.
static_assert(Keys::key_EmitterQuadratic == 0xa9402c33u);
static_assert(Keys::key_AudioQuadratic == 0x15e6552fu);

constexpr unsigned int kClassPVehicle = 0x4a97ec8fu;
constexpr unsigned int kClassSmackable = 0xce70d7dbu;
constexpr unsigned int kClassSimSurface = 0xfb111fefu;
// Marks emitters made by a lasting connection; kOneShotEffect marks those made by
// World_OneShotEffect.
constexpr unsigned int kConnectionEffect = 0x00800000u;
constexpr unsigned int kOneShotEffect = 0x00400000u;
constexpr float kAISoundIntensity = 0.6f;

// The audio settings collection and its two thresholds.
constexpr unsigned int kAudioSettings = 0xbe468f29u;
constexpr unsigned int kThresholdGroup = 0x8fe79512u;
constexpr unsigned int kThresholdOfGroup = 0x95acdb6bu;
constexpr unsigned int kThresholdDefault = 0x29ba45cbu;

// Reads the four coefficients of one strength curve. An invalid effect or a missing attribute
// yields fixed coefficients, so callers need no failure path.
UMath::Vector4 QuadraticOf(const effects& e, unsigned int key)
{
    const void* p = e.IsValid() ? e.GetAttributePointer(key, 0) : nullptr;
    if (p == nullptr) return UMath::Vector4{0.0f, 1.0f, 0.0f, 0.0f};
    UMath::Vector4 q;
    std::memcpy(&q, p, sizeof q);
    return q;
}

unsigned int ClassKeyOf(const Attrib::Collection* c)
{
    // Returns 0 for a null collection or class, which matches none of the class constants above.
    return c != nullptr && c->GetClass() != nullptr ? c->GetClass()->GetKey() : 0u;
}

// Direction (unit, or zero) and strength of a magnitude vector.
float Split(const UMath::Vector3& magnitude, UMath::Vector3& direction)
{
    const float strength =
        std::sqrt(magnitude.x * magnitude.x + magnitude.y * magnitude.y + magnitude.z * magnitude.z);
    // The test avoids dividing by zero, and Turned recognises the zero direction it yields. A
    // magnitude of (3, 0, 4) has strength 5 and direction (0.6, 0, 0.8).
    direction = strength > 0.0f ? UMath::Vector3{magnitude.x / strength, magnitude.y / strength,
                                                 magnitude.z / strength}
                                : UMath::Vector3{0.0f, 0.0f, 0.0f};
    return strength;
}

// Scales the owner's velocity by the effect's share: 20 m/s with a share of 0.5 passes on 10 m/s.
// It is zero when the owner is not locked or the share is not positive. The result is in render
// axes, like the record it reads.
bVector3 InheritedVelocity(const WorldConn::Reference& owner, const effects& e)
{
    const float share = e.InheritVelocity();
    if (!owner.IsLocked() || !(share > 0.0f)) return bVector3(0.0f, 0.0f, 0.0f);
    return bVector3(owner.mVelocity->x * share, owner.mVelocity->y * share, owner.mVelocity->z * share);
}

// The rotation turning from onto the unit direction.
bMatrix4 Turned(const UMath::Vector3& from, const UMath::Vector3& direction)
{
    UQuat q;
    // This is the identity rotation, which stays in force when the direction is zero.
    q = UMath::Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    // Without a direction the effect keeps its own axes.
    if (direction.x != 0.0f || direction.y != 0.0f || direction.z != 0.0f) q.BuildDeltaAxis(from, direction);
    const bQuaternion bq(q.x, q.y, q.z, q.w);
    bMatrix4 m;
    bq.GetMatrix(&m);
    return m;
}

// An AI racer's effects sound at a fixed intensity.
bool OwnedByAIRacer(unsigned int ownerId)
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || ownerId == 0) return false;
    // The search stops at the racer with this world id. An owner that is not a racer ends in false
    // and keeps the intensity of its sound curve.
    for (int i = 0; i < race->mRacerCount && i < GRaceStatus::kMaxRacers; ++i) {
        const ISimable* simable = race->mRacerInfo[i].mIsimable;
        if (simable != nullptr && simable->GetWorldID() == ownerId) return !simable->IsPlayer();
    }
    return false;
}

// The direction serves twice, as the event's normal and to choose the sound by the side of the
// owner it concerns. The class key of the chosen attributes decides which kind of event is
// created. The result can be null, and otherwise the caller must release it.
Sound::AudioEvent* MakeSound(const effects& e, const bVector3& position, const bVector3& direction,
                             const bVector3& velocity, float intensity, const bMatrix4* ownerMatrix,
                             unsigned int owner, unsigned int actee)
{
    Sound::AudioEventParams params;
    params.position = position;
    params.normal = direction;
    params.velocity = velocity;
    params.magnitude = intensity;
    params.attributes = WorldConn::ChooseAudioAttributes(e, ownerMatrix, &direction);
    params.object = owner;
    params.other_object = actee;
    return Sound::AudioEvent::CreateInstance(params.attributes.GetClassKey(), params);
}

}  // namespace

namespace WorldConn {

float SolveEffectQuadratic(float x, const UMath::Vector4& q)
{
    // The curve is clamped, so 1.7 becomes 1 and -0.2 becomes 0.
    const float v = UMath::Quadratic(x, q.x, q.y, q.z, q.w);
    if (v < 0.0f) return 0.0f;
    if (v > 1.0f) return 1.0f;
    return v;
}

const Attrib::RefSpec& ChooseAudioAttributes(const effects& e, const bMatrix4* ownerMatrix, const bVector3* direction)
{
    // Without an owner's matrix there are no sides to tell apart.
    if (ownerMatrix == nullptr || direction == nullptr) return e.AudioFX_DEFAULT();
    const bVector3& d = *direction;
    // For a unit direction and unit axes, f and u are cosines against the owner's rows v0 and v2,
    // and 0.707 is about the cosine of 45 degrees. With v0 = (1, 0, 0) and v2 = (0, 0, 1), the
    // direction (-1, 0, 0) gives f = -1 and FRONT, (0, 0, 1) gives u = 1 and BOTTOM, and (0, 1, 0)
    // gives SIDE.
    const float f = ownerMatrix->v0.x * d.x + ownerMatrix->v0.y * d.y + ownerMatrix->v0.z * d.z;
    const float u = ownerMatrix->v2.x * d.x + ownerMatrix->v2.y * d.y + ownerMatrix->v2.z * d.z;
    const Attrib::RefSpec* chosen;
    // The v0 axis is tested first, so it wins when a diagonal direction passes both limits. A zero
    // direction passes none and ends as SIDE.
    if (f < -0.707f) {
        chosen = &e.AudioFX_FRONT();
    } else if (f > 0.707f) {
        chosen = &e.AudioFX_REAR();
    } else if (u < -0.707f) {
        chosen = &e.AudioFX_TOP();
    } else if (u > 0.707f) {
        chosen = &e.AudioFX_BOTTOM();
    } else {
        chosen = &e.AudioFX_SIDE();
    }
    // An effect need not fill in every side: a reference without a collection or class falls back
    // to the default sound.
    if (chosen->GetCollection() == nullptr || chosen->GetClassKey() == 0) return e.AudioFX_DEFAULT();
    return *chosen;
}

unsigned int EffectCreationFlags(const Attrib::Collection* ownerAttributes, const Attrib::Collection* context)
{
    unsigned int flags = 0;
    const unsigned int owner = ClassKeyOf(ownerAttributes);
    if (owner == kClassPVehicle) flags |= 0x10000000u;
    if (owner == kClassSmackable) flags |= 0x20000000u;
    // Exactly one of the two context bits is set, and a null context gets 0x02000000. A vehicle
    // owner on a simulated surface gives 0x11000000.
    flags |= ClassKeyOf(context) == kClassSimSurface ? 0x01000000u : 0x02000000u;
    return flags;
}

int World_OneShotEffect(Sim::Packet* packet)
{
    // Outside a world there is nothing to play in.
    if (_Server == nullptr) return 0;
    const Pkt_Effect_Send* send = Sim::Packet::Cast<Pkt_Effect_Send>(packet);
    const effects e(const_cast<Attrib::Collection*>(send->mEffectGroup), 0);
    if (!e.IsValid()) return 0;

    const unsigned int flags =
        EffectCreationFlags(send->mOwnerAttributes, send->mContext) | kOneShotEffect | send->mFlags;
    const bVector3 position = ToRender(send->mPosition);
    const float distance = Sound::DistanceToView(&position);
    const bool tooFarToHear = distance > e.AudioCullDist();
    const bool tooFarToSee = distance > e.VisualCullDist();
    // The effect is dropped here only when both limits are passed. At distance 70, with an audio
    // limit of 50 and a visual limit of 100, the particles still appear without the sound.
    if (tooFarToHear && tooFarToSee) return 0;

    UMath::Vector3 direction;
    const float strength = Split(send->mMagnitude, direction);
    // Both curves take the same strength, so one impact can be strong enough to be seen yet
    // silent, or the reverse.
    const float emitterIntensity = SolveEffectQuadratic(strength, QuadraticOf(e, Keys::key_EmitterQuadratic));
    const float soundIntensity = SolveEffectQuadratic(strength, QuadraticOf(e, Keys::key_AudioQuadratic));
    if (!(emitterIntensity > 0.0f) && !(soundIntensity > 0.0f)) return 0;

    // This holds the owner's record until the function returns, which keeps owner.mMatrix valid
    // for MakeSound below. Owner id 0 locks nothing and leads to the default sound.
    const Reference owner(send->mOwner);
    const bVector3 inherited = InheritedVelocity(owner, e);
    const bVector3 renderDirection = ToRender(direction);

    if (!tooFarToSee && emitterIntensity > 0.0f) {
        AcidEffect* emitters = gEmitterSystem.CreateAcidEffect(e.emittergroup().GetCollection(), flags);
        if (emitters != nullptr) {
            // The turn is built in simulation axes, starting from y, and converted afterwards. The
            // position is already in render axes, so it goes into the matrix only after the
            // conversion.
            bMatrix4 sim = Turned(UMath::Vector3{0.0f, 1.0f, 0.0f}, direction);
            bMatrix4 m;
            bConvertFromVesk(m, sim);
            m.v3 = bVector4(position.x, position.y, position.z, 1.0f);
            emitters->mIntensity = emitterIntensity;
            emitters->MakeOneShot(true);
            emitters->mFlags |= 1u;
            emitters->SetLocalWorld(&m);
            emitters->SetInheritVelocity(&inherited);
        }
    }

    if (!tooFarToHear) {
        const effects settings(kAudioSettings, 0);
        // One effect group has a threshold of its own; the others share the default.
        const unsigned int key =
            send->mEffectGroup->GetKey() == kThresholdGroup ? kThresholdOfGroup : kThresholdDefault;
        const void* p = settings.IsValid() ? settings.GetAttributePointer(key, 0) : nullptr;
        // If the setting is missing the threshold stays 0, and any positive intensity is heard.
        float threshold = 0.0f;
        if (p != nullptr) std::memcpy(&threshold, p, sizeof threshold);
        if (soundIntensity > threshold) {
            Sound::AudioEvent* sound = MakeSound(e, position, renderDirection, bVector3(0.0f, 0.0f, 0.0f),
                                                 soundIntensity, owner.mMatrix, send->mOwner, send->mActee);
            // A one-shot sound is not updated later, so the hold on it is given up at once.
            if (sound != nullptr) sound->Release();
        }
    }
    return 0;
}

}  // namespace WorldConn

Sim::Connection* WorldEffectConn::Construct(const Sim::ConnectionData& data)
{
    // Outside a world there is nothing to play in: no connection.
    if (WorldConn::_Server == nullptr) return nullptr;
    // The packet is read before the connection is built because the constructor's initializers
    // need its effect group, owner and actee.
    const WorldConn::Pkt_Effect_Open* open = Sim::Packet::Cast<WorldConn::Pkt_Effect_Open>(data.pkt);
    return new (kMemCategory_Online, "WorldEffectConn", 0) WorldEffectConn(*open, data);
}

// mOwnerRef locks the owner's record for as long as the connection lives, which needs the server
// that Construct has checked for. An effect without an emitter group still gets a connection,
// which then handles only sound.
WorldEffectConn::WorldEffectConn(const WorldConn::Pkt_Effect_Open& open, const Sim::ConnectionData& data)
    : Sim::Connection(data), mAttributes(const_cast<Attrib::Collection*>(open.mEffectGroup), 0),
      mOwnerRef(open.mOwner), mActee(open.mActee)
{
    const unsigned int flags = WorldConn::EffectCreationFlags(open.mOwnerAttributes, open.mContext);
    mList.AddTail(this);
    const Attrib::Collection* group = mAttributes.IsValid() ? mAttributes.emittergroup().GetCollection() : nullptr;
    if (group != nullptr) {
        mEmitters = gEmitterSystem.CreateAcidEffect(group, flags | kConnectionEffect | open.mFlags);
        if (mEmitters != nullptr) {
            // The emitters can be deleted elsewhere while the connection lives; the callback then
            // clears mEmitters so that it is not used afterwards.
            mEmitters->SubscribeToDeletion(this, OnEmittersDeleted);
            // They stay off until the first serviced Update has given them a place.
            mEmitters->Disable();
        }
    }
}

WorldEffectConn::~WorldEffectConn()
{
    if (mEmitters != nullptr) {
        // The subscription ends first, so deleting the emitters here does not call back into a
        // connection that is being destroyed.
        mEmitters->UnSubscribe();
        delete mEmitters;
        mEmitters = nullptr;
    }
    ReleaseSound();
    Remove();
}

void WorldEffectConn::OnEmittersDeleted(void* self, AcidEffect* effect)
{
    WorldEffectConn* conn = static_cast<WorldEffectConn*>(self);
    // The comparison keeps a notice about another effect from clearing the emitters now held.
    if (conn->mEmitters == effect) conn->mEmitters = nullptr;
}

void WorldEffectConn::ReleaseSound()
{
    if (mAudioEvent == nullptr) return;
    mAudioEvent->Release();
    mAudioEvent = nullptr;
}

void WorldEffectConn::Update(float dt)
{
    WorldConn::Pkt_Effect_Service packet;
    // With no answer the effect pauses: the sound is released and the emitters are switched off
    // once, and mPaused skips that work on later unanswered frames. The next answered frame
    // enables the emitters again and may start a new sound.
    if (!Service(&packet)) {
        if (!mPaused) {
            ReleaseSound();
            mPaused = true;
            if (mEmitters != nullptr) mEmitters->Disable();
        }
        return;
    }
    mPaused = false;

    UMath::Vector3 simDirection;
    const float strength = Split(packet.mMagnitude, simDirection);
    // The particles follow the clamped curve: a value in [0, 1].
    const float emitterIntensity =
        WorldConn::SolveEffectQuadratic(strength, QuadraticOf(mAttributes, Keys::key_EmitterQuadratic));
    float soundIntensity =
        WorldConn::SolveEffectQuadratic(strength, QuadraticOf(mAttributes, Keys::key_AudioQuadratic));

    bVector3 position = WorldConn::ToRender(packet.mPosition);
    bVector3 direction = WorldConn::ToRender(simDirection);
    const bVector3 inherited = InheritedVelocity(mOwnerRef, mAttributes);
    // The fixed value replaces the curve's result whatever it was; the particles keep their own
    // curve.
    if (OwnedByAIRacer(mOwnerRef.mWorldID)) soundIntensity = kAISoundIntensity;

    // For a tracking effect the packet's position and direction are relative to the owner, and its
    // matrix brings them into the world. With unrotated axes and v3 at (10, 5, 0), the position
    // (1, 0, 0) becomes (11, 5, 0). The direction leaves out v3, since moving the owner must not
    // bend it. Without a lock the values are used as they came.
    if (packet.mTracking && mOwnerRef.IsLocked()) {
        const bMatrix4& m = *mOwnerRef.mMatrix;
        const bVector3 p = position, d = direction;
        position = bVector3(p.x * m.v0.x + p.y * m.v1.x + p.z * m.v2.x + m.v3.x,
                            p.x * m.v0.y + p.y * m.v1.y + p.z * m.v2.y + m.v3.y,
                            p.x * m.v0.z + p.y * m.v1.z + p.z * m.v2.z + m.v3.z);
        direction = bVector3(d.x * m.v0.x + d.y * m.v1.x + d.z * m.v2.x, d.x * m.v0.y + d.y * m.v1.y + d.z * m.v2.y,
                             d.x * m.v0.z + d.y * m.v1.z + d.z * m.v2.z);
    }
    // The distance must be measured after the owner's matrix is applied, or a tracking effect
    // would be culled by its local offset.
    const float distance = Sound::DistanceToView(&position);

    if (mEmitters != nullptr) {
        // Unlike the one-shot path, this turns from z with a direction already in render axes, so
        // no conversion follows.
        mEmitterMatrix = Turned(UMath::Vector3{0.0f, 0.0f, 1.0f}, UMath::Vector3{direction.x, direction.y, direction.z});
        mEmitterMatrix.v3 = bVector4(position.x, position.y, position.z, 1.0f);
        if (distance < mAttributes.VisualCullDist()) {
            // This undoes a Disable from the constructor, a pause or an earlier frame out of
            // range.
            mEmitters->Enable();
            mEmitters->MoveTo(&mEmitterMatrix);
            mEmitters->SetInheritVelocity(&inherited);
            mEmitters->mIntensity = emitterIntensity;
            mEmitters->Update(dt);
        } else {
            mEmitters->Disable();
        }
    }

    const bool audible = distance < mAttributes.AudioCullDist();
    if (mAudioEvent == nullptr) {
        // Starting a sound takes more than the scrape threshold, but a running one continues on
        // any positive intensity. With a threshold of 0.2, an intensity of 0.1 starts nothing yet
        // keeps a playing sound alive, which avoids restarts around the limit.
        if (!mSilent && soundIntensity > Tweak_ScrapeThreashold && audible) {
            mAudioEvent = MakeSound(mAttributes, position, direction, inherited, soundIntensity, mOwnerRef.mMatrix,
                                    mOwnerRef.mWorldID, mActee);
            // A failed creation is remembered, so it is not tried again every frame.
            if (mAudioEvent == nullptr) mSilent = true;
        }
    } else if (soundIntensity > 0.0f && audible) {
        mAudioEvent->Update(position, direction, inherited, soundIntensity);
    } else {
        // Once faded or out of earshot the event is released, and a later frame that meets the
        // starting conditions creates a new one.
        ReleaseSound();
    }
}
