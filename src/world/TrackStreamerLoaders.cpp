// The streaming tables of a region bundle: the sections of the stream file,
// the disc bundles that read sections together, the file sizes and the
// barriers. The tables are used in place in the bundle's memory. A table that
// does not fit its chunk, or that points outside the stream file's sizes it
// declares, is refused with a message and nothing of it is used.
#include <cstring>
#include <initializer_list>

#include "core/Korb.hpp"
#include "core/DataError.h"
#include "host/os/OSReport.h"
#include "world/TrackChunkByteOrder.h"
#include "world/TrackChunkLoaders.h"
#include "world/TrackStreamer.h"

namespace {

// Converts the streaming tables to the running machine's byte order where they lie and points the
// streamer at them, so the chunk memory must stay in place while the streamer uses it. Loader
// picks the table by chunk ID, and the section and disc bundle tables must pass a check before
// their addresses are stored. Bundle members are resolved through FindSection, so the section
// table has to be loaded before the disc bundles. Unloader compares the stored address with the
// chunk for those two tables, so a refused chunk cannot tear down a table in use.
int RefuseStreaming(const bChunk* chunk, const char* why)
{
    OSReport("%s: Track streaming: chunk 0x%08x refused: %s\n", bDataFileBeingLoadedName(), chunk->GetID(), why);
    return 1;
}

// Converts in place, so it must run once per load. Single-byte fields and the name have no byte
// order and are left alone.
void SwapSection(TrackStreamingSection* s)
{
    TrackChunkSwap16(&s->SectionNumber);
    for (int* word : {&s->Status, &s->FileType, &s->FileOffset, &s->Size, &s->CompressedSize, &s->PermSize,
                      &s->SectionPriority})
        TrackChunkSwap32(word);
    TrackChunkSwap32(&s->Centre.x);
    TrackChunkSwap32(&s->Centre.y);
    TrackChunkSwap32(&s->Radius);
    TrackChunkSwap32(&s->Checksum);
}

// Expects fields already swapped. The last test keeps FileOffset + CompressedSize within an int
// without computing the sum: at offset 0x7FFFFFF0 a size of 15 passes and 16 is refused.
bool SectionFits(const TrackStreamingSection& s)
{
    return s.FileType >= 0 && s.FileType < NUM_TRACK_STREAMING_FILE_TYPES && s.FileOffset >= 0 && s.Size > 0 &&
           s.CompressedSize > 0 && s.CompressedSize <= 0x7FFFFFFF - s.FileOffset;
}

// The bundle records tile the chunk and name only sections of the table.
bool DiscBundlesFit(TrackStreamer& ts, bChunk* chunk)
{
    char* p = chunk->GetData();
    char* end = p + chunk->GetSize();
    while (p < end) {
        // NumMembers lies inside the 20-byte header, so the header must fit before the count can
        // be read.
        if (end - p < TrackStreamingDiscBundle::kHeaderSize) return false;
        TrackStreamingDiscBundle* bundle = reinterpret_cast<TrackStreamingDiscBundle*>(p);
        // The count is a signed byte, so zero and negative values are refused here; otherwise the
        // walk could stall or step backwards. Two members make a record of 20 + 2 * 8 = 36 bytes.
        if (bundle->NumMembers < 1 || end - p < bundle->GetRecordSize()) return false;
        // TrackChunkValue yields the converted value without writing to the record, so Loader can
        // still swap the data itself afterwards.
        const int offset = TrackChunkValue(bundle->FileOffset);
        const int size = TrackChunkValue(bundle->FileSize);
        if (offset < 0 || size <= 0 || size > 0x7FFFFFFF - offset) return false;
        for (int i = 0; i < bundle->NumMembers; ++i) {
            const TrackStreamingDiscBundle::Member& m = bundle->Members[i];
            TrackStreamingSection* section = ts.FindSection(TrackChunkValue(m.SectionNumber));
            const int member_offset = TrackChunkValue(m.FileOffset);
            // In a bundle of 1000 bytes, a member at offset 600 may have a Size of at most 400.
            // Subtracting from size, rather than adding to the offset, avoids overflow.
            if (section == nullptr || section->pDiscBundle != nullptr || member_offset < 0 ||
                section->Size > size - member_offset)
                return false;
        }
        p += bundle->GetRecordSize();
    }
    return true;
}

}  // namespace

