// The hardware voice player: requests from the game thread, set-up and
// retirement on the audio thread's timer, parameters on acting passes.
#include "audio/plugins/HwPlayer.h"

#include <cstdint>

#include <cmath>
#include <cstring>

#include "audio/core/Iir2.h"
#include "audio/core/MemCpyOptimized.h"
#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/hal/WiiHal.h"
#include "audio/plugins/FilterPlugInSupport.h"
#include "host/os/OSArena.h"

namespace qv { namespace audio { namespace core {

namespace {
// Queues play requests from events, runs them through hardware voices and retires them when they
// end or lose a voice. EventEvent writes a command; PlayHandler parses the sample header into a
// ring entry; QvacTimerClient takes the current entry from pending to ready and clears it after
// finish or drop; Process starts it and follows attribute changes until the hardware reports the
// end. The entry's state decides which of these steps acts. mHwId and mpHwVoices run in parallel,
// one element per channel, and -1 or null marks an empty one. The game side sees progress through
// three published attributes: current handle, length and position.
struct HwPlayCommand {
    Command head;
    const uint8_t* data;
    uint16_t size;
    uint8_t expelMode;
    uint8_t unused;
    float handle;
};

// SetFilter clamps the requested frequency to this range before working out any coefficient.
constexpr float kHwFilterMinHz = 80.0f, kHwFilterMaxHz = 15000.0f;
// With this factor a coefficient of 2.0 becomes 32766, which still fits the signed 16 bits that
// ToFixed14 casts to.
constexpr float kHwFilterScale = 16383.0f;  // signed 1.14

template <typename T>
T ReadHost(const uint8_t* p)
{
    // Copying through memcpy lets p have any alignment; the value is read in the host's byte
    // order.
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Whether `bytes` bytes from `at` bytes past `p` lie in the arena that holds
// `p`: both ends in it, so the range cannot bridge the two arenas. The sums
// are made on addresses as numbers, so data cannot point past the address space.
bool InArena(const uint8_t* p, uint64_t bytes, uint64_t at = 0)
{
    // Capping both bytes and at to 31 bits keeps the 64-bit sum below from wrapping. A null
    // pointer or an empty range counts as outside.
    if (!p || bytes == 0 || bytes > 0x7FFFFFFFu || at > 0x7FFFFFFFu) return false;
    const uint64_t first = uint64_t(reinterpret_cast<uintptr_t>(p)) + at, last = first + bytes - 1;
    // On a host with 32-bit pointers the sum can exceed what a pointer holds, and the casts below
    // would cut it down to an unrelated address.
    if (last > UINTPTR_MAX) return false;
    auto inMem2 = [](const void* a) { return OSCachedToPhysical(a) >= OS_MEM2_PHYSICAL; };
    const void* ends[3] = {p, reinterpret_cast<const void*>(uintptr_t(first)),
                           reinterpret_cast<const void*>(uintptr_t(last))};
    // Each end must be an arena address and lie on the same side of the MEM2 boundary as p itself.
    for (const void* e : ends)
        if (!OSHostIsArenaAddress(e) || inMem2(e) != inMem2(p)) return false;
    return true;
}

// Truncates towards zero and keeps the two's complement bits: -0.5 gives -8191, sent as 0xE001.
uint16_t ToFixed14(float v) { return uint16_t(int16_t(int32_t(v * kHwFilterScale))); }
}  // namespace

const float HwPlayer::sDolbyPL2BalancesLeft[4] = {1.0f, 0.0f, 0.0f, 0.0f};
// The squares of the two weights add up to about 1, so a centre channel keeps its power when split
// over both fronts.
const float HwPlayer::sDolbyPL2BalancesCentre[4] = {0.707f, 0.707f, 0.0f, 0.0f};
const float HwPlayer::sDolbyPL2BalancesRight[4] = {0.0f, 1.0f, 0.0f, 0.0f};
const float HwPlayer::sDolbyPL2BalancesBackLeft[4] = {0.0f, 0.0f, 0.87f, 0.492f};
const float HwPlayer::sDolbyPL2BalancesBackRight[4] = {0.0f, 0.0f, 0.492f, 0.87f};

// Advances mBitPosition by n, so consecutive calls walk through the fields in order. The result
// holds 32 bits, so n must not exceed 32, and there is no end check: the caller must know that the
// bytes are there.
uint32_t BitGetter::GetBits(uint32_t n)
{
    uint32_t v = 0;
    for (uint32_t i = 0; i < n; ++i, ++mBitPosition)
        v = v << 1 | ((mpData[mBitPosition >> 3] >> (7 - (mBitPosition & 7))) & 1u);
    return v;
}

PlugInDescRunTime* HwPlayer::GetPlugInDescRunTime() { return BindPlugInDescRunTime<HwPlayer>(); }

namespace {
// Number of ring entries, from 1 to 255, so that it fits the uint8_t mMaxRequests. GetSize and
// CreateInstance both rely on it and must get the same answer, or the ring would outgrow its
// memory. A NaN fails both comparisons and gives 1; 3.7 gives 3.
uint32_t RingSize(const Param* constructorParams)
{
    if (!constructorParams) return 1;
    const float v = constructorParams[HwPlayer::CONSTRUCTORPARAM_MAXREQUESTS].mSafeFloat.value;
    return v >= 255.0f ? 255u : v >= 1.0f ? uint32_t(v) : 1u;
}
}  // namespace

uint32_t HwPlayer::GetSize(const PlugInConfig1* config)
{
    // The ring lies directly behind the instance and its attributes in the same block of memory.
    return InstanceSize<HwPlayer>(NUM_ATTRIBUTES) + RingSize(config->pConstructorParams) * sizeof(Request);
}

int HwPlayer::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    auto* h = PlugIn::Initialize<HwPlayer>(memory, AttributeOffset<HwPlayer>());
    h->mMaxRequests = uint8_t(RingSize(constructorParams));
    // Must use the same offset that GetSize added up.
    h->mpRequest = reinterpret_cast<Request*>(reinterpret_cast<char*>(h) + InstanceSize<HwPlayer>(NUM_ATTRIBUTES));
    // Zero bytes mean REQUEST_FREE, so the whole ring starts out empty.
    std::memset(h->mpRequest, 0, h->mMaxRequests * sizeof(Request));
    // mpHwVoices and mHwId hold kMaxChannels elements, so the channel limit may not go above that.
    h->mMaxChannels = h->mOutputChannels < kMaxChannels ? h->mOutputChannels : uint8_t(kMaxChannels);
    System* system = h->mpSystemUseGetSystemAccessor;
    h->mCurrentRequestSampleRate = system->mSampleRate;
    h->mPauseState = h->AttributeValue(ATTRIBUTE_SETPAUSECONTROL) == float(PAUSECONTROL_PAUSED);
    h->RefreshMixAttributes();
    // Without the hardware layer creation reports failure before a timer or voice context exists.
    if (!WiiHal::spInstance) return 0;
    if (system->mTimerManager.AddTimer(&h->mTimerHandle, &QvacTimerClient, h, "HwPlayer", TIMERSTAGE_BEFOREMIXER,
                                       TIMERVISIBILITY_HIDDEN) != 0)
        return 0;
    // Set only once the timer is registered, so that ReleaseEvent removes nothing that was never
    // added.
    h->mTimerAdded = true;
    // Publishes the slot array itself, not a copy: later changes to mHwId are seen at once by the
    // plug-ins that read the context.
    if (h->mpVoice) h->mpVoice->mpHwContext = h->mHwId;
    return 1;
}

void HwPlayer::ReleaseEvent()
{
    // The context is cleared only while it still points at this player's array, so one set by
    // another player stays.
    if (mpVoice && mpVoice->mpHwContext == mHwId) mpVoice->mpHwContext = nullptr;
    // The timer holds a pointer to this instance and must be gone before the memory is.
    if (mTimerAdded) mpSystemUseGetSystemAccessor->RemoveTimer(&mTimerHandle);
    mTimerAdded = false;
    // The voice is going: its hardware voices are given back without expelling it.
    if (mpRequest && Current()->state != REQUEST_FREE) {
        HwVoicesCleanup(Current());
        std::memset(Current(), 0, sizeof(Request));
    }
}

void HwPlayer::RefreshMixAttributes()
{
    mCurrentRequestPitch = AttributeValue(ATTRIBUTE_SETPITCH);
    mCurrentRequestGain = AttributeValue(ATTRIBUTE_SETGAIN);
    mCurrentRequestDry = AttributeValue(ATTRIBUTE_SETDRY);
    for (int k = 0; k < 8; ++k) mCurrentRequestWetMono[k] = AttributeValue(ATTRIBUTE_SETWETMONO0 + k);
}

void HwPlayer::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    switch (event) {
    case EVENT_PLAY: {
        // Handles count 1, 2, 3 and so on as floats. They return to 1 after 4194304, well inside
        // the range where a float holds every whole number exactly.
        float handle = mRequestHandle + 1.0f;
        if (handle > kMaxRequestHandle) handle = 1.0f;
        mRequestHandle = handle;
        // Counted before the command is queued, so the timer can tell that a play is on its way
        // even though the ring still looks empty.
        ++mNumUnexecutedPlayHandlers;
        auto* c = static_cast<HwPlayCommand*>(system->GetCommandSlot(sizeof(HwPlayCommand)));
        c->head = Command{&PlayHandler, this};
        c->data = static_cast<const uint8_t*>(params[PLAYPARAM_RAMDATA].mSafePointer.value);
        c->size = uint16_t(sizeof(HwPlayCommand));
        const float expel = params[PLAYPARAM_EXPELMODE].mSafeFloat.value;
        // Any value other than EXPELMODE_DIE is taken as EXPELMODE_LIVE.
        c->expelMode = expel == float(EXPELMODE_DIE) ? uint8_t(EXPELMODE_DIE) : uint8_t(EXPELMODE_LIVE);
        c->unused = 0;
        c->handle = handle;
        // The handle goes back to the caller at once, before the request has been parsed or
        // accepted.
        params[PLAYPARAM_REQUESTHANDLE].SetFloat(handle);
        break;
    }
    case EVENT_STOP: {
        auto* c = static_cast<Command*>(system->GetCommandSlot(sizeof(Command)));
        *c = Command{&StopHandler, this};
        break;
    }
    case EVENT_ISREQUESTDONE: {
        const float h = params[ISREQUESTDONEPARAM_REQUESTHANDLE].mSafeFloat.value;
        const float current = AttributeValue(ATTRIBUTE_GETCURRENTREQUEST);
        // The published length is 0 while nothing is set up, which separates a current handle that
        // has ended from one still playing.
        const bool noLength = mpAttribute[ATTRIBUTE_GETSAMPLELENGTH].mDouble == 0.0;
        bool done = false;
        if (h < current)
            done = true;
        else if (h == current)
            done = noLength;
        else  // its play command ran but was dropped
            done = h <= mLastRequestHandleProcessed && h > mLastRequestHandleSuccessfullyProcessed && noLength;
        // For example, with one ring entry busy on handle 5, play 6 is dropped: processed is 6,
        // successful is 5, current is 5. Handle 6 then reads as done once the length falls to 0.
        params[ISREQUESTDONEPARAM_ISREQUESTDONE].SetFloat(done ? float(BOOLEAN_TRUE) : float(BOOLEAN_FALSE));
        break;
    }
    default: break;
    }
}

uint32_t HwPlayer::PlayHandler(Command* command)
{
    // Valid because head is the first member of HwPlayCommand.
    auto* c = reinterpret_cast<HwPlayCommand*>(command);
    auto* h = static_cast<HwPlayer*>(c->head.pObject);
    // Counted down for dropped plays too; otherwise the timer would wait for them for ever.
    --h->mNumUnexecutedPlayHandlers;
    h->mLastRequestHandleProcessed = c->handle;
    Request* r = h->RequestAt(h->mNextFreeRequest);
    // A next entry that is still in use means the ring is full. The play is dropped, and only
    // mLastRequestHandleProcessed moves on.
    if (r->state == REQUEST_FREE) {
        r->requestHandle = c->handle;
        r->expelMode = c->expelMode;
        r->state = REQUEST_PENDING;
        // A bad header does not reject the request here. It leaves pSampleData null, and
        // SetupRequest fails on that later.
        h->UnpackHeader(h->mNextFreeRequest, c->data);
        h->mNextFreeRequest = uint8_t((h->mNextFreeRequest + 1) % h->mMaxRequests);
        h->mLastRequestHandleSuccessfullyProcessed = c->handle;
    }
    return sizeof(HwPlayCommand);
}

uint32_t HwPlayer::StopHandler(Command* command)
{
    auto* h = static_cast<HwPlayer*>(command->pObject);
    Request* current = h->Current();
    // Free and pending entries have no hardware voices yet, so there is nothing to stop for them.
    if (current->state > REQUEST_PENDING) {
        // The voices are stopped before RemoveRequest gives them back.
        for (AXVPB* v : h->mpHwVoices)
            if (v) AXSetVoiceState(v, AX_PB_STATE_STOP);
        h->RemoveRequest(h->mCurrentRequest);
    }
    // Pending requests are discarded along with the current one, and both ring indices start again
    // at 0.
    std::memset(h->mpRequest, 0, h->mMaxRequests * sizeof(Request));
    h->mNextFreeRequest = h->mCurrentRequest = 0;
    h->mCurrentRequestSamplesPlayed = h->mCurrentRequestNumSamples = 0;
    // Publishing the newest handle makes every smaller one compare as done.
    h->mpAttribute[ATTRIBUTE_GETCURRENTREQUEST].SetFloat(h->mRequestHandle);
    return sizeof(Command);
}

void HwPlayer::UnpackHeader(uint32_t requestIndex, const uint8_t* data)
{
    Request* r = RequestAt(requestIndex);
    // These defaults stand if a check below returns early. The null pSampleData is what later
    // marks the request as unplayable.
    r->pSampleData = nullptr;
    r->numChannels = 0;
    r->numSamples = 0;
    r->loopStart = -1;
    r->sampleRate = 0.0f;
    // Data outside the arenas plays nothing: the set-up then fails.
    if (!InArena(data, 8)) return;
    BitGetter bits{data, 0};
    bits.GetBits(4);  // version
    r->codec = uint8_t(bits.GetBits(4));
    // The field stores the channel count less one, so 0 means mono and 63 means 64 channels.
    r->numChannels = uint8_t(bits.GetBits(6) + 1);
    r->sampleRate = float(bits.GetBits(18));
    bits.GetBits(2);  // type
    const bool looped = bits.GetBits(1) != 0;
    r->numSamples = bits.GetBits(29);
    if (looped) {
        // A looped header has one more 32-bit word, so 12 bytes must be readable before it is
        // fetched.
        if (!InArena(data, 12)) return;
        r->loopStart = int32_t(bits.GetBits(32));
    }
    // Points 8 bytes past the start for an unlooped header and 12 for a looped one.
    r->pSampleData = data + bits.mBitPosition / 8;
}

uint32_t HwPlayer::ActiveChannels(const Request* request) const
{
    // Every loop over voices uses this count, so set-up, start and updates agree on which slots
    // are in use. A six-channel file plays its first five channels; the sixth gets no voice. A
    // cleared request gives 0.
    uint32_t n = request->numChannels < mMaxChannels ? request->numChannels : mMaxChannels;
    return n == 6 ? 5 : n;
}

const uint8_t* HwPlayer::HardwareBlock(const Request* r, uint32_t channels) const
{
    if (!r->pSampleData) return nullptr;
    const uint8_t* block = r->pSampleData + kHeaderSkipBytes;
    // The block and all channel records must be readable before any word is taken from them: 8 +
    // 16 + 2 * 40 = 104 bytes for stereo.
    if (!InArena(r->pSampleData, kHeaderSkipBytes + kBlockBytes + uint64_t(kChannelRecordBytes) * channels))
        return nullptr;
    const uint32_t offset = ReadHost<uint32_t>(block), end = ReadHost<uint32_t>(block + 8);
    const uint32_t stride = ReadHost<uint32_t>(block + 12);
    // The end is the index of the last nibble, two to a byte: an end of 33 needs 17 bytes.
    const uint64_t bytes = uint64_t(end) / 2 + 1;
    for (uint32_t k = 0; k < channels; ++k) {
        // Widened to 64 bits so that a large offset or stride cannot wrap round to an address that
        // passes the check.
        const uint64_t at = uint64_t(offset) + uint64_t(k) * stride;
        if (!InArena(block, bytes, at)) return nullptr;
    }
    return block;
}

uint32_t HwPlayer::AxPriority(float p)
{
    if (p >= 100.0f) return AX_PRIORITY_MAX;
    // For example, 50 gives 15 and 99 gives 29.7, rounded to 30. A priority of 1 rounds to 0 and
    // is lifted to 1.
    const int32_t q = FToI::Round(30.0f * p / 100.0f);
    return q < 1 ? 1u : uint32_t(q);
}

bool HwPlayer::SetupRequest(uint32_t requestIndex)
{
    Request* r = RequestAt(requestIndex);
    // Takes the attributes as they are now, since they may have changed while the request waited.
    // Process later compares against these stored values.
    RefreshMixAttributes();
    mPauseState = AttributeValue(ATTRIBUTE_SETPAUSECONTROL) == float(PAUSECONTROL_PAUSED);
    WiiHal* hal = WiiHal::spInstance;
    if (!hal) return false;
    const uint32_t channels = ActiveChannels(r);
    // Only the layouts with mix slots can be heard; others would hold their
    // voices for ever without an end.
    if (channels != 1 && channels != 2 && channels != 4 && channels != 5) return false;
    const uint8_t* block = HardwareBlock(r, channels);
    if (!block) return false;

    // A player without a voice asks for the highest priority.
    const uint32_t priority = AxPriority(mpVoice ? mpVoice->mPriority : 100.0f);
    for (uint32_t k = 0; k < channels; ++k) {
        // The callback gets this player back through the voice's user context, which is why this
        // is passed along.
        mpHwVoices[k] = AXAcquireVoice(priority, &WiiDropVoiceCallback, this);
        if (!mpHwVoices[k]) {
            // Gives back the voices already acquired for earlier channels; a request plays with
            // all its channels or not at all.
            HwVoicesCleanup(r);
            return false;
        }
    }
    // Source samples per output sample: 32000 Hz at pitch 1 on a 48000 Hz system gives about
    // 0.667.
    const float ratio = mCurrentRequestPitch * r->sampleRate / mpSystemUseGetSystemAccessor->mSampleRate;
    const float dry = mCurrentRequestGain * mCurrentRequestDry;
    float wet[8];
    for (int k = 0; k < 8; ++k) wet[k] = mCurrentRequestGain * mCurrentRequestWetMono[k];
    // Indexed by channel count, then by channel in file order. The empty rows for 0 and 3 are
    // never read, because those counts were refused above.
    static const float* const kLayouts[6][5] = {
        {},
        {sDolbyPL2BalancesCentre},
        {sDolbyPL2BalancesLeft, sDolbyPL2BalancesRight},
        {},
        {sDolbyPL2BalancesLeft, sDolbyPL2BalancesRight, sDolbyPL2BalancesBackLeft, sDolbyPL2BalancesBackRight},
        {sDolbyPL2BalancesLeft, sDolbyPL2BalancesCentre, sDolbyPL2BalancesRight, sDolbyPL2BalancesBackLeft,
         sDolbyPL2BalancesBackRight},
    };
    for (uint32_t k = 0; k < channels; ++k) {
        mHwId[k] = hal->AddVoice(mpHwVoices[k], kLayouts[channels][k], dry, wet, ratio, mPauseState != 0);
        if (mHwId[k] < 0) {
            HwVoicesCleanup(r);
            return false;
        }
    }
    // The header's loop start only decides whether the sound loops; the loop address itself comes
    // from the hardware block.
    const bool looped = r->loopStart >= 0;
    const uint32_t offset = ReadHost<uint32_t>(block), loopNibble = ReadHost<uint32_t>(block + 4);
    const uint32_t endNibble = ReadHost<uint32_t>(block + 8), stride = ReadHost<uint32_t>(block + 12);
    for (uint32_t k = 0; k < channels; ++k) {
        const uint8_t* record = block + kBlockBytes + k * kChannelRecordBytes;
        // The hardware addresses ADPCM data in nibbles, so the physical byte address is doubled:
        // 0x1000 becomes 0x2000.
        const uint32_t start = OSCachedToPhysical(block + offset + k * stride) * 2;
        hal->SetSampleStartAddr(mHwId[k], int32_t(start));
        AXPBADPCM adpcm{};
        // A record holds 32 bytes of coefficients, then the start predictor and scale at 32, and
        // the loop's predictor and scale and its two history samples at 34, 36 and 38.
        std::memcpy(adpcm.a, record, sizeof(adpcm.a));
        adpcm.pred_scale = ReadHost<uint16_t>(record + 32);
        AXPBADPCMLOOP loop{};
        if (looped) {
            loop.loop_pred_scale = ReadHost<uint16_t>(record + 34);
            loop.loop_yn1 = ReadHost<int16_t>(record + 36);
            loop.loop_yn2 = ReadHost<int16_t>(record + 38);
        }
        AXPBADDR addr{};
        addr.loopFlag = looped ? 1 : 0;
        addr.format = AX_PB_FORMAT_ADPCM;
        // The first two nibbles of the data are an ADPCM frame header, so playback begins at start
        // + 2. Without a loop the loop address is merely set to that same valid place.
        addr.loopAddress = looped ? start + loopNibble : start + 2;
        addr.endAddress = start + endNibble;
        addr.currentAddress = start + 2;
        AXSetVoiceSrcType(mpHwVoices[k], AX_SRC_TYPE_LINEAR);
        AXSetVoiceAdpcm(mpHwVoices[k], &adpcm);
        AXSetVoiceAdpcmLoop(mpHwVoices[k], &loop);
        AXSetVoiceAddr(mpHwVoices[k], &addr);
        AXSetVoiceType(mpHwVoices[k], 0);
        AXSetVoiceRmtOn(mpHwVoices[k], 0);
    }
    return true;
}

void HwPlayer::StartRequest(uint32_t requestIndex)
{
    const uint32_t channels = ActiveChannels(RequestAt(requestIndex));
    // Process calls this after pause and filter have been sent, so no channel sounds with stale
    // settings, and all channels start in the same pass.
    for (uint32_t k = 0; k < channels; ++k) WiiHal::spInstance->StartVoice(mHwId[k]);
}

void HwPlayer::HwVoicesCleanup(Request*)
{
    WiiHal* hal = WiiHal::spInstance;
    for (uint32_t k = 0; k < kMaxChannels; ++k) {
        // Goes by the arrays rather than the channel count, so it also handles a half-finished
        // set-up, and a second call does nothing.
        if (!mpHwVoices[k]) continue;
        // The slot is given up before the voice it refers to. A voice that never got a slot has -1
        // and skips this.
        if (hal && mHwId[k] >= 0) hal->RemoveVoice(mHwId[k]);
        AXFreeVoice(mpHwVoices[k]);
        mHwId[k] = -1;
        mpHwVoices[k] = nullptr;
    }
}

void HwPlayer::RemoveRequest(uint32_t requestIndex)
{
    Request* r = RequestAt(requestIndex);
    HwVoicesCleanup(r);
    // A request played with EXPELMODE_DIE takes the whole voice with it, whether it ended, was
    // stopped or failed its set-up.
    if (r->expelMode == EXPELMODE_DIE && mpVoice) {
        mpVoice->ExpelImmediate(EXPELREASON_PLAYBACKOVER);
        mpAttribute[ATTRIBUTE_GETCURRENTREQUEST].SetFloat(mRequestHandle);
    }
    // Clearing the entry also sets it to REQUEST_FREE, so PlayHandler can use it again.
    std::memset(r, 0, sizeof(Request));
}

void HwPlayer::WiiDropVoiceCallback(void* axVoice)
{
    auto* v = static_cast<AXVPB*>(axVoice);
    auto* h = static_cast<HwPlayer*>(v->userContext);
    if (!h) return;
    for (uint32_t k = 0; k < kMaxChannels; ++k) {
        if (h->mpHwVoices[k] != v) continue;
        // The hardware has taken the voice already: only our hold on it goes.
        if (WiiHal::spInstance && h->mHwId[k] >= 0) WiiHal::spInstance->RemoveVoice(h->mHwId[k]);
        h->mHwId[k] = -1;
        // With the pointer cleared, the later HwVoicesCleanup will not free this voice a second
        // time.
        h->mpHwVoices[k] = nullptr;
        // Only marks the request. The timer then releases the remaining channels and expels the
        // voice.
        h->Current()->state = REQUEST_DROPPED;
    }
}

void HwPlayer::PublishCurrent(float handle, double length, double position)
{
    // EventEvent judges whether a request is done from the handle and length stored here.
    mpAttribute[ATTRIBUTE_GETCURRENTREQUEST].SetFloat(handle);
    mpAttribute[ATTRIBUTE_GETSAMPLELENGTH].mDouble = length;
    mpAttribute[ATTRIBUTE_GETSAMPLEPOSITION].mDouble = position;
}

void HwPlayer::QvacTimerClient(void* context, float)
{
    auto* h = static_cast<HwPlayer*>(context);
    WiiHal* hal = WiiHal::spInstance;
    if ((h->mpVoice && h->mpVoice->mCurrentHomeList == VOICEHOME_EXPELLED) || !hal || !hal->ProcessHwPlugIns()) return;
    Request* r = h->Current();
    if (r->state == REQUEST_FREE) {
        // With no play outstanding, the newest handle becomes current at length 0, so it reads as
        // done. While a play is still queued the old handle stays, or the new request would look
        // done before it began.
        if (h->mNumUnexecutedPlayHandlers == 0) h->mCurrentRequestHandle = h->mRequestHandle;
        h->PublishCurrent(h->mCurrentRequestHandle, 0.0, 0.0);
        return;
    }
    // A header may carry a sample rate of 0; dividing by 1 instead keeps the published times
    // finite.
    const double rate = h->mCurrentRequestSampleRate > 0.0f ? h->mCurrentRequestSampleRate : 1.0;
    // Lengths are in seconds: 96000 samples at 48000 Hz give 2.0. A request set up below is
    // published on the next acting call.
    h->PublishCurrent(h->mCurrentRequestHandle, h->mCurrentRequestNumSamples / rate,
                      h->mCurrentRequestSamplesPlayed / rate);
    auto setUp = [h](Request* request) {
        h->mCurrentRequestHandle = request->requestHandle;
        h->mCurrentRequestSampleRate = request->sampleRate;
        h->mCurrentRequestNumSamples = request->numSamples;
        // A failed set-up counts as finished, so the loop below retires it in this same call.
        request->state = h->SetupRequest(h->mCurrentRequest) ? REQUEST_READY : REQUEST_FINISHED;
    };
    if (r->state == REQUEST_PENDING) {
        setUp(r);
    } else if (r->state == REQUEST_DROPPED) {
        h->HwVoicesCleanup(r);
        // The ring does not move on to the next request here, because the voice itself is
        // expelled.
        std::memset(r, 0, sizeof(Request));
        if (h->mpVoice) h->mpVoice->ExpelImmediate(EXPELREASON_HWVOICEDROPPED);
        return;
    }
    // Sets up the next pending request as soon as one ends. Each turn clears one entry, so a run
    // of unplayable requests is worked off in a single call and the loop ends at a free or ready
    // entry.
    while (h->Current()->state == REQUEST_FINISHED) {
        h->RemoveRequest(h->mCurrentRequest);
        h->mCurrentRequest = uint8_t((h->mCurrentRequest + 1) % h->mMaxRequests);
        h->mCurrentRequestSamplesPlayed = h->mCurrentRequestNumSamples = 0;
        // The published handle is still the retired one, and a length of 0 makes it read as done
        // at once.
        h->mpAttribute[ATTRIBUTE_GETSAMPLELENGTH].mDouble = 0.0;
        h->mpAttribute[ATTRIBUTE_GETSAMPLEPOSITION].mDouble = 0.0;
        if (h->Current()->state == REQUEST_PENDING) setUp(h->Current());
    }
}

float HwPlayer::PitchRatio(float outputRate) const
{
    return mCurrentRequestPitch * mCurrentRequestSampleRate / outputRate;
}

void HwPlayer::ApplyPauseAttribute(const Request* r, float outputRate)
{
    WiiHal* hal = WiiHal::spInstance;
    const uint32_t channels = ActiveChannels(r);
    const bool paused = AttributeValue(ATTRIBUTE_SETPAUSECONTROL) == float(PAUSECONTROL_PAUSED);
    if (paused) {
        mPauseState = 1;
        for (uint32_t k = 0; k < channels; ++k) hal->SetPause(mHwId[k], 0.0f, 0.0f, true);
    } else {
        mPauseState = 0;
        // Process skips pitch changes during a pause, so the attribute is read afresh for the
        // resumed ratio.
        mCurrentRequestPitch = AttributeValue(ATTRIBUTE_SETPITCH);
        for (uint32_t k = 0; k < channels; ++k) hal->SetPause(mHwId[k], 1.0f, PitchRatio(outputRate), false);
    }
}

void HwPlayer::SetFilter(float rate, uint32_t n, bool switchOn)
{
    WiiHal* hal = WiiHal::spInstance;
    const float type = mCurrentRequestFilterType;
    bool off = type == float(FILTERTYPE_NONE);
    Iir2::FilterCoefficients c{};
    if (!off) {
        const float f = mCurrentRequestFilterFreq < kHwFilterMinHz   ? kHwFilterMinHz
                        : mCurrentRequestFilterFreq > kHwFilterMaxHz ? kHwFilterMaxHz
                                                                     : mCurrentRequestFilterFreq;
        // Angle per sample in radians: 12000 Hz at a rate of 48000 gives half of pi.
        const float w = 2.0f * kFilterPi * f / rate;
        if (type == float(FILTERTYPE_LOWPASS)) {
            Iir2::CalculateLowPassFilterCoefficients(&c, w);
        } else if (type == float(FILTERTYPE_HIGHPASS)) {
            Iir2::CalculateHighPassFilterCoefficients(&c, w);
        } else {
            float b = 2.0f * kFilterPi * mCurrentRequestFilterBandwidth / rate;
            // Written as a negated comparison so that a NaN bandwidth is raised to the minimum
            // too.
            if (!(b >= kMinFilterAngle)) b = kMinFilterAngle;
            // A band as wide as the spectrum filters nothing, so the filter is switched off
            // instead.
            off = BandCoversSpectrum(w, b);
            if (!off) Iir2::CalculateBandPassFilterCoefficients(&c, w, b);
        }
    }
    for (uint32_t k = 0; k < n; ++k) {
        if (off)
            hal->SetFilterOff(mHwId[k]);
        else
            hal->SetFilterOn(mHwId[k], ToFixed14(c.b0), ToFixed14(c.b1), ToFixed14(c.b2), ToFixed14(-c.a1),
                             ToFixed14(-c.a2), switchOn);
    }
}

BufferStatus HwPlayer::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* h = static_cast<HwPlayer*>(plugIn);
    WiiHal* hal = WiiHal::spInstance;
    if (!hal || !hal->ProcessHwPlugIns()) return BUFFERSTATUS_AVAILABLE;
    Request* r = h->Current();
    const float rate = mixer->mpMixerExecuteParams->outputSampleRate;
    const uint32_t channels = h->ActiveChannels(r);
    auto filterChanged = [h] {
        return h->AttributeValue(ATTRIBUTE_SETFILTERTYPE) != h->mCurrentRequestFilterType ||
               h->AttributeValue(ATTRIBUTE_SETFILTERFREQUENCY) != h->mCurrentRequestFilterFreq ||
               h->AttributeValue(ATTRIBUTE_SETFILTERBANDWIDTH) != h->mCurrentRequestFilterBandwidth;
    };
    auto storeFilter = [h] {
        h->mCurrentRequestFilterType = h->AttributeValue(ATTRIBUTE_SETFILTERTYPE);
        h->mCurrentRequestFilterFreq = h->AttributeValue(ATTRIBUTE_SETFILTERFREQUENCY);
        h->mCurrentRequestFilterBandwidth = h->AttributeValue(ATTRIBUTE_SETFILTERBANDWIDTH);
    };
    // Attributes are compared with the values last sent, so the hardware layer is called only for
    // what has changed.
    if (r->state == REQUEST_PLAYING) {
        for (uint32_t k = 0; k < channels; ++k) hal->UpdateVoice(h->mHwId[k]);
        const bool paused = h->AttributeValue(ATTRIBUTE_SETPAUSECONTROL) == float(PAUSECONTROL_PAUSED);
        if (paused != (h->mPauseState != 0)) h->ApplyPauseAttribute(r, rate);
        // Changes made during a pause are not lost: the stored values stay old, and the difference
        // is found on the first pass after it.
        if (!h->mPauseState) {
            const float pitch = h->AttributeValue(ATTRIBUTE_SETPITCH);
            if (pitch != h->mCurrentRequestPitch) {
                h->mCurrentRequestPitch = pitch;
                for (uint32_t k = 0; k < channels; ++k) hal->SetPitch(h->mHwId[k], h->PitchRatio(rate));
            }
            const float gain = h->AttributeValue(ATTRIBUTE_SETGAIN), dry = h->AttributeValue(ATTRIBUTE_SETDRY);
            bool wetChanged[8];
            for (int b = 0; b < 8; ++b) {
                const float wet = h->AttributeValue(ATTRIBUTE_SETWETMONO0 + b);
                // The difference is noted before the stored value is overwritten, since the sends
                // come further down.
                wetChanged[b] = wet != h->mCurrentRequestWetMono[b];
                h->mCurrentRequestWetMono[b] = wet;
            }
            // Gain is multiplied into the dry level and every effect send, so a new gain resends
            // them all: gain 0.5 with dry 0.8 sends 0.4.
            if (gain != h->mCurrentRequestGain) {
                h->mCurrentRequestGain = gain;
                h->mCurrentRequestDry = dry;
                for (uint32_t k = 0; k < channels; ++k) {
                    hal->SetDry(h->mHwId[k], dry * gain);
                    for (int b = 0; b < 8; ++b) hal->SetWet(h->mHwId[k], gain * h->mCurrentRequestWetMono[b], b);
                }
            } else if (dry != h->mCurrentRequestDry) {
                h->mCurrentRequestDry = dry;
                for (uint32_t k = 0; k < channels; ++k) hal->SetDry(h->mHwId[k], dry * gain);
            }
            for (int b = 0; b < 8; ++b)
                if (wetChanged[b])
                    for (uint32_t k = 0; k < channels; ++k)
                        hal->SetWet(h->mHwId[k], gain * h->mCurrentRequestWetMono[b], b);
            if (filterChanged()) {
                const bool wasNone = h->mCurrentRequestFilterType == float(FILTERTYPE_NONE);
                storeFilter();
                h->SetFilter(rate, channels, wasNone);
            }
        }
        bool done = false;
        // The first channel's position and end stand for the whole request.
        h->mCurrentRequestSamplesPlayed = uint32_t(hal->SamplesPlayed(h->mHwId[0], &done));
        // Only the state changes here; the timer frees the voices and moves to the next request.
        if (done) r->state = REQUEST_FINISHED;
    } else if (r->state == REQUEST_READY) {
        h->ApplyPauseAttribute(r, rate);
        // Stored even when no filter is wanted, so that the next pass does not see a difference
        // left from an earlier request.
        storeFilter();
        if (h->mCurrentRequestFilterType != float(FILTERTYPE_NONE)) h->SetFilter(rate, channels, true);
        h->StartRequest(h->mCurrentRequest);
        r->state = REQUEST_PLAYING;
    }
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
