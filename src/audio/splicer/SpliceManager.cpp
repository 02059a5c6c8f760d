// The splice manager's life, its bank slots and splice lookup.
#include "audio/splicer/SpliceManager.h"

#include "audio/splicer/Splice.h"
#include "audio/splicer/SpliceRandom.h"
#include "core/Korb.hpp"

namespace zyl { namespace Audio { namespace Splicer {

// Turns bank blocks into linked records in place and resolves splice numbers to those records.
// LoadSpliceBank checks a block, points the slot's container at its sections and fills in the
// cluster pointers; FindSplice then reads through that container. The constructor publishes the
// manager in spSpliceManager, which containers and bank records use to report failures, so it must
// exist before they are used. The state moves from not initialized to initialized to destroyed,
// and loading and updating are expected only in the middle state.
#define SPLICE_CHECK(cond, text) \
    do { if (!(cond)) Assert(text); } while (0)

// The pair only refers to the splice and the sample; Clear drops the pointers without deleting
// anything. Priorities run from 0 to 29, which keeps them apart from the 255 that marks a free
// entry.
SpliceSamplePair::SpliceSamplePair(Splice* splice, SpliceSample* sample, uint8_t priority,
                                   const SpliceUpdateParams& params)
    : mpSplice(splice), mpSpliceSample(sample), mPriority(priority), mUpdateParams(params)
{
    if (priority > KI_MAX_PRIORITY && SpliceManager::spSpliceManager)
        SpliceManager::spSpliceManager->Assert("sanity check");
}

void SpliceSamplePair::Clear()
{
    mpSplice = nullptr;
    mpSpliceSample = nullptr;
    mPriority = KI_EMPTY_PRIORITY;
    mUpdateParams.Clear();
}

// Sets up the views into a block that has already passed CheckSpliceBank. Nothing is copied, so
// the block must stay in memory until the slot is unloaded.
void SpliceContainer::Init(SPLICE_Data* splices, TableOfContentsEntry* table, unsigned char* sampleData,
                           SpliceBankHeader* header)
{
    mpSpliceBankHeader = header;
    mpaTableOfContents = table;
    mpSampleData = sampleData;
    mpHeadSplice = splices;
    // The record arrays are packed back to back: splices, splice clusters, splice loops. Each head
    // is therefore found by stepping over the array before it.
    mpHeadSpliceCluster = reinterpret_cast<SPLICE_SpliceClusters*>(splices + header->NumberOfSplices);
    mpHeadSpliceLoop = reinterpret_cast<SPLICE_SpliceLoop*>(mpHeadSpliceCluster + header->NumberOfSpliceClusters);
    mbLocked = false;
    SpliceManager* m = SpliceManager::spSpliceManager;
    if ((reinterpret_cast<uintptr_t>(sampleData) & 31u) != 0) m->Assert("Sample data not aligned right for this platform");
    // GetSeekTable reads the header, the table and the sample data pointer, so this loop has to
    // come after those members are set.
    for (int i = 0; i < header->NumberOfSamples; ++i)
        if ((reinterpret_cast<uintptr_t>(GetSeekTable(i)) & 31u) != 0) m->Assert("Seek table data must be aligned");
}

// A null header is what makes IsLoaded return false, so a cleared slot yields no splices from
// FindSplice.
void SpliceContainer::Clear()
{
    mpSampleData = nullptr;
    mpaTableOfContents = nullptr;
    mpSpliceBankHeader = nullptr;
    mpHeadSplice = nullptr;
    mpHeadSpliceCluster = nullptr;
    mpHeadSpliceLoop = nullptr;
    mbLocked = false;
}

SPLICE_Data* SpliceContainer::GetSplice(int index)
{
    if (!(index >= 0 && index < mpSpliceBankHeader->NumberOfSplices))
        SpliceManager::spSpliceManager->Assert("index >= 0 && index < mpSpliceBankHeader->NumberOfSplices");
    return mpHeadSplice + index;
}

SPLICE_SpliceClusters* SpliceContainer::GetSpliceCluster(int index)
{
    if (!(index >= 0 && index < mpSpliceBankHeader->NumberOfSpliceClusters))
        SpliceManager::spSpliceManager->Assert("index >= 0 && index < mpSpliceBankHeader->NumberOfSpliceClusters");
    return mpHeadSpliceCluster + index;
}

unsigned char* SpliceContainer::GetSample(int lIndex)
{
    if (!(lIndex < GetBankHeader()->NumberOfSamples && lIndex >= 0))
        SpliceManager::spSpliceManager->Assert("lIndex < GetBankHeader()->NumberOfSamples&& lIndex >= 0");
    return mpSampleData + mpaTableOfContents[lIndex].mOffsetOfSampleData;
}

unsigned char* SpliceContainer::GetSeekTable(int lIndex)
{
    if (!(lIndex < GetBankHeader()->NumberOfSamples && lIndex >= 0))
        SpliceManager::spSpliceManager->Assert("lIndex < GetBankHeader()->NumberOfSamples && lIndex >= 0");
    return mpSampleData + mpaTableOfContents[lIndex].mOffsetOfSeekTable;
}

SpliceManager::SpliceManager()
    : meState(E_NOT_INITIALIZED), miNumberOfQueuedSamples(0), miNumberOfActiveSamples(0), mbLockTable(false)
{
    spSpliceManager = this;
}

SpliceManager::~SpliceManager()
{
    // The game's Assert is gone by now: report through the base library.
    bAssertMsg(meState == E_DESTROYED, "%s", "meState == E_DESTROYED");
}

void SpliceManager::Initialize()
{
    SPLICE_CHECK(meState == E_NOT_INITIALIZED, "meState == E_NOT_INITIALIZED");
    meState = E_INITIALIZED;
}

// Once the global pointer is null, SpliceSample's operator new returns null and its operator
// delete no longer frees, so samples should be gone before this call.
void SpliceManager::Destroy()
{
    SPLICE_CHECK(meState == E_INITIALIZED, "meState == E_INITIALIZED");
    meState = E_DESTROYED;
    spSpliceManager = nullptr;
}

// Adds 31 and clears the low five bits: 0x1001 becomes 0x1020, and an address already on a 32-byte
// boundary stays as it is.
unsigned char* SpliceManager::PlatformDataAlign(unsigned char* p)
{
    return reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(p) + 31u) & ~uintptr_t(31u));
}

bool SpliceManager::LoadSpliceBank(unsigned char* bank, signed char slot, int32_t size)
{
    SPLICE_CHECK(meState == E_INITIALIZED, "meState == E_INITIALIZED");
    SPLICE_CHECK((reinterpret_cast<uintptr_t>(bank) & 31u) == 0, "Bank data not aligned right for this platform");
    auto* header = reinterpret_cast<SpliceBankHeader*>(bank);
    // The bank comes from the disc: one that is not a splice bank of this
    // version, or whose counts and offsets do not fit it, is refused and the
    // slot stays empty.
    SPLICE_CHECK(slot >= 0 && slot < KI_MAX_NUM_SPLICE_TYPE, "lType >= 0 && lType < KI_MAX_NUM_SPLICE_TYPE");
    if (const char* why = CheckSpliceBank(bank, size)) {
        // The name is read only when the block is long enough to hold a header, and the precision
        // of 32 stops the print at the end of the array if it has no terminator.
        bReleasePrintf("SPLICER: splice bank \"%.32s\" refused: %s\n",
                       size >= int32_t(sizeof(SpliceBankHeader)) ? header->BankIdentifies : "", why);
        return false;
    }
    unsigned char* metadata = bank + sizeof(SpliceBankHeader);
    unsigned char* table = PlatformDataAlign(metadata + header->SizeOfMetaData);
    unsigned char* sampleData = PlatformDataAlign(table + sizeof(TableOfContentsEntry) * header->NumberOfSamples);
    SpliceContainer& c = mSplicesContainers[int(slot)];
    c.Init(reinterpret_cast<SPLICE_Data*>(metadata), reinterpret_cast<TableOfContentsEntry*>(table), sampleData,
           header);
    // Sample clusters begin right after the last splice loop, and this pointer moves on through
    // all splices without being reset.
    auto* cluster = reinterpret_cast<SPLICE_SampleCluster*>(c.mpHeadSpliceLoop + header->NumberOfSpliceLoops);
    for (int s = 0; s < header->NumberOfSplices; ++s) {
        SPLICE_Data& splice = c.mpHeadSplice[s];
        splice.mpFirstSampleCluster = cluster;
        for (int k = 0; k < splice.Num_SampleClusters; ++k) {
            // FixUp must come before the loop below, which goes through pSampleRefList. The next
            // cluster lies past this one's references: with two of them, 12 + 2 * 72 = 156 bytes
            // further on.
            cluster->FixUp();
            // The slot is known only at load, so it is written into every reference; StartVoice
            // uses it to find the bank that holds the sample.
            for (int r = 0; r < cluster->Num_SampleRefs; ++r) cluster->pSampleRefList[r].eSpliceType = slot;
            cluster = cluster->GetNextCluster();
        }
        splice.eSpliceType = slot;
    }
    return true;
}

void SpliceManager::UnloadSpliceData(signed char slot)
{
    SPLICE_CHECK(slot >= 0 && slot < KI_MAX_NUM_SPLICE_TYPE, "lType >= 0 && lType < KI_MAX_NUM_SPLICE_TYPE");
    SpliceContainer& c = mSplicesContainers[int(slot)];
    // Locking first makes FindSplice return null for this slot while its splices are purged. The
    // purge comes before Clear because samples point into the bank's records. Clear also lifts the
    // lock, leaving the slot ready for another load.
    c.mbLocked = true;
    PurgeSplices(slot);
    c.Clear();
}

SpliceContainer* SpliceManager::GetContainer(signed char slot)
{
    SPLICE_CHECK(slot >= 0 && slot < KI_MAX_NUM_SPLICE_TYPE, "lType >= 0 && lType < KI_MAX_NUM_SPLICE_TYPE");
    return &mSplicesContainers[int(slot)];
}

// Returns null for a locked or empty slot, so callers must test the result. Repeated calls with
// the same index can give different splices when it names a splice cluster.
SPLICE_Data* SpliceManager::FindSplice(signed char slot, int index)
{
    SpliceContainer* c = GetContainer(slot);
    if (c->IsLocked() || !c->IsLoaded()) return nullptr;
    const int lNumberOfSplices = c->GetBankHeader()->NumberOfSplices;
    const int clusters = c->GetBankHeader()->NumberOfSpliceClusters;
    // Splice clusters are numbered after the splices. With 10 splices and 3 clusters, 0 to 9 are
    // splices, 10 to 12 draw from a cluster, and 13 or more falls back to splice 9.
    if (index >= lNumberOfSplices) {
        if (index - lNumberOfSplices < clusters)
            index = c->GetSpliceCluster(index - lNumberOfSplices)->GetRandomSpliceIndex();
        else
            index = lNumberOfSplices - 1;
    }
    SPLICE_CHECK(index >= 0 && index < lNumberOfSplices, "index >= 0 && index < lNumberOfSplices");
    return c->GetSplice(index);
}

void SpliceManager::Update(float)
{
    SPLICE_CHECK(meState == E_INITIALIZED, "meState == E_INITIALIZED");
    ProcessQueued();
}

// Valid only after FixUp has set pSampleRefList, which LoadSpliceBank does for each cluster a
// splice owns.
SPLICE_SampleRef* SPLICE_SampleCluster::GetSampleRef(int lIndex) const
{
    if (!(lIndex < Num_SampleRefs && lIndex >= 0))
        SpliceManager::spSpliceManager->Assert("lIndex < Num_SampleRefs && lIndex >= 0");
    return pSampleRefList + lIndex;
}

// Draws a position in the cluster and maps it to a splice number. The history lives in the bank
// record itself, so successive draws continue the sequence and a reload of the image brings its
// stored state.
int SPLICE_SpliceClusters::GetRandomSpliceIndex()
{
    SpliceManager* m = SpliceManager::spSpliceManager;
    if (NumberOfSplices == 0) m->Assert("NumberOfSplices != 0");
    const int lIndex = Random::GenerateRandomIndex(NumberOfSplices, RandomizationType, muRandomHistory);
    if (!(lIndex >= 0 && lIndex < NumberOfSplices && lIndex < KI_NUMBER_OF_VARIATIONS))
        m->Assert("lIndex >= 0 && lIndex < NumberOfSplices && lIndex < KI_NUMBER_OF_VARIATIONS");
    return SpliceIndicies[lIndex];
}

}}}  // namespace zyl::Audio::Splicer
