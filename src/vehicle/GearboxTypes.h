// Gears, the result of a gear change and the gearbox's shift advice.
#pragma once

// Gearbox positions; per-gear arrays are indexed by them.
enum GearID {
    G_REVERSE = 0,
    G_NEUTRAL = 1,
    G_FIRST = 2,
    G_SECOND,
    G_THIRD,
    G_FOURTH,
    G_FIFTH,
    G_SIXTH,
    G_SEVENTH,
    G_EIGHTH,
    G_MAX,
};

enum ShiftStatus {
    SHIFT_STATUS_NONE = 0,
    SHIFT_STATUS_NORMAL = 1,
    SHIFT_STATUS_GOOD = 2,
    SHIFT_STATUS_PERFECT = 3,
    SHIFT_STATUS_MISSED = 4,
};

enum ShiftPotential : int {
    SHIFT_POTENTIAL_NONE = 0,
    SHIFT_POTENTIAL_DOWN = 1,
    SHIFT_POTENTIAL_UP = 2,
    SHIFT_POTENTIAL_GOOD = 3,
    SHIFT_POTENTIAL_PERFECT = 4,
    SHIFT_POTENTIAL_MISS = 5,
};
