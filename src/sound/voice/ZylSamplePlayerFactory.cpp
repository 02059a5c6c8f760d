/*
 * Turns a sample into a playing player: it reads the sample's header, chooses hardware or software
 * by codec, lets the custom player id select a voice type, then places the channels and starts
 * playback. Initialize must have copied the type tables and default switches from the attributes
 * first, since CreateInstance answers null until then. Creation works from those copies and does
 * not read the attributes again.
 */
#include "sound/voice/ZylSamplePlayerFactory.h"

#include "attrib/gen/AttribGen.h"
#include "audio/product/AudioAssert.h"
#include "audio/qums/Qums.h"
#include "audio/qums/QumsDef.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "core/com/UCOMFactory.h"
#include "sound/voice/HwSamplePlayer.h"
#include "sound/voice/SwSamplePlayer.h"

namespace zyl { namespace Audio {

namespace {

constexpr unsigned int kAudioSystemCollection = 0x6E7284D8;

// The players each voice type builds, keyed by type; only the defaults exist.
using HwPlayerFactory = UCOM::Factory<const PlayerCreateParams&, HwSamplePlayer, int>;
using SwPlayerFactory = UCOM::Factory<const PlayerCreateParams&, SwSamplePlayer, int>;
const HwPlayerFactory::Prototype sHwDefaultPlayer(eQumsHwVoiceType_Default, &HwSamplePlayer::CreateDefaultPlayer);
const SwPlayerFactory::Prototype sSwDefaultPlayer(eQumsSwVoiceType_Default, &SwSamplePlayer::CreateDefaultPlayer);

// One reader serves both tables, with the element accessor passed as a member pointer. The
// returned count is the clamped one, so 20 declared entries give 16, and lookups bounded by it
// stay inside the array.
template <typename Entry>
uint32_t ReadTypes(const Attrib::Gen::audiosystem& attributes, unsigned int count,
                   const Entry& (Attrib::Gen::audiosystem::*element)(unsigned int) const, Entry* out)
{
    const uint32_t n = count < ZylSamplePlayerFactory::kMaxPlayerTypes ? count : ZylSamplePlayerFactory::kMaxPlayerTypes;
    for (uint32_t i = 0; i < n; ++i) out[i] = (attributes.*element)(i);
    return n;
}

// The voice type for a custom player id: 0 unless an enabled entry names
// one; -1 when the entry's channel count does not match or the default that
// would serve is off.
template <typename Entry>
int PickType(const Entry* types, uint32_t count, int playerId, int numChannels, bool defaultEnabled)
{
    int type = 0;
    // Testing for a positive id first keeps -1 from turning into a huge unsigned index. Id 0 also
    // means the default, so entry 0 of a table is never consulted.
    if (playerId > 0 && uint32_t(playerId) < count && types[playerId].enable) {
        // The entry has to fit the sample: an id whose entry says 2 channels yields no player for
        // a mono sample, rather than falling back to the default.
        if (types[playerId].NumChannels != unsigned(numChannels)) {
            ZYL_AUDIO_ASSERT(false, "false", "ZylSamplePlayerFactory");
            return -1;
        }
        type = int(types[playerId].voiceType);
    }
    // This catches every way of arriving at type 0: no id, an id outside the table, a disabled
    // entry, or an enabled entry that itself names type 0.
    if (type == 0 && !defaultEnabled) {
        ZYL_AUDIO_ASSERT(false, "false", "ZylSamplePlayerFactory");
        return -1;
    }
    return type;
}

}  // namespace

ZylSamplePlayerFactory& ZylSamplePlayerFactory::Instance()
{
    static ZylSamplePlayerFactory factory;
    return factory;
}

void ZylSamplePlayerFactory::Initialize()
{
    const Attrib::Gen::audiosystem attributes(kAudioSystemCollection, 0);
    mbEnableDefaultHwVoice = attributes.EnableDefaultHwVoice();
    mDefaultHwVoice = attributes.DefaultHwVoice();
    mbEnableDefaultSwVoice = attributes.EnableDefaultSwVoice();
    mDefaultSwVoice = attributes.DefaultSwVoice();
    mNumHwPlayerTypes = ReadTypes(attributes, attributes.Num_HW_Voices(), &Attrib::Gen::audiosystem::HW_Voices,
                                  mHwPlayerTypes);
    mNumSwPlayerTypes = ReadTypes(attributes, attributes.Num_SW_Voices(), &Attrib::Gen::audiosystem::SW_Voices,
                                  mSwPlayerTypes);
    mbInitialized = true;
}

int ZylSamplePlayerFactory::GetPlayerId(const Snd9::QumsPlayerInputAccessor& inputAccessor)
{
    // Walks from the last input to the first, so the latest of several matches wins. The decrement
    // inside the test lets the unsigned index reach 0 without wrapping, and with no inputs the
    // loop is skipped.
    for (uint32_t i = inputAccessor.mNumInputs; i-- > 0;)
        if (inputAccessor.GetType(i) == Snd9::IQumsSamplePlayer::PLAYER_INPUT_USER_FIRST)
            return inputAccessor.GetValue(i);
    return -1;
}

ZylSamplePlayer* ZylSamplePlayerFactory::CreateHwPlayer(int playerId, const PlayerCreateParams& params)
{
    const int type = PickType(mHwPlayerTypes, mNumHwPlayerTypes, playerId, params.numChannels, mbEnableDefaultHwVoice);
    // A negative type means PickType refused the sample, and it must not reach the factory as a
    // key.
    return type < 0 ? nullptr : HwPlayerFactory::CreateInstance(type, params);
}

ZylSamplePlayer* ZylSamplePlayerFactory::CreateSwPlayer(int playerId, const PlayerCreateParams& params)
{
    const int type = PickType(mSwPlayerTypes, mNumSwPlayerTypes, playerId, params.numChannels, mbEnableDefaultSwVoice);
    return type < 0 ? nullptr : SwPlayerFactory::CreateInstance(type, params);
}

Snd9::IQumsSamplePlayer* ZylSamplePlayerFactory::CreateInstance(const void* sample, int32_t priority,
                                                                const int32_t* azimuths, const char* streamFilePath,
                                                                int32_t streamFileOffset,
                                                                const Snd9::QumsPlayerInputAccessor& inputAccessor)
{
    if (!mbInitialized) return nullptr;
    qv::audio::core::SndPlayer1::FileInfo info{};
    qv::audio::core::SndPlayer1::GetFileInfo(sample, &info);
    PlayerCreateParams params;
    params.numChannels = info.numChannels;
    params.fPriority = float(priority) * 0.01f;
    // Length in seconds, so 48000 samples at 32000 Hz give 1.5. A sample rate of 0 gives a length
    // of 0 instead of a division by zero.
    params.sampleLength = info.sampleRate > 0 ? double(info.numSamples) / double(info.sampleRate) : 0.0;
    params.customPlayerId = GetPlayerId(inputAccessor);
    params.hasStream = streamFilePath != nullptr;
    // The codec alone decides between the two kinds; the custom id then selects within that kind's
    // own table, so the same id can mean different types.
    const bool hardware = info.codec == qv::audio::core::SNDPLAYER_CODEC_GCADPCM;
    ZylSamplePlayer* player = hardware ? CreateHwPlayer(params.customPlayerId, params)
                                       : CreateSwPlayer(params.customPlayerId, params);
    if (!player) return nullptr;
    // Channels are placed before the start, so playback begins with its angles set. The azimuth
    // array must reach index 1 for two channels and index 3 for four.
    player->InitAzimuth(params.numChannels, azimuths);
    if (streamFileOffset < 0) streamFileOffset = 0;
    // Progress compares this handle with the plug-in's current request to tell a waiting sample
    // from a playing one.
    player->mfRequestHandle = player->PlayImp(sample, streamFilePath, streamFileOffset);
    return player;
}

}}  // namespace zyl::Audio
