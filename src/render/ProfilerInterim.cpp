// The renderer's profiler (interim; see ProfilerInterim.h).
#include "render/ProfilerInterim.h"

namespace Rendering {

Profiler* Profiler::instance()
{
    static Profiler sProfiler;
    return &sProfiler;
}

}  // namespace Rendering
