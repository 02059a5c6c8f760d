// The renderer's profiler and debug tool.
// Interim: until the renderer's profiler and debug tool are built, the
// profiler keeps no sections and the debug tool has no output mode.
#pragma once

namespace Rendering {

class Profiler {
public:
    enum eCategory { CATEGORY_TOTAL = 0 };
    static Profiler* instance();
    // Interim: starting the profiler does nothing.
    static void init() {}
    // Graphics time of one category in milliseconds.
    float getCategoryTime(eCategory category) const { (void)category; return 0.0f; }
    void ouputOnScreen() {}
};

namespace DebugTool {
int getOutputMode();
}

}  // namespace Rendering
