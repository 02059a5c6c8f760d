// Writes the signal at its position in a voice to an AIFF file (a
// debugging tap): 16-bit big-endian frames appended by a timer each audio
// frame, the header rewritten with the final sizes when writing stops.
// Names come from play events, so files are made only in the host output
// folder: a name with a folder, ".." or nothing left is refused.
#pragma once

#include <cstdio>

#include "audio/core/Mixer.h"
#include "audio/core/Timer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

// The AIFF standard's chunks, as bytes: every number in them is big-endian.
struct AIFCCHUNKHDR {
    char ckID[4];
    uint8_t ckSize[4];
};
struct AIFCCOMMONCHUNK {
    AIFCCHUNKHDR header;
    uint8_t numChannels[2];
    uint8_t numSampleFrames[4];
    uint8_t sampleSize[2];
    uint8_t sampleRate[10];  // 80-bit extended
};
struct AIFCLOOP {
    uint8_t playMode[2];
    uint8_t beginLoop[2];
    uint8_t endLoop[2];
};
struct InstrumentChunkStruct {
    AIFCCHUNKHDR header;
    uint8_t baseNote, detune, lowNote, highNote, lowVelocity, highVelocity;
    uint8_t gain[2];
    AIFCLOOP sustainLoop, releaseLoop;
};
struct AIFCSOUNDCHUNK {
    AIFCCHUNKHDR header;
    uint8_t offset[4];
    uint8_t blockSize[4];
};
struct AiffFileHeader {
    AIFCCHUNKHDR form;
    char formType[4];
    AIFCCOMMONCHUNK common;
    InstrumentChunkStruct instrument;
    AIFCSOUNDCHUNK sound;
};
static_assert(sizeof(AIFCCOMMONCHUNK) == 26 && sizeof(InstrumentChunkStruct) == 28 && sizeof(AIFCSOUNDCHUNK) == 16,
              "the chunks as the standard lays them out");
static_assert(sizeof(AiffFileHeader) == 82, "the samples start 82 bytes in");

constexpr uint32_t kAiffHeaderBytes = sizeof(AiffFileHeader);
constexpr uint32_t kAiffMaxNameBytes = 256;

// The sample rate as an 80-bit extended number, most significant byte first.
void IntToExtended(uint8_t* buffer, uint32_t value);
// The whole header for `frames` frames of `channels` 16-bit channels.
void WriteAiffHeader(uint8_t* out, uint32_t channels, uint32_t frames, uint32_t sampleRate);

class AiffWriter : public PlugIn, public AiffWriterCatalogue {
public:
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static void QvacTimerClient(void* instance, float seconds);
    static uint32_t StartHandler(Command* command);
    static uint32_t StopHandler(Command* command);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;
    void Start(const char* name);
    void Stop();

    TimerHandle mTimerHandle;
    std::FILE* mFp;
    int16_t* mpBuf;  // channels x 256 samples, big-endian
    uint32_t mSamplesWritten;
    uint32_t mSampleRate;
    uint8_t mBufAvailable;
    uint8_t mTimerAdded;
};

}}}  // namespace qv::audio::core
