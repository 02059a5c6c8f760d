// The game's sample-player factory the sound-module runtime asks for a
// player per sample: DSP-ADPCM samples go to a hardware voice, every other
// codec to a software one; the sample's custom player id may pick a voice
// type listed in the audio-system attributes.
#pragma once

#include <cstdint>

#include "attrib/gen/AttribGenTypes.h"
#include "audio/qums/QumsSamplePlayer.h"

namespace zyl { namespace Audio {

struct PlayerCreateParams;
class ZylSamplePlayer;

class ZylSamplePlayerFactory : public Snd9::IQumsSamplePlayerFactory {
public:
    static constexpr uint32_t kMaxPlayerTypes = 16;

    static ZylSamplePlayerFactory& Instance();
    // Reads the voice types and defaults from the audio-system attributes.
    void Initialize();
    // Null when no player can be made.
    Snd9::IQumsSamplePlayer* CreateInstance(const void* sample, int32_t priority, const int32_t* azimuths,
                                            const char* streamFilePath, int32_t streamFileOffset,
                                            const Snd9::QumsPlayerInputAccessor& inputAccessor) override;
    // Creation answers null until the next Initialize.
    void Release() override { mbInitialized = false; }
    // The value of the last custom-player-id input, or -1.
    static int GetPlayerId(const Snd9::QumsPlayerInputAccessor& inputAccessor);
    ZylSamplePlayer* CreateHwPlayer(int playerId, const PlayerCreateParams& params);
    ZylSamplePlayer* CreateSwPlayer(int playerId, const PlayerCreateParams& params);

    // Indexed by custom player id; entries past the capacity are not read.
    AttribHwVoice mHwPlayerTypes[kMaxPlayerTypes] = {};
    uint32_t mNumHwPlayerTypes = 0;
    AttribSwVoice mSwPlayerTypes[kMaxPlayerTypes] = {};
    uint32_t mNumSwPlayerTypes = 0;
    bool mbEnableDefaultHwVoice = false;
    int mDefaultHwVoice = eQumsHwVoiceType_Max;  // read, but creation always defaults to type 0
    bool mbEnableDefaultSwVoice = false;
    int mDefaultSwVoice = eQumsSwVoiceType_Max;
    bool mbInitialized = false;
};

}}  // namespace zyl::Audio
