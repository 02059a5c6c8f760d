// The splicer's manager: up to 8 loaded splice banks, splice lookup, and the
// arbitration of queued samples onto 20 voices by priority.
#pragma once

#include <cstdint>

#include "audio/splicer/SpliceBank.h"
#include "audio/splicer/SpliceParams.h"

namespace zyl { namespace Audio { namespace Splicer {

class Splice;
class SpliceSample;
class SpliceVoiceFactory;

constexpr int KI_QUEUED_SAMPLES = 40;
constexpr int KI_PLAYING_VOICES = 20;
constexpr uint8_t KI_MAX_PRIORITY = 29;
constexpr uint8_t KI_EMPTY_PRIORITY = 255;

struct SpliceSamplePair {
    SpliceSamplePair() { Clear(); }
    SpliceSamplePair(Splice* splice, SpliceSample* sample, uint8_t priority, const SpliceUpdateParams& params);
    void Clear();

    Splice* mpSplice;
    SpliceSample* mpSpliceSample;
    uint8_t mPriority;  // KI_EMPTY_PRIORITY: free
    SpliceUpdateParams mUpdateParams;
};

class SpliceContainer {
public:
    SpliceContainer() { Clear(); }
    void Init(SPLICE_Data* splices, TableOfContentsEntry* table, unsigned char* sampleData, SpliceBankHeader* header);
    void Clear();
    SPLICE_Data* GetSplice(int index);
    SPLICE_SpliceClusters* GetSpliceCluster(int index);
    unsigned char* GetSample(int lIndex);
    unsigned char* GetSeekTable(int lIndex);
    SpliceBankHeader* GetBankHeader() const { return mpSpliceBankHeader; }
    bool IsLocked() const { return mbLocked; }
    bool IsLoaded() const { return mpSpliceBankHeader != nullptr; }

    unsigned char* mpSampleData;
    TableOfContentsEntry* mpaTableOfContents;
    SpliceBankHeader* mpSpliceBankHeader;
    SPLICE_Data* mpHeadSplice;
    SPLICE_SpliceClusters* mpHeadSpliceCluster;
    SPLICE_SpliceLoop* mpHeadSpliceLoop;
    bool mbLocked;
};

class SpliceManager {
public:
    enum eState { E_NOT_INITIALIZED = 0, E_INITIALIZED = 1, E_DESTROYED = 2 };

    SpliceManager();
    virtual ~SpliceManager();
    SpliceManager(const SpliceManager&) = delete;
    SpliceManager& operator=(const SpliceManager&) = delete;

    virtual void* Allocate(unsigned long size, const char* name) = 0;
    virtual void Free(void* p) = 0;
    // Reports a failed condition; the game stops there.
    virtual void Assert(const char* text) = 0;
    virtual SpliceVoiceFactory* GetVoiceFactory() = 0;

    void Initialize();
    void Destroy();
    // Loads a bank into `slot`, used in place. `size` is the block's length:
    // a bank whose counts or offsets do not fit in it is refused (false).
    bool LoadSpliceBank(unsigned char* bank, signed char slot, int32_t size);
    void UnloadSpliceData(signed char slot);
    void PurgeSplices(signed char lType);
    SPLICE_Data* FindSplice(signed char slot, int index);
    SpliceContainer* GetContainer(signed char slot);
    void Update(float dt);

    bool AddQueuedSample(SpliceSamplePair& pair);
    void AddToActivelyPlaying(SpliceSamplePair& pair, int firstSlot);
    void RemoveEntry(SpliceSample* sample);
    void ProcessQueued();

    static unsigned char* PlatformDataAlign(unsigned char* p);
    static inline SpliceManager* spSpliceManager = nullptr;

    eState meState;
    SpliceSamplePair maQueuedSamples[KI_QUEUED_SAMPLES];
    int miNumberOfQueuedSamples;
    SpliceSamplePair maActiveSamples[KI_PLAYING_VOICES];
    int miNumberOfActiveSamples;
    bool mbLockTable;
    SpliceContainer mSplicesContainers[KI_MAX_NUM_SPLICE_TYPE];

private:
    void CullActive(int entry);
};

// Checks a bank image's counts and offsets against its size before any
// fix-up; null when it fits, else what is wrong.
const char* CheckSpliceBank(const unsigned char* bank, int32_t size);

}}}  // namespace zyl::Audio::Splicer
