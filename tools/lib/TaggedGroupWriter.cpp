// Tagged group image writer: lays records out breadth-first and fills in their embedded offsets.
#include "TaggedGroupWriter.h"

#include <cstring>

#include "ChunkWriter.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"

// The root takes index 0, which is what kRoot stands for.
TaggedGroupWriter::TaggedGroupWriter(u32 rootTag, bool indexed)
{
    mGroups.push_back(Group{rootTag, indexed, false, false, false, {}, {}});
}

// The handle is the index into mGroups; groups are only appended, so it stays valid. Each group
// gets exactly one parent here, so Build reaches it once.
int TaggedGroupWriter::AddGroup(int parent, u32 tag, bool indexed)
{
    mGroups.push_back(Group{tag, indexed, false, false, false, {}, {}});
    const int handle = static_cast<int>(mGroups.size()) - 1;
    // The parent is looked up after the push, which may move the groups in memory.
    mGroups[parent].groups.push_back(handle);
    return handle;
}

int TaggedGroupWriter::AddData(int group, u32 tag, const void* payload, size_t size, u32 count, bool indexed,
                               u32 section)
{
    // The limits keep the size within 24 bits and the section within 5.
    bAssertMsg(size < (1u << 24) && section < 32, "data record payload or section too large");
    Data d{tag, count, section, indexed, {}, 0};
    if (size) d.payload.assign(static_cast<const unsigned char*>(payload), static_cast<const unsigned char*>(payload) + size);
    mData.push_back(d);
    const int handle = static_cast<int>(mData.size()) - 1;
    mGroups[group].data.push_back(handle);
    return handle;
}

void TaggedGroupWriter::SetAllocated(int group, bool allocated) { mGroups[group].allocated = allocated; }

void TaggedGroupWriter::SetSorted(int group, bool groupsSorted, bool dataSorted)
{
    mGroups[group].groupsSorted = groupsSorted;
    mGroups[group].dataSorted = dataSorted;
}

// Works in two passes: the first assigns every record and payload its position, the second writes
// the records, whose offsets need those positions. It stores each payload's position for
// GetPayloadOffset, which returns 0 before the first Build.
std::vector<unsigned char> TaggedGroupWriter::Build()
{
    // Record positions: the root at 0, arrays breadth-first after it.
    std::vector<size_t> groupAt(mGroups.size()), arrayAt(mGroups.size()), dataAt(mData.size());
    std::vector<int> order{kRoot};
    size_t end = sizeof(UGroup);
    // The list grows while it is walked, which makes the order breadth-first: a group's children
    // are queued behind all groups already waiting. An index is used because push_back may
    // invalidate iterators.
    for (size_t i = 0; i < order.size(); ++i) {
        const Group& g = mGroups[order[i]];
        // Noted even for a group without children or data, whose offset then points at the place
        // where its array would start.
        arrayAt[order[i]] = end;
        for (int c : g.groups) {
            groupAt[c] = end;
            end += sizeof(UGroup);
            order.push_back(c);
        }
        for (int d : g.data) {
            dataAt[d] = end;
            end += sizeof(UData);
        }
    }
    // Payloads follow in the order they were added, not in tree order. Each start is rounded up to
    // 16, so 40 becomes 48.
    for (Data& d : mData) {
        end = (end + 15) & ~size_t(15);
        d.placed = end;
        end += d.payload.size();
    }
    end = (end + 15) & ~size_t(15);

    std::vector<unsigned char> image(end, 0);
    for (size_t i = 0; i < mGroups.size(); ++i) {
        const Group& g = mGroups[i];
        UGroup r;
        std::memset(&r, 0, sizeof(r));
        r.fTag = g.tag;
        r.fIndexed = g.indexed;
        r.fEmbedded = 1;
        r.fAllocated = g.allocated;
        r.fDataSorted = g.dataSorted;
        r.fGroupSorted = g.groupsSorted;
        r.fGroupCount = static_cast<u32>(g.groups.size());
        r.fDataCount = static_cast<u32>(g.data.size());
        // Counted from the group's own record to its array in units of 16 bytes: a distance of 64
        // is stored as 4.
        r.fOffset = static_cast<s32>((arrayAt[i] - groupAt[i]) / 16);
        std::memcpy(&image[groupAt[i]], &r, sizeof(r));
    }
    for (size_t i = 0; i < mData.size(); ++i) {
        const Data& d = mData[i];
        UData r;
        std::memset(&r, 0, sizeof(r));
        r.fTag = d.tag;
        r.fIndexed = d.indexed;
        r.fEmbedded = 1;
        r.fSection = d.section;
        r.fSize = static_cast<u32>(d.payload.size());
        r.fCount = d.count;
        // Unlike a group's offset this one is in bytes, again from the record itself. Being
        // relative, both hold wherever the image is loaded.
        r.fOffset = static_cast<s32>(d.placed - dataAt[i]);
        std::memcpy(&image[dataAt[i]], &r, sizeof(r));
        // Skipped for an empty payload, whose position may be the very end of the image, where
        // there is no byte to refer to.
        if (!d.payload.empty()) std::memcpy(&image[d.placed], d.payload.data(), d.payload.size());
    }
    return image;
}

void TaggedGroupWriter::WriteCarpSection(ChunkWriter& writer, unsigned int chunkId, int sectionNumber,
                                         const std::vector<unsigned char>& image)
{
    writer.BeginChunk(chunkId);
    writer.AlignData(16);
    bChunkCarpHeader header;
    // The size counts the image alone, without this header.
    header.mCrpSize = static_cast<int>(image.size());
    header.mSectionNumber = sectionNumber;
    header.mFlags = 0;
    header.mLastAddress = 0;
    writer.AddData(&header, sizeof(header));
    // The 16-byte header starts on an aligned address, so the image behind it is aligned too, as
    // its payloads require.
    writer.AddData(image.data(), image.size());
    writer.EndChunk();
}
