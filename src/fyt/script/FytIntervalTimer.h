// One setInterval slot of an animation target.
#pragma once

#include "fyt/FytActionInterpreter.h"

struct FytIntervalTimer {
    static constexpr int kMaxParams = 6;

    // The next id of the one counter all timers share, from 1.
    static long GenerateId();
    // Releases the extra arguments.
    void CleanParams();
    // Frees the slot: releases the function, the context and the arguments.
    void Clear();

    long bValid = 0;
    FytValue* pCBFunction = nullptr;  // one reference, or null
    float fInterval = 0.0f;           // milliseconds
    float fCurTime = 0.0f;            // milliseconds left
    FytValue* pContext = nullptr;     // one reference, or null
    FytValuePtrStack<FytValue> pParams;
    long nIntervalId = 0;
};
