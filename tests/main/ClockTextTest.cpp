// Timers and race clocks: count-downs on the frame's real time, and the clock
// texts in each language's layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Timer.h"
#include "frontend/localization/Languages.h"
#include "host/os/OSTime.h"
#include "main/TimeManager.h"
#include "main/VideoMode.h"

namespace {

// The returned std::string is a copy of the local buffer, so it outlives the call and EXPECT_EQ
// compares characters rather than addresses.
std::string Clock(int flags, int hours, int minutes, int seconds, int hundredths)
{
    char text[16];
    PrintToString(text, flags, hours, minutes, seconds, hundredths);
    return text;
}

class ClockTextTest : public ::testing::Test {
protected:
    // The language is one setting shared by the whole program. The table of other languages ends
    // on Japanese, so English is put back after each test of this fixture.
    void TearDown() override { LocalizationHostSetLanguage(eLANGUAGE_ENGLISH); }
};

TEST_F(ClockTextTest, EnglishLayouts)
{
    struct Case {
        int flags, hours, minutes, seconds, hundredths;
        const char* text;
    };
    // With no flags the leading empty fields drop out: 1 min 2 s 34 prints three fields, 5 s 07
    // prints two, and hundredths alone keep a zero for the seconds. A leading zero turns into a
    // blank, as in " 1:02:34". Flag 0x20 prints hours, minutes and seconds, all with their zeros.
    const Case cases[] = {
        {0, 0, 1, 2, 34, " 1:02:34"},
        {0, 0, 0, 5, 7, " 5:07"},
        {0, 0, 0, 0, 45, "0:45"},
        {0, 0, 0, 0, 0, "0:00"},
        {0x20, 1, 2, 3, 0, "01:02:03"},
        {0x20, 0, 0, 0, 0, "00:00:00"},
        {0x10, 0, 12, 34, 56, "12:34"},
        {0x10, 1, 2, 3, 0, " 1:02:03"},  // the short form keeps a clock with hours whole
        {0x04, 0, 12, 34, 56, "12:34:56"},
        {0x01, 0, 0, 5, 7, "-5:07"},
        {0x02, 0, 1, 2, 34, "+1:02:34"},
        {0x01, 0, 12, 34, 56, "-12:34:5"},    // two digits: shifted, the last character dropped
        {0x09, 0, 12, 34, 56, "-12:34:56"},   // ... or kept
        {0x01, 0, 0, 0, 45, "-0:4"},          // the 4-character form always shifts
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clock(c.flags, c.hours, c.minutes, c.seconds, c.hundredths), c.text) << c.text;
}

TEST_F(ClockTextTest, OtherLanguagesSeparatorsAndDutchZero)
{
    struct Case {
        eLanguages language;
        int flags, minutes, seconds, hundredths;
        const char* text;
    };
    // Only the last separator changes with the language: comma for German, Dutch and Italian, full
    // stop for French and Spanish, colon for Japanese. It is the last one by position, so the
    // German 0x20 text has its comma before the seconds.
    const Case cases[] = {
        {eLANGUAGE_GERMAN, 0x20, 0, 0, 0, "00:00,00"},
        {eLANGUAGE_GERMAN, 0, 0, 5, 7, " 5,07"},
        {eLANGUAGE_DUTCH, 0, 0, 5, 7, "05,07"},
        {eLANGUAGE_DUTCH, 0, 1, 2, 34, "01:02,34"},
        {eLANGUAGE_DUTCH, 0x01, 1, 2, 34, "-1:02,34"},  // the sign takes the zero's place
        {eLANGUAGE_ITALIAN, 0, 0, 0, 45, "0,45"},
        {eLANGUAGE_FRENCH, 0, 1, 2, 34, " 1:02.34"},
        {eLANGUAGE_SPANISH, 0, 0, 5, 7, " 5.07"},
        {eLANGUAGE_JAPANESE, 0, 0, 5, 7, " 5:07"},
    };
    for (const Case& c : cases) {
        LocalizationHostSetLanguage(c.language);
        EXPECT_EQ(Clock(c.flags, 0, c.minutes, c.seconds, c.hundredths), c.text) << c.text;
    }
}

TEST_F(ClockTextTest, TimersPrintTheirFields)
{
    char text[16];
    Timer unset;
    unset.PrintToString(text, 0);
    EXPECT_STREQ(text, "0:00");
    unset.PrintToString(text, 0x20);
    EXPECT_STREQ(text, "00:00:00");

    Timer lap;
    // 62345 ms is 1 min 2 s 345 ms. The getter hands out milliseconds, while the text shows
    // hundredths cut down from them: 345 becomes 34.
    lap.mOSTime = OSMillisecondsToTicks(62345);
    int h, m, s, ms;
    lap.GetHoursMinsSeconds(&h, &m, &s, &ms);
    EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{0, 1, 2, 345}));
    lap.PrintToString(text, 0);
    EXPECT_STREQ(text, " 1:02:34");
    // No sign flag is passed here: the minus comes from the negative tick count. 5070 ms is 5 s
    // and 7 hundredths.
    lap.mOSTime = -OSMillisecondsToTicks(5070);
    lap.PrintToString(text, 0);
    EXPECT_STREQ(text, "-5:07");
    // 25 * 3600 + 1 is 90001 s, or 25 h 0 min 1 s; less 24 hours that leaves 01:00:01.
    lap.mOSTime = OSSecondsToTicks(25 * 3600 + 1);
    lap.PrintToString(text, 0x20);
    EXPECT_STREQ(text, "01:00:01") << "hours wrap every 24";
}

TEST(Timer, SecondsAndCountDown)
{
    EXPECT_EQ(Timer(2).mOSTime, 2 * static_cast<s64>(OS_TIMER_CLOCK));
    EXPECT_EQ(Timer(0.5f).mOSTime, OS_TIMER_CLOCK / 2);
    EXPECT_EQ(Timer(-0.5f).mOSTime, -static_cast<s64>(OS_TIMER_CLOCK / 2));
    Timer t;
    t = 1.0f;
    EXPECT_EQ(t.mOSTime, OS_TIMER_CLOCK);
    EXPECT_FALSE(Timer(0).IsSet());

    const s64 saved = TimeManager::RealTimeElapsed;
    // One second less 0.6 s leaves 0.4 s. The next frame would reach -0.2 s, so the timer stops at
    // 0 and reports false. The exact comparison with 2 / 5 needs a clock rate divisible by 5,
    // otherwise both divisions round down.
    TimeManager::RealTimeElapsed = OS_TIMER_CLOCK * 3 / 5;  // 0.6 s frames
    EXPECT_TRUE(t.CountDown());
    EXPECT_EQ(t.mOSTime, OS_TIMER_CLOCK * 2 / 5);
    EXPECT_FALSE(t.CountDown()) << "past zero";
    EXPECT_EQ(t.mOSTime, 0);
    EXPECT_FALSE(t.CountDown()) << "an unset timer stays unset";
    TimeManager::RealTimeElapsed = saved;
}

TEST(VideoMode, StartsNtscAndSetReturnsThePrevious)
{
    // Each set returns the mode it replaces, and the second one also leaves NTSC behind, the mode
    // the test expects at its start.
    EXPECT_EQ(GetVideoMode(), MODE_NTSC);
    EXPECT_EQ(SetVideoMode(MODE_PAL60), MODE_NTSC);
    EXPECT_EQ(SetVideoMode(MODE_NTSC), MODE_PAL60);
}

}  // namespace
