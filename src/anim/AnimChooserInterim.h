// The animation chooser's scene types.
// Interim: only the scene-type enum that the cinematic interface names, until
// the animation player's chooser is built.
#pragma once

class CAnimChooser {
public:
    enum eType {
        Unknown = 0,
        Intro = 1,
        Ending = 2,
        World = 3,
        Moment = 4,
        Countdown = 5,
        MomentDynamic = 6,
        FinishCam = 7,
    };
};
