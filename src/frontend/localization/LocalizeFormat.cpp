// Numbers and dates written the current language's way.
#include "core/Korb.hpp"
#include "frontend/FEngInterfaces.h"
#include "frontend/localization/Localization.h"
#include "host/os/OSTime.h"

void LocalizeFloat(char* buffer, int size, const char* format, float value)
{
    // The game's formatter, which knows the "$" flag of the language's digit grouping.
    bSNPrintf(buffer, size, format, static_cast<double>(value));
    const eLanguages language = GetCurrentLanguage();
    if (language == eLANGUAGE_ENGLISH || language == eLANGUAGE_ENGLISH_EUROPE) return;
    for (char* p = buffer; *p != 0; ++p)
        if (*p == '.') *p = ',';
}

void LocalizeDate(char* buffer, int day, int month, int year)
{
    const int m = month + 1;
    switch (GetCurrentLanguage()) {
    case eLANGUAGE_ENGLISH: FE::String::SNPrintf(buffer, 16, "%d / %d / %d", m, day, year); break;
    case eLANGUAGE_ENGLISH_EUROPE:
    case eLANGUAGE_FRENCH:
    case eLANGUAGE_FRENCH_EUROPE:
    case eLANGUAGE_ITALIAN:
    case eLANGUAGE_SPANISH: FE::String::SNPrintf(buffer, 16, "%d / %d / %d", day, m, year); break;
    case eLANGUAGE_DUTCH: FE::String::SNPrintf(buffer, 16, "%d - %d - %d", day, m, year); break;
    case eLANGUAGE_GERMAN: FE::String::SNPrintf(buffer, 16, "%d . %d . %d", day, m, year); break;
    default: break;  // Japanese and the test languages have no date format
    }
}

void LocalizeDate(char* buffer, long long ticks)
{
    OSCalendarTime time;
    OSTicksToCalendarTime(static_cast<OSTime>(ticks), &time);
    LocalizeDate(buffer, time.mday, time.mon, time.year);
}
