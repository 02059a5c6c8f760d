// The Date's construction, its calendar arithmetic and its text.
#include "fyt/value/FytDate.h"

#include <cstdio>
#include <cstdlib>

#include "fyt/FytUserFunctions.h"
#include "fyt/value/QxString.h"

namespace {

// Scripts may store any integer in a field: the arithmetic wraps at 32 bits
// instead of overflowing.
int32_t DateWrap(int64_t v) { return static_cast<int32_t>(v); }

int64_t DatePositiveMod(int64_t v, int64_t m)
{
    const int64_t r = v % m;
    return r < 0 ? r + m : r;
}

// 1 when reading a lies on a later day than reading b, -1 on an earlier one, 0 on the same.
int DateCompareDays(const FytSysClock& a, const FytSysClock& b)
{
    if (a.Year != b.Year) return a.Year < b.Year ? -1 : 1;
    if (a.Month != b.Month) return a.Month < b.Month ? -1 : 1;
    if (a.Date != b.Date) return a.Date < b.Date ? -1 : 1;
    return 0;
}

const char* const kDateDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDateMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jly", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A name from the table, or the number itself when it lies outside.
const char* DateName(const char* const* names, int count, int index, char (&scratch)[16])
{
    if (index >= 0 && index < count) return names[index];
    std::snprintf(scratch, sizeof(scratch), "%d", index);
    return scratch;
}

}  // namespace

FytDate::FytDate(int year, int month, int date, int hour, int minute, int second, int millisecond)
    : FytObject(FytVFT_Date, 8), mTM(), mTMU(), hourDiff(0)
{
    // Both readings start cleared: a host clock may write nothing.
    if (gFytFuncs.pfnGetRealTimeClock) {
        gFytFuncs.pfnGetRealTimeClock(&mTM, true);
        gFytFuncs.pfnGetRealTimeClock(&mTMU, false);
    }
    // The day is compared by year, month and date, so readings on either
    // side of a month's end still give the local offset.
    int64_t diff = int64_t(mTM.Hour) - mTMU.Hour;
    const int day = DateCompareDays(mTM, mTMU);
    if (day > 0) diff += 24;
    if (day < 0) diff -= 24;
    hourDiff = DateWrap(diff);

    if (year != -1) mTM.Year = year;
    if (month != -1) mTM.Month = month;
    if (date != -1) mTM.Date = date;
    if (hour != -1) mTM.Hour = hour;
    if (minute != -1) mTM.Minute = minute;
    if (second != -1) mTM.Second = second;
    if (millisecond != -1) mTM.Hundredths = millisecond;
    setDates(&mTM, &mTMU, hourDiff);
}

bool FytDate::dateIsYearLeap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int FytDate::dateGetNumDaysInMonth(int month, int year)
{
    if (month == 1) return dateIsYearLeap(year) ? 29 : 28;
    if (month == 3 || month == 5 || month == 8 || month == 10) return 30;
    return 31;
}

int FytDate::getDayOfWeek(int year, int month, int day)
{
    static const int kCenturyAnchors[4] = {3, 2, 0, 5};
    static const int kMonthDoomsdays[12] = {31, 28, 7, 4, 9, 6, 11, 8, 5, 10, 7, 12};
    const int century = year / 100;
    const int distance = std::abs(century - 19) % 4;
    // Centuries 15, 11, 7 and 3 come out at index 4, which has no anchor.
    const int index = century >= 19 ? distance : 4 - distance;
    const int anchor = index < 4 ? kCenturyAnchors[index] : -1;
    int dd = -1;
    if (month >= 0 && month < 12) dd = kMonthDoomsdays[month] + (month < 2 && dateIsYearLeap(year) ? 1 : 0);
    if (anchor < 0 || dd < 0) return -1;
    const int64_t y = year % 100;
    const int64_t quarter = y >= 0 ? y / 4 : -((-y + 3) / 4);
    const int64_t doomsday = DatePositiveMod(anchor + y + quarter, 7);
    return static_cast<int>((DatePositiveMod(int64_t(day) - dd, 7) + doomsday) % 7);
}

void FytDate::setDates(const FytSysClock* from, FytSysClock* to, int diff)
{
    to->Year = from->Year;
    to->Month = from->Month;
    to->Date = from->Date;
    to->Minute = from->Minute;
    to->Second = from->Second;
    to->Hundredths = from->Hundredths;
    const int64_t hour = int64_t(from->Hour) - diff;
    if (hour >= 24) {
        to->Hour = DateWrap(hour % 24);
        to->Date = DateWrap(int64_t(from->Date) + 1);
        if (to->Date > dateGetNumDaysInMonth(from->Month, from->Year)) {
            to->Date = 1;
            to->Month = DateWrap(int64_t(from->Month) + 1);
            if (to->Month == 12) {
                to->Month = 0;
                to->Year = DateWrap(int64_t(from->Year) + 1);
            }
        }
    } else if (hour < 0) {
        to->Hour = DateWrap(hour + 24);
        to->Date = DateWrap(int64_t(from->Date) - 1);
        if (to->Date == 0) {
            to->Month = DateWrap(int64_t(from->Month) - 1);
            if (to->Month == -1) {
                to->Month = 11;
                to->Year = DateWrap(int64_t(from->Year) - 1);
            }
            to->Date = dateGetNumDaysInMonth(to->Month, to->Year);
        }
    } else {
        to->Hour = DateWrap(hour);
    }
}

void FytDate::toString(QxStringC& out) const
{
    char day[16], month[16];
    const int64_t hours = hourDiff < 0 ? -int64_t(hourDiff) : int64_t(hourDiff);
    out.Format("%s %s %d %02d:%02d:%02d GMT%s%02lld00 %d",
               DateName(kDateDayNames, 7, getDayOfWeek(mTM.Year, mTM.Month, mTM.Date), day),
               DateName(kDateMonthNames, 12, mTM.Month, month), mTM.Date, mTM.Hour, mTM.Minute, mTM.Second,
               hourDiff >= 0 ? "+" : "-", static_cast<long long>(hours), mTM.Year);
}
