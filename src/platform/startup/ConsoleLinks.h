// The console shell's calls into the input devices, the action queues and the
// game file layer, held as hooks that start-up fills once those services are
// in the program. A hook left null is skipped (the file hook reads the disc
// directly).
#pragma once

#include "core/memory/MemCategory.h"

struct ConsoleLinks {
    void (*ioModuleUpdate)() = nullptr;                 // IOModule::Update
    void (*lowLevelControllerInit)() = nullptr;         // controller init, low-level devices, updating on
    bool (*controllersInitialized)() = nullptr;         // WiiControllersInitialized
    // The remote device of a channel: 1 pointer valid, 0 not, -1 no device.
    int (*pointingPositionValid)(int channel) = nullptr;
    void (*disableDPD)(int channel) = nullptr;          // GameDevice::DisableDPD
    void (*flushEnabledActionQueues)() = nullptr;
    void (*homeMenuTelemetry)(int inFE, bool opening) = nullptr;
    // Loads a whole file; null when it is missing. Default: a disc read.
    void* (*getFile)(const char* name, xcore::MemCategoryID category, unsigned align, int* size) = nullptr;
};

extern ConsoleLinks gConsoleLinks;

// The file hook, or a whole read from the disc into the category's memory.
void* ConsoleGetFile(const char* name, xcore::MemCategoryID category, unsigned align, int* size);