// Returns 1 for the four chunk types it claims, even when the table is refused, and 0 for other
// chunks.
int TrackStreamer::Loader(bChunk* chunk)
{
    const unsigned int id = chunk->GetID();
    if (id == BCHUNK_TRACK_STREAMING_SECTIONS) {
        // CurrentStreamingSections holds pointers into the section table, so the table must not be
        // replaced while that list has entries.
        bAssert(NumCurrentStreamingSections == 0);
        // A tail shorter than one 84-byte record is not counted: 200 bytes give 2 sections.
        const unsigned int count = static_cast<unsigned int>(chunk->GetSize()) / sizeof(TrackStreamingSection);
        TrackStreamingSection* sections = reinterpret_cast<TrackStreamingSection*>(chunk->GetData());
        for (unsigned int i = 0; i < count; ++i) SwapSection(&sections[i]);
        for (unsigned int i = 0; i < count; ++i) {
            TrackStreamingSection& s = sections[i];
            if (!SectionFits(s)) return RefuseStreaming(chunk, "a section lies outside its file");
            // The run-time fields arrive holding file bytes. They must be reset before use:
            // FreeSectionBlock, for one, frees whatever non-null pMemory it finds.
            s.Status = TrackStreamingSection::UNLOADED;
            s.WasRendered = 0;
            s.CurrentlyVisible = 0;
            s.UnactivatedFrameCount = 0;
            s.LoadingPriority = 0;
            s.pMemory = nullptr;
            s.pDiscBundle = nullptr;
            s.LoadedSize = 0;
            s.pBoundary = nullptr;
        }
        pTrackStreamingSections = sections;
        NumTrackStreamingSections = static_cast<int>(count);
        return 1;
    }
    if (id == BCHUNK_TRACK_STREAMING_DISC_BUNDLES) {
        // The whole chunk is checked before the first swap, so a refusal never leaves it half
        // converted.
        if (!DiscBundlesFit(*this, chunk))
            return RefuseStreaming(chunk, "a disc bundle does not fit its chunk or its sections");
        char* p = chunk->GetData();
        char* end = p + chunk->GetSize();
        while (p < end) {
            TrackStreamingDiscBundle* bundle = reinterpret_cast<TrackStreamingDiscBundle*>(p);
            TrackChunkSwap32(&bundle->FileOffset);
            TrackChunkSwap32(&bundle->FileSize);
            for (int i = 0; i < bundle->NumMembers; ++i) {
                TrackStreamingDiscBundle::Member& m = bundle->Members[i];
                TrackChunkSwap16(&m.SectionNumber);
                TrackChunkSwap16(&m.FileOffset);
                // The lookup needs the swapped number, and the pointer overwrites the member's
                // last four bytes in the chunk.
                m.pSection = FindSection(m.SectionNumber);
                bAssert(m.pSection != nullptr);
            }
            p += bundle->GetRecordSize();
        }
        pDiscBundleSections = reinterpret_cast<TrackStreamingDiscBundle*>(chunk->GetData());
        // This is one past the last record and is only compared against, never read as a bundle.
        // An empty chunk makes both pointers equal, so walks end at once.
        pLastDiscBundleSection = reinterpret_cast<TrackStreamingDiscBundle*>(end);
        return 1;
    }
    if (id == BCHUNK_TRACK_STREAMING_INFO) {
        if (chunk->GetSize() < static_cast<int>(sizeof(TrackStreamingInfo))) return RefuseStreaming(chunk, "too short");
        pInfo = reinterpret_cast<TrackStreamingInfo*>(chunk->GetData());
        for (int& size : pInfo->FileSize) TrackChunkSwap32(&size);
        return 1;
    }
    if (id == BCHUNK_TRACK_STREAMING_BARRIERS) {
        NumBarriers = chunk->GetSize() / static_cast<int>(sizeof(TrackStreamingBarrier));
        pBarriers = reinterpret_cast<TrackStreamingBarrier*>(chunk->GetData());
        for (int i = 0; i < NumBarriers; ++i)
            for (bVector2& point : pBarriers[i].Points) TrackChunkSwapVector(&point);
        return 1;
    }
    return 0;
}

int TrackStreamer::Unloader(bChunk* chunk)
{
    const unsigned int id = chunk->GetID();
    if (id == BCHUNK_TRACK_STREAMING_SECTIONS) {
        if (reinterpret_cast<char*>(pTrackStreamingSections) != chunk->GetData()) return 1;  // refused at load
        // Has to run while the table pointer and count are still set, since it walks the table to
        // free each section's memory.
        UnloadEverything();
        bAssert(NumSectionsLoaded == 0);
        pTrackStreamingSections = nullptr;
        NumTrackStreamingSections = 0;
        return 1;
    }
    if (id == BCHUNK_TRACK_STREAMING_DISC_BUNDLES) {
        if (reinterpret_cast<char*>(pDiscBundleSections) != chunk->GetData()) return 1;
        pDiscBundleSections = nullptr;
        pLastDiscBundleSection = nullptr;
        return 1;
    }
    if (id == BCHUNK_TRACK_STREAMING_INFO) {
        pInfo = nullptr;
        return 1;
    }
    if (id == BCHUNK_TRACK_STREAMING_BARRIERS) {
        pBarriers = nullptr;
        NumBarriers = 0;
        return 1;
    }
    return 0;
}

int LoaderTrackStreamer(bChunk* chunk) { return TheTrackStreamer.Loader(chunk); }
int UnloaderTrackStreamer(bChunk* chunk) { return TheTrackStreamer.Unloader(chunk); }
