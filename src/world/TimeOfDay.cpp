// The time of day, its five-minute tick-over and its file-name suffix.
#include "world/TimeOfDay.h"

#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "platform/gamefile/bFile.h"

eTimeOfDay gTheTimeOfDay = eTOD_MIDDAY;
eTimeOfDay desiredTOD = eTOD_MIDDAY;
int TimeOfDaySwapEnable = 1;

namespace {

constexpr int kTickOverMinutes = 5;

float WorldTimerSeconds() { return TimeManager::WorldTimer.GetSeconds(); }
bool FileSystemHas(const char* filename) { return bFileExists(filename) != 0; }

int LastMinuteSeen;
int MinutesCounted;

}  // namespace

float (*TimeOfDayWorldSeconds)() = WorldTimerSeconds;
bool (*TimeOfDayFileExists)(const char* filename) = FileSystemHas;

eTimeOfDay GetCurrentTimeOfDay() { return gTheTimeOfDay; }

void SetCurrentTimeOfDay(float value)
{
    if (value < 0.0f) return;
    eTimeOfDay tod = value < 0.8f ? eTOD_MIDDAY : eTOD_SUNSET;
    if (tod == eTOD_SUNSET && !TimeOfDayFileExists(kSunsetBundleName)) tod = eTOD_MIDDAY;
    gTheTimeOfDay = tod;
}

void TickOverTimeOfday()
{
    if (!TimeOfDaySwapEnable) return;
    const int minute = static_cast<int>(TimeOfDayWorldSeconds() / 60.0f);
    if (minute == LastMinuteSeen) return;
    LastMinuteSeen = minute;
    if (++MinutesCounted < kTickOverMinutes) return;
    MinutesCounted = 0;
    // One change at a time: a pending one waits until it was applied.
    if (TimeOfDayFileExists(kSunsetBundleName) && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING &&
        desiredTOD == gTheTimeOfDay)
        desiredTOD = static_cast<eTimeOfDay>((gTheTimeOfDay + 1) % eTOD_NUM_TIMES_OF_DAY);
}

void ApplyTimeOfDayTickOver()
{
    if (TimeOfDaySwapEnable && desiredTOD != gTheTimeOfDay) gTheTimeOfDay = desiredTOD;
}

const char* GetTimeOfDaySuffix(eTimeOfDay tod)
{
    if (tod == eTOD_SUNSET) return "_Sunset";
    if (tod == eTOD_MIDDAY) return "";
    return "THIS_IS_NOT_A_TIME_OF_DAY_SUFFIX";
}

bool NeedsSeperateTODStreamingFile(const char*)
{
    // Only platforms that cannot hold both looks in one stream file need a
    // file per time of day; this one streams both from one.
    return false;
}
