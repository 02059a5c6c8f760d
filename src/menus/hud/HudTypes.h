// The HUD's layouts, message settings and feature bits, which the simulation
// interfaces name too.
#pragma once

enum MESSAGE_MODE {
    MESSAGE_MODE_NONE = 0,
    MESSAGE_MODE_ONE_OFF = 1,
    MESSAGE_MODE_LOOP = 2,
};

enum MESSAGE_PLACEMENT {
    MESSAGE_PLACEMENT_NONE = 0,
    MESSAGE_PLACEMENT_PRIMARY = 1,
    MESSAGE_PLACEMENT_SECONDARY = 2,
};

// A larger value is a higher priority.
enum MESSAGE_PRIORITY {
    MESSAGE_PRIORITY_NONE = 0,
    MESSAGE_PRIORITY_THREE = 1,
    MESSAGE_PRIORITY_TWO = 2,
    MESSAGE_PRIORITY_ONE = 3,
};

// HUD layouts.
enum ePlayerHudType {
    PHT_NONE = 0,
    PHT_STANDARD = 1,
    PHT_DRAG = 2,
    PHT_SPLIT1 = 3,
    PHT_SPLIT2 = 4,
    PHT_QUAD1 = 5,
    PHT_QUAD2 = 6,
    PHT_QUAD3 = 7,
    PHT_QUAD4 = 8,
    PHT_DRAG_SPLIT1 = 9,
    PHT_DRAG_SPLIT2 = 10,
};

// HUD feature bits: each element shows while its bit is in the HUD's mask.
enum eHudFeatures : unsigned long long {
    HUD_TACHOMETER = 0x2,
    HUD_RACE_OVER_MESSAGE = 0x4,
    HUD_WRONG_WAY = 0x8,
    HUD_COUNTDOWN = 0x10,
    HUD_NITROUS = 0x20,
    HUD_MINIMAP = 0x40,
    HUD_GENERIC_MESSAGE = 0x80,
    HUD_RACE_INFORMATION = 0x100,
    HUD_PICKUP = 0x200,
    HUD_READY = 0x400,
    HUD_TARGETED = 0x800,
    HUD_PICKUP_HELP = 0x1000,
    HUD_METRICS = 0x2000,
    HUD_CTK_ZONES = 0x4000,
    HUD_HEAT_METER = 0x8000,
    HUD_STYLE_POINTS = 0x10000,
    HUD_COUNTDOWN_TIMER = 0x20000,
    HUD_SPEED_TRAP_INFO = 0x40000,
};
