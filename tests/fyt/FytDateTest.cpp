// The script Date: the calendar rules, the two readings and their hour
// difference, the members and the text form.
#include <gtest/gtest.h>

#include <string>

#include "FytClipScriptFixture.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/value/FytDate.h"

namespace {

// Months count from 0, so 5 is June. The braces clear the fields that are not passed, such as the
// hundredths, and nothing is checked for range.
FytSysClock Reading(int year, int month, int date, int hour, int minute = 0, int second = 0)
{
    FytSysClock c{};
    c.Year = year;
    c.Month = month;
    c.Date = date;
    c.Hour = hour;
    c.Minute = minute;
    c.Second = second;
    return c;
}

class FytDateTest : public FytClipScriptTest {
protected:
    void SetUp() override
    {
        FytClipScriptTest::SetUp();
        // The readings are static because the clock hook is a plain function, so they outlive each
        // test and must be cleared here.
        sLocal = sUtc = FytSysClock{};
        gFytFuncs.pfnGetRealTimeClock = Clock;
    }
    void TearDown() override
    {
        for (FytValue* d : held) d->Release();
        held.clear();
        FytClipScriptTest::TearDown();
    }
    static void Clock(FytSysClock* out, bool local) { *out = local ? sLocal : sUtc; }
    // The host's clock at `hourDiff` hours from UTC: local 12:00 on 10 June 2008.
    static void ClockAt(int hourDiff)
    {
        sLocal = Reading(2008, 5, 10, 12);
        // The difference is subtracted with no carry, so it has to lie between -11 and 12 for the
        // hour to stay within the day: 5 gives 07:00 and -5 gives 17:00.
        sUtc = Reading(2008, 5, 10, 12 - hourDiff);
    }
    // A field of -1 counts as not given, and the date then takes it from the host's clock.
    FytDate* Make(int y = -1, int mo = -1, int d = -1, int h = -1, int mi = -1, int s = -1, int ms = -1)
    {
        auto* date = new FytDate(y, mo, d, h, mi, s, ms);
        date->AddRef();
        held.push_back(date);
        return date;
    }
    std::string Shown(FytValue* self, const char* member, std::initializer_list<FytValue*> args = {})
    {
        FytValue* r = Call(self, member, args);
        const std::string s = Show(r);
        r->Release();
        return s;
    }
    // The month is shown as stored, from 0, so 2008-1-29 is 29 February.
    static std::string Utc(const FytDate* d)
    {
        const FytSysClock& u = d->mTMU;
        return std::to_string(u.Year) + "-" + std::to_string(u.Month) + "-" + std::to_string(u.Date) + " " +
               std::to_string(u.Hour);
    }

