// The sound table of animated world objects, and the debug switch that
// prints each animated object as it is built.
// Interim: the game audio that plays these objects' sounds is not built; the
// table only keeps the objects added, and empties on Reset.
#pragma once

#include "core/math/bVector.h"

class AudioWorldAnim {
public:
    static constexpr int kMaxObjects = 64;

    static AudioWorldAnim* Get();
    // Registers an animated object by its model name; a full table reports and ignores it.
    void AddObject(const bVector3* position, const char* name);
    void Reset() { mNumObjects = 0; }

    struct Object {
        bVector3 mPosition;
        char mName[32];
    };
    Object mObjects[kMaxObjects] = {};
    int mNumObjects = 0;
};

namespace zyl { namespace Audio {
class AudioDebug {
public:
    static bool PrintWorldObjectInfo() { return sPrintWorldObjectInfo; }
    static inline bool sPrintWorldObjectInfo = false;
};
}}  // namespace zyl::Audio
