// The renderer's profiler: the graphics processor's time (and its counters)
// booked to each named section of the frame. Each section ends with a
// draw-sync token; when the processor reaches it, the time since the
// previous token is the section's. A frame's numbers are published only
// when every token came back in sequence.
#pragma once

#include "core/CoreTypes.h"

namespace Rendering {

struct Metrics {
    float time = 0.0f;  // milliseconds
    struct {
        u32 p0 = 0, p1 = 0;
    } perf;
    struct {
        u32 topPixelsIn = 0, topPixelsOut = 0, botPixelsIn = 0, botPixelsOut = 0, clrPixelsIn = 0, copyClks = 0;
    } pix;
    struct {
        u32 check = 0, miss = 0, stall = 0;
    } vcache;

    // Every counter, not the time.
    Metrics& operator-=(const Metrics& o);
};

class Profiler {
public:
    enum eCategory {
        eCategory_Invalid = -1,
        eCategory_Total = 0,
        eCategory_World, eCategory_Cars, eCategory_Shadow, eCategory_FX, eCategory_FE, eCategory_PostFX,
        eCategory_Debug,
        eCategory_Count,
    };
    struct Category {
        char name[24];
        float budget;  // milliseconds
    };
    struct Section {
        u8 id = 0;
        char name[32] = {};
        bool valid = true;
        Metrics metrics;      // this frame, being filled
        Metrics metricsCopy;  // the last complete frame
        eCategory mCategory = eCategory_Invalid;
    };
    static constexpr unsigned int msMaxSections = 64;

    // With the frame synchronisation: the one profiler, its "Total" section
    // and its draw-sync callback.
    static void init();
    // Puts the draw-sync callback back and frees the profiler (the host's
    // restart of the graphics).
    static void shutdown();
    static Profiler* instance();
    static bool exists() { return msInstance != nullptr; }

    // The named section ends here in the command stream.
    void finishSection(const char* name, eCategory category);
    Section* findSection(const char* name, eCategory category);
    void sendToken(unsigned char id);
    void newFrame();
    // The last complete frame's time of that category, in milliseconds.
    float getCategoryTime(eCategory category) const;
    // Each category's smoothed time (and its peak) against its budget.
    void ouputOnScreen();
    void resetMetrics();
    Metrics readMetrics();
    static void drawSyncCb(unsigned short token);

    const Category& category(eCategory c) const { return mCategories[c]; }
    // The overlay's smoothed time of that row.
    float smoothedTime(eCategory c) const { return mSmooth[c]; }
    unsigned int sectionCount() const { return mNumSections; }
    Section* section(unsigned int i) { return mSections[i]; }

    u32 mPrevTick = 0;
    u8 mIncrementalId = 0;
    Metrics mPrevMetrics;

private:
    Profiler();
    struct MapEntry {
        u32 hash;
        Section* section;
    };

    Section* mSections[msMaxSections] = {};
    unsigned int mNumSections = 0;
    MapEntry mMapStringToSections[msMaxSections] = {};
    Section mSectionStore[msMaxSections];
    u32 mGXPerf0;
    u32 mGXPerf1;
    u32 mGXVCachePerf;
    Category mCategories[eCategory_Count];
    u8 mExpectedId = 0;  // the sequence the next token should carry
    float mSmooth[eCategory_Count] = {};
    float mMax[eCategory_Count] = {};

    static inline Profiler* msInstance = nullptr;
};

}  // namespace Rendering
