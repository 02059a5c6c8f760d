// Basic types shared by the console-platform stand-in.
#pragma once

#include "core/CoreTypes.h"

typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

typedef s64 OSTime;     // time-base ticks
typedef u32 OSTick;     // low 32 bits of the time base
typedef s32 OSPriority; // 0 (highest) to 31 (lowest)

// Opaque register context handed to alarm handlers; nothing reads it here.
struct OSContext { u32 unused; };
