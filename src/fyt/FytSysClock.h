// One broken-down clock reading, as the host's clock callback fills it.
#pragma once

#include <cstdint>

struct FytSysClock {
    int32_t Second;      // 0-59
    int32_t Minute;      // 0-59
    int32_t Hour;        // 0-23
    int32_t Day;         // day of the week, from the host
    int32_t Date;        // day of the month, 1-31
    int32_t Month;       // 0-11
    int32_t Year;        // the full year
    int32_t Hundredths;  // the part below a second (a script's milliseconds)
};
static_assert(sizeof(FytSysClock) == 32, "eight words");
