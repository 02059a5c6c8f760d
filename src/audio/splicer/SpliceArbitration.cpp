// The voice arbitration: samples due to start wait in the queue and are
// started once a frame into the 20 active entries, highest priority first,
// culling the lowest when more want to sound than there are voices.
#include "audio/splicer/Splice.h"
#include "audio/splicer/SpliceManager.h"

namespace zyl { namespace Audio { namespace Splicer {

namespace {
// Highest priority first; equal priorities in no particular order.
void SortByPriority(SpliceSamplePair* pairs, int lo, int hi)
{
    while (lo < hi) {
        // Copied by value, since the swaps below may move the entry it came from.
        const uint8_t pivot = pairs[(lo + hi) / 2].mPriority;
        int i = lo, j = hi;
        while (i <= j) {
            while (pairs[i].mPriority > pivot) ++i;
            while (pairs[j].mPriority < pivot) --j;
            // Entries equal to the pivot are swapped too, which moves both indexes on and lets the
            // loop end.
            if (i <= j) {
                const SpliceSamplePair t = pairs[i];
                pairs[i] = pairs[j];
                pairs[j] = t;
                ++i, --j;
            }
        }
        // Recurses into the smaller part and loops on the larger, so the depth grows only with the
        // logarithm of the entry count.
        if (j - lo < hi - i) {
            SortByPriority(pairs, lo, j);
            lo = i;
        } else {
            SortByPriority(pairs, i, hi);
            hi = j;
        }
    }
}
}  // namespace

// Returns false when the queue is full; the sample has then been culled instead of queued, and its
// priority is not compared with those waiting.
bool SpliceManager::AddQueuedSample(SpliceSamplePair& pair)
{
    if (mbLockTable) Assert("Active or Queued tables are locked. We shouldn't be in this condition");
    if (pair.mpSpliceSample->GetState() != E_WAITING_TO_BE_QUEUED)
        Assert("lQueuedSample.mpSpliceSample->GetState() == E_WAITING_TO_BE_QUEUED");
    if (miNumberOfQueuedSamples >= KI_QUEUED_SAMPLES) {
        // The lock marks the tables as fixed while Cull runs: adding or removing an entry
        // meanwhile raises an assert.
        mbLockTable = true;
        const bool culled = pair.mpSpliceSample->Cull();
        mbLockTable = false;
        if (!culled) Assert("At this stage, there should be no reason why the culling would fail. Its critical that it doesn't");
        return false;
    }
    maQueuedSamples[miNumberOfQueuedSamples++] = pair;
    pair.mpSpliceSample->SetState(E_QUEUED);
    return true;
}

// Starts the voice and copies the pair into the first empty entry from firstSlot on. The caller
// has to make sure that there is one.
void SpliceManager::AddToActivelyPlaying(SpliceSamplePair& pair, int firstSlot)
{
    if (mbLockTable) Assert("Active or Queued tables are locked. We shouldn't be in this condition");
    if (!(miNumberOfActiveSamples < KI_PLAYING_VOICES)) Assert("miNumberOfActiveSamples < KI_PLAYING_VOICES");
    pair.mpSpliceSample->StartVoice(pair.mpSplice->mPlayParams, pair.mUpdateParams);
    for (int i = firstSlot; i < KI_PLAYING_VOICES; ++i) {
        if (maActiveSamples[i].mPriority != KI_EMPTY_PRIORITY) continue;
        maActiveSamples[i] = pair;
        ++miNumberOfActiveSamples;
        return;
    }
    Assert("Failed to find free entry");
}

// Frees the entry here, as the culled sample may not touch the locked tables itself. The count
// drops with it, which makes room for the AddToActivelyPlaying that follows.
void SpliceManager::CullActive(int entry)
{
    mbLockTable = true;
    maActiveSamples[entry].mpSpliceSample->Cull();
    mbLockTable = false;
    maActiveSamples[entry].Clear();
    --miNumberOfActiveSamples;
}

void SpliceManager::ProcessQueued()
{
    const int q = miNumberOfQueuedSamples;
    if (q == 0) return;
    // When all fit, priority does not matter and the queue starts in its own order: 5 queued and
    // 15 active fill the 20 entries.
    if (q + miNumberOfActiveSamples <= KI_PLAYING_VOICES) {
        for (int i = 0; i < q; ++i) AddToActivelyPlaying(maQueuedSamples[i], 0);
    } else {
        SortByPriority(maQueuedSamples, 0, q - 1);
        int next = 0;
        // Taken once, because the active count grows in the loop. More are queued than there are
        // free entries here, so next stays inside the queue.
        const int free = KI_PLAYING_VOICES - miNumberOfActiveSamples;
        for (; next < free; ++next) AddToActivelyPlaying(maQueuedSamples[next], 0);
        if (miNumberOfActiveSamples != KI_PLAYING_VOICES) Assert("miNumberOfActiveSamples == KI_PLAYING_VOICES");
        // Sorted only now that the table is full, so no empty entry takes part.
        SortByPriority(maActiveSamples, 0, KI_PLAYING_VOICES - 1);
        // The entry of highest priority is never replaced in this pass.
        for (int a = KI_PLAYING_VOICES - 1; a >= 1 && next < q; --a, ++next) {
            // A queued sample has to be strictly higher to replace one that sounds. With 30, 20
            // and 10 at the table's end and 40, 20 and 5 queued, 40 replaces 10, then 20 meets 20
            // and the pass stops. As both lists are sorted, no later pair could succeed.
            if (maActiveSamples[a].mPriority >= maQueuedSamples[next].mPriority) break;
            CullActive(a);
            // The search starts at the entry just cleared, so the new sample lands there, behind
            // the entries still to be compared.
            AddToActivelyPlaying(maQueuedSamples[next], a);
        }
        // Whatever found no voice is culled now and does not wait for the next frame.
        for (; next < q; ++next) {
            mbLockTable = true;
            maQueuedSamples[next].mpSpliceSample->Cull();
            mbLockTable = false;
        }
        if (miNumberOfActiveSamples != KI_PLAYING_VOICES)
            Assert("We should only be at this code point if we've maxed out the number of playable samples");
    }
    // The active table holds copies of the pairs, so clearing the queue does not disturb the
    // voices just started.
    for (int i = 0; i < q; ++i) maQueuedSamples[i].Clear();
    miNumberOfQueuedSamples = 0;
}

// Looks in the active table first, then in the queue. A sample found in neither raises an assert.
void SpliceManager::RemoveEntry(SpliceSample* sample)
{
    if (mbLockTable) Assert("Active or Queued tables are locked. We shouldn't be in this condition");
    for (int i = 0; i < KI_PLAYING_VOICES; ++i) {
        if (maActiveSamples[i].mPriority == KI_EMPTY_PRIORITY || maActiveSamples[i].mpSpliceSample != sample) continue;
        // Leaves a gap in the table, which is why a new entry is placed by searching for an empty
        // one and not by the count.
        maActiveSamples[i].Clear();
        --miNumberOfActiveSamples;
        return;
    }
    for (int i = 0; i < miNumberOfQueuedSamples; ++i) {
        if (maQueuedSamples[i].mpSpliceSample != sample) continue;
        // The queue has to stay without gaps, since its count marks both its end and the next
        // place to write. Removing the second of four moves the last two down.
        for (int j = i + 1; j < miNumberOfQueuedSamples; ++j) maQueuedSamples[j - 1] = maQueuedSamples[j];
        maQueuedSamples[--miNumberOfQueuedSamples].Clear();
        return;
    }
    Assert("Did not find thie SpliceSample in the list");
}

// Destroys the splices of one slot that still have samples queued or active. The slot's container
// is expected to be locked already.
void SpliceManager::PurgeSplices(signed char lType)
{
    if (!(lType >= 0 && lType < KI_MAX_NUM_SPLICE_TYPE)) {
        Assert("lType >= 0 && lType < KI_MAX_NUM_SPLICE_TYPE");
        return;
    }
    if (!mSplicesContainers[int(lType)].IsLocked()) Assert("mSplicesContainers[lType].IsLocked()");
    // Destroy clears mpData, so a destroyed splice no longer matches and the scans come to an end.
    auto fromSlot = [lType](const SpliceSamplePair& p) {
        return p.mpSplice && p.mpSplice->mpData && p.mpSplice->mpData->eSpliceType == lType;
    };
    // Destroying a splice changes the tables, so each scan starts again.
    for (bool found = true; found;) {
        found = false;
        for (int i = 0; i < miNumberOfQueuedSamples && !found; ++i)
            if (fromSlot(maQueuedSamples[i])) maQueuedSamples[i].mpSplice->Destroy(), found = true;
    }
    for (bool found = true; found;) {
        found = false;
        // The whole table is searched, as active entries may have gaps between them; empty ones
        // are passed over before their splice is looked at.
        for (int i = 0; i < KI_PLAYING_VOICES && !found; ++i)
            if (maActiveSamples[i].mPriority != KI_EMPTY_PRIORITY && fromSlot(maActiveSamples[i]))
                maActiveSamples[i].mpSplice->Destroy(), found = true;
    }
}

}}}  // namespace zyl::Audio::Splicer
