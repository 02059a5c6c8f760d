// The track streamer's loading: the phases, section memory, the queued reads
// of the stream file and the activation of the sections read.
#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "core/memory/MemCategory.h"
#include "core/memory/XAllocator.h"
#include "host/os/OSReport.h"
#include "main/BlockingTask.h"
#include "main/ChunkLoaders.h"
#include "main/MainLoop.h"
#include "main/ResourceFile.h"
#include "platform/gamefile/QueuedFile.h"
#include "render/SkyDome.h"
#include "render/TextureAux.h"
#include "render/eRenderSync.h"
#include "render/eSolid.h"
#include "world/ScenerySectionNumbers.h"
#include "world/TrackStreamer.h"
#include "world/WGridMaker.h"

namespace {

// Moves sections through UNLOADED, ALLOCATED, LOADING, LOADED and ACTIVATED, and back again.
// HandleLoading drives it by alternating an allocating phase, which gives sections memory, with a
// reading phase, which queues reads and waits for them, first for textures, then geometry, then
// the rest. Reads end in SectionLoadedCallback, which activates sections still visible or returns
// failed ones to UNLOADED. The three section counters must change together with the statuses,
// because the phase changes and the waiting loops rely on NumSectionsLoading reaching zero.
// Unloading goes the other way: unload the chunks, wait for the drawing if needed, then free the
// block.
constexpr unsigned int kSectionAlignment = 128;
constexpr int kMaxReadsOutstanding = 999;
constexpr int kMaxAllocationsPerCall = 99999;

// Section blocks are both allocated and freed through this one allocator; the two must stay
// paired.
Qx::Allocator::ICoreAllocator* WorldStreamAllocator()
{
    return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_WorldStream);
}

bool IsFixedSection(int number)
{
    return number == 2500 || number == 2400 || number == 2300 || number == 2100 || number == 2600;
}

// Whether an allocating phase takes the section: the fixed sections always,
// else texture sections first, then geometry, then all.
bool AllocatesInPhase(eLoadingPhase phase, int number)
{
    if (IsFixedSection(number)) return true;
    // Turns a letter index counted from 1 into a character: 25 gives 'Y', 23 gives 'W'.
    const char letter = static_cast<char>('A' + GetScenerySectionLetter(number) - 1);
    if (phase == ALLOCATING_TEXTURE_SECTIONS) return letter == 'Y' || letter == 'W';
    if (phase == ALLOCATING_GEOMETRY_SECTIONS) return letter == 'X' || letter == 'U';
    return phase == ALLOCATING_REGULAR_SECTIONS;
}

bool IsReadingPhase(eLoadingPhase phase)
{
    return phase == LOADING_TEXTURE_SECTIONS || phase == LOADING_GEOMETRY_SECTIONS || phase == LOADING_REGULAR_SECTIONS;
}

}  // namespace

// While textures or geometry are being allocated or read, the queue's minimum priority is raised
// to the default; idle and the regular read lower it to 0 again. FinishedLoading can therefore set
// LOADING_IDLE directly, as HandleLoading calls it from the regular read.
void TrackStreamer::SetLoadingPhase(eLoadingPhase phase)
{
    LoadingPhase = phase;
    const bool any = phase == LOADING_IDLE || phase == LOADING_REGULAR_SECTIONS;
    SetQueuedFileMinPriority(any ? 0 : QueuedFileDefaultPriority);
}

// Runs one step per service call. With nothing to load, starting from ALLOCATING_TEXTURE_SECTIONS,
// the first call goes through phases 1 and 2 and stops at 3, the second stops at 5, and the third
// finishes.
void TrackStreamer::HandleLoading()
{
    // The skip is good for one call only.
    if (SkipNextHandleLoad) {
        SkipNextHandleLoad = false;
        return;
    }
    if (LoadingPhase == LOADING_IDLE) return;
    if (IsReadingPhase(LoadingPhase)) {
        StartLoadingSections();
        // Reads are still on their way; the phase may not change until their callbacks have
        // brought the count to zero.
        if (NumSectionsLoading != 0) return;
        // The last allocation stopped at its limit, so go back to the allocating phase before this
        // one, for example from 4 to 3, and take the sections that are left.
        if (CurrentZoneAllocatedButIncomplete) {
            SetLoadingPhase(static_cast<eLoadingPhase>(LoadingPhase - 1));
        } else if (LoadingPhase == LOADING_REGULAR_SECTIONS) {
            FinishedLoading();
        } else {
            SetLoadingPhase(static_cast<eLoadingPhase>(LoadingPhase + 1));
        }
        return;
    }
    if (NumSectionsLoading > 0) return;
    if (NumSectionsLoading != 0) bAssertFail("NumSectionsLoading == 0");
    // Post-load fixups stay off while blocks are freed and allocated, and are enabled again before
    // reading starts.
    PostLoadFixupDisabled = true;
    // Blocks allocated earlier whose reads were never queued are given back first, so that the
    // allocation below starts from the current section list.
    FreeSectionMemory();
    int amount = 0;
    AllocateSectionMemory(&amount);
    PostLoadFixupDisabled = false;
    SetLoadingPhase(static_cast<eLoadingPhase>(LoadingPhase + 1));
    // Starts the reads in the same call. The phase is now a reading one, and that branch does not
    // call back here, so the recursion is one level deep.
    HandleLoading();
}

