// The statistics data interface.
#include "database/DALStatistics.h"

#include "core/Korb.hpp"
#include "database/DALManager.h"

// Answers the statistics queries, with live data coming from the manager for the completion figure
// alone. The write and text calls all end in this method, which raises an assertion and answers
// false.
bool DALStatistics::Refuse()
{
    bAssertMsg(false, "0");
    return false;
}

bool DALStatistics::GetInt(int valueType, int& out, int p1, int p2, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    case 13000: return false;
    case 13002: {
        float completion = 0.0f;
        gTheDALManager.GetFloat(14015, completion);
        // The fraction is cut off, not rounded: 57.9 gives 57.
        out = static_cast<int>(completion);
        return true;
    }
    case 13006: {
        int a = 1;
        int b = 1;
        GetInt(13003, a);
        GetInt(13005, b);
        // Share of a in the sum, as a whole percent. Both ids fall in the zero range below, so the
        // test for an empty sum is what prevents a division by zero.
        out = a + b == 0 ? 0 : static_cast<int>(100.0f * static_cast<float>(a) / static_cast<float>(a + b));
        return true;
    }
    case 13037: out = GetTrackHighScore(valueType, p1, p2); return true;
    default:
        // Reached only by ids without a case of their own above.
        if (valueType >= 13001 && valueType <= 13036) {
            out = 0;
            return true;
        }
        return ReportInvalidValueType("DALStatistics", "GetInt", valueType);
    }
}

bool DALStatistics::GetFloat(int valueType, float& out, int p1, int p2, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    if (valueType != 13038) return ReportInvalidValueType("DALStatistics", "GetFloat", valueType);
    out = GetTrackFltHighScore(valueType, p1, p2);
    return true;
}
