// How a sound module's player component turns a sample into a voice: the
// product installs a factory of sample players; each player drives one
// voice and reports its progress.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core { class PlugIn; } } }

namespace Snd9 {

namespace QumsDef { struct PLAYERINPUTSTATE; }

// The player component's input states, handed to a new player.
class QumsPlayerInputAccessor {
public:
    uint8_t GetType(uint32_t i) const;
    int32_t GetValue(uint32_t i) const;

    uint32_t mNumInputs = 0;
    const QumsDef::PLAYERINPUTSTATE* mInputStates = nullptr;
};

class IQumsSamplePlayer {
public:
    enum InputSelector : uint32_t {
        PLAYER_INPUT_PITCHMULT = 0,  // 4096 = 1.0
        PLAYER_INPUT_TIMEMULT = 1,
        PLAYER_INPUT_VOL = 2,  // 32767 = 1.0
        PLAYER_INPUT_AZIMUTH = 3,  // 65536 = 360 degrees
        PLAYER_INPUT_ELEVATION = 4,
        PLAYER_INPUT_FXWET0 = 5,
        PLAYER_INPUT_LOWPASS = 6,  // Hz, 65535 = off
        PLAYER_INPUT_HIGHPASS = 7,  // Hz, 0 = off
        PLAYER_INPUT_DRYLEVEL = 8,
        PLAYER_INPUT_USER_FIRST = 9,
        PLAYER_INPUT_USER_LAST = 0x88,
    };

    // Stops the sound and destroys the player.
    virtual void Release() = 0;
    virtual void Pause() = 0;
    virtual void Unpause() = 0;
    virtual void SetInput(InputSelector selector, int32_t value) = 0;
    virtual void SetAzimuth(int32_t azimuth, const void* table) = 0;
    // [0] 1 while alive, [1] ms left, [2] ms played, [3..10] user outputs.
    virtual void GetOutputs(int32_t count, int32_t* out) = 0;
    virtual void PostUpdate() {}
    virtual ~IQumsSamplePlayer() {}
};

class IQumsSamplePlayerFactory {
public:
    // `azimuth`: the entry's five per-channel azimuths, 65536 = 360 degrees.
    virtual IQumsSamplePlayer* CreateInstance(const void* sample, int32_t priority, const int32_t* azimuth,
                                              const char* streamFilePath, int32_t streamFileOffset,
                                              const QumsPlayerInputAccessor& inputAccessor) = 0;
    virtual void Release() = 0;
    virtual ~IQumsSamplePlayerFactory() {}
};

}  // namespace Snd9
