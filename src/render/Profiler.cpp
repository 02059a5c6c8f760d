// The renderer's profiler: sections, draw-sync tokens and the overlay.
#include "render/Profiler.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/ScreenPrintf.h"
#include "host/gx/GX.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSTime.h"

namespace Rendering {

namespace {

// The tick counter runs at a quarter of the bus clock, and the further division by 1000 turns
// ticks per second into ticks per millisecond.
constexpr float kTicksPerMs = float(OS_BUS_CLOCK / 4 / 1000);

// Rows are indexed by eCategory, so their order must follow the enum. The budgets after Total add
// up to 15.1 ms, within its 16.
const Profiler::Category kCategories[Profiler::eCategory_Count] = {
    {"Total", 16.0f}, {"World", 5.5f}, {"Cars", 2.5f}, {"Shadow", 0.6f},
    {"FX", 2.0f},     {"FE", 0.8f},    {"PostFX", 3.2f}, {"Debug", 0.5f},
};

}  // namespace

// Time is left out because readMetrics already returns it as the span since the previous reading,
// while the counters run on from the last clear.
Metrics& Metrics::operator-=(const Metrics& o)
{
    perf.p0 -= o.perf.p0;
    perf.p1 -= o.perf.p1;
    pix.topPixelsIn -= o.pix.topPixelsIn;
    pix.topPixelsOut -= o.pix.topPixelsOut;
    pix.botPixelsIn -= o.pix.botPixelsIn;
    pix.botPixelsOut -= o.pix.botPixelsOut;
    pix.clrPixelsIn -= o.pix.clrPixelsIn;
    pix.copyClks -= o.pix.copyClks;
    vcache.check -= o.vcache.check;
    vcache.miss -= o.vcache.miss;
    vcache.stall -= o.vcache.stall;
    return *this;
}

Profiler::Profiler() : mGXPerf0(GX_PERF0_TRIANGLES), mGXPerf1(GX_PERF1_VERTICES), mGXVCachePerf(GX_VC_ALL)
{
    std::memcpy(mCategories, kCategories, sizeof(mCategories));
    // Registered first, so "Total" takes id 0.
    findSection("Total", eCategory_Total);
    const GXDrawSyncCallback prevCb = GXSetDrawSyncCallback(drawSyncCb);
    bAssertMsg(prevCb == nullptr, "prevCb == NULL");
}

void Profiler::init()
{
    bAssertMsg(msInstance == nullptr, "msInstance == NULL");
    void* memory = operator new(sizeof(Profiler), kMemCategory_Debug, "Rendering::Profiler", 0, 4, 0);
    bAssert(memory != nullptr);
    msInstance = new (memory) Profiler();
    msInstance->resetMetrics();
}

void Profiler::shutdown()
{
    if (msInstance == nullptr) return;
    // The callback is removed before the object goes, so that no late token reaches a freed
    // profiler.
    GXSetDrawSyncCallback(nullptr);
    msInstance->~Profiler();
    ::operator delete(msInstance);
    msInstance = nullptr;
}

Profiler* Profiler::instance()
{
    bAssertMsg(msInstance != nullptr, "msInstance != NULL");
    return msInstance;
}

void Profiler::finishSection(const char* name, eCategory category)
{
    // Interrupts stay off so that the draw-sync callback cannot run between registering the
    // section, sending its token and advancing the sequence.
    const BOOL level = OSDisableInterrupts();
    sendToken(findSection(name, category)->id);
    OSRestoreInterrupts(level);
}

Profiler::Section* Profiler::findSection(const char* name, eCategory category)
{
    const u32 hash = bStringHash(name);
    // Sections are matched by hash alone, and a known name keeps the category it was first given.
    for (unsigned int i = 0; i < mNumSections; ++i)
        if (mMapStringToSections[i].hash == hash) return mMapStringToSections[i].section;
    bAssertMsg(mNumSections < msMaxSections, "size < msMaxSections");
    Section* section = &mSectionStore[mNumSections];
    // The id equals the section's index, which is how drawSyncCb finds it again from the token.
    section->id = u8(mNumSections);
    // At most 31 characters are copied; the zeroed last byte ends the string.
    std::strncpy(section->name, name, sizeof(section->name) - 1);
    section->mCategory = category;
    mSections[mNumSections] = section;
    mMapStringToSections[mNumSections] = {hash, section};
    ++mNumSections;
    return section;
}

void Profiler::sendToken(unsigned char id)
{
    // The high byte is the section, the low byte the sequence: section 3 with sequence 0x2A sends
    // 0x032A.
    GXSetDrawSync(u16((id << 8) | mIncrementalId));
    ++mIncrementalId;  // wraps at 256
}

void Profiler::drawSyncCb(unsigned short token)
{
    Profiler* self = msInstance;
    // The constructor installs this callback before init stores msInstance, so null is possible
    // here.
    if (self == nullptr) return;
    const u8 sequence = u8(token & 0xFF);
    const unsigned int index = token >> 8;
    // A token of no known section (the stream was not ours) books nothing.
    if (index >= self->mNumSections) return;
    Section* section = self->mSections[index];
    if (sequence != self->mExpectedId) section->valid = false;  // a token was lost
    const Metrics m = self->readMetrics();
    section->metrics = m;
    // Removes what earlier sections had counted; the time is already this section's own.
    section->metrics -= self->mPrevMetrics;
    self->mPrevMetrics = m;
    // Follows the token received, not the one expected, so one gap marks one section. If 5 was due
    // and 7 arrives, 8 is expected next.
    self->mExpectedId = u8(sequence + 1);
}

void Profiler::newFrame()
{
    bool allValid = true;
    // One invalid section holds back the whole frame, and every section then keeps its previous
    // published copy.
    for (unsigned int i = 0; i < mNumSections; ++i) allValid = allValid && mSections[i]->valid;
    for (unsigned int i = 0; i < mNumSections; ++i) {
        Section* s = mSections[i];
        if (allValid) s->metricsCopy = s->metrics;
        s->metrics = Metrics();
        s->valid = true;
    }
    resetMetrics();
}

void Profiler::resetMetrics()
{
    GXSetGPMetric(GXPerf0(mGXPerf0), GXPerf1(mGXPerf1));
    GXSetVCacheMetric(GXVCachePerf(mGXVCachePerf));
    GXClearGPMetric();
    GXClearVCacheMetric();
    GXClearPixMetric();
    mPrevTick = u32(OSGetTick());
    // Zero matches the counters just cleared, so the first section of the frame is measured from
    // the start.
    mPrevMetrics = Metrics();
}

Metrics Profiler::readMetrics()
{
    Metrics m;
    const u32 now = u32(OSGetTick());
    // Subtracting before the signed cast survives a wrap of the counter: from 0xFFFFFFF0 to 0x10
    // is 32 ticks.
    m.time = float(s32(now - mPrevTick)) / kTicksPerMs;
    mPrevTick = now;
    GXReadGPMetric(&m.perf.p0, &m.perf.p1);
    GXReadPixMetric(&m.pix.topPixelsIn, &m.pix.topPixelsOut, &m.pix.botPixelsIn, &m.pix.botPixelsOut,
                    &m.pix.clrPixelsIn, &m.pix.copyClks);
    GXReadVCacheMetric(&m.vcache.check, &m.vcache.miss, &m.vcache.stall);
    return m;
}

float Profiler::getCategoryTime(eCategory category) const
{
    float t = 0.0f;
    for (unsigned int i = 0; i < mNumSections; ++i)
        if (mSections[i]->mCategory == category) t += mSections[i]->metricsCopy.time;
    return t;
}

void Profiler::ouputOnScreen()
{
    float t[eCategory_Count];
    // Row 0 is the sum of the other categories, not the time booked to the "Total" section.
    t[0] = 0.0f;
    for (int k = 1; k < eCategory_Count; ++k) {
        t[k] = getCategoryTime(eCategory(k));
        t[0] += t[k];
    }
    for (int k = 0; k < eCategory_Count; ++k) {
        // Each call moves a tenth of the way to the new value: from 10 with a reading of 20 it
        // becomes 11. The peak follows the smoothed value, so a single spike is damped.
        mSmooth[k] = t[k] + 0.9f * (mSmooth[k] - t[k]);
        if (mSmooth[k] > mMax[k]) mMax[k] = mSmooth[k];
        const float budget = mCategories[k].budget;
        unsigned int colour = 0xFF88FF88u;
        // The higher limit is tested first. World, with a budget of 5.5, changes colour above 5.5
        // and again above 6.6.
        if (mSmooth[k] > 1.2f * budget) colour = 0xFFFF8888u;
        else if (mSmooth[k] > budget) colour = 0xFFFFFF88u;
        ScreenPrintf(70, -100 + 20 * k, colour, "%s:%.1f ms (max %.1f)", mCategories[k].name, double(mSmooth[k]),
                     double(mMax[k]));
    }
}

}  // namespace Rendering
