// The three loaded string tables: "Global", the front-end or in-game texts,
// and "Online"; searched in that order.
#pragma once

#include "frontend/localization/Localization.h"

struct LanguageStringSlot {
    int NumStringRecords;
    StringRecord* RecordTables;
    const char* PackedStringTables;
};
constexpr int kNumLanguageStringSlots = 3;
extern LanguageStringSlot gLanguageStringSlots[kNumLanguageStringSlots];