    static inline FytSysClock sLocal{}, sUtc{};
    std::vector<FytValue*> held;
};

TEST_F(FytDateTest, CalendarRules)
{
    // Years that divide by 100 are leap years only when they also divide by 400: 2000 is one, 1900
    // and 2100 are not.
    for (auto [year, leap] : {std::pair{1900, false}, {2000, true}, {2008, true}, {2007, false}, {2100, false}})
        EXPECT_EQ(FytDate::dateIsYearLeap(year), leap) << year;
    EXPECT_EQ(FytDate::dateGetNumDaysInMonth(1, 2008), 29);
    EXPECT_EQ(FytDate::dateGetNumDaysInMonth(1, 1900), 28);
    EXPECT_EQ(FytDate::dateGetNumDaysInMonth(10, 2008), 30);
    EXPECT_EQ(FytDate::dateGetNumDaysInMonth(11, 2008), 31);
    EXPECT_EQ(FytDate::dateGetNumDaysInMonth(12, 2008), 31);  // past the months

    struct Case {
        int year, month, day, weekday;
    };
    // Weekdays count from 0 for Sunday, so the 2 for 1 January 2008 is a Tuesday, and -1 means the
    // day cannot be worked out. The 29 February rows check the leap day itself.
    const Case cases[] = {
        {2008, 0, 1, 2},   {2000, 1, 29, 2},  {2002, 2, 5, 2},  {1999, 11, 31, 5}, {1900, 0, 1, 1},
        {2100, 0, 1, 5},   {1865, 3, 14, 5},  {2200, 0, 1, 3},  {1776, 6, 4, 4},   {1600, 0, 1, 6},  {2008, 1, 29, 5},
        // A month past the table, and century 15, which has no anchor.
        {2008, 12, 1, -1}, {2008, -1, 1, -1}, {1582, 9, 15, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FytDate::getDayOfWeek(c.year, c.month, c.day), c.weekday) << c.year << "-" << c.month << "-" << c.day;
}

TEST_F(FytDateTest, TheHourDifferenceCarriesAcrossDaysMonthsAndYears)
{
    // Readings on either side of a month's end still give the local offset.
    sLocal = Reading(2008, 2, 1, 2);
    // Taking the hours alone would give 2 - 21 = -19. The local reading is a day ahead, which adds
    // 24 and makes 5.
    sUtc = Reading(2008, 1, 29, 21);
    FytDate* east = Make();
    EXPECT_EQ(east->hourDiff, 5);
    EXPECT_EQ(Shown(east, "getTimezoneOffset"), "i:300");
    // Local 02:00 on 1 March 2008 is 21:00 on 29 February.
    EXPECT_EQ(Utc(Make(2008, 2, 1, 2)), "2008-1-29 21");
    // The same local time in 2007 falls back to the 28th, as February then has no 29th.
    EXPECT_EQ(Utc(Make(2007, 2, 1, 2)), "2007-1-28 21");

    sLocal = Reading(2008, 11, 31, 22);
    sUtc = Reading(2009, 0, 1, 1);
    FytDate* west = Make();
    EXPECT_EQ(west->hourDiff, -3);
    // The offset is the size of the difference in minutes, without its sign. Differences of 5 and
    // -5 both give 300, so only hourDiff tells east from west.
    EXPECT_EQ(Shown(west, "getTimezoneOffset"), "i:180");
    // 22 + 3 = 25 is 01:00 on the next day, and here that carries through the month into the year.
    // The line after it carries from 30 April to 1 May.
    EXPECT_EQ(Utc(Make(2008, 11, 31, 22)), "2009-0-1 1");
    EXPECT_EQ(Utc(Make(2008, 3, 30, 22)), "2008-4-1 1");

    ClockAt(-5);
    EXPECT_EQ(Shown(Make(), "getTimezoneOffset"), "i:300");
}

TEST_F(FytDateTest, GettersAndSetters)
{
    ClockAt(5);
    FytDate* d = Make(2008, 2, 1, 2, 30, 15, 250);
    // getYear counts from 1900, so 2008 gives 108.
    EXPECT_EQ(Shown(d, "getYear"), "i:108");
    EXPECT_EQ(Shown(d, "getFullYear"), "i:2008");
    EXPECT_EQ(Shown(d, "getMonth"), "i:2");
    EXPECT_EQ(Shown(d, "getDate"), "i:1");
    EXPECT_EQ(Shown(d, "getDay"), "i:6");  // a Saturday
    EXPECT_EQ(Shown(d, "getMinutes"), "i:30");
    EXPECT_EQ(Shown(d, "getSeconds"), "i:15");
    EXPECT_EQ(Shown(d, "getMilliseconds"), "i:250");
    EXPECT_EQ(Shown(d, "getUTCDate"), "i:29");
    EXPECT_EQ(Shown(d, "getUTCMonth"), "i:1");
    EXPECT_EQ(Shown(d, "getUTCHours"), "i:21");
    EXPECT_EQ(Shown(d, "getUTCDay"), "i:5");
    // No time value is kept: getTime gives 0, and setTime takes its argument and gives 0 as well.
    EXPECT_EQ(Shown(d, "getTime"), "i:0");
    EXPECT_EQ(Shown(d, "setTime", {Int(99)}), "i:0");
    EXPECT_EQ(Shown(d, "UTC"), "undefined");

    // Without an argument a setter changes nothing.
    EXPECT_EQ(Shown(d, "setMonth"), "undefined");
    EXPECT_EQ(d->mTM.Month, 2);
    // A local setter moves the UTC reading with it, and the reverse.
    EXPECT_EQ(Shown(d, "setHours", {Int(10)}), "i:0");
    EXPECT_EQ(Utc(d), "2008-2-1 5");
    // 23 + 5 = 28, so the local reading moves on to 04:00 on the 2nd.
    EXPECT_EQ(Shown(d, "setUTCHours", {Int(23)}), "i:0");
    EXPECT_EQ(d->mTM.Date, 2);
    EXPECT_EQ(d->mTM.Hour, 4);
    // The optional second and third arguments set the month and the day. Local 04:00 on the 4th is
    // 23:00 UTC on the 3rd.
    EXPECT_EQ(Shown(d, "setFullYear", {Int(2010), Int(6), Int(4)}), "i:0");
    EXPECT_EQ(d->mTM.Year, 2010);
    EXPECT_EQ(d->mTM.Month, 6);
    EXPECT_EQ(d->mTMU.Date, 3);
    EXPECT_EQ(Shown(d, "setYear", {Int(99)}), "i:0");  // as given, not plus 1900
    EXPECT_EQ(Shown(d, "getFullYear"), "i:99");
    EXPECT_EQ(Shown(d, "setUTCFullYear", {Num(2001.9f)}), "i:0");
    EXPECT_EQ(d->mTM.Year, 2001);

    // Members are exact names; a method is made once.
    const QxStringC lower("getdate"), name("getDate");
    EXPECT_EQ(d->objectMemberLookup(d, &lower), nullptr);
    EXPECT_EQ(d->objectMemberLookup(d, &name), d->objectMemberLookup(Make(), &name));
    // On anything but a Date a member does nothing.
    FytValue* other = CallNative(FytDate::sMethod_setHours, gpUndefinedValue, {Int(3)});
    EXPECT_FALSE(other->getIsDefined());
}

TEST_F(FytDateTest, TextForm)
{
    ClockAt(1);
    EXPECT_EQ(Text(Make(2002, 2, 5, 14, 3, 9)), "Tue Mar 5 14:03:09 GMT+0100 2002");
    // The name table spells July as Jly, and scripts see that spelling.
    EXPECT_EQ(Shown(Make(2008, 6, 4, 0, 0, 0), "toString"), "s:Fri Jly 4 00:00:00 GMT+0100 2008");
    ClockAt(-3);
    EXPECT_EQ(Text(Make(2008, 0, 1, 9, 5, 0)), "Tue Jan 1 09:05:00 GMT-0300 2008");
    // Setters keep values out of range: a month or day past its names prints as its number.
    FytDate* d = Make(2008, 0, 1, 9, 5, 0);
    // Month 14 does not roll over into the next year. It has no weekday either, so the text starts
    // with the -1 that getDayOfWeek gives.
    Call(d, "setMonth", {Int(14)})->Release();
    EXPECT_EQ(Text(d), "-1 14 1 09:05:00 GMT-0300 2008");
    Call(d, "setMonth", {Int(-2)})->Release();
    EXPECT_EQ(Text(d), "-1 -2 1 09:05:00 GMT-0300 2008");
}

TEST_F(FytDateTest, AClockThatWritesNothingGivesClearedReadings)
{
    // A Date's block is reused: the old object's fields must not show through.
    ClockAt(4);
    // Every field is non-zero, so anything left over in the reused block would show.
    FytDate* first = new FytDate(2031, 7, 17, 13, 45, 50, 999);
    first->AddRef();
    first->Release();
    // This must come before the next date is made, so that the block is free to be handed out
    // again.
    Drain();
    gFytFuncs.pfnGetRealTimeClock = [](FytSysClock*, bool) {};
    FytDate* d = Make();
    // The old pointer is compared only as an address; the object behind it is gone.
    EXPECT_EQ(static_cast<void*>(d), static_cast<void*>(first));  // the block the test means
    for (const FytSysClock* r : {&d->mTM, &d->mTMU})
        EXPECT_TRUE(r->Year == 0 && r->Month == 0 && r->Date == 0 && r->Hour == 0 && r->Minute == 0 &&
                    r->Second == 0 && r->Hundredths == 0 && r->Day == 0);
    EXPECT_EQ(d->hourDiff, 0);
    // No host clock at all reads the same.
    gFytFuncs.pfnGetRealTimeClock = nullptr;
    // The month was not given and there is no clock to take it from, so it is 0 and not the -1
    // that was passed in.
    EXPECT_EQ(Make(2008)->mTM.Month, 0);
}

TEST_F(FytDateTest, NewDatePassesTheGivenFieldsAndMinusOneForTheRest)
{
    // The fields all differ, so the shown text tells which ones came from the clock.
    sLocal = Reading(2011, 4, 6, 7, 8, 9);
    sLocal.Hundredths = 10;
    sUtc = sLocal;
    FytActionInterpreter& in = gFytActionInterpreter;
    // Arguments are pushed last first, then their count, then the class name. In the second case
    // 3, 2, 1999 is thus the year 1999, month 2 and day 3, with the time taken from the clock.
    const std::pair<const char*, const char*> cases[] = {
        {"Push 0, \"Date\"", "2011-4-6 7:8:9.10"},
        {"Push 3, 2, 1999, 3, \"Date\"", "1999-2-3 7:8:9.10"},
        {"Push 7, 6, 5, 4, 3, 2, 1, 7, \"Date\"", "1-2-3 4:5:6.7"},
    };
    for (const auto& [code, shown] : cases) {
        FytPreparedStream& p = Prepare(std::string(code) + "\nNewObject\nReturn");
        FytActionSetup setup;
        void* token = in.PrepareForExecution(&setup);
        in.runStream(p.Start(), root, static_cast<int>(p.size), nullptr);
        ASSERT_EQ(in.stackCount(), 1) << code;
        ASSERT_EQ(in.stackAt(0)->getVtblIndex(), FytVFT_Date) << code;
        // This refers into the date on the stack, so the text must be built before the pop below.
        const FytSysClock& t = static_cast<FytDate*>(in.stackAt(0))->mTM;
        const std::string got = std::to_string(t.Year) + "-" + std::to_string(t.Month) + "-" + std::to_string(t.Date) +
                                " " + std::to_string(t.Hour) + ":" + std::to_string(t.Minute) + ":" +
                                std::to_string(t.Second) + "." + std::to_string(t.Hundredths);
        EXPECT_EQ(got, shown) << code;
        in.stack.Pop();
        in.CleanupAfterExecution(token, &setup);
    }
}

}  // namespace
