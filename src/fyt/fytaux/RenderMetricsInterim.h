// Interim: the render metrics are not built. The core's draw callbacks count
// into this one instance only while it is enabled, and nothing enables it.
#pragma once

#include <cstdint>

namespace Qx::fytaux::runtime {

class RenderMetrics {
public:
    enum Type {
        StringCount = 4,
        StringTime = 6,
        GeometryCount = 7,
        GeometryTime = 8,
        CustomControlCount = 10,
        CustomControlTime = 11,
        kNumTypes = 13
    };

    static RenderMetrics* GetInstance();
    void Add(Type type, uint32_t value) { mMetrics[type] += value; }

    uint32_t mMetrics[kNumTypes] = {};
    bool mbEnabled = false;
};

}  // namespace Qx::fytaux::runtime
