// The renderer's profiler.
// Interim: until the renderer's profiler is built it keeps no sections.
#pragma once

#include "render/DebugTool.h"

namespace Rendering {

class Profiler {
public:
    enum eCategory {
        eCategory_Invalid = -1,
        eCategory_Total = 0,
        eCategory_World, eCategory_Cars, eCategory_Shadow, eCategory_FX, eCategory_FE, eCategory_PostFX,
        eCategory_Debug,
        eCategory_Count,
    };
    static Profiler* instance();
    // Interim: starting the profiler does nothing.
    static void init() {}
    // Graphics time of one category in milliseconds.
    float getCategoryTime(eCategory category) const { (void)category; return 0.0f; }
    void ouputOnScreen() {}
    // Interim: a new frame and the end of a section are not measured.
    void newFrame() {}
    void finishSection(const char* name, eCategory category) { (void)name; (void)category; }
};

}  // namespace Rendering
