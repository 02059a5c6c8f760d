// Collision sound events: the world's effects and the vehicle-damage code
// fill the parameters and ask the factory for an event by the attribute
// class of the effect's audio attributes (impact or scrape); a held event is
// updated while the contact moves and released when it ends.
#pragma once

#include "attrib/Instance.h"
#include "attrib/RefSpec.h"
#include "core/com/UCOMFactory.h"
#include "core/math/bVector.h"

namespace Sound {

struct AudioEventParams {
    bVector3 position = {0.0f, 0.0f, 0.0f};  // contact point, world frame (z up)
    bVector3 normal = {0.0f, 0.0f, 0.0f};
    bVector3 velocity = {0.0f, 0.0f, 0.0f};  // relative velocity
    float magnitude = 0.0f;                  // 0 .. 1
    Attrib::RefSpec attributes;              // audioimpact or audioscrape collection
    unsigned int object = 0;                 // world id of the object that collided
    unsigned int other_object = 0;           // world id of the other object, 0 for none
};

class AudioEvent : public UCOM::Factory<const AudioEventParams&, AudioEvent, unsigned long> {
public:
    explicit AudioEvent(const AudioEventParams& params)
        : mParams(params), mAttributes(params.attributes, 0)
    {
    }
    AudioEvent(const AudioEvent&) = delete;
    AudioEvent& operator=(const AudioEvent&) = delete;
    virtual ~AudioEvent() {}
    // The caller is done with the event and must not touch it again.
    virtual void Release() = 0;
    virtual void Pause(bool paused) = 0;
    virtual void Update(const bVector3& position, const bVector3& normal, const bVector3& velocity, float magnitude)
    {
        mParams.position = position;
        mParams.normal = normal;
        mParams.velocity = velocity;
        mParams.magnitude = magnitude;
    }

    AudioEventParams mParams;
    Attrib::Instance mAttributes;
};

}  // namespace Sound
