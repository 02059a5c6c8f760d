// The kinds of save entry and how many slots each has.
#pragma once

enum eSaveType {
    SAVETYPE_MIN = -4,
    SAVETYPE_ALLPAINT = -4,
    SAVETYPE_ALLPREVIEW = -3,
    SAVETYPE_ALL = -2,
    SAVETYPE_NONE = -1,
    SAVETYPE_PREVIEWGLOBAL = 0,
    SAVETYPE_PREVIEW = 1,
    SAVETYPE_PAINTGLOBAL = 2,
    SAVETYPE_PAINT = 3,
    SAVETYPE_PROFILES = 4,
    SAVETYPE_MAX = 4,
    NUM_TOTAL_SAVE_TYPES = 5,
};

// 6 for the per-player paint and preview entries, 1 for the other saved
// types, 0 for anything else.
inline unsigned int GetNumSavesPerType(eSaveType type)
{
    switch (type) {
    case SAVETYPE_PREVIEW:
    case SAVETYPE_PAINT: return 6;
    case SAVETYPE_PREVIEWGLOBAL:
    case SAVETYPE_PAINTGLOBAL:
    case SAVETYPE_PROFILES: return 1;
    default: return 0;
    }
}
