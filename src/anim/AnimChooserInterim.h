// The animation chooser: scene types, the scene a script's request plays and
// the car-class variants of scenes.
// Interim: the scene types, the choice the cinematic hooks ask for and the
// car-class call of the cinematics, until the animation player's chooser is
// built; there are no scene tables yet, so a named scene plays as named.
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

    // The chooser may write this many characters (and the end) into a scene name.
    static constexpr int kMaxSceneName = 100;
    // The scene name that leaves the choice to the chooser.
    static constexpr const char* kAutomatic = "(Automatic)";

    // The type named by a scene-type text (case ignored); Unknown for any other text or null.
    static eType eTypeStringToEnum(const char* text);
    // Rewrites a scene name to the variant for the player's car class.
    // Interim: there are no car-class variants yet, so the name stays.
    static void DetermineCarClassScene(char* name, int track);

    // The scene and camera track to play for a request of that type; the
    // name buffer holds at least kMaxSceneName + 1 characters. A countdown
    // left to the chooser takes the one the intro linked (track -1 when none).
    // Interim: every other request stays as asked.
    void ChooseAnim(const char* typeName, char* sceneName, int& cameraTrack);
    // Whether the player won the race just run (the data-access layer says so).
    static bool PlayerWon();

    char mLinkedCountdown[kMaxSceneName + 1] = {};
    int mLinkedCountdownCamera = -1;
};

extern CAnimChooser TheAnimChooser;
