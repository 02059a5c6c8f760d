// The source voices of a car's engine: each plays one crossfade asset into
// the car's engine submix, a granular voice engine-cycle data and a sample
// voice a looped sample.
#pragma once

#include "sound/voice/WiiVoice.h"

namespace zyl { namespace Audio { namespace VidoRiv {

class VidorivVoice : public WiiVoice {
public:
    VidorivVoice() : WiiVoice(eSubSystem_Vidoriv, eVoiceType_Sw, false, -1) {}
    ~VidorivVoice() override = default;
    // Ends the voice and deletes it.
    virtual void Release() { delete this; }
    virtual void SetGain(float gain) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void Update() = 0;
};

class SndVoice : public VidorivVoice {
public:
    // Starts the looped sample at `data`.
    virtual void Play(void* data) = 0;
};

class SlickoVoice : public VidorivVoice {
public:
    // Starts the engine data the voice was made for.
    virtual void Play() = 0;
    virtual void SetSlickoFrequency(float rpm) = 0;
    virtual void SetShuffleWidth(float width) = 0;
};

// What a crossfade player makes its voices with.
class VidorivVoiceFactory {
public:
    virtual ~VidorivVoiceFactory() = default;
    // Null when the voice cannot be made.
    virtual SndVoice* CreateSndVoice() = 0;
    virtual SlickoVoice* CreateSlickoVoice(void* data) = 0;
};

}}}  // namespace zyl::Audio::VidoRiv
