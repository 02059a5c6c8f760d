// Checks a splice bank's counts and offsets against the block it came in, so
// that the fix-ups and the players never reach outside it.
#include <cstring>

#include "audio/splicer/SpliceManager.h"

namespace zyl { namespace Audio { namespace Splicer {

namespace {
// Read-only validation of a bank image, run by LoadSpliceBank before any pointer is written into
// the block. CheckSpliceBank goes from the header to the section sizes, then the splice clusters,
// then the packed sample clusters and their references, and last the table of contents. Each stage
// relies on the bounds proved by the one before, so the order matters. The first failure returns
// its reason as text, and null means the bank is accepted. Records are copied out with memcpy, so
// nothing in the block is changed.
template <typename T>
T Read(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A shuffle state must have indices waiting, all within its current half.
bool ShuffleStateFits(uint32_t state, int n)
{
    // With one index or none, GenerateRandomIndex returns 0 without looking at the state, so any
    // state will do.
    if (n <= 1) return true;
    // Bit 0 tells which half is being drawn and bits 16 and up hold its waiting indices. For n = 5
    // the first half has 2 indices, so waiting must be 1 to 3; the second has 3, so 1 to 7. A
    // state with nothing waiting would make Shuffle report an error.
    const int half = n / 2;
    const int m = (state & 1u) ? n - half : half;
    const uint32_t waiting = state >> 16;
    return waiting != 0 && (waiting >> m) == 0 && (state & 0xFFFEu) == 0;
}
}  // namespace

const char* CheckSpliceBank(const unsigned char* bank, int32_t size)
{
    if (size < int32_t(sizeof(SpliceBankHeader))) return "shorter than its header";
    SpliceBankHeader h;
    std::memcpy(&h, bank, sizeof h);
    if (std::memcmp(h.HeaderString, "SPLC", 4) != 0) return "not a splice bank";
    if (h.VersionOfdata != KI_SPLICE_DATA_VERSION) return "made for another version of the splicer";
    // Sizes are summed in 64 bits so that large counts from the header cannot wrap round and pass
    // the comparisons.
    const int64_t total = size;
    if (h.SizeOfMetaData < 0 || h.NumberOfSplices < 0 || h.NumberOfSpliceClusters < 0 || h.NumberOfSpliceLoops < 0 ||
        h.NumberOfSamples < 0)
        return "negative count";
    const int64_t metaEnd = int64_t(sizeof(SpliceBankHeader)) + h.SizeOfMetaData;
    if (metaEnd > total) return "metadata runs past the bank";
    // Must match the layout LoadSpliceBank computes. With 110 bytes of metadata, metaEnd is 170
    // and the table starts at 192; two samples end it at 216, so sample data starts at 224.
    const int64_t tableStart = (metaEnd + 31) & ~int64_t(31);
    const int64_t tableEnd = tableStart + int64_t(sizeof(TableOfContentsEntry)) * h.NumberOfSamples;
    const int64_t sampleBase = (tableEnd + 31) & ~int64_t(31);
    if (sampleBase > total) return "table of contents runs past the bank";
    const int64_t records = int64_t(sizeof(SPLICE_Data)) * h.NumberOfSplices +
                            int64_t(sizeof(SPLICE_SpliceClusters)) * h.NumberOfSpliceClusters +
                            int64_t(sizeof(SPLICE_SpliceLoop)) * h.NumberOfSpliceLoops;
    if (records > h.SizeOfMetaData) return "records run past the metadata";
    const unsigned char* meta = bank + sizeof(SpliceBankHeader);

    const unsigned char* clusters = meta + sizeof(SPLICE_Data) * h.NumberOfSplices;
    for (int c = 0; c < h.NumberOfSpliceClusters; ++c) {
        SPLICE_SpliceClusters sc;
        std::memcpy(&sc, clusters + sizeof sc * c, sizeof sc);
        if (sc.NumberOfSplices == 0 || sc.NumberOfSplices > KI_NUMBER_OF_VARIATIONS) return "bad splice cluster size";
        for (int i = 0; i < sc.NumberOfSplices; ++i)
            if (sc.SpliceIndicies[i] >= h.NumberOfSplices) return "splice cluster names a missing splice";
        if (sc.RandomizationType == kRandomization_Shuffle && !ShuffleStateFits(sc.muRandomHistory, sc.NumberOfSplices))
            return "bad shuffle state";
    }

    // One cursor runs through all splices, because sample clusters carry no offsets: each starts
    // where the last reference of the previous one ended. LoadSpliceBank repeats this walk.
    int64_t at = int64_t(sizeof(SpliceBankHeader)) + records;
    for (int s = 0; s < h.NumberOfSplices; ++s) {
        const SPLICE_Data d = Read<SPLICE_Data>(meta + sizeof(SPLICE_Data) * s);
        if (!(d.RND_Vol != 0.0f)) return "splice with no volume range";
        for (int k = 0; k < d.Num_SampleClusters; ++k) {
            if (at + int64_t(sizeof(SPLICE_SampleCluster)) > metaEnd) return "sample clusters run past the metadata";
            const SPLICE_SampleCluster cl = Read<SPLICE_SampleCluster>(bank + at);
            at += sizeof(SPLICE_SampleCluster);
            if (cl.Num_SampleRefs == 0) return "empty sample cluster";
            if (at + int64_t(sizeof(SPLICE_SampleRef)) * cl.Num_SampleRefs > metaEnd)
                return "sample references run past the metadata";
            if (cl.RandomizationType == kRandomization_Shuffle &&
                !ShuffleStateFits(cl.meRandomizationField, cl.Num_SampleRefs))
                return "bad shuffle state";
            for (int r = 0; r < cl.Num_SampleRefs; ++r) {
                const SPLICE_SampleRef ref = Read<SPLICE_SampleRef>(bank + at);
                at += sizeof(SPLICE_SampleRef);
                if (ref.SampleIndex >= h.NumberOfSamples) return "sample reference names a missing sample";
                if (ref.Priority > KI_MAX_PRIORITY) return "sample priority above 29";
                // GenerateRandomVolume divides by this value, so zero is refused here.
                if (!(ref.RND_Vol != 0.0f)) return "sample with no volume range";
            }
        }
    }

    // Both offsets count from the start of the sample data, not of the bank. A sample must start
    // before the end of the block, while a seek table offset may equal it.
    const int64_t room = total - sampleBase;
    for (int i = 0; i < h.NumberOfSamples; ++i) {
        const TableOfContentsEntry e = Read<TableOfContentsEntry>(bank + tableStart + sizeof(e) * i);
        if (e.mOffsetOfSampleData < 0 || e.mOffsetOfSampleData >= room) return "sample outside the bank";
        if (e.mOffsetOfSeekTable < 0 || e.mOffsetOfSeekTable > room) return "seek table outside the bank";
    }
    return nullptr;
}

}}}  // namespace zyl::Audio::Splicer
