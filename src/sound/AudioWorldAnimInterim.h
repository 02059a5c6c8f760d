// The sound table of animated world objects and their kinds.
// Interim: the game audio that plays these objects' sounds is not built; the
// table only keeps the objects added (where they are, their kind unknown),
// and empties on Reset.
#pragma once

#include "core/math/bVector.h"

enum eAnimatedObject : int {
    eAnimatedObject_None = 0,
    eAnimatedObject_Monorail = 1,
    eAnimatedObject_Metro = 2,
    eAnimatedObject_Plane = 3,
    eAnimatedObject_Crane = 4,
    eAnimatedObject_CableCar = 5,
    eAnimatedObject_Num = 6,
};

class AudioWorldAnim {
public:
    static constexpr int kMaxObjects = 64;

    static AudioWorldAnim* Get();
    // Registers an animated object by its model name; a full table reports and ignores it.
    void AddObject(const bVector3* position, const char* name);
    void Reset() { mNumObjects = 0; }

    struct Object {
        const bVector3* Position;  // the animation's own, followed as it moves
        eAnimatedObject Type;
        char mName[32];
    };
    Object mObjects[kMaxObjects] = {};
    int mNumObjects = 0;
};
