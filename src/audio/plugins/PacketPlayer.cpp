// The packet player: commands from the game thread, the timer that makes
// the decoder and feeds it, and the block that pulls decoded samples.
#include "audio/plugins/PacketPlayer.h"

#include <cstring>

#include "audio/codec/DecoderRegistry.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/plugins/PlayerDeclick.h"

namespace qv { namespace audio { namespace core {

// Plays caller-owned packets through a decoder in three stages. EventEvent turns play, stop and
// submit into commands, whose handlers update the request and the packet queue. The timer then
// creates the decoder for a queued request and moves packets into a ring of feed slots, and
// Process decodes from the oldest fed slot. A slot goes from FED to CONSUMED in Process and is
// emptied by the timer, which lets it be filled again. The last decoded sample of each channel is
// kept so that a stop can fade out instead of clicking.
const uint32_t PacketPlayer::sDecoderGuidLut[2] = {MakeGuid("P6L0"), MakeGuid("PFN0")};

namespace {
struct PlayCommand {
    // The head has to stay the first member, because the handler gets a Command pointer and casts
    // it back to the whole struct.
    Command head;
    float sampleFormat, sampleRate, numChannels;
};
struct SubmitCommand {
    Command head;
    Packet* packet;
};

uint8_t Truncated(float v) { return v >= 0.0f && v < 256.0f ? uint8_t(v) : uint8_t(0); }
}  // namespace

void PacketQueue::Enqueue(Packet* packet)
{
    // The list links through the packet itself, so a packet may be queued only once at a time and
    // must stay alive while it is here.
    packet->mNext = nullptr;
    if (pQueueTail)
        pQueueTail->mNext = packet;
    else
        pQueueHead = packet;
    pQueueTail = packet;
}

Packet* PacketQueue::Dequeue()
{
    Packet* p = pQueueHead;
    if (!p) return nullptr;
    pQueueHead = p->mNext;
    p->mNext = nullptr;
    // Without this the next Enqueue would link its packet behind one that has already left, and
    // the head would stay null.
    if (!pQueueHead) pQueueTail = nullptr;
    return p;
}

bool PacketQueue::Contains(const Packet* packet) const
{
    for (const Packet* p = pQueueHead; p; p = p->mNext)
        if (p == packet) return true;
    return false;
}

PlugInDescRunTime* PacketPlayer::GetPlugInDescRunTime() { return BindPlugInDescRunTime<PacketPlayer>(); }

uint32_t PacketPlayer::GetSize(const PlugInConfig1* config)
{
    return (sizeof(PacketPlayer) + 7u) / 8u * 8u + config->outputChannels * sizeof(float);
}

int PacketPlayer::CreateInstance(PlugIn* memory, const Param*)
{
    PacketPlayer* p = PlugIn::Initialize<PacketPlayer>(memory, 0);
    // The attributes are a member array here, which is why Initialize gets an offset of 0 and the
    // defaults are written by hand.
    p->mpAttribute = p->mAttribute;
    PlugIn::DefaultAttributes(p->mpPlugInDescRunTime, p->mAttribute);
    // Must be the same rounding as in GetSize, which reserves one float per output channel at this
    // offset.
    p->mDeclickBufferOffset = uint16_t((sizeof(PacketPlayer) + 7u) / 8u * 8u);
    System* system = p->mpSystemUseGetSystemAccessor;
    p->mpRequestExternal = static_cast<RequestExternal*>(
        system->New2Alloc("PacketPlayer RequestExternal array", sizeof(RequestExternal), 8, nullptr, 0));
    if (!p->mpRequestExternal) return 0;
    *p->mpRequestExternal = {};
    p->mPlayRequestInfo.decoderModuleHandle = kNoDecoder;
    p->mPlayRequestInfo.state = REQUESTSTATE_FREE;
    p->mMaxChannels = p->mOutputChannels;
    p->mPreviousSampleRate = system->mSampleRate;
    if (system->mTimerManager.AddTimer(&p->mTimerHandle, &QvacTimerClient, p, "PacketPlayer", TIMERSTAGE_BEFOREMIXER,
                                       TIMERVISIBILITY_HIDDEN) != 0)
        return 0;
    // Set only once the timer exists, so ReleaseEvent can clean up an instance whose creation
    // stopped halfway.
    p->mTimerAdded = 1;
    p->SetPauseTimerHandle(&p->mTimerHandle);
    return 1;
}

void PacketPlayer::ReleaseEvent()
{
    ReleaseDecoder();
    System* system = mpSystemUseGetSystemAccessor;
    if (mTimerAdded) {
        SetPauseTimerHandle(nullptr);
        // The timer goes before the request block is freed, since its callback reads that block
        // when it starts a decoder or feeds packets.
        system->RemoveTimer(&mTimerHandle);
        mTimerAdded = 0;
    }
    if (mpRequestExternal) system->New2Free(mpRequestExternal, nullptr);
    mpRequestExternal = nullptr;
}

void PacketPlayer::ReleaseDecoder()
{
    if (mPlayRequestInfo.pDecoder) mPlayRequestInfo.pDecoder->Release();
    mPlayRequestInfo.pDecoder = nullptr;
    mPlayRequestInfo.decoderModuleHandle = kNoDecoder;
}

void PacketPlayer::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    switch (event) {
    case EVENT_PLAY: {
        // The parameters are copied into the command, because the handler runs later and cannot
        // rely on the caller's array.
        auto* c = static_cast<PlayCommand*>(system->GetCommandSlot(sizeof(PlayCommand)));
        *c = {{&PlayHandler, this},
              params[PLAYPARAM_FORMAT].mSafeFloat.value,
              params[PLAYPARAM_SAMPLERATE].mSafeFloat.value,
              params[PLAYPARAM_NUMCHANNELS].mSafeFloat.value};
        break;
    }
    case EVENT_STOP: {
        auto* c = static_cast<Command*>(system->GetCommandSlot(sizeof(Command)));
        *c = {&StopHandler, this};
        break;
    }
    case EVENT_SUBMIT: {
        auto* c = static_cast<SubmitCommand*>(system->GetCommandSlot(sizeof(SubmitCommand)));
        *c = {{&SubmitHandler, this}, static_cast<Packet*>(params[SUBMITPARAM_PACKET].mSafePointer.value)};
        break;
    }
    case EVENT_ISPACKETDONE: {
        const auto* packet = static_cast<const Packet*>(params[ISPACKETDONEPARAM_PACKET].mSafePointer.value);
        // Done means neither waiting in the queue nor held by a slot that still has samples to
        // play. A CONSUMED slot counts as done even though it keeps the pointer until the timer
        // empties it.
        bool done = !mSubmittedPackets.Contains(packet);
        for (const PlayFeedDesc& f : mFeedDesc)
            if (f.pPacket == packet && f.feedState != FEEDSTATE_CONSUMED) done = false;
        params[ISPACKETDONEPARAM_ISPACKETDONE].SetFloat(float(done ? BOOLEAN_TRUE : BOOLEAN_FALSE));
        break;
    }
    default: break;
    }
}

uint32_t PacketPlayer::PlayHandler(Command* command)
{
    auto* c = reinterpret_cast<PlayCommand*>(command);
    auto* p = static_cast<PacketPlayer*>(command->pObject);
    p->ReleaseDecoder();
    p->mPlayRequestInfo.sampleFormat = Truncated(c->sampleFormat);
    p->mPlayRequestInfo.sampleRate = c->sampleRate;
    p->mPlayRequestInfo.numChannels = Truncated(c->numChannels);
    // No decoder is made here; the QUEUED state leaves that to the next timer call.
    p->mPlayRequestInfo.state = REQUESTSTATE_QUEUED;
    p->mpRequestExternal->numSamplesFed = 0;
    p->mpRequestExternal->codec = p->mPlayRequestInfo.sampleFormat;
    return sizeof(PlayCommand);
}

uint32_t PacketPlayer::StopHandler(Command* command)
{
    auto* p = static_cast<PacketPlayer*>(command->pObject);
    p->ReleaseDecoder();
    p->mPlayRequestInfo = {};
    // StartPlaying stores 0 for a working decoder, so the handle has to be set explicitly to say
    // there is none.
    p->mPlayRequestInfo.decoderModuleHandle = kNoDecoder;
    p->mPlayRequestInfo.state = REQUESTSTATE_COMPLETE;
    // Dequeuing only unlinks the packets; their memory is not freed here.
    while (p->mSubmittedPackets.Dequeue()) {
    }
    for (PlayFeedDesc& f : p->mFeedDesc) f = {};
    p->mNextFeedSlotToFill = p->mNextFeedSlotToFree = 0;
    // Asks Process for a fade, which happens only if it has gathered last sample values to fade
    // from.
    p->mNumDeclickSamples = kDeclickSamples;
    return sizeof(Command);
}

uint32_t PacketPlayer::SubmitHandler(Command* command)
{
    auto* c = reinterpret_cast<SubmitCommand*>(command);
    if (c->packet) static_cast<PacketPlayer*>(command->pObject)->mSubmittedPackets.Enqueue(c->packet);
    return sizeof(SubmitCommand);
}

bool PacketPlayer::StartPlaying()
{
    PlayRequestInfo& info = mPlayRequestInfo;
    System* system = mpSystemUseGetSystemAccessor;
    // Only the two formats of the table, and a channel count the mixer holds.
    const uint8_t codec = mpRequestExternal->codec;
    // The codec indexes the table below, so it has to be checked first.
    if (codec >= sizeof(sDecoderGuidLut) / sizeof(sDecoderGuidLut[0]) || info.numChannels == 0 ||
        info.numChannels > system->mMaxChannels) {
        info.decoderModuleHandle = kNoDecoder;
        return false;
    }
    system->Lock();
    const DecoderDesc* desc = system->GetDecoderRegistry()->GetDecoderHandle(sDecoderGuidLut[codec]);
    info.pDecoder = desc ? DecoderFactory(desc, info.numChannels, kFeedSlots, system) : nullptr;
    system->Unlock();
    if (!info.pDecoder) {
        info.decoderModuleHandle = kNoDecoder;
        return false;
    }
    info.decoderModuleHandle = 0;
    info.decoderInstanceSize = uint16_t(info.pDecoder->mInstanceSize);
    SubmitNextPacket(true);
    return true;
}

bool PacketPlayer::SubmitNextPacket(bool decoderReset)
{
    bool fed = false;
    // Sizes the packet for the decoder: 256 samples of 16-bit stereo are 256 * 2 * 2 = 1024 bytes.
    const uint32_t bytesPerSample = mpRequestExternal->codec == FORMAT_16BIT_INT_LE ? 2u : 4u;
    // Stops when the queue is empty or the ring comes round to a slot that still holds a packet,
    // so no slot in use is overwritten.
    while (mSubmittedPackets.pQueueHead && !mFeedDesc[mNextFeedSlotToFill].pPacket) {
        const uint8_t slot = mNextFeedSlotToFill;
        mNextFeedSlotToFill = uint8_t((slot + 1) % kFeedSlots);
        Packet* packet = mSubmittedPackets.Dequeue();
        PlayFeedDesc& f = mFeedDesc[slot];
        f.pPacket = packet;
        mpRequestExternal->feedSlotLatest = slot;
        f.feedState = FEEDSTATE_FED;
        f.packetSamplesPlayed = 0;
        const int32_t bytes = int32_t(packet->mNumSamples * mPlayRequestInfo.numChannels * bytesPerSample);
        // Only the first packet fed after a reset opens a new stream; the rest of the same call
        // continue it.
        f.decoderRequestHandle = uint8_t(mPlayRequestInfo.pDecoder->Feed(
            packet->mpData, int32_t(packet->mNumSamples),
            decoderReset && !fed ? Decoder::FEEDTYPE_NEWSTREAM : Decoder::FEEDTYPE_CONTINUE, 0, nullptr, 0, bytes));
        mpRequestExternal->numSamplesFed += int32_t(packet->mNumSamples);
        fed = true;
    }
    return fed;
}

void PacketPlayer::QvacTimerClient(void* instance, float)
{
    auto* p = static_cast<PacketPlayer*>(instance);
    if (p->mpVoice && p->mpVoice->mCurrentHomeList == VOICEHOME_EXPELLED) return;
    Decoder* decoder = p->mPlayRequestInfo.pDecoder;
    // A consumed slot is emptied only when the decoder has nothing left for its request, or is
    // gone. Doing this before the feeding loop below lets freed slots be refilled in the same
    // call.
    for (PlayFeedDesc& f : p->mFeedDesc)
        if (f.feedState == FEEDSTATE_CONSUMED && (!decoder || decoder->GetSamplesRemaining(f.decoderRequestHandle) == 0))
            f = {};
    PlayRequestInfo& info = p->mPlayRequestInfo;
    if (!p->IsPlaying()) {
        p->mAttribute[ATTRIBUTE_GETTIMEPLAYED].mDouble = 0.0;
        return;
    }
    // 24000 samples at 48000 Hz give 0.5 seconds; a rate of 0 gives 0 instead of a division by
    // zero.
    p->mAttribute[ATTRIBUTE_GETTIMEPLAYED].mDouble =
        info.sampleRate > 0.0f ? double(p->mCurrentSamplesPlayed) / double(info.sampleRate) : 0.0;
    while (p->IsPlaying() && !p->mFeedDesc[p->mNextFeedSlotToFill].pPacket) {
        if (info.state == REQUESTSTATE_QUEUED) {
            // On failure the state stays QUEUED, so a later timer call tries again while IsPlaying
            // still holds.
            if (!p->StartPlaying()) return;
            info.state = REQUESTSTATE_FEEDING;
        } else if (!p->SubmitNextPacket(false)) {
            return;
        }
    }
}

int32_t PacketPlayer::PreProcess(PlugIn* plugIn, Mixer*, bool, int32_t frames)
{
    // The player makes its own samples, so it asks for no input and keeps the wanted count for
    // Process.
    static_cast<PacketPlayer*>(plugIn)->mSamplesRequested = uint16_t(frames);
    return 0;
}

BufferStatus PacketPlayer::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<PacketPlayer*>(plugIn);
    PlayRequestInfo& info = p->mPlayRequestInfo;
    // A pending fade takes the whole call and comes before any decoding, so a new sound does not
    // cut into the end of the old one.
    if (p->mNumDeclickSamples && p->mDcOffsetsGathered) {
        p->mDcOffsetsGathered = PlayerDeclick(mixer, p->DeclickValues(), p->mMaxChannels, p->mSamplesRequested,
                                              &p->mNumDeclickSamples, p->mPreviousSampleRate);
        return BUFFERSTATUS_AVAILABLE;
    }
    int32_t decoded = 0;
    if (p->IsPlaying() && info.pDecoder) {
        if (info.sampleRate != p->mPreviousSampleRate || info.numChannels != p->mPreviousNumChannels) {
            // A new format costs one call without samples.
            mixer->mSrcNumSamples = 0;
            mixer->mSrcNumChannels = info.numChannels;
            mixer->mSrcSampleRate = info.sampleRate;
            p->mPreviousSampleRate = info.sampleRate;
            p->mPreviousNumChannels = info.numChannels;
            return BUFFERSTATUS_AVAILABLE;
        }
        // Passes over slots the timer has emptied. Stopping at the fill position keeps this from
        // circling an empty ring for ever.
        while (p->mNextFeedSlotToFree != p->mNextFeedSlotToFill && !p->mFeedDesc[p->mNextFeedSlotToFree].pPacket)
            p->mNextFeedSlotToFree = uint8_t((p->mNextFeedSlotToFree + 1) % kFeedSlots);
        PlayFeedDesc* f = &p->mFeedDesc[p->mNextFeedSlotToFree];
        if (f->feedState == FEEDSTATE_FED) {
            StackMemoryHandle scratch;
            System* system = p->mpSystemUseGetSystemAccessor;
            system->mpStackAllocator->Alloc(&scratch, info.decoderInstanceSize);
            p->mpLoadedDecoder = info.pDecoder;
            int32_t remaining = info.pDecoder->GetSamplesRemaining(f->decoderRequestHandle);
            // One call never reads past the end of a packet: with 512 wanted and 300 left in this
            // slot, it decodes 300.
            const int32_t want = p->mSamplesRequested < remaining ? p->mSamplesRequested : remaining;
            decoded = DecoderBaseModule::DecodeImpl(info.pDecoder, mixer->mpSampleBuffer[1], want);
            // The decoder wrote to the second buffer; after the swap it is buffer 0, where the
            // last samples are read below.
            mixer->SwapBuffers();
            mixer->mSrcNumSamples = decoded;
            p->mCurrentSamplesPlayed += decoded;
            f->packetSamplesPlayed += decoded;
            remaining = info.pDecoder->GetSamplesRemaining(f->decoderRequestHandle);
            // Retires the finished slot and also any following packet without samples. An empty
            // slot is not FED, so it ends the loop.
            while (remaining == 0 && f->feedState == FEEDSTATE_FED) {
                f->feedState = FEEDSTATE_CONSUMED;
                p->mNextFeedSlotToFree = uint8_t((p->mNextFeedSlotToFree + 1) % kFeedSlots);
                f = &p->mFeedDesc[p->mNextFeedSlotToFree];
                remaining = info.pDecoder->GetSamplesRemaining(f->decoderRequestHandle);
            }
            p->mpLoadedDecoder = nullptr;
            system->mpStackAllocator->Free(scratch);
        }
    }
    const uint8_t channels = p->mPreviousNumChannels;
    mixer->mSrcNumChannels = channels;
    mixer->mSrcSampleRate = p->mPreviousSampleRate;
    // Nothing decoded although samples were wanted, for instance because no packet has been fed
    // yet.
    if (decoded == 0 && p->mSamplesRequested > 0) return BUFFERSTATUS_UNAVAILABLE;
    if (decoded > 0) {
        // The array of last values has one entry per output channel, so a source with more
        // channels must not write them all.
        const uint32_t n = channels < p->mMaxChannels ? channels : p->mMaxChannels;
        for (uint32_t c = 0; c < n; ++c) p->DeclickValues()[c] = mixer->mpSampleBuffer[0]->LockChannel(c)[decoded - 1];
        p->mDcOffsetsGathered = 1;
    } else {
        mixer->mSrcNumSamples = 0;
    }
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
