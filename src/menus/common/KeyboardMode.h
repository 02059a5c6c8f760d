// The character sets a text capture can take.
#pragma once

enum eKEYBOARD_MODE : int {
    MODE_ALL_KEYS = 0,
    MODE_ALPHANUMERIC = 1,
    MODE_ALPHANUMERIC_PASSWORD = 2,
    MODE_FILENAME = 3,
    MODE_EMAIL = 4,
    MODE_PROFILE_ENTRY = 5,
};