int TrackStreamer::AllocateSectionMemory(int* amount_out)
{
    // A region whose stream file failed reads nothing more until it opens again.
    if (HasLoadFailed()) {
        *amount_out = 0;
        // The phases still run to their end with nothing allocated, so the loading can finish
        // after a failure.
        return 0;
    }
    int amount = 0;
    int allocations = 0;
    // Bundles go first, so that their members are already ALLOCATED when the loop over single
    // sections below reaches them and passes them by.
    if (LoadingPhase == ALLOCATING_REGULAR_SECTIONS) {
        for (TrackStreamingDiscBundle* bundle = pDiscBundleSections; bundle != nullptr && bundle < pLastDiscBundleSection;
             bundle = bundle->GetNext()) {
            // A bundle is worth reading only if every member is needed and none is in memory yet.
            // If one of three is already LOADED, the bundle is skipped and the other two are
            // picked up singly below.
            bool all_need_loading = bundle->NumMembers > 0;
            for (int i = 0; i < bundle->NumMembers && all_need_loading; ++i) {
                const TrackStreamingSection* member = bundle->Members[i].pSection;
                all_need_loading = member->CurrentlyVisible != 0 && member->Status == TrackStreamingSection::UNLOADED;
            }
            if (!all_need_loading) continue;
            for (int i = 0; i < bundle->NumMembers; ++i) {
                TrackStreamingSection* member = bundle->Members[i].pSection;
                member->pMemory = WorldStreamAllocator()->Alloc(static_cast<size_t>(member->Size), bundle->SectionName,
                                                                MEM_TEMP, kSectionAlignment, 0);
                if (member->pDiscBundle != nullptr) bAssertFail("!section->pDiscBundle");
                // This link makes StartLoadingSections read the member through its bundle; it
                // lasts until the read completes or the block is freed.
                member->pDiscBundle = bundle;
                member->Status = TrackStreamingSection::ALLOCATED;
                ++allocations;
            }
            // Counts the bundle's size in the file, whereas single sections below add their size
            // in memory.
            amount += bundle->FileSize;
        }
    }
    for (int i = 0; i < NumCurrentStreamingSections; ++i) {
        TrackStreamingSection* section = CurrentStreamingSections[i];
        if (section->Status != TrackStreamingSection::UNLOADED) continue;
        if (!AllocatesInPhase(LoadingPhase, section->SectionNumber)) continue;
        // On this early return amount_out is not written, so the caller must have set it
        // beforehand, as HandleLoading does.
        if (allocations > kMaxAllocationsPerCall) {
            CurrentZoneAllocatedButIncomplete = true;
            return 0;
        }
        section->pMemory = WorldStreamAllocator()->Alloc(static_cast<size_t>(section->Size), section->SectionName,
                                                         MEM_PERM, kSectionAlignment, 0);
        section->Status = TrackStreamingSection::ALLOCATED;
        amount += section->Size;
        ++allocations;
    }
    CurrentZoneAllocatedButIncomplete = false;
    *amount_out = amount;
    return 0;
}

// Leaves the counters alone: a caller giving up a loaded or loading section must adjust them
// itself. Free is passed Size, the amount that was allocated, not LoadedSize, which activation may
// have reduced.
void TrackStreamer::FreeSectionBlock(TrackStreamingSection* section)
{
    if (section->pMemory != nullptr) WorldStreamAllocator()->Free(section->pMemory, static_cast<size_t>(section->Size));
    section->pMemory = nullptr;
    section->pDiscBundle = nullptr;
    section->Status = TrackStreamingSection::UNLOADED;
}

