// The remote speaker: creation, the 6000 Hz resampler of the block, the
// packet sender and the speaker switch.
#include "audio/plugins/WiiRemoteSpeaker.h"

#include <bit>
#include <cmath>
#include <new>

#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/hal/WiiHal.h"
#include "host/os/OSInterrupt.h"

namespace qv { namespace audio { namespace core {

namespace {
// Resamples the first channel of each block to the remote's rate, stores it as 16-bit samples in a
// ring, and sends it from there in encoded packets. Process is the writer; HwTimerClient is the
// reader, passing packets to SendPacket and making room by dropping old samples. The two meet in
// the ring's sample count, which is changed with interrupts off. QvacTimerClient watches the
// on/off attribute, starts the chain of speaker callbacks and empties the ring on switching off.
// CreateInstance registers both timers, and ReleaseEvent must remove them before the memory goes.
constexpr uint32_t SpeakerAlign8(uint32_t v) { return (v + 7u) / 8u * 8u; }

// The parameter is a bit mask of remotes: 5 selects remotes 0 and 2. A value outside 0 to below 16
// selects none, while absent parameters select REMOTE_0.
uint32_t SpeakerSelector(const Param* params)
{
    if (!params) return WiiRemoteSpeaker::REMOTE_0;
    const float v = params[WiiRemoteSpeaker::CONSTRUCTORPARAM_REMOTESELECTOR].mSafeFloat.value;
    return v >= 0.0f && v < 16.0f ? uint32_t(v) : 0u;
}

// Places the object, one byte per remote number, the shared info and one encoder state per remote
// in a single block, each part starting on a multiple of 8. GetSize and CreateInstance both use
// it, so the size reserved always fits the offsets used.
struct SpeakerLayout {
    uint32_t remotes, info, enc, total;
    explicit SpeakerLayout(uint32_t count)
    {
        remotes = SpeakerAlign8(sizeof(WiiRemoteSpeaker));
        info = SpeakerAlign8(remotes + count);
        enc = SpeakerAlign8(info + sizeof(WiiRemoteInfo));
        total = enc + count * uint32_t(sizeof(WENCInfo));
    }
};

// Process adds and the hardware timer subtracts. With interrupts off, no interrupt can fall
// between the read and the write and have its own change lost.
void ChangeBuffered(WiiRemoteInfo* info, int delta)
{
    const BOOL level = OSDisableInterrupts();
    info->numBufferedSamples += delta;
    OSRestoreInterrupts(level);
}
}  // namespace

PlugInDescRunTime* WiiRemoteSpeaker::GetPlugInDescRunTime() { return BindPlugInDescRunTime<WiiRemoteSpeaker>(); }

uint32_t WiiRemoteSpeaker::GetSize(const PlugInConfig1* config)
{
    return SpeakerLayout(uint32_t(std::popcount(SpeakerSelector(config->pConstructorParams)))).total;
}

int WiiRemoteSpeaker::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    WiiRemoteSpeaker* s = PlugIn::Initialize<WiiRemoteSpeaker>(memory, 0);
    s->mpAttribute = s->mAttribute;
    PlugIn::DefaultAttributes(s->mpPlugInDescRunTime, s->mAttribute);
    const uint32_t selector = SpeakerSelector(constructorParams);
    const SpeakerLayout layout(uint32_t(std::popcount(selector)));
    auto* base = reinterpret_cast<uint8_t*>(s);
    s->mpRemote = base + layout.remotes;
    s->mpWiiRemoteInfo = new (base + layout.info) WiiRemoteInfo();
    s->mpWiiRemoteInfo->pEncInfo = reinterpret_cast<WENCInfo*>(base + layout.enc);
    WiiHal* hal = WiiHal::spInstance;
    for (uint32_t chan = 0; chan < kMaxRemotes; ++chan) {
        if (!(selector >> chan & 1u)) continue;
        s->mpWiiRemoteInfo->pEncInfo[s->mNumRemotes] = {};
        // The list is packed, so encoder states go by position, not by remote number: with mask 5,
        // entry 1 is remote 2.
        s->mpRemote[s->mNumRemotes++] = uint8_t(chan);
    }
    for (uint32_t r = 0; r < s->mNumRemotes; ++r) {
        // Without a hal this fails at the first remote, where the undo loop has nothing to do and
        // so never uses the null pointer.
        if (hal && hal->InitRemoteSpeaker(s->mpRemote[r])) continue;
        // One remote failed: none is served.
        for (uint32_t k = 0; k < r; ++k) hal->ResetRemoteSpeaker(s->mpRemote[k]);
        s->mNumRemotes = 0;
        break;
    }
    System* system = s->mpSystemUseGetSystemAccessor;
    if (!hal || hal->AddTimer(&s->mHwTimerHandle, &HwTimerClient, s, "WiiRemoteSpeaker", 1) != 0) return 0;
    s->mHwTimerAdded = 1;
    if (system->mTimerManager.AddTimer(&s->mTimerHandle, &QvacTimerClient, s, "WiiRemoteSpeaker", TIMERSTAGE_BEFOREMIXER,
                                       TIMERVISIBILITY_HIDDEN) != 0) {
        // The hardware timer already holds a pointer to this instance, so it is taken back before
        // creation reports failure.
        hal->RemoveTimer(&s->mHwTimerHandle);
        s->mHwTimerAdded = 0;
        return 0;
    }
    s->mTimerAdded = 1;
    return 1;
}

// Switches the speakers off without a callback, so none arrives after release. Clearing the remote
// count and the two flags makes a second call do nothing.
void WiiRemoteSpeaker::ReleaseEvent()
{
    WiiHal* hal = WiiHal::spInstance;
    for (uint32_t r = 0; r < mNumRemotes; ++r) {
        if (mControlState == ONCONTROL_ON) WPADControlSpeaker(mpRemote[r], WPAD_SPEAKER_OFF, nullptr);
        if (hal) hal->ResetRemoteSpeaker(mpRemote[r]);
    }
    mNumRemotes = 0;
    if (mHwTimerAdded && hal) hal->RemoveTimer(&mHwTimerHandle);
    mHwTimerAdded = 0;
    if (mTimerAdded) mpSystemUseGetSystemAccessor->RemoveTimer(&mTimerHandle);
    mTimerAdded = 0;
}

// How many outputs n input samples yield, holding back mTargetHistorySamples of them. Positions
// are 16.16 fixed point: with 256 samples beyond the held-back ones, a start of 0 and a step of
// 8.0 (524288), it returns 32. The second test keeps the unsigned subtraction from wrapping when
// the start lies past the span.
uint32_t WiiRemoteSpeaker::GetOutputSamples(uint32_t n) const
{
    if (mIncr16_16 == 0 || n <= mTargetHistorySamples) return 0;
    const uint64_t span = uint64_t(n - mTargetHistorySamples) * 65536u;
    if (span + 65535u < mAcc16_16) return 0;
    return uint32_t((span - mAcc16_16 + 65535u) / mIncr16_16);
}

BufferStatus WiiRemoteSpeaker::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* s = static_cast<WiiRemoteSpeaker*>(plugIn);
    const float rate = mixer->mpMixerExecuteParams ? mixer->mpMixerExecuteParams->outputSampleRate
                                                   : s->mpSystemUseGetSystemAccessor->mSampleRate;
    if (rate != s->mPreviousSampleRate) {
        // Input samples per output sample in 16.16: a 48000 Hz mixer against 6000 Hz gives 8.0, or
        // 524288.
        s->mIncr16_16 = uint32_t(std::lround(65536.0 * double(rate) / double(kRemoteRate)));
        s->mMaxOutputSamples = s->GetOutputSamples(kMaxInputSamples);
        s->mPreviousSampleRate = rate;
    }
    if (s->mControlState == ONCONTROL_OFF || s->mIncr16_16 == 0) return BUFFERSTATUS_AVAILABLE;
    WiiRemoteInfo* info = s->mpWiiRemoteInfo;
    // The history, then the block's first channel.
    float run[kMaxInputSamples + 1];
    const uint32_t history = s->mCurrentHistorySamples;
    for (uint32_t i = 0; i < history; ++i) run[i] = info->historyBuffer[i];
    const float* in = mixer->mpSampleBuffer[0]->LockChannel(0);
    for (uint32_t i = 0; i < Mixer::kBlockFrames; ++i) run[history + i] = in[i];
    const uint32_t n = history + Mixer::kBlockFrames;
    // Interpolation reads one sample past its position, so the last one is repeated to give it a
    // right-hand neighbour.
    run[n] = run[n - 1];
    const uint32_t count = s->GetOutputSamples(n);
    uint64_t acc = s->mAcc16_16;
    uint32_t write = s->mBufferWriteIndex;
    for (uint32_t k = 0; k < count; ++k, acc += s->mIncr16_16) {
        // The upper bits pick the sample and the lower 16 the fraction. At 44100 Hz the step is
        // 481690, so from 0 the second output lies at sample 7 plus 0.35.
        const uint32_t i = uint32_t(acc >> 16);
        const float frac = float(acc & 0xFFFFu) * (1.0f / 65536.0f);
        float v = run[i] + (run[i + 1] - run[i]) * frac;
        // Limits the value before the conversion, as a float beyond the int16_t range cannot be
        // converted reliably.
        v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
        info->remoteBuffer[write] = int16_t(v * 32767.0f);
        write = (write + 1) % WiiRemoteInfo::kRingSamples;
    }
    // What the interpolation did not pass stays for the next block.
    const uint32_t consumed = uint32_t(acc >> 16) < n ? uint32_t(acc >> 16) : n;
    uint32_t keep = n - consumed;
    if (keep > WiiRemoteInfo::kHistorySamples) keep = WiiRemoteInfo::kHistorySamples;
    for (uint32_t i = 0; i < keep; ++i) info->historyBuffer[i] = run[n - keep + i];
    s->mCurrentHistorySamples = keep;
    // The kept samples start at index 0 of the next run, so only the fraction of the position
    // carries over.
    s->mAcc16_16 = uint32_t(acc & 0xFFFFu);
    s->mBufferWriteIndex = write;
    // Raised only once the samples are written, because the timer trusts this count to tell what
    // it may read.
    ChangeBuffered(info, int(count));
    return BUFFERSTATUS_AVAILABLE;
}

// Returns true when the packet may leave the ring, either because at least one remote took it or
// because it was dropped as silence. False tells the timer to keep the samples and try again on a
// later tick.
bool WiiRemoteSpeaker::SendPacket()
{
    WiiRemoteInfo* info = mpWiiRemoteInfo;
    constexpr uint32_t kRing = WiiRemoteInfo::kRingSamples, kPacket = WiiRemoteInfo::kPacketSamples;
    const int16_t* ring = info->remoteBuffer;
    const uint32_t r = mBufferReadIndex;
    auto at = [&](uint32_t k) { return ring[(r + k) % kRing]; };
    // Only the first two and last two samples are tested, which is cheap but treats a packet with
    // sound only in between as silent.
    const bool silent = at(0) == 0 && at(1) == 0 && at(kPacket - 2) == 0 && at(kPacket - 1) == 0;
    if (!silent) mSilenceCounter = 0;
    if (silent && mSilenceCounter >= kSilentPackets) return true;  // dropped
    if (silent) ++mSilenceCounter;
    WiiHal* hal = WiiHal::spInstance;
    bool sent = false;
    for (uint32_t i = 0; i < mNumRemotes; ++i) {
        const uint8_t chan = mpRemote[i];
        if (!hal || hal->mRemoteState[chan] <= 1 || !WPADCanSendStreamData(chan)) continue;
        u32 flag = WENC_FLAG_CONT;
        // State 2 marks a stream about to start: the encoder begins afresh and the hal is told.
        // Later packets continue from the state kept in this remote's own encoder, which is why
        // each remote encodes the packet again.
        if (hal->mRemoteState[chan] == 2) {
            flag = WENC_FLAG_FIRST;
            hal->UpdateRemoteSpeaker(chan);
        }
        WENCInfo* enc = &info->pEncInfo[i];
        const uint32_t first = kRing - r < kPacket ? kRing - r : kPacket;
        if (first == kPacket || first % 2 == 0) {
            const s32 bytes = WENCGetEncodeData(enc, flag, ring + r, s32(first), info->encodedBuffer);
            // The rest of the packet lies at the ring's start. It continues the encoder state,
            // even after a first packet, and its bytes go right behind those already written.
            if (first < kPacket)
                WENCGetEncodeData(enc, WENC_FLAG_CONT, ring, s32(kPacket - first), info->encodedBuffer + bytes);
        } else {
            // A split at an odd sample would leave half a byte: encode a straight copy.
            int16_t straight[kPacket];
            for (uint32_t k = 0; k < kPacket; ++k) straight[k] = at(k);
            WENCGetEncodeData(enc, flag, straight, s32(kPacket), info->encodedBuffer);
        }
        WPADSendStreamData(chan, info->encodedBuffer, WiiRemoteInfo::kPacketBytes);
        sent = true;
    }
    return sent;
}

void WiiRemoteSpeaker::HwTimerClient(void* instance, float)
{
    auto* s = static_cast<WiiRemoteSpeaker*>(instance);
    WiiRemoteInfo* info = s->mpWiiRemoteInfo;
    // A paused voice leaves the ring untouched, so buffered sound goes on after the pause.
    if (s->mpVoice && s->mpVoice->mPauseState == PAUSESTATE_PAUSED) return;
    if (s->mControlState == ONCONTROL_OFF) return;
    if (info->numBufferedSamples >= int(WiiRemoteInfo::kPacketSamples) && s->SendPacket()) {
        ChangeBuffered(info, -int(WiiRemoteInfo::kPacketSamples));
        s->mBufferReadIndex = (s->mBufferReadIndex + WiiRemoteInfo::kPacketSamples) % WiiRemoteInfo::kRingSamples;
    }
    // Room for the next block: the oldest samples give way.
    if (info->numBufferedSamples + int(s->mMaxOutputSamples) > int(WiiRemoteInfo::kRingSamples)) {
        // Process writes without checking for room, so the space for its largest output has to be
        // freed here.
        ChangeBuffered(info, -int(s->mMaxOutputSamples));
        s->mBufferReadIndex = (s->mBufferReadIndex + s->mMaxOutputSamples) % WiiRemoteInfo::kRingSamples;
    }
}

// The count and both indices change as one step, so an interrupt cannot see a count that belongs
// to other indices.
void WiiRemoteSpeaker::EmptyRing()
{
    const BOOL level = OSDisableInterrupts();
    mpWiiRemoteInfo->numBufferedSamples = 0;
    mBufferReadIndex = mBufferWriteIndex = 0;
    OSRestoreInterrupts(level);
}

// Switching on is a chain: ON succeeds, then PLAY is requested, and its success starts the stream
// in the hal. An error at either step ends the chain.
void WiiRemoteSpeaker::SpeakerOnCallback(s32 chan, s32 result)
{
    if (result == WPAD_ERR_NONE) WPADControlSpeaker(chan, WPAD_SPEAKER_PLAY, &SpeakerPlayCallback);
}

void WiiRemoteSpeaker::SpeakerPlayCallback(s32 chan, s32 result)
{
    if (result == WPAD_ERR_NONE && WiiHal::spInstance) WiiHal::spInstance->StartRemoteSpeaker(chan);
}

void WiiRemoteSpeaker::SpeakerOffCallback(s32 chan, s32 result)
{
    if (result == WPAD_ERR_NONE && WiiHal::spInstance) WiiHal::spInstance->StopRemoteSpeaker(chan);
}

void WiiRemoteSpeaker::QvacTimerClient(void* instance, float)
{
    auto* s = static_cast<WiiRemoteSpeaker*>(instance);
    // Takes over the ticks the hardware timer has gathered since the last call and restarts its
    // count from zero.
    s->mHwTimerCpuTicks = s->mHwTimerHandle.mCpuTicks;
    s->mHwTimerHandle.mCpuTicks = 0;
    const float v = s->mAttribute[ATTRIBUTE_SETONCONTROL].mSafeFloat.value;
    const uint8_t wanted = v >= 1.0f ? uint8_t(ONCONTROL_ON) : uint8_t(ONCONTROL_OFF);
    if (wanted == s->mControlState) return;
    // Set before the ring is emptied below, so Process and the hardware timer, which both test it,
    // leave the ring alone from here on.
    s->mControlState = wanted;
    for (uint32_t i = 0; i < s->mNumRemotes; ++i) {
        const s32 chan = s->mpRemote[i];
        if (wanted == ONCONTROL_ON) {
            // Remotes that are not connected are skipped.
            if (WPADProbe(chan, nullptr) != WPAD_ERR_NO_CONTROLLER) WPADControlSpeaker(chan, WPAD_SPEAKER_ON, &SpeakerOnCallback);
        } else {
            WPADControlSpeaker(chan, WPAD_SPEAKER_OFF, &SpeakerOffCallback);
        }
    }
    // Otherwise old sound would be sent when the speaker is next switched on.
    if (wanted == ONCONTROL_OFF) s->EmptyRing();
}

}}}  // namespace qv::audio::core
