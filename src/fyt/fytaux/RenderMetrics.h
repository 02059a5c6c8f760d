// What the core's draw callbacks did in a frame: counts and microseconds of
// the geometry, text and custom-control draws, each with a limit, and the
// alarm that reports a metric past its limit. Counting starts off.
#pragma once

#include <cstdint>

namespace Qx::fytaux::runtime {

class RenderMetrics {
public:
    // Types 7, 8, 10 and 11 print as "Unknown".
    enum Type {
        FrameTime = 0,
        DispatchCount = 1,
        DispatchTime = 2,
        VertexCount = 3,
        StringCount = 4,
        StringCharCount = 5,
        StringTime = 6,
        GeometryCount = 7,
        GeometryTime = 8,
        MaskCount = 9,
        CustomControlCount = 10,
        CustomControlTime = 11,
        GpuStallTime = 12,
        kNumTypes = 13
    };

    class Alarm {
    public:
        virtual ~Alarm() = default;
        // Writes the metric, its value and its limit to the debug output.
        virtual void OnLimitExceeded(Type type, unsigned long value, unsigned long limit);
    };

    RenderMetrics() : mbEnabled(false) {}
    RenderMetrics(const RenderMetrics&) = delete;
    RenderMetrics& operator=(const RenderMetrics&) = delete;

    // The one instance; the first call clears it, lifts every limit and
    // hands it the default alarm.
    static RenderMetrics* GetInstance();
    void Reset();
    void Add(Type type, uint32_t value) { mMetrics[type] += value; }
    // The type's label; "Unknown" outside the types.
    static const char* GetLabel(int type);

    uint32_t mMetrics[kNumTypes];
    uint32_t mLimits[kNumTypes];
    Alarm* mpAlarm = nullptr;
    bool mbEnabled;

    static RenderMetrics sInstance;
    static RenderMetrics* spInstance;
    static Alarm sRenderMetricsAlarm;
};

}  // namespace Qx::fytaux::runtime
