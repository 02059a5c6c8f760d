// Processor exceptions: each fault is handed to the handler of its error, and
// a program without a handler for it stops as it would have.
#include "host/os/OSError.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A write to an address no program owns: a data-storage fault.
void WriteToAddress16()
{
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
}

void ReportAndLeave(OSError error, OSContext* context, unsigned long, unsigned long dar)
{
    std::fprintf(stderr, "error %u context %s address 0x%lx\n", error, context ? "given" : "none", dar);
    // Inside a signal handler: leave without running the program's exit handlers.
    std::fflush(stderr);
    std::_Exit(3);
}

TEST(OSErrorTest, EachFaultIsItsError)
{
    static const int kCode = 0;
    const void* data = &kCode;
    const void* code = reinterpret_cast<const void*>(&ReportAndLeave);
    struct Case {
        int signal, code;
        const void* address;
        const void* instruction;
        OSError error;
    } cases[] = {
        {SIGBUS, BUS_ADRALN, data, code, OS_ERROR_ALIGNMENT},
        {SIGSEGV, SEGV_MAPERR, data, code, OS_ERROR_DSI},
        {SIGSEGV, SEGV_ACCERR, data, code, OS_ERROR_PROTECTION},
        {SIGSEGV, SEGV_MAPERR, code, code, OS_ERROR_ISI},  // a jump to a bad address
        {SIGSEGV, SI_USER, nullptr, code, OS_ERROR_DSI},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OSHostErrorOfFault(c.signal, c.code, c.address, c.instruction), c.error) << c.signal << " " << c.code;
}

using OSErrorDeathTest = ::testing::Test;

TEST_F(OSErrorDeathTest, AFaultReachesItsHandler)
{
#if defined(__SANITIZE_ADDRESS__)
    // Under the emulator the address sanitizer takes a signal handler's own
    // frames for a stack overflow, whatever the handler does.
    GTEST_SKIP() << "signal handlers under the address sanitizer";
#endif
    EXPECT_EXIT(
        {
            OSSetErrorHandler(OS_ERROR_DSI, ReportAndLeave);
            WriteToAddress16();
        },
        ::testing::ExitedWithCode(3), "error 2 context given address 0x10");
}

TEST_F(OSErrorDeathTest, AFaultWithoutItsHandlerStopsTheProgram)
{
    EXPECT_EXIT(
        {
            // The signal is caught, but its error has no handler.
            OSSetErrorHandler(OS_ERROR_ISI, ReportAndLeave);
            WriteToAddress16();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
