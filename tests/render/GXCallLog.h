// Reading the graphics call log in the renderer's tests.
#pragma once

#include <vector>

#include "host/gx/GXHostLog.h"

// The arguments of the last call of that name; empty when there is none.
inline const std::vector<double>& LastGXArgs(const char* name)
{
    static const std::vector<double> none;
    const std::vector<GXHostCall>& calls = GXHostCalls();
    for (size_t i = calls.size(); i-- > 0;)
        if (calls[i].name == name) return calls[i].args;
    return none;
}
