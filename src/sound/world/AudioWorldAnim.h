// The table through which the world animations declare which of their
// objects carry a sound: where each is (the animation's own vector, followed
// as it moves) and its kind, found by its animation name in the "mapping"
// collection. The environment manager gives the near ones a state.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "sound/world/eAnimatedObject.h"

constexpr int MAX_AUDIO_ANIM_OBJ = 10;

struct sAudioAnimatedObject {
    bVector3* Position = nullptr;
    eAnimatedObject Type = eAnimatedObject_Num;
};

class AudioWorldAnim {
public:
    static AudioWorldAnim* Get();

    // Empties the table: every entry without a position, of no kind; the mapping is let go.
    void Reset();
    // Adds the object under its name's kind; a name the mapping does not list is reported and left out.
    void AddObject(bVector3* position, const char* name);
    // Appends; the table must have room.
    void AddObject(bVector3* position, eAnimatedObject type);
    // Takes out the entries at the place of an object that goes (its tree
    // unloaded with its section), after the environment's state following
    // it, if any, has let it go.
    void RemoveObject(const bVector3* position);
    // The kind whose list holds the name exactly, first match in the order
    // cable car, crane, metro, monorail, plane; none otherwise.
    eAnimatedObject GetObjectType(const char* name);

    int mNumObj = 0;
    sAudioAnimatedObject mObjects[MAX_AUDIO_ANIM_OBJ];
    Attrib::Gen::audio_worldanim mAttribs;
};
