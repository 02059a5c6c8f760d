// Fuzz target: input scripts, parsed and played back frame by frame.
#include <string>

#include "FuzzSupport.h"
#include "host/input/InputHost.h"

static void Run(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputHostReset();
    if (InputHostLoadScriptText(text.c_str(), "fuzz.txt")) {
        // Play the first frames and a far one: every event is applied once.
        for (u32 frame = 0; frame < 8; ++frame) InputHostBeginFrame(frame);
        InputHostBeginFrame(0x7FFFFFFF);
    }
    InputHostReset();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
