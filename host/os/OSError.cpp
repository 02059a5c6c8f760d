// Processor exceptions: faults caught as signals and handed to the game's handlers.
#include "host/os/OSError.h"

#include <signal.h>
#include <ucontext.h>

namespace {

// Turns SIGSEGV and SIGBUS into console error numbers and calls the handler registered for that
// number. OSSetErrorHandler fills this table and arms the signal; a later fault enters OnFault,
// which classifies it, looks up its slot and raises the signal again. An empty slot goes straight
// to that second raise.
OSErrorHandler sHandlers[OS_ERROR_MAX];

const void* InstructionOf(void* ucontext)
{
#if defined(__i386__)
    return reinterpret_cast<const void*>(static_cast<ucontext_t*>(ucontext)->uc_mcontext.gregs[REG_EIP]);
#elif defined(__x86_64__)
    return reinterpret_cast<const void*>(static_cast<ucontext_t*>(ucontext)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)ucontext;
    return nullptr;
#endif
}

void OnFault(int signal, siginfo_t* info, void* ucontext)
{
    const OSError error = OSHostErrorOfFault(signal, info->si_code, info->si_addr, InstructionOf(ucontext));
    OSHostFaultContext context{};
#if defined(__i386__)
    const ucontext_t* registers = static_cast<ucontext_t*>(ucontext);
    context.gpr1 = static_cast<u32>(registers->uc_mcontext.gregs[REG_EBP]);
    context.srr0 = static_cast<u32>(registers->uc_mcontext.gregs[REG_EIP]);
#endif
    if (OSErrorHandler handler = sHandlers[error])
        handler(error, &context, 0, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(info->si_addr)));
    // SA_RESETHAND restored the default: sent again, the signal stops the
    // program once this handler returns.
    raise(signal);
}

void Catch(int signal)
{
    struct sigaction action{};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}  // namespace

OSError OSHostErrorOfFault(int signal, int code, const void* address, const void* instruction)
{
    if (signal == SIGBUS) return OS_ERROR_ALIGNMENT;
    // The null test keeps a null access from matching the null that InstructionOf gives on other
    // processors. Jumping to unmapped 0x1000 faults with both addresses 0x1000, so ISI; reading
    // 0x1000 from code elsewhere gives DSI.
    if (address && address == instruction) return OS_ERROR_ISI;
    return code == SEGV_ACCERR ? OS_ERROR_PROTECTION : OS_ERROR_DSI;
}

OSErrorHandler OSSetErrorHandler(OSError error, OSErrorHandler handler)
{
    if (error >= OS_ERROR_MAX) return nullptr;
    const OSErrorHandler previous = sHandlers[error];
    sHandlers[error] = handler;
    // Several errors share SIGSEGV, so removing one handler leaves the signal caught for the
    // others.
    if (handler) Catch(error == OS_ERROR_ALIGNMENT ? SIGBUS : SIGSEGV);
    return previous;
}

u32 __OSFpscrEnableBits = 0;
