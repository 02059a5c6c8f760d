// Fuzz target: a splice bank loaded in place, each splice and cluster played
// for a few frames on silent voices, then unloaded.
#include <cstdlib>
#include <new>

#include "FuzzSupport.h"
#include "audio/splicer/Splice.h"
#include "audio/splicer/SpliceManager.h"
#include "audio/splicer/SpliceVoice.h"
#include "core/Korb.hpp"

namespace {

using namespace zyl::Audio::Splicer;

// Loads the input as a splice bank and, when the load succeeds, plays splices by index on voices
// that make no sound. FuzzSpliceManager supplies what the splice code asks its host for: malloc
// memory, a voice factory and an assert handler. Each run builds its own buffer and manager, and a
// FuzzRejected thrown while loading, playing or unloading ends that run with a report.
struct SilentVoice final : SpliceVoice {
    void Release() override { std::free(this); }
    void Play(void*, const float, void*) override {}
    void Stop() override {}
    bool IsPlaying() const override { return true; }
    void Update() override {}
    void SetPitch(const float) override {}
    void SetGain(const float) override {}
    void SetAzimuth(const float) override {}
    void SetTimeStretch(const float) override {}
};

struct SilentFactory final : SpliceVoiceFactory {
    // Release hands this memory to std::free, so it has to come from malloc and not from plain
    // new.
    SpliceVoice* CreateVoice() override { return new (std::malloc(sizeof(SilentVoice))) SilentVoice; }
    void Release() override {}
};

struct FuzzSpliceManager final : SpliceManager {
    ~FuzzSpliceManager() override { meState = E_DESTROYED; }
    void* Allocate(unsigned long size, const char*) override { return std::malloc(size); }
    void Free(void* p) override { std::free(p); }
    void Assert(const char* text) override { bAssertMsg(false, "%s", text); }
    SpliceVoiceFactory* GetVoiceFactory() override { return &factory; }
    SilentFactory factory;
};

}  // namespace

static void Run(const uint8_t* data, size_t size)
{
    // Declared before the manager so that it is destroyed after it: the bank is used in place,
    // inside this buffer.
    FuzzBuffer block(data, size, 32);
    FuzzSpliceManager manager;
    manager.Initialize();
    try {
        if (manager.LoadSpliceBank(static_cast<unsigned char*>(block.Data()), 0, int32_t(size))) {
            const SpliceBankHeader* h = manager.mSplicesContainers[0].GetBankHeader();
            // The extra one also tries the index just past both counts: with 3 splices and 2
            // clusters, i runs from 0 to 5.
            const int count = h->NumberOfSplices + h->NumberOfSpliceClusters + 1;
            for (int i = 0; i < count && i < 64; ++i) {
                Splice* s = new Splice(0, i);
                s->Play(SpliceUpdateParams());
                for (int frame = 0; frame < 4; ++frame) {
                    manager.Update(0.016f);
                    s->Update(SpliceUpdateParams());
                }
                delete s;
            }
            manager.UnloadSpliceData(0);
        }
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
