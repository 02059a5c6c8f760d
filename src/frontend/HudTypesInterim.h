// HUD enums that the simulation interfaces name.
// Interim: until the HUD declares them.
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
