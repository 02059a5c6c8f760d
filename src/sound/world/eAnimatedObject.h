// The kinds of animated world object that carry a sound.
#pragma once

enum eAnimatedObject : int {
    eAnimatedObject_None = 0,
    eAnimatedObject_Monorail = 1,
    eAnimatedObject_Metro = 2,
    eAnimatedObject_Plane = 3,
    eAnimatedObject_Crane = 4,
    eAnimatedObject_CableCar = 5,
    eAnimatedObject_Num = 6,  // also the kind of an empty entry
};
