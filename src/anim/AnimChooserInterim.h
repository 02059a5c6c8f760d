// The animation chooser: scene types and the car-class variants of scenes.
// Interim: the scene types and the two calls the cinematics make, until the
// animation player's chooser is built.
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

    // The type named by a scene-type text (case ignored); Unknown for any other text or null.
    static eType eTypeStringToEnum(const char* text);
    // Rewrites a scene name to the variant for the player's car class.
    // Interim: there are no car-class variants yet, so the name stays.
    static void DetermineCarClassScene(char* name, int track);
};
