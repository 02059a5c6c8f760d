// Crash reports: the error plug-in installs handlers for the processor's
// exceptions; the first exception of a run is named, its call stack
// captured, and a helper thread sends both to the tool through the link's
// crash sequence, after which the program ends as an unhandled fault does.
#pragma once

#include "devlink/link/CallStack.h"
#include "devlink/link/MoskCore.h"
#include "host/os/OSError.h"
#include "host/os/OSThread.h"

namespace Mosk {

class ErrorPlugin : public Plugin {
public:
    const char* GetVersion() override { return "2.0.1"; }
    const char* GetName() override { return "Error"; }
    void OnMessage(int commandId, int payloadLength, MoskMsgReader* reader) override;
    void OnServerEnable() override;
    void OnCrash() override;
    // Called right after the plug-in is registered.
    void InitTrapHandler();
    static void LogCrash(const char* text, const CallStack& callStack);
    void OnAssert() {}
    void OnAssertCountExceeded() {}

    int mAssertCount = 0;
    int mAssertMax = 50;
};

class ExceptionHandler {
public:
    static constexpr int kCrashTextSize = 64;
    static constexpr int kHelperStackSize = 4096;

    static ExceptionHandler& Instance();
    void InitTrapHandler();
    void CreateHelperThread();
    void SetCrashed(const char* text, const CallStack& callStack);
    // Rolls back a message left open in the link's writer, so that the crash
    // messages do not land inside it.
    void DiscardIncompleteMessage();

    bool mTrapHandlerInstalled = false;
    bool mCrashed = false;
    char mCrashText[kCrashTextSize] = {};
    CallStack mCrashCallStack;
    MoskCore* mCore = nullptr;
    MoskMsgWriter* mWriter = nullptr;
    OSThread mHelperThread{};
    bool mHelperCreated = false;
    alignas(8) unsigned char mHelperStack[kHelperStackSize];
};

// The exception's name from the error and, for floating-point errors, the status register.
const char* ExceptionName(OSError error, unsigned int fpscr);
void MoskTrapHandlerWII();
void WiiErrorHandler(OSError error, OSContext* context, unsigned long dsisr, unsigned long dar);

}  // namespace Mosk
