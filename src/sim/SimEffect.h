// The simulation's handle on a visual effect played by the world's effect
// system: opens the world's service while playing and reports where it is.
#pragma once

#include "core/list/bList.hpp"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "sim/SimTypes.h"

namespace Attrib { class Collection; }

namespace Sim {

class Effect : public bTNode<Effect>, public IServiceable, public UTL::Collections::Countable<Effect> {
public:
    // An effect owned by the thing with that world id and attributes.
    Effect(unsigned int owner, const Attrib::Collection* participant);
    // Stops the effect.
    virtual ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Plays `effect` (null stops it). Moving a playing effect only updates
    // what its service reports; a different effect, context or actee
    // restarts it. Tracking needs an owner.
    void Set(const Attrib::Collection* effect, const UMath::Vector3& position, const UMath::Vector3& magnitude,
             const Attrib::Collection* context, bool tracking, unsigned int actee, unsigned int flags);
    // Closes the service, if any, and forgets the effect.
    void Stop();
    // Fills the world's service packet unless paused or asked by another service.
    bool OnService(HSIMSERVICE service, Packet* packet) override;

    // Fires `effect` once; nothing for a null effect.
    static void Fire(const Attrib::Collection* effect, const UMath::Vector3& position, const UMath::Vector3& magnitude,
                     unsigned int owner, const Attrib::Collection* ownerAttributes, const Attrib::Collection* context,
                     unsigned int actee, unsigned int flags);

    void SetPaused(bool paused) { mPaused = paused; }
    bool IsPaused() const { return mPaused; }
    bool IsTracking() const { return mTracking; }
    HSIMSERVICE GetService() const { return mService; }
    const Attrib::Collection* GetEffect() const { return mEffect; }
    const UMath::Vector3& GetPosition() const { return mPosition; }
    const UMath::Vector3& GetMagnitude() const { return mMagnitude; }

protected:
    UMath::Vector3 mPosition;
    float mTime;
    UMath::Vector3 mMagnitude;
    HSIMSERVICE mService;                    // null while stopped
    const Attrib::Collection* mParticipant;  // attributes of the owner
    const Attrib::Collection* mContext;
    const Attrib::Collection* mEffect;       // null while stopped
    bool mPaused;
    bool mTracking;
    unsigned int mOwner;  // world id of the owner
    unsigned int mActee;
    unsigned int mFlags;
};

}  // namespace Sim