// Touches only ALLOCATED sections. A LOADING one has a read queued into its block, and LOADED or
// ACTIVATED ones must go through UnloadSection.
void TrackStreamer::FreeSectionMemory()
{
    for (int i = 0; i < NumTrackStreamingSections; ++i)
        if (pTrackStreamingSections[i].Status == TrackStreamingSection::ALLOCATED)
            FreeSectionBlock(&pTrackStreamingSections[i]);
}

// Queues reads until no listed section is ALLOCATED or the outstanding limit is reached. Each pass
// scans the list afresh, since starting a bundle changes the status of several sections at once.
void TrackStreamer::StartLoadingSections()
{
    while (NumSectionsLoading < kMaxReadsOutstanding) {
        TrackStreamingSection* best = nullptr;
        int best_key = 0;
        for (int i = 0; i < NumCurrentStreamingSections; ++i) {
            TrackStreamingSection* section = CurrentStreamingSections[i];
            // A section read while it was not visible stayed LOADED; now that it is listed again,
            // it only needs activating, not another read.
            if (section->Status == TrackStreamingSection::LOADED) ActivateSection(section);
            if (section->Status != TrackStreamingSection::ALLOCATED) continue;
            // The lowest key is read first, and on equal keys the earlier entry in the list wins.
            // With priorities of 0 and up, the -1 puts bundle members ahead: keys 3, -1 and 0 are
            // taken as -1, 0, 3.
            const int key = section->pDiscBundle != nullptr ? -1 : section->LoadingPriority;
            if (best == nullptr || key < best_key) {
                best = section;
                best_key = key;
            }
        }
        if (best == nullptr) return;
        if (best->pDiscBundle != nullptr)
            LoadDiscBundle(best->pDiscBundle);
        else
            LoadSection(best);
    }
}

void TrackStreamer::LoadSection(TrackStreamingSection* section)
{
    bAssert(section->Status == TrackStreamingSection::ALLOCATED);
    if (section->FileType < 0 || section->FileType >= NUM_TRACK_STREAMING_FILE_TYPES) {
        bAssertFail("section->FileType < NUM_TRACK_STREAMING_FILE_TYPES");
        return;
    }
    // Count and status are set before the read is queued, because the callback asserts LOADING and
    // takes one off the count.
    NumSectionsLoading++;
    section->Status = TrackStreamingSection::LOADING;
    QueuedFileParams params;
    int bytes = section->Size;
    // Differing sizes are what marks a section as compressed. The queue is then asked for
    // CompressedSize bytes of the file and told the unpacked size; with equal sizes params keeps
    // its defaults.
    if (section->CompressedSize != section->Size) {
        params.Compressed = true;
        params.UncompressedSize = section->Size;
        bytes = section->CompressedSize;
    }
    AddQueuedFile(section->pMemory, StreamFilenames[section->FileType], section->FileOffset, bytes,
                  SectionLoadedCallback, section, &params);
}

// The members lie back to back in the file and are read together: each into
// its own block, as queued reads of one file range that the queue merges
// into one disc access.
void TrackStreamer::LoadDiscBundle(TrackStreamingDiscBundle* bundle)
{
    for (int i = 0; i < bundle->NumMembers; ++i) {
        TrackStreamingSection* member = bundle->Members[i].pSection;
        bAssert(member->Status == TrackStreamingSection::ALLOCATED && member->pDiscBundle == bundle);
        member->Status = TrackStreamingSection::LOADING;
    }
    // Each member finishes through its own callback, so the count rises by the number of members,
    // not by one.
    NumSectionsLoading += bundle->NumMembers;
    for (int i = 0; i < bundle->NumMembers; ++i) {
        TrackStreamingSection* member = bundle->Members[i].pSection;
        // A member's place in the file is relative to its bundle: a bundle at 4096 with a member
        // at 512 reads from 4608.
        AddQueuedFile(member->pMemory, StreamFilenames[TRACK_STREAMING_FILE_REGION],
                      bundle->FileOffset + bundle->Members[i].FileOffset, member->Size, SectionLoadedCallback, member,
                      nullptr);
    }
}

