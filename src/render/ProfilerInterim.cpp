// The renderer's profiler and debug tool (interim; see ProfilerInterim.h).
#include "render/ProfilerInterim.h"

namespace Rendering {

Profiler* Profiler::instance()
{
    static Profiler sProfiler;
    return &sProfiler;
}

int DebugTool::getOutputMode() { return 0; }

}  // namespace Rendering
