// A visual effect played through the world's service.
#include "sim/SimEffect.h"

#include "sim/SimServer.h"
#include "world/WorldConnPackets.h"

namespace Sim {

namespace {
// Plays an effect by holding a service of the world server open and answering its requests. Set
// records where the effect is and opens the service if none is held; OnService copies the recorded
// values into the packet until Stop closes the service. Fire stands apart: it sends one packet and
// keeps no handle to stop later.
const UCrc32& WorldServer()
{
    static const UCrc32 key("WORLD");
    return key;
}
}  // namespace

Effect::Effect(unsigned int owner, const Attrib::Collection* participant)
    : mPosition(UMath::Vector3::kZero), mTime(0.0f), mMagnitude(UMath::Vector3::kZero), mService(nullptr),
      mParticipant(participant), mContext(nullptr), mEffect(nullptr), mPaused(false), mTracking(false), mOwner(owner),
      mActee(0), mFlags(0)
{
    Next = Prev = this;
}

Effect::~Effect() { Stop(); }

void Effect::Set(const Attrib::Collection* effect, const UMath::Vector3& position, const UMath::Vector3& magnitude,
                 const Attrib::Collection* context, bool tracking, unsigned int actee, unsigned int flags)
{
    // World id 0 means no owner, so there is nothing to track.
    if (mOwner == 0) tracking = false;
    if (!effect) {
        Stop();
        return;
    }
    // Must compare before the fields below are overwritten. Stop nulls mService, which makes the
    // open at the end run again; with only a new position the service stays open and the next
    // OnService reports it.
    if (mService && (effect != mEffect || context != mContext || actee != mActee)) Stop();

    mPosition = position;
    mMagnitude = magnitude;
    mEffect = effect;
    mContext = context;
    mTracking = tracking;
    mActee = actee;

    if (!mService) {
        WorldConn::Pkt_Effect_Open open(effect, mOwner, mParticipant, context, actee, flags);
        mService = OpenService(WorldServer(), &open, this);
    }
}

void Effect::Stop()
{
    if (!mService) return;
    CloseService(mService);
    mService = nullptr;
    mEffect = nullptr;
}

bool Effect::OnService(HSIMSERVICE service, Packet* packet)
{
    // The null test matters because mService is null while stopped, and two nulls would match.
    if (!service || service != mService || mPaused) return false;
    WorldConn::Pkt_Effect_Service* out = Packet::Cast<WorldConn::Pkt_Effect_Service>(packet);
    out->mPosition = mPosition;
    out->mMagnitude = mMagnitude;
    out->mTracking = mTracking;
    return true;
}

void Effect::Fire(const Attrib::Collection* effect, const UMath::Vector3& position, const UMath::Vector3& magnitude,
                  unsigned int owner, const Attrib::Collection* ownerAttributes, const Attrib::Collection* context,
                  unsigned int actee, unsigned int flags)
{
    if (!effect) return;
    WorldConn::Pkt_Effect_Send send(effect, position, magnitude, owner, ownerAttributes, context, actee, flags);
    SendService(WorldServer(), &send);
}

}  // namespace Sim
