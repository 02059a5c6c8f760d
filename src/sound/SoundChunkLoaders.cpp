// The older splice data: each splice chunk is followed by the chunk of its
// sample references; the loader swaps both in place and links them.
#include "sound/SoundChunkLoaders.h"

#include "core/Korb.hpp"
#include "core/chunk/bChunkByteOrder.h"

// Walks a BCHUNK_SND_STICHS container two chunks at a time: a splice record, then the array of its
// sample references. Both sizes are checked against the container's end before the payloads are
// touched; then the multi-byte fields are swapped and the splice gets a pointer to its references.
// Nothing is copied, so the splices and their lists live in the chunk's own memory and are usable
// only while it stays loaded.
int GlobalStichSizes = 0;

namespace {
// The payload of a chunk of any id: the reference chunk's id is not fixed.
char* Payload(bChunk* c) { return reinterpret_cast<char*>(c) + 8; }

// Priority and eRollOffType are single bytes and need no swap.
void SwapSampleRef(SND_SampleRef& r)
{
    bChunkSwap32(&r.SampleIndex);
    bChunkSwap16(&r.eSpliceType);
    bChunkSwap16(&r.Volume);
    bChunkSwap16(&r.Pitch);
    bChunkSwap16(&r.Offset);
    bChunkSwap16(&r.Az);
    bChunkSwap16(&r.RND_Vol);
    bChunkSwap16(&r.RND_Pitch);
}
}  // namespace

// Returns 0 only for a foreign id. A malformed container still returns 1, and the pairs linked
// before the error stay linked.
int LoaderSoundStichs(bChunk* chunk)
{
    if (chunk->GetID() != BCHUNK_SND_STICHS) return 0;
    char* end = reinterpret_cast<char*>(chunk->GetLastChunk());
    for (bChunk* c = chunk->GetFirstChunk(); reinterpret_cast<char*>(c) < end;) {
        // A chunk header takes 8 bytes; with fewer left, even the id and size cannot be read.
        if (end - reinterpret_cast<char*>(c) < 8) {
            bReleasePrintf("SND ERROR: splice chunk pair runs past its container\n");
            return 1;
        }
        if (c->GetID() != BCHUNK_SND_STICHDATA) {
            bReleasePrintf("SND ERROR: First Chunk should be a BCHUNK_SND_STICHDATA chunk\n");
            return 1;
        }
        // Both chunks of the pair must lie inside the container.
        if (c->GetSize() < int(sizeof(SND_Splice)) || c->GetSize() > end - Payload(c) - 8) {
            bReleasePrintf("SND ERROR: splice chunk pair runs past its container\n");
            return 1;
        }
        bChunk* refs = c->GetNext();
        if (refs->GetSize() < 0 || refs->GetSize() > end - Payload(refs)) {
            bReleasePrintf("SND ERROR: splice chunk pair runs past its container\n");
            return 1;
        }
        auto* splice = reinterpret_cast<SND_Splice*>(Payload(c));
        bChunk* next = refs->GetNext();
        bAssertMsg(splice->Num_SampleRefs <= Splicer_Deprecated::MAX_NUM_SAMPLES_PER_SPLICE, "%s",
                   "NewSplice->Num_SampleRefs <= Splicer_Deprecated::MAX_NUM_SAMPLES_PER_SPLICE");
        // A count of 18 needs 18 * 20 = 360 bytes. A splice that claims more than its chunk holds
        // is skipped unswapped and unlinked, and the walk goes on with the next pair.
        if (int(sizeof(SND_SampleRef)) * splice->Num_SampleRefs > refs->GetSize()) {
            bReleasePrintf("SND ERROR: splice 0x%08X has more sample references than its chunk holds\n",
                           splice->NameHash);
            c = next;
            continue;
        }
        bChunkSwap32(&splice->NameHash);
        bChunkSwap16(&splice->Volume);
        bChunkSwap16(&splice->SpliceIndex);
        bChunkSwap16(&splice->RND_Pitch);
        bChunkSwap16(&splice->RND_Vol);
        splice->pSampleRefList = reinterpret_cast<SND_SampleRef*>(Payload(refs));
        for (int i = 0; i < splice->Num_SampleRefs; ++i) {
            GlobalStichSizes += int(sizeof(SND_SampleRef));
            SwapSampleRef(splice->pSampleRefList[i]);
        }
        c = next;
    }
    return 1;
}

int UnloaderSoundStichs(bChunk* chunk) { return chunk->GetID() == BCHUNK_SND_STICHS; }
