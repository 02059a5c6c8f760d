// The AIFF tap: commands, the per-frame append and the final header.
#include "audio/plugins/AiffWriter.h"

#include <cstring>

#include "audio/core/SampleBuffer.h"
#include "audio/core/System.h"
#include "host/hio/HostOutputFile.h"
#include "host/os/OSReport.h"

namespace qv { namespace audio { namespace core {

namespace {
// Records the signal passing through a voice into an AIFF file. EventEvent posts start and stop as
// commands, whose handlers call Start and Stop. Start opens the file and reserves room for the
// header, Process converts the mixed block into mpBuf, and the timer callback appends that buffer,
// or silence, to the file. Stop then writes the real header over the reserved bytes. An open mFp
// marks recording as active: Process and the callback do nothing without it.
struct StartCommand {
    Command head;
    uint32_t size;  // the whole command, rounded up to 4 bytes
    char name[4];   // with its terminating zero, as long as it is
};

void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}
void Put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 8), p[1] = uint8_t(v); }
void PutId(char* p, const char* id) { std::memcpy(p, id, 4); }

// A block is 256 frames of 16-bit samples, 512 bytes per channel: 1024 for stereo.
uint32_t FrameBytes(const AiffWriter* w) { return uint32_t(w->mOutputChannels) * 512u; }
}  // namespace

void IntToExtended(uint8_t* buffer, uint32_t value)
{
    // Counts the significant bits, stopping at 32 because a shift by the full width is undefined.
    // 48000 needs 16, so the exponent field is 16398 and the mantissa's upper half 48000 << 16,
    // with its top bit set.
    uint32_t bits = 1;
    while (bits < 32 && (value >> bits) != 0) ++bits;
    Put16(buffer, 16382u + bits);
    Put32(buffer + 2, bits == 32 ? value : value << (32 - bits));
    Put32(buffer + 6, 0);
}

void WriteAiffHeader(uint8_t* out, uint32_t channels, uint32_t frames, uint32_t sampleRate)
{
    const uint32_t data = frames * channels * 2;
    AiffFileHeader h;
    std::memset(&h, 0, sizeof h);
    // Chunk sizes leave out their own 8-byte header: 74 is the 82-byte file header less 8. For 256
    // stereo frames data is 1024, FORM holds 1098 and SSND 1032, its extra 8 being offset and
    // blockSize.
    PutId(h.form.ckID, "FORM"), Put32(h.form.ckSize, data + 74), PutId(h.formType, "AIFF");
    PutId(h.common.header.ckID, "COMM"), Put32(h.common.header.ckSize, 18);
    Put16(h.common.numChannels, channels), Put32(h.common.numSampleFrames, frames), Put16(h.common.sampleSize, 16);
    IntToExtended(h.common.sampleRate, sampleRate);
    PutId(h.instrument.header.ckID, "INST"), Put32(h.instrument.header.ckSize, 20);
    h.instrument.baseNote = 60;
    h.instrument.highNote = 127;
    h.instrument.highVelocity = 127;  // detune, the low ones, gain and both loops stay 0
    PutId(h.sound.header.ckID, "SSND"), Put32(h.sound.header.ckSize, data + 8);
    std::memcpy(out, &h, sizeof h);
}

PlugInDescRunTime* AiffWriter::GetPlugInDescRunTime() { return BindPlugInDescRunTime<AiffWriter>(); }

uint32_t AiffWriter::GetSize(const PlugInConfig1*) { return sizeof(AiffWriter); }

int AiffWriter::CreateInstance(PlugIn* memory, const Param*)
{
    AiffWriter* p = PlugIn::Initialize<AiffWriter>(memory, 0);
    p->mFp = nullptr;
    p->mSamplesWritten = p->mSampleRate = 0;
    p->mBufAvailable = p->mTimerAdded = 0;
    // The size depends on mOutputChannels, so Initialize has to come first. A failed allocation
    // makes creation answer 0.
    p->mpBuf = static_cast<int16_t*>(
        p->mpSystemUseGetSystemAccessor->New2Alloc("qv::audio::core::AiffWriter::mpBuf", FrameBytes(p), 32, nullptr, 0));
    return p->mpBuf ? 1 : 0;
}

void AiffWriter::EventEvent(int32_t event, Param* params)
{
    System* system = mpSystemUseGetSystemAccessor;
    if (event == EVENT_START) {
        const char* name = params[STARTPARAM_FILENAME].mSafePString.value;
        // The scan stops at 256 bytes, so an unterminated or overlong name is refused; 255
        // characters is the longest accepted.
        const size_t length = name ? strnlen(name, kAiffMaxNameBytes) : 0;
        if (length == 0 || length >= kAiffMaxNameBytes) {
            OSReport("AiffWriter: no usable file name\n");
            return;
        }
        // Room for the name, its zero and rounding up to 4: a 5-character name takes 8 bytes after
        // the fixed part. The command carries its own copy of the text.
        const uint32_t size = uint32_t(offsetof(StartCommand, name) + length + 1 + 3) / 4u * 4u;
        auto* c = static_cast<StartCommand*>(system->GetCommandSlot(size));
        c->head = {&StartHandler, this};
        c->size = size;
        std::memcpy(c->name, name, length + 1);
    } else if (event == EVENT_STOP) {
        auto* c = static_cast<Command*>(system->GetCommandSlot(sizeof(Command)));
        *c = {&StopHandler, this};
    }
}

