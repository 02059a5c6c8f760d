// Builds tagged group images (group and data records with embedded offsets) and CARP sections of chunks.
#pragma once

#include <cstddef>
#include <vector>

#include "core/tagged/UGroup.h"

class ChunkWriter;

class TaggedGroupWriter {
public:
    // Handle of the root group.
    enum { kRoot = 0 };

    explicit TaggedGroupWriter(u32 rootTag, bool indexed = false);

    // A child group of `parent`, after its earlier children; returns its handle.
    int AddGroup(int parent, u32 tag, bool indexed = false);
    // A data record of `group` with a copy of the payload; returns its handle.
    int AddData(int group, u32 tag, const void* payload, size_t size, u32 count, bool indexed = false,
                u32 section = 0);
    // Record flags: the group may be sorted in place; its children or data
    // are already sorted by tag.
    void SetAllocated(int group, bool allocated);
    void SetSorted(int group, bool groupsSorted, bool dataSorted);

    // The image, for loading at a 16-byte aligned address: the root record at
    // offset 0, then every group's record array (child groups, then data
    // records) in breadth-first order, then the payloads, each 16-byte aligned.
    // Every record holds an embedded offset.
    std::vector<unsigned char> Build();
    // Where the last Build placed a data record's payload, from the image start.
    size_t GetPayloadOffset(int data) const { return mData[data].placed; }

    // A data chunk holding a CARP section: the 16-byte header (group data
    // size, section number, flags 0, last address 0, in platform order) at
    // the 16-byte aligned payload address, then the image.
    static void WriteCarpSection(ChunkWriter& writer, unsigned int chunkId, int sectionNumber,
                                 const std::vector<unsigned char>& image);

private:
    struct Group {
        u32 tag;
        bool indexed, allocated, groupsSorted, dataSorted;
        std::vector<int> groups, data;
    };
    struct Data {
        u32 tag, count, section;
        bool indexed;
        std::vector<unsigned char> payload;
        size_t placed;
    };
    std::vector<Group> mGroups;
    std::vector<Data> mData;
};
