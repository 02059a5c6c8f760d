// The streaming-table writer: places the sections in the stream file and
// writes the records that find them again.
#include "lib/StreamingTableWriter.h"
#include "lib/AppendBytes.h"

#include <algorithm>
#include <cstring>

#include "lib/ChunkWriter.h"

namespace {

// Returns the first section with this number, or -1. Layout relies on getting the first one to
// detect repeats.
int FindIndex(const std::vector<StreamingTableWriter::Section>& sections, int number)
{
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].number == number) return static_cast<int>(i);
    return -1;
}

using writer::Append;

}  // namespace

// Starts afresh on each call, so it can be run again after more sections are added. After a false
// return the records and the stream file may be partly filled and should not be used.
bool StreamingTableWriter::Layout()
{
    mRecords.assign(mSections.size(), TrackStreamingSection{});
    mStreamFile.clear();
    mBundleChunk.clear();
    std::vector<bool> placed(mSections.size(), false);
    for (size_t i = 0; i < mSections.size(); ++i) {
        const Section& s = mSections[i];
        // For a repeated number FindIndex returns the earlier section, not i, and the layout
        // fails. Empty sections are refused as well.
        if (s.name.size() > 7 || s.data.empty() || FindIndex(mSections, s.number) != static_cast<int>(i)) return false;
        TrackStreamingSection& r = mRecords[i];
        std::memcpy(r.SectionName, s.name.c_str(), s.name.size());
        r.SectionNumber = static_cast<short>(s.number);
        r.FileType = TRACK_STREAMING_FILE_REGION;
        r.Size = static_cast<int>(s.data.size());
        // Equal sizes, since the data is stored uncompressed.
        r.CompressedSize = r.Size;
        r.SectionPriority = s.priority;
        r.Centre = s.centre;
        r.Radius = s.radius;
    }
    auto place = [&](int index) {
        // Rounds the end of the file up to the alignment: after 300 bytes the next section starts
        // at 384. The padding comes before a section, so none follows the last one.
        mStreamFile.resize((mStreamFile.size() + kSectionAlignment - 1) / kSectionAlignment * kSectionAlignment, 0);
        mRecords[index].FileOffset = static_cast<int>(mStreamFile.size());
        const std::vector<unsigned char>& data = mSections[index].data;
        mStreamFile.insert(mStreamFile.end(), data.begin(), data.end());
        placed[index] = true;
    };
    for (const DiscBundle& bundle : mBundles) {
        if (bundle.name.size() > 10 || bundle.members.empty() || bundle.members.size() > 127) return false;
        std::vector<unsigned char> record(TrackStreamingDiscBundle::kHeaderSize, 0);
        int start = -1;
        for (int number : bundle.members) {
            const int index = FindIndex(mSections, number);
            // A section has one place in the file, so naming it in two bundles, or twice in one,
            // fails.
            if (index < 0 || placed[index]) return false;
            place(index);
            if (start < 0) start = mRecords[index].FileOffset;
            const int member_offset = mRecords[index].FileOffset - start;
            // The offset from the bundle's start is stored in a signed 16-bit field. As sections
            // start at multiples of 128, the furthest a member can start is 32640.
            if (member_offset > 0x7FFF) return false;
            Append(record, static_cast<short>(number));
            Append(record, static_cast<short>(member_offset));
            Append(record, static_cast<int>(0));
        }
        const int file_offset = start;
        // Spans from the first member to the end of the last, padding between them included:
        // members of 100 and 50 bytes give offsets 0 and 128 and a size of 178.
        const int file_size = static_cast<int>(mStreamFile.size()) - start;
        std::memcpy(record.data(), &file_offset, 4);
        std::memcpy(record.data() + 4, &file_size, 4);
        std::memcpy(record.data() + 8, bundle.name.c_str(), bundle.name.size());
        // The count sits in the header's byte 19, behind the name that starts at byte 8, and
        // Layout limits it to 127 members.
        record[19] = static_cast<unsigned char>(bundle.members.size());
        mBundleChunk.insert(mBundleChunk.end(), record.begin(), record.end());
    }
    // Sections outside any bundle follow in the order they were added.
    for (size_t i = 0; i < mSections.size(); ++i)
        if (!placed[i]) place(static_cast<int>(i));
    return true;
}

// Writes what the last Layout stored, so sections or bundles added since are missing, whereas
// barriers come straight from AddBarrier. A table without entries is still written, as a chunk of
// size 0.
void StreamingTableWriter::WriteTables(ChunkWriter& writer) const
{
    writer.AddChunk(BCHUNK_TRACK_STREAMING_SECTIONS, mRecords.data(), mRecords.size() * sizeof(TrackStreamingSection));
    TrackStreamingInfo info = {};
    info.FileSize[TRACK_STREAMING_FILE_REGION] = static_cast<int>(mStreamFile.size());
    writer.AddChunk(BCHUNK_TRACK_STREAMING_INFO, &info, sizeof(info));
    writer.AddChunk(BCHUNK_TRACK_STREAMING_BARRIERS, mBarriers.data(), mBarriers.size() * sizeof(TrackStreamingBarrier));
    writer.AddChunk(BCHUNK_TRACK_STREAMING_DISC_BUNDLES, mBundleChunk.data(), mBundleChunk.size());
}
