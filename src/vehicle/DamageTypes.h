// The damage state of one tyre: whole, punctured (running down) or blown.
#pragma once

enum eTireDamage {
    TIRE_DAMAGE_NONE = 0,
    TIRE_DAMAGE_PUNCTURED = 1,
    TIRE_DAMAGE_BLOWN = 2,
};
