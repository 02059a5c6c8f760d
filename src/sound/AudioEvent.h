// Sound events that the world starts for its effects: made by class key
// through the audio-event factory, updated while they play and released
// when they end. Also the distance from a point to the nearest player camera.
// Interim: no sound class registers with the factory yet, so the world's
// effects find none and stay silent.
#pragma once

#include "attrib/RefSpec.h"
#include "core/com/UCOMFactory.h"
#include "core/math/bVector.h"

namespace Sound {

struct AudioEventParams {
    bVector3 position;
    bVector3 normal;
    bVector3 velocity;
    float magnitude;
    Attrib::RefSpec attributes;
    unsigned int object;        // world id of the owner
    unsigned int other_object;  // world id of the other object involved
};

class AudioEvent : public UCOM::Factory<const AudioEventParams&, AudioEvent, unsigned long> {
public:
    virtual ~AudioEvent() {}
    virtual void Update(const bVector3& position, const bVector3& normal, const bVector3& velocity,
                        float magnitude) = 0;
    // The level (0 .. 1) of a looping event such as a pick-up's warning
    // tone; events without a level ignore it.
    virtual void Update(float level) { (void)level; }
    // The caller is done with the event; it finishes and deletes itself.
    virtual void Release() = 0;
};

// The smallest distance from position to the camera of a player view (1 to 4)
// that has a game camera; 100000 when none has.
float DistanceToView(const bVector3* position);

}  // namespace Sound

// Gameplay names the same events under the game's audio namespace.
namespace zyl { namespace Audio {
using AudioEvent = Sound::AudioEvent;
using AudioEventParams = Sound::AudioEventParams;
}}  // namespace zyl::Audio