uint32_t AiffWriter::StartHandler(Command* command)
{
    auto* c = reinterpret_cast<StartCommand*>(command);
    static_cast<AiffWriter*>(command->pObject)->Start(c->name);
    // The length varies with the name, so the handler answers the size stored when the command was
    // posted.
    return c->size;
}

uint32_t AiffWriter::StopHandler(Command* command)
{
    static_cast<AiffWriter*>(command->pObject)->Stop();
    return sizeof(Command);
}

void AiffWriter::Start(const char* name)
{
    // A start while a file is open is ignored; the first recording goes on.
    if (mFp) return;
    mSamplesWritten = 0;
    mSampleRate = 0;
    // Only a plain name inside the output folder: never an absolute path,
    // a folder or "..", whatever the event carried.
    mFp = HIOHostOpenOutputStream(name);
    if (!mFp) {
        OSReport("AiffWriter: refused file name \"%s\" (only plain names in the output folder)\n", name);
        return;
    }
    // Zeros hold the header's place so that samples begin at byte 82; the sizes are known only in
    // Stop.
    uint8_t placeholder[kAiffHeaderBytes] = {};
    std::fwrite(placeholder, 1, sizeof placeholder, mFp);
    System* system = mpSystemUseGetSystemAccessor;
    if (system->mTimerManager.AddTimer(&mTimerHandle, &QvacTimerClient, this, "AiffWriter", TIMERSTAGE_BEFORECOMMANDS,
                                       TIMERVISIBILITY_HIDDEN) == 0) {
        mTimerAdded = 1;
        SetPauseTimerHandle(&mTimerHandle);
    }
}

void AiffWriter::QvacTimerClient(void* instance, float)
{
    auto* p = static_cast<AiffWriter*>(instance);
    if (!p->mFp) return;
    // No block arrived since the last call, so 256 frames of zeros are written instead.
    if (!p->mBufAvailable) std::memset(p->mpBuf, 0, FrameBytes(p));  // silence keeps the file in time
    std::fwrite(p->mpBuf, 1, FrameBytes(p), p->mFp);
    p->mBufAvailable = 0;
    // Counts frames, not single samples, whatever the channel count; the header needs it that way.
    p->mSamplesWritten += 256;
}

BufferStatus AiffWriter::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<AiffWriter*>(plugIn);
    if (!p->mFp) return BUFFERSTATUS_AVAILABLE;
    // Start zeroes the rate, so the first block with execute parameters supplies it for the
    // header.
    if (p->mSampleRate == 0 && mixer->mpMixerExecuteParams)
        p->mSampleRate = uint32_t(mixer->mpMixerExecuteParams->outputSampleRate);
    const uint32_t channels = p->mOutputChannels < mixer->mSrcNumChannels ? p->mOutputChannels : mixer->mSrcNumChannels;
    uint8_t* out = reinterpret_cast<uint8_t*>(p->mpBuf);
    // Clearing first leaves output channels that the mixer doesn't supply silent; surplus mixer
    // channels are dropped.
    std::memset(out, 0, FrameBytes(p));
    const uint32_t stride = uint32_t(p->mOutputChannels) * 2u;
    for (uint32_t c = 0; c < channels; ++c) {
        const float* in = mixer->mpSampleBuffer[0]->LockChannel(c);
        for (uint32_t i = 0; i < 256; ++i) {
            float v = in[i];
            // NaN fails both range tests and then v == v, so it becomes 0. Clamping keeps the
            // integer conversion in range: 1.0 gives 32767 and -1.0 gives -32767.
            v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v == v ? v : 0.0f;
            const uint16_t s = uint16_t(int16_t(v * 32767.0f));
            // Bytes are stored one by one, high first, so the host's byte order doesn't matter. In
            // stereo, frame 3 of channel 1 lands at byte 14.
            out[i * stride + 2 * c] = uint8_t(s >> 8);
            out[i * stride + 2 * c + 1] = uint8_t(s);
        }
    }
    p->mBufAvailable = 1;
    return BUFFERSTATUS_AVAILABLE;
}

void AiffWriter::Stop()
{
    // Makes a repeated stop harmless, including the one from ReleaseEvent after a normal stop.
    if (!mFp) return;
    uint8_t header[kAiffHeaderBytes];
    WriteAiffHeader(header, mOutputChannels, mSamplesWritten, mSampleRate);
    std::fseek(mFp, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof header, mFp);
    std::fclose(mFp);
    mFp = nullptr;
    if (mTimerAdded) {
        SetPauseTimerHandle(nullptr);
        mpSystemUseGetSystemAccessor->RemoveTimer(&mTimerHandle);
        mTimerAdded = 0;
    }
}

void AiffWriter::ReleaseEvent()
{
    // Stop must precede the free, since the timer callback reads mpBuf and its handle lives in
    // this instance.
    Stop();
    if (mpBuf) mpSystemUseGetSystemAccessor->New2Free(mpBuf, nullptr);
    mpBuf = nullptr;
}

}}}  // namespace qv::audio::core
