// Processor exceptions and their handlers. On the host a fault arrives as a
// signal: SIGBUS is the alignment error; SIGSEGV is the instruction-storage
// error when the faulting address is the instruction's own, the protection
// error when the page exists but forbids the access, else the data-storage
// error. A handler runs on the faulting thread; when it returns, the fault
// takes its default course and the program stops.
#pragma once

#include "host/os/OSTypes.h"

typedef u16 OSError;
enum {
    OS_ERROR_DSI = 2,
    OS_ERROR_ISI = 3,
    OS_ERROR_ALIGNMENT = 5,
    OS_ERROR_PROTECTION = 15,
    OS_ERROR_MAX = 16,
};

// The context a fault hands its handler: the frame chain's start (gpr1: the
// frame pointer on this host, as the console's stack pointer heads its back
// chain) and the faulting instruction's address (srr0).
struct OSHostFaultContext : OSContext {
    u32 gpr1;
    u32 srr0;
    u32 fpscr;
};

// (error, context of the fault, DSISR, DAR): the host passes 0 and the
// faulting address; the context is an OSHostFaultContext.
typedef void (*OSErrorHandler)(OSError error, OSContext* context, unsigned long dsisr, unsigned long dar);

// Installs a handler (null removes it); returns the previous one. Errors the
// host cannot raise keep their handler but never call it.
OSErrorHandler OSSetErrorHandler(OSError error, OSErrorHandler handler);

// The handler an error of this signal and fault would call (tests).
OSError OSHostErrorOfFault(int signal, int code, const void* address, const void* instruction);

// The floating-point exceptions that trap (the console's FPSCR enable bits).
// The host raises no floating-point error, so the value is kept and read only.
extern u32 __OSFpscrEnableBits;
