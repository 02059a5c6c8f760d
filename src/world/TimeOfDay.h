// The world's time of day: midday or sunset. Race parameters and scripts set
// it; while racing the desired one flips every five minutes of world time and
// takes effect when gameplay next resets its data. The sunset look needs its
// own track bundle, so without it the world stays at midday.
#pragma once

enum eTimeOfDay {
    eTOD_ERROR = -1,
    eTOD_MIDDAY = 0,
    eTOD_SUNSET = 1,
    eTOD_NUM_TIMES_OF_DAY = 2,
};

extern eTimeOfDay gTheTimeOfDay;
extern eTimeOfDay desiredTOD;  // applied at the next gameplay data reset
extern int TimeOfDaySwapEnable;

// The bundle the sunset look needs.
constexpr const char* kSunsetBundleName = "TRACKS/L2RA_Sunset.BUN";

// What the tick-over and the setter read: the world time in seconds and
// whether a file exists. The world timer and the file system by default;
// tests put their own in.
extern float (*TimeOfDayWorldSeconds)();
extern bool (*TimeOfDayFileExists)(const char* filename);

eTimeOfDay GetCurrentTimeOfDay();
// `value` from 0 to 1: below 0.8 midday, else sunset (midday without the
// sunset bundle); a negative value changes nothing.
void SetCurrentTimeOfDay(float value);
// Once a frame from the main loop.
void TickOverTimeOfday();
// When gameplay resets its data: a pending change of time of day takes effect.
void ApplyTimeOfDayTickOver();
// Appended to file names that depend on the time of day.
const char* GetTimeOfDaySuffix(eTimeOfDay tod);
// Whether the platform streams each time of day from its own file.
bool NeedsSeperateTODStreamingFile(const char* platform);
