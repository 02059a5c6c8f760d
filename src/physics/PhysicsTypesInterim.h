// Physics-core enums and records that the simulation interfaces name.
// Interim: the least of each until the physics core declares them; only the
// enumerators other code already names are listed.
#pragma once

// Why a vehicle body ignores damage for a while.
enum eInvulnerablitiy {
    INVULNERABLE_NONE = 0,
    INVULNERABLE_FROM_MANUAL_RESET,
    INVULNERABLE_FROM_RESET,
    INVULNERABLE_FROM_CONTROL_SWITCH,
    INVULNERABLE_FROM_PHYSICS_SWITCH,
};
