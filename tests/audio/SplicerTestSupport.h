// Test helpers for the splicer: a manager over malloc whose failed checks
// throw, voices that record what they were sent, and aligned banks.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/splicer/Splice.h"
#include "audio/splicer/SpliceManager.h"
#include "audio/splicer/SpliceVoice.h"
#include "lib/SpliceBankWriter.h"
#include "support/ThrowingAsserts.h"

namespace splicertest {

using namespace zyl::Audio::Splicer;

// Stop and Release just set flags. `playing` stays true until a test clears it, which lets a test
// model a voice that ignores Stop.
struct FakeVoice final : SpliceVoice {
    void Release() override { released = true; }
    void Play(void* s, const float seek, void* table) override { sample = s, seekTime = seek, seekTable = table; }
    void Stop() override { stopped = true; }
    bool IsPlaying() const override { return playing; }
    void Update() override { ++updates; }
    void SetPitch(const float f) override { pitch = f; }
    void SetGain(const float f) override { gain = f; }
    // Counted as well as stored, so that a test can tell "never sent" from an azimuth of 0.
    void SetAzimuth(const float f) override { azimuth = f, ++azimuthCalls; }
    void SetTimeStretch(const float f) override { stretch = f; }
    void* sample = nullptr;
    // The -1 defaults lie outside the values the tests expect, so a setter that was not called
    // shows up.
    float seekTime = -1, pitch = -1, gain = -1, azimuth = 0, stretch = -1;
    void* seekTable = nullptr;
    int updates = 0, azimuthCalls = 0;
    bool playing = true, stopped = false, released = false;
};

struct FakeFactory : SpliceVoiceFactory {
    SpliceVoice* CreateVoice() override
    {
        voices.emplace_back(new FakeVoice);
        return voices.back();
    }
    // Nothing to free: the factory is a member of the manager below, and its voices are deleted in
    // the destructor.
    void Release() override {}
    ~FakeFactory()
    {
        for (FakeVoice* v : voices) delete v;
    }
    std::vector<FakeVoice*> voices;
};

struct TestSpliceManager : SpliceManager {
    void* Allocate(unsigned long size, const char*) override { return std::malloc(size); }
    void Free(void* p) override { std::free(p); }
    // Throwing leaves the checked function at the failed check, so the code behind it does not run
    // with bad input. FailureOf hands the text to the test.
    void Assert(const char* text) override { throw AssertionThrown(text); }
    SpliceVoiceFactory* GetVoiceFactory() override { return &factory; }
    FakeFactory factory;
};

// A bank image on a 32-byte boundary (plus `shift` bytes).
struct AlignedBank {
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes with a shift of 4 become 135 & ~31 = 128.
    explicit AlignedBank(const std::vector<uint8_t>& image, size_t shift = 0)
        : raw(static_cast<unsigned char*>(std::aligned_alloc(32, (image.size() + shift + 31) & ~size_t(31)))),
          p(raw + shift), size(int32_t(image.size()))
    {
        std::memcpy(p, image.data(), image.size());
    }
    // Frees raw, not p, which may be shifted and is then not the address that was allocated.
    ~AlignedBank() { std::free(raw); }
    // A copy would free the same block twice.
    AlignedBank(const AlignedBank&) = delete;
    AlignedBank& operator=(const AlignedBank&) = delete;
    // Must stay declared before p: members are initialised in declaration order, and p is computed
    // from raw.
    unsigned char* raw;
    unsigned char* p;
    int32_t size;
};

// One splice per priority, each with one cluster of one sample ref.
inline SpliceBankSource BankOfPriorities(const std::vector<uint8_t>& priorities)
{
    SpliceBankSource src;
    src.name = "test";
    // One sample of 64 zero bytes serves all the splices, whose references name it as index 0. An
    // empty priority list therefore yields a bank source with a sample but no splices.
    src.samples.push_back({std::vector<uint8_t>(64, 0), {}});
    for (uint8_t prio : priorities) {
        SpliceBankSource::Splice s;
        s.data = DefaultSpliceData();
        s.clusters.push_back({0, {DefaultSpliceSampleRef(0, prio)}});
        src.splices.push_back(s);
    }
    return src;
}

}  // namespace splicertest
