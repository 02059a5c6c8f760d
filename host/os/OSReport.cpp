// Debug output, panics, the console's exits and OSInit.
#include "host/os/OS.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "host/os/OSKernel.h"

namespace {
// Constant-initialised, so that reports from static initialisers find them ready.
std::mutex sReportLock;
OSHostReportMode sReportMode = OS_HOST_REPORT_SHOWN;
OSHostReportHook sReportHook = nullptr;
std::string* sHeldReports = nullptr;  // made on first use, never destroyed
}  // namespace

// Text is formatted before the lock is taken, so sReportLock covers only the hook and the output.
// A formatting error drops the report silently.
void OSVReport(const char* format, va_list args)
{
    va_list measure;
    // The measuring pass uses up the va_list it is given, so it gets a copy and args stays usable
    // for the real pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) return;
    // The extra byte takes the terminator that vsnprintf writes, and pop_back removes it again:
    // "abc" measures 3, is formatted into 4 bytes and ends as a string of 3.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();

    // The hook runs with this non-recursive lock held, so it must not change the report mode or
    // the hook either.
    std::lock_guard<std::mutex> lock(sReportLock);
    if (sReportHook) sReportHook(text.c_str());
    if (sReportMode == OS_HOST_REPORT_SHOWN) {
        std::fputs(text.c_str(), stderr);
    } else if (sReportMode == OS_HOST_REPORT_HELD) {
        if (!sHeldReports) sHeldReports = new std::string;
        *sHeldReports += text;
    }
}

void OSHostSetReportMode(OSHostReportMode mode)
{
    std::lock_guard<std::mutex> lock(sReportLock);
    sReportMode = mode;
    // Staying in HELD keeps the text collected so far.
    if (mode == OS_HOST_REPORT_HELD || !sHeldReports) return;
    if (mode == OS_HOST_REPORT_SHOWN) std::fputs(sHeldReports->c_str(), stderr);
    // Emptied on the way to SHOWN as well, or a later HELD and SHOWN would write the same text
    // twice.
    sHeldReports->clear();
    sHeldReports->shrink_to_fit();
}

OSHostReportHook OSHostSetReportHook(OSHostReportHook hook)
{
    std::lock_guard<std::mutex> lock(sReportLock);
    OSHostReportHook previous = sReportHook;
    sReportHook = hook;
    return previous;
}

void OSReport(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    OSVReport(format, args);
    va_end(args);
}

// Writes straight to stderr, past the report lock, mode and hook. The message therefore appears
// even while reports are held or quiet, and a panic raised inside the report hook does not block
// on sReportLock.
void OSPanic(const char* file, int line, const char* format, ...)
{
    std::fprintf(stderr, "OSPanic: %s line %d: ", file, line);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

namespace {
void DefaultExit(OSHostExit kind, u32 code)
{
    // One exit only: a second (the power button's fallback racing the game's
    // own power-off) waits for the first to end the program.
    static std::atomic_flag sLeaving = ATOMIC_FLAG_INIT;
    // The first caller gets false and goes on. pause returns after a handled signal, hence the
    // endless loop around it.
    if (sLeaving.test_and_set())
        for (;;) pause();
    std::fprintf(stderr, "%s(%u)\n", OSHostExitName(kind), code);
    // _Exit flushes no streams, so this must come first. It also skips static destructors and
    // atexit handlers, whose work could pull objects from under threads still running.
    std::fflush(nullptr);
    std::_Exit(static_cast<int>(kind));
}
OSHostExitHook sExitHook = DefaultExit;
}  // namespace

// The result is never null, so a caller can pass it back later to restore the earlier hook.
OSHostExitHook OSHostSetExitHook(OSHostExitHook hook)
{
    OSHostExitHook previous = sExitHook;
    sExitHook = hook ? hook : DefaultExit;
    return previous;
}

const char* OSHostExitName(OSHostExit kind)
{
    switch (kind) {
    case OS_HOST_EXIT_RESTART: return "OSRestart";
    case OS_HOST_EXIT_REBOOT: return "OSRebootSystem";
    case OS_HOST_EXIT_SHUTDOWN: return "OSShutdownSystem";
    case OS_HOST_EXIT_RETURN_TO_MENU: return "OSReturnToMenu";
    case OS_HOST_EXIT_RETURN_TO_DATA_MANAGER: return "OSReturnToDataManager";
    }
    return "?";
}

// Only a restart carries a code. With an installed hook that returns, these exits return to their
// caller too.
void OSRestart(u32 resetCode) { sExitHook(OS_HOST_EXIT_RESTART, resetCode); }
void OSRebootSystem() { sExitHook(OS_HOST_EXIT_REBOOT, 0); }
void OSShutdownSystem() { sExitHook(OS_HOST_EXIT_SHUTDOWN, 0); }
void OSReturnToMenu() { sExitHook(OS_HOST_EXIT_RETURN_TO_MENU, 0); }
void OSReturnToDataManager() { sExitHook(OS_HOST_EXIT_RETURN_TO_DATA_MANAGER, 0); }

namespace {
void (*sInvalidateHook)(void*, u32) = nullptr;
std::atomic<u32> sSyncCount{0};
}  // namespace

// Relaxed order is enough for a bare count; it orders no other memory.
void PPCSync() { sSyncCount.fetch_add(1, std::memory_order_relaxed); }
u32 OSHostSyncCount() { return sSyncCount.load(std::memory_order_relaxed); }

void OSHostSetInvalidateHook(void (*hook)(void* addr, u32 bytes)) { sInvalidateHook = hook; }

void DCInvalidateRange(void* addr, u32 bytes)
{
    if (sInvalidateHook) sInvalidateHook(addr, bytes);
}

void DCZeroRange(void* addr, u32 bytes)
{
    // Start rounds down and end rounds up, so neighbours in the same lines are cleared too: 0x20
    // bytes at 0x1010 clear 0x1000 up to 0x1040. Zero bytes at an aligned address clear nothing.
    uintptr_t start = reinterpret_cast<uintptr_t>(addr) & ~uintptr_t(31);
    uintptr_t end = (reinterpret_cast<uintptr_t>(addr) + bytes + 31) & ~uintptr_t(31);
    std::memset(reinterpret_cast<void*>(start), 0, end - start);
}

void OSInit()
{
    // Called for its effect: the first call on a thread the OS did not create sets up that
    // thread's record.
    OSGetCurrentThread();
    OSGetArenaLo();
    oshost::StartAlarmThread();
}
