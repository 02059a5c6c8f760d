// The script Date: two broken-down readings, local time and UTC, read from
// the host's clock when the object is made, and the whole hours between them.
// It never counts milliseconds and never advances by itself.
#pragma once

#include "fyt/FytSysClock.h"
#include "fyt/value/FytObject.h"

// Each member: its name and its index in the member table.
#define FYT_DATE_MEMBERS(X)                                                                                          \
    X(getDate, 1) X(getDay, 2) X(getFullYear, 3) X(getHours, 4) X(getMilliseconds, 5) X(getMinutes, 6)               \
    X(getMonth, 7) X(getSeconds, 8) X(getTime, 9) X(getTimezoneOffset, 10) X(getUTCDate, 11) X(getUTCDay, 12)        \
    X(getUTCFullYear, 13) X(getUTCHours, 14) X(getUTCMilliseconds, 15) X(getUTCMinutes, 16) X(getUTCMonth, 17)       \
    X(getUTCSeconds, 18) X(getYear, 19) X(setDate, 20) X(setFullYear, 21) X(setHours, 22) X(setMilliseconds, 23)     \
    X(setMinutes, 24) X(setMonth, 25) X(setSeconds, 26) X(setTime, 27) X(setUTCDate, 28) X(setUTCFullYear, 29)       \
    X(setUTCHours, 30) X(setUTCMilliseconds, 31) X(setUTCMinutes, 32) X(setUTCMonth, 33) X(setUTCSeconds, 34)        \
    X(setYear, 35) X(toString, 36) X(UTC, 37)

class FytDate : public FytObject {
public:
    // -1 marks an argument that was not given.
    FytDate(int year, int month, int date, int hour, int minute, int second, int millisecond);
    ~FytDate() override {}

    // "Tue Mar 5 14:03:09 GMT+0100 2002", from the local reading.
    void toString(QxStringC& out) const;
    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    static void CleanNativeFunctions();

    static bool dateIsYearLeap(int year);
    static int dateGetNumDaysInMonth(int month, int year);
    // 0 Sunday .. 6 Saturday, by the doomsday rule; -1 outside the tables.
    static int getDayOfWeek(int year, int month, int day);
    // `to` becomes `from` moved by -diff hours (local to UTC: diff = hourDiff).
    static void setDates(const FytSysClock* from, FytSysClock* to, int diff);

#define FYT_DATE_DECLARE(name, code)                                                                                 \
    static FytValue* sMethod_##name(FytValue* self, int nArgs);                                                      \
    static FytNativeFunction* psMethod_##name;
    FYT_DATE_MEMBERS(FYT_DATE_DECLARE)
#undef FYT_DATE_DECLARE

    FytSysClock mTM;   // local time
    FytSysClock mTMU;  // UTC
    int hourDiff;      // local minus UTC, whole hours
};