void TrackStreamer::SectionLoadedCallback(void* param, int error_status)
{
    TrackStreamer& ts = TheTrackStreamer;
    TrackStreamingSection* section = static_cast<TrackStreamingSection*>(param);
    bAssert(section->Status == TrackStreamingSection::LOADING);
    // The link has done its work. It must be cleared, or the next bundled allocation of this
    // section would trip the assertion in AllocateSectionMemory.
    section->pDiscBundle = nullptr;
    // Taken off before the error test, so that a failed read also lets the waiting loops and the
    // phase change go on.
    ts.NumSectionsLoading--;
    if (error_status != 0) {
        ts.ReportLoadFailure(section, error_status);
        return;
    }
    section->Status = TrackStreamingSection::LOADED;
    section->LoadedSize = section->Size;
    ts.NumSectionsLoaded++;
    // The players may have moved on during the read; a section nobody needs any more stays LOADED
    // without its chunks being handed out.
    if (section->CurrentlyVisible != 0) ts.ActivateSection(section);
    for (int p = 0; p < MAX_TRACK_STREAMING_POSITIONS; ++p) {
        // One section can serve several views: a CurrentlyVisible of 5 (bits 0 and 2) credits
        // positions 0 and 2 with its full Size.
        if ((section->CurrentlyVisible & (1 << p)) == 0) continue;
        ts.StreamingPositionEntries[p].NumSectionsLoaded++;
        ts.StreamingPositionEntries[p].AmountLoaded += section->Size;
    }
    ts.CalculateLoadingBacklog();
    // The block came from the disc: what the processor has of it goes out of
    // the data cache (after an activation the block has shrunk to LoadedSize).
    DCStoreRange(section->pMemory, static_cast<u32>(section->LoadedSize));
}

namespace {
// The stream file a section comes from (the region's when its type is out of range).
const char* SectionFile(const TrackStreamer& streamer, const TrackStreamingSection* section)
{
    const int type = section->FileType;
    return streamer.StreamFilenames[type >= 0 && type < NUM_TRACK_STREAMING_FILE_TYPES ? type
                                                                                       : TRACK_STREAMING_FILE_REGION];
}
}  // namespace

// A stream file that cannot be read (missing, cut short) is outside input:
// the section goes back to UNLOADED, the failure is reported with the file and
// section, and the game flow ends the region load.
void TrackStreamer::ReportLoadFailure(TrackStreamingSection* section, int error_status)
{
    const char* file = SectionFile(*this, section);
    // SectionName has room for 8 characters and may lack a terminator, hence the bounded %.8s.
    OSReport("Track streaming: cannot read section %.8s (%d) from %s (status %d)\n", section->SectionName,
             section->SectionNumber, file, error_status);
    // Later failures are printed too, but only the first is kept for the game flow.
    if (!HasLoadFailed()) {
        std::snprintf(LoadFailedFile, sizeof(LoadFailedFile), "%s", file);
        std::snprintf(LoadFailedSection, sizeof(LoadFailedSection), "%.8s", section->SectionName);
        // HasLoadFailed tests the first character of this text, so a nameless section must still
        // leave something here: section 1204 gives "#1204".
        if (LoadFailedSection[0] == '\0') std::snprintf(LoadFailedSection, sizeof(LoadFailedSection), "#%d", section->SectionNumber);
    }
    FreeSectionBlock(section);
}

// NumSectionsLoaded does not change, as an activated section still counts as loaded: after one
// read and activation both counters stand at 1.
void TrackStreamer::ActivateSection(TrackStreamingSection* section)
{
    bAssert(section->Status == TrackStreamingSection::LOADED);
    NumSectionsActivated++;
    // A section may bring solids and textures another section holds too.
    ++AllowDuplicateSolids;
    const int texture_warning = DuplicateTextureWarningEnabled;
    // The previous warning setting is saved and put back, so that the warning is silenced only for
    // this section's chunks.
    SetDuplicateTextureWarning(0);
    // The chunks' data errors name the stream file the section came in.
    LoadTempPermChunks(reinterpret_cast<bChunk**>(&section->pMemory), &section->LoadedSize, 0x80,
                       SectionFile(*this, section));
    --AllowDuplicateSolids;
    SetDuplicateTextureWarning(texture_warning);
    // The status is set before the callbacks are told, so they see the section as ACTIVATED.
    section->Status = TrackStreamingSection::ACTIVATED;
    NotifySectionActivation(section->SectionNumber, true);
}

