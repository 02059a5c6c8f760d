#include "devlink/link/ErrorPlugin.h"

#include <cstdio>

#include "host/os/OSInterrupt.h"
#include "host/os/OSReport.h"

namespace Mosk {

namespace {
constexpr OSError kFloatingPointError = 16;
// The floating-point status register's bits.
constexpr unsigned int VX = 0x20000000, OX = 0x10000000, UX = 0x08000000, ZX = 0x04000000, XX = 0x02000000;
constexpr unsigned int VXSNAN = 0x01000000, VXISI = 0x00800000, VXIDI = 0x00400000, VXZDZ = 0x00200000,
                       VXIMZ = 0x00100000, VXVC = 0x00080000, VXSOFT = 0x00000400, VXSQRT = 0x00000200,
                       VXCVI = 0x00000100;
constexpr unsigned int kEnableBits = 0xF8;     // VE, OE, UE, ZE, XE
constexpr unsigned int kDetailBits = 0x01F80700;
constexpr int kEnableShift = 22;

const char* const kErrorNames[] = {
    "System reset exception",
    "Machine check exception",
    "DSI exception",
    "ISI exception",
    "External interrupt exception",
    "Alignment exception",
    "Program exception",
    "Floating-point unavailable exception",
    "Decrementer exception",
    "System call exception",
    "Trace exception",
    "Performance monitor exception",
    "Instruction address break point exception",
    "System management interrupt exception",
    "Thermal interrupt exception",
    "Memory protection error",
    "Floating-point exception",
};

void ErrorHelperThreadFunctionBody(MoskCore* core)
{
    const BOOL level = OSDisableInterrupts();
    OSDisableScheduler();
    OSRestoreInterrupts(level);
    OSReport("\n[Mosk] Error Helper Thread started...\n");
    if (core != nullptr) core->NotifyCrash();
    OSReport("*** NotifyCrash Done - please reboot Wii console ***\n");
}

void* ErrorHelperThreadFunction(void* core)
{
    ErrorHelperThreadFunctionBody(static_cast<MoskCore*>(core));
    return nullptr;
}
}  // namespace

const char* ExceptionName(OSError error, unsigned int fpscr)
{
    if (error == kFloatingPointError) {
        // Only enabled exceptions count; the invalid-operation details always do.
        const unsigned int bits = fpscr & (((fpscr & kEnableBits) << kEnableShift) | kDetailBits);
        if (bits & VX) {
            struct Detail {
                unsigned int bit;
                const char* name;
            };
            static const Detail kDetails[] = {
                {VXSNAN, "FPE: Invalid operation: SNaN"},
                {VXISI, "FPE: Invalid operation: Infinity - Infinity"},
                {VXIDI, "FPE: Invalid operation: Infinity / Infinity"},
                {VXZDZ, "FPE: Invalid operation: 0 / 0"},
                {VXIMZ, "FPE: Invalid operation: Infinity * 0"},
                {VXVC, "FPE: Invalid operation: Invalid compare"},
                {VXSOFT, "FPE: Invalid operation: Software request"},
                {VXSQRT, "FPE: Invalid operation: Invalid square root"},
                {VXCVI, "FPE: Invalid operation: Invalid integer convert"},
            };
            const char* name = nullptr;
            for (const Detail& d : kDetails)
                if (bits & d.bit) name = d.name;
            return name;
        }
        if (bits & OX) return "FPE: Overflow exception";
        if (bits & UX) return "FPE: Underflow exception";
        if (bits & ZX) return "FPE: Zero divide exception";
        if (bits & XX) return "FPE: Inexact exception";
        return "Floating-point exception";
    }
    return error < sizeof(kErrorNames) / sizeof(kErrorNames[0]) ? kErrorNames[error] : nullptr;
}

// ---- Plug-in -------------------------------------------------------------------------

void ErrorPlugin::OnMessage(int commandId, int, MoskMsgReader* reader)
{
    if (commandId == 0) mAssertMax = static_cast<int>(reader->GetUInt32());
}

void ErrorPlugin::InitTrapHandler()
{
    ExceptionHandler::Instance().mCore = mCore;
    ExceptionHandler::Instance().InitTrapHandler();
}

void ErrorPlugin::OnServerEnable()
{
    if (mCom != nullptr && mCom->NewMsg(this, 2)) mCom->EndMsg();
    ExceptionHandler& handler = ExceptionHandler::Instance();
    handler.mCore = mCore;
    handler.mWriter = mCom;
}

void ErrorPlugin::OnCrash()
{
    ExceptionHandler& handler = ExceptionHandler::Instance();
    if (mCom == nullptr || !mCom->NewMsg(this, 0)) return;
    mCom->PutString(handler.mCrashText);
    handler.mCrashCallStack.PutCallStack(mCom);
    mCom->EndMsg();
}

void ErrorPlugin::LogCrash(const char* text, const CallStack& callStack)
{
    ExceptionHandler::Instance().SetCrashed(text, callStack);
}

// ---- Exception handler ------------------------------------------------------------------

ExceptionHandler& ExceptionHandler::Instance()
{
    static ExceptionHandler sInstance;
    return sInstance;
}

void ExceptionHandler::InitTrapHandler()
{
    if (mTrapHandlerInstalled) return;
    MoskTrapHandlerWII();
    CreateHelperThread();
    mTrapHandlerInstalled = true;
}

void ExceptionHandler::CreateHelperThread()
{
    if (mHelperCreated) return;
    // Joinable on this host: the faulting thread waits for the report before the fault ends the program.
    mHelperCreated = OSCreateThread(&mHelperThread, ErrorHelperThreadFunction, mCore, mHelperStack + kHelperStackSize,
                                    kHelperStackSize, 0, 0) != FALSE;
}

void ExceptionHandler::DiscardIncompleteMessage()
{
    if (mWriter != nullptr && mWriter->mRecordingMsg) mWriter->RollBackMessage();
}

void ExceptionHandler::SetCrashed(const char* text, const CallStack& callStack)
{
    if (mCrashed) return;
    DiscardIncompleteMessage();
    mCrashed = true;
    std::snprintf(mCrashText, sizeof(mCrashText), "%s", text != nullptr ? text : "");
    mCrashCallStack = callStack;
    mCrashCallStack.Print();
    MoskMutex::Disable();
    OSReport("[Mosk] MoskMutexes disabled\n");
    if (!mHelperCreated) return;
    // The helper was created with the core known then; the one known now is the one to notify.
    mHelperThread.param = mCore;
    OSReport("[Mosk] Resuming Error Helper Thread...\n");
    OSResumeThread(&mHelperThread);
    OSJoinThread(&mHelperThread, nullptr);
}

// ---- Trap handler -------------------------------------------------------------------------

namespace {
OSErrorHandler sPreviousHandlers[OS_ERROR_MAX + 1];
}

void MoskTrapHandlerWII()
{
    static const OSError kErrors[] = {6, 10, 12, 0, 1, 2, 3, 5, 11, 13, 14, 15};
    for (OSError error : kErrors) sPreviousHandlers[error] = OSSetErrorHandler(error, WiiErrorHandler);
    // Floating-point faults are not trapped while the link reports crashes.
    __OSFpscrEnableBits = 0;
    sPreviousHandlers[kFloatingPointError] = OSSetErrorHandler(kFloatingPointError, WiiErrorHandler);
}

void WiiErrorHandler(OSError error, OSContext* osContext, unsigned long, unsigned long)
{
    const OSHostFaultContext* context = static_cast<const OSHostFaultContext*>(osContext);
    static bool sFirst = true;
    if (!sFirst) return;
    sFirst = false;
    static CallStack sCallStack;
    const QxCallStack::CallstackContext start{context != nullptr ? context->gpr1 : 0u,
                                             context != nullptr ? context->srr0 : 0u};
    const unsigned int fpscr = context != nullptr ? context->fpscr : 0u;
    sCallStack.Capture(CallStack::kMaxLevels, &start);
    const char* name = ExceptionName(error, fpscr);
    ErrorPlugin::LogCrash(name, sCallStack);
}

}  // namespace Mosk
