// Lays out a region's stream file and builds the streaming tables that point
// into it: the section table, the stream file sizes, the barriers and the
// disc bundles (sections read together because they lie back to back).
#pragma once

#include <string>
#include <vector>

#include "world/TrackStreamer.h"

class ChunkWriter;

class StreamingTableWriter {
public:
    // Every section starts at a multiple of this in the stream file, so that
    // the chunks of a section keep the alignment they were written with.
    static constexpr int kSectionAlignment = 128;

    struct Section {
        std::string name;                 // at most 7 characters
        int number = 0;                   // scenery section number
        std::vector<unsigned char> data;  // the section's chunk stream
        bVector2 centre = bVector2(0.0f, 0.0f);
        float radius = 0.0f;
        int priority = 0;  // base of the loading order
    };
    struct DiscBundle {
        std::string name;          // at most 10 characters
        std::vector<int> members;  // section numbers, laid out back to back in this order
    };

    void AddSection(const Section& section) { mSections.push_back(section); }
    void AddDiscBundle(const DiscBundle& bundle) { mBundles.push_back(bundle); }
    void AddBarrier(const bVector2& a, const bVector2& b) { mBarriers.push_back({{a, b}}); }

    // The stream file: the disc bundles' members first, then every other
    // section, each at the next multiple of kSectionAlignment. False when a
    // name is too long, a number repeats or a bundle names an unknown section.
    bool Layout();
    const std::vector<unsigned char>& GetStreamFile() const { return mStreamFile; }
    // The four table chunks (after Layout).
    void WriteTables(ChunkWriter& writer) const;
    // The section records as the table chunk holds them (after Layout).
    const std::vector<TrackStreamingSection>& GetRecords() const { return mRecords; }

private:
    std::vector<Section> mSections;
    std::vector<DiscBundle> mBundles;
    std::vector<TrackStreamingBarrier> mBarriers;
    std::vector<TrackStreamingSection> mRecords;
    std::vector<unsigned char> mBundleChunk;
    std::vector<unsigned char> mStreamFile;
};
