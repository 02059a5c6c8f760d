// Pick-up and gameplay-notice sound events: game code names an audio_pickup
// collection and asks the factory for an event of that class; a held
// (looping) event is updated while it lasts and released at its end.
#pragma once

#include "core/com/UCOMFactory.h"
#include "core/math/bVector.h"

class ISimable;

namespace zyl { namespace Audio {

struct AudioEventParams {
    AudioEventParams() : position(bUnitVector3), velocity(bUnitVector3) {}
    bVector3 position;  // simulation frame (y up)
    bVector3 velocity;
    unsigned long attribKey = 0;  // collection of class audio_pickup
    ISimable* pPickupOwner = nullptr;
    float magnitude = 0.0f;  // 0 .. 1 strength or progress of a held sound
};

class AudioEvent : public UCOM::Factory<const AudioEventParams&, AudioEvent, unsigned long> {
public:
    explicit AudioEvent(const AudioEventParams& params) : mParams(params) {}
    AudioEvent(const AudioEvent&) = delete;
    AudioEvent& operator=(const AudioEvent&) = delete;
    virtual ~AudioEvent() {}
    // The holder is done with the event and must not touch it again.
    virtual void Release() = 0;
    virtual void Pause(bool paused) = 0;
    virtual void Update(const bVector3& position, const bVector3& velocity, float magnitude)
    {
        mParams.position = position;
        mParams.velocity = velocity;
        mParams.magnitude = magnitude;
    }
    virtual void Update(float magnitude) { mParams.magnitude = magnitude; }
    virtual void ReleaseRef() = 0;

    AudioEventParams mParams;
};

}}  // namespace zyl::Audio
