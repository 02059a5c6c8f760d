// The career data interface.
#include "database/DALCareer.h"

namespace {

// Stores the cursor when the value's low byte is below its limit.
bool SetCursor(unsigned char& cursor, int value, int limit)
{
    // Narrowing comes before the test: -1 becomes 255 and is refused by each limit used here,
    // while 258 becomes 2 and passes a limit of 3. A refused value leaves the cursor as it was.
    const unsigned char index = static_cast<unsigned char>(value);
    if (index >= limit) return false;
    cursor = index;
    return true;
}

}  // namespace

bool DALCareer::GetInt(int valueType, int& out, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    case 6000: out = mCupIndex; return true;
    case 6001: out = mCityIndex; return true;
    case 6002: out = mEventIndex; return true;
    case 6003:
        // An omitted racer arrives as -1, so it is refused here before it can index mGPScores.
        if (!IsRacer(p1)) return false;
        out = mGPScores[p1];
        return true;
    default: return ReportInvalidValueType("DALCareer", "GetInt", valueType);
    }
}

bool DALCareer::SetInt(int valueType, int value, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    // The limits 3 and 8 for cup and event equal MAX_CUPS and MAX_EVENTS of the career data and
    // have to change with them.
    case 6000: return SetCursor(mCupIndex, value, 3);
    case 6001: return SetCursor(mCityIndex, value, 5);
    case 6002: return SetCursor(mEventIndex, value, 8);
    case 6003:
        if (!IsRacer(p1)) return false;
        mGPScores[p1] = value;
        return true;
    default: return ReportInvalidValueType("DALCareer", "SetInt", valueType);
    }
}

bool DALCareer::IncrementInt(int valueType, int delta, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    if (valueType != 6003) return ReportInvalidValueType("DALCareer", "IncrementInt", valueType);
    if (!IsRacer(p1)) return false;
    const int total = mGPScores[p1] + delta;
    // A negative delta is allowed: 5 points and a delta of -8 give -3, stored as 0. SetInt has no
    // such floor and stores the value as given.
    mGPScores[p1] = total < 0 ? 0 : total;
    return true;
}