void TrackStreamer::UnactivateSection(TrackStreamingSection* section)
{
    bAssert(section->Status == TrackStreamingSection::ACTIVATED);
    // The block stays until UnloadSection, which waits for the drawing before it frees it.
    ++WaitUntilRenderingDoneDisabled;
    // The frame is recorded so that WillUnloadBlock can tell whether this frame's drawing may
    // still use the block.
    section->UnactivatedFrameCount = static_cast<unsigned int>(RealLoopCounter);
    UnloadChunks(static_cast<bChunk*>(section->pMemory), section->LoadedSize, SectionFile(*this, section));
    --WaitUntilRenderingDoneDisabled;
    NumSectionsActivated--;
    section->Status = TrackStreamingSection::LOADED;
    NotifySectionActivation(section->SectionNumber, false);
}

// True if the section was deactivated in this frame and no wait for the drawing has been done in
// it yet. If two sections are unloaded in frame 500, the first waits and records 500, and the
// second then goes ahead without waiting.
bool TrackStreamer::WillUnloadBlock(const TrackStreamingSection* section) const
{
    const unsigned int frame = static_cast<unsigned int>(RealLoopCounter);
    return section->UnactivatedFrameCount == frame && LastWaitUntilRenderingDoneFrameCount != frame;
}

// An ACTIVATED section falls through both tests, since UnactivateSection leaves it LOADED.
// Sections in the other states are left untouched.
void TrackStreamer::UnloadSection(TrackStreamingSection* section)
{
    if (section->Status == TrackStreamingSection::ACTIVATED) UnactivateSection(section);
    if (section->Status != TrackStreamingSection::LOADED) return;
    if (WillUnloadBlock(section)) {
        // The frame buffer swap is left out of this wait; the counter is raised only around the
        // call.
        ++WaitForFrameBufferSwapDisabled;
        eWaitUntilRenderingDone();
        --WaitForFrameBufferSwapDisabled;
        LastWaitUntilRenderingDoneFrameCount = static_cast<unsigned int>(RealLoopCounter);
    }
    section->UnactivatedFrameCount = 0;
    FreeSectionBlock(section);
    NumSectionsLoaded--;
}

void TrackStreamer::UnloadEverything()
{
    // Queued reads still write into section blocks, so nothing may be freed before they finish.
    // The callbacks run inside ServiceResourceLoading, and without that call the count would never
    // fall.
    while (NumSectionsLoading > 0) {
        ServiceResourceLoading();
        UpdateCoreLoopFromBlockingTask();
    }
    for (int i = 0; i < NumTrackStreamingSections; ++i) {
        TrackStreamingSection* section = &pTrackStreamingSections[i];
        if (section->Status == TrackStreamingSection::LOADED || section->Status == TrackStreamingSection::ACTIVATED)
            UnloadSection(section);
    }
    // Takes the blocks that were allocated but never read, which the loop above passes over.
    FreeSectionMemory();
    ClearCurrentZones();
}

void TrackStreamer::FinishedLoading()
{
    if (WGridMaker::fgGridMaker != nullptr) {
        bVector3 sim;
        // The start position is taken from streaming position 0 alone and converted from render to
        // simulation coordinates.
        CoordSys::RenderToSim(sim, StreamingPositionEntries[0].Position);
        WGridMaker::fgGridMaker->SetStartPos(UMath::Vector3{sim.x, sim.y, sim.z});
    }
    LoadingPhase = LOADING_IDLE;
    CurrentZoneNonReplayLoad = false;
    CurrentZoneFarLoad = false;
    NotifySkyLoader();
    for (StreamingPositionEntry& entry : StreamingPositionEntries) entry.BeginLoadingTime = 0.0f;
    if (pCallback != nullptr) {
        // The callback is handed on as a delayed resource callback, not called here, and then
        // cleared so that it is delivered once per request.
        SetDelayedResourceCallback(pCallback, CallbackParam, false);
        pCallback = nullptr;
        CallbackParam = nullptr;
    }
}

// Number 0 means there is nothing to activate, and it is what GetSectionToActivate returns. For
// another number, a section being read is waited for, while an UNLOADED or ALLOCATED one is left
// as it is.
void TrackStreamer::HandleSectionActivation()
{
    const int number = GetSectionToActivate();
    if (number == 0) return;
    TrackStreamingSection* section = FindSection(number);
    if (section == nullptr) return;
    while (section->Status == TrackStreamingSection::LOADING) {
        ServiceResourceLoading();
        UpdateCoreLoopFromBlockingTask();
    }
    // The read may already have activated the section in its callback, or failed and left it
    // UNLOADED, so the status is tested again after the wait.
    if (section->Status == TrackStreamingSection::LOADED) ActivateSection(section);
}
