/*
 * Sets up the single metrics object on first use and prints a line to the debug output when its
 * alarm is called. The alarm prints whatever it is given and makes no comparison itself.
 */
#include "fyt/fytaux/RenderMetrics.h"

#include <cstdio>

#include "host/os/OSReport.h"

namespace Qx::fytaux::runtime {

RenderMetrics RenderMetrics::sInstance;
RenderMetrics* RenderMetrics::spInstance = nullptr;
RenderMetrics::Alarm RenderMetrics::sRenderMetricsAlarm;

namespace {

const char* const kRenderMetricLabels[RenderMetrics::kNumTypes] = {
    "FrameTime",  "DispatchCount", "DispatchTime", "VertexCount", "StringCount", "StringCharCount", "StringTime",
    "Unknown",    "Unknown",       "MaskCount",    "Unknown",     "Unknown",     "GpuStallTime",
};

}  // namespace

RenderMetrics* RenderMetrics::GetInstance()
{
    if (!spInstance) {
        spInstance = &sInstance;
        sInstance.Reset();
        // The largest 32-bit value, so no metric can be greater than its limit until a lower one
        // is set.
        for (uint32_t& limit : sInstance.mLimits) limit = ~0u;
        sInstance.mpAlarm = &sRenderMetricsAlarm;
    }
    return spInstance;
}

void RenderMetrics::Reset()
{
    for (uint32_t& m : mMetrics) m = 0;
}

const char* RenderMetrics::GetLabel(int type)
{
    return type >= 0 && type < kNumTypes ? kRenderMetricLabels[type] : "Unknown";
}

void RenderMetrics::Alarm::OnLimitExceeded(Type type, unsigned long value, unsigned long limit)
{
    static char sText[256];
    // Both numbers are narrowed to int for %d, so an untouched limit of 4294967295 prints as -1.
    std::snprintf(sText, sizeof(sText), "!!! FytRenderMetrics: %s = %d. Limit = %d\n", GetLabel(type),
                  static_cast<int>(value), static_cast<int>(limit));
    OSReport("%s", sText);
}

}  // namespace Qx::fytaux::runtime
