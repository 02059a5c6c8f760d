// Test helper: the calls the call log kept, as texts to compare with a table.
#pragma once

#include <string>
#include <vector>

#include "core/CallLog.h"

inline std::vector<std::string> LoggedCalls()
{
    std::vector<std::string> calls;
    for (int i = 0; i < CallLog::Count(); ++i) calls.emplace_back(CallLog::Get(i));
    return calls;
}
