// The animation chooser: turns a cinematic request (a scene type and a scene
// name, or "(Automatic)") into the scene and camera track to play, drawing
// among the race-start and finish scenes whose trigger attributes fit the race.
#pragma once

namespace Attrib { class Collection; }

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
        MaxTypes = 8,
    };

    // The chooser may write this many characters (and the end) into a scene name.
    static constexpr int kMaxSceneName = 100;
    static constexpr int kLinkedNameSize = 64;
    // The fallback collection of each trigger class.
    static constexpr unsigned int kFallbackCollectionKey = 0x2102765Fu;
    static constexpr unsigned int kCarConfigKey = 0x826DA2B7u;

    typedef bool (*CompareFunc)(const Attrib::Collection* collection);

    CAnimChooser();
    virtual ~CAnimChooser() {}

    // The type a scene-type text names (case ignored). Any other text, which
    // comes from scripts and event data, is reported and gives Unknown.
    static eType eTypeStringToEnum(const char* text);
    // Rewrites the two scenes that have car-class variants to the variant.
    static void DetermineCarClassScene(char* name, int carClass);
    // The camera track of the two scenes whose framing follows the racing
    // class of player 1's car; any other scene or car keeps its track.
    static void DetermineCarClassCamera(const char* sceneName, int& cameraTrack);

    // The scene and camera track to play for a request of that type; the
    // name buffer holds at least kMaxSceneName + 1 characters.
    void ChooseAnim(const char* typeName, char* sceneName, int& cameraTrack);
    // True when the scene (or its "CG" form, which the name takes) exists;
    // otherwise the name becomes "(Automatic)".
    bool DeterminePlatformScene(char* sceneName);
    // Links the countdown of the race-start collection of that scene name.
    void DetermineLinkedCountdown(const char* sceneName);
    bool ApplyDebugOverride(char* sceneName);

    // The (n + 1)-th collection of the class that passes the test, counting
    // through the class again from its start, with n a draw below count;
    // null when none passes.
    static const Attrib::Collection* ChooseRandomScene(unsigned int classKey, int count, CompareFunc test);
    // The first of the scene's cameras that keeps to the world's topology.
    static int ChooseSafeCameraTrack(unsigned int sceneHash);

    static bool CompareIntroNIS(const Attrib::Collection* collection);
    static bool CompareFinishCamNIS(const Attrib::Collection* collection);
    static bool ValidateCarNumber(int config);
    static bool ValidatePlatform(int platform) { return platform == 0 || platform == 1; }
    static int GetCurrentPlat() { return 1; }
    // Whether the player won the race just run (the data-access layer says so).
    static bool PlayerWon();

    int mLinkedCountdownCamera = -1;
    char mLinkedCountdown[kLinkedNameSize] = {};
    char mDebugOverrideNIS[kLinkedNameSize] = {};
    const char* mAutomaticFlag;
};

extern CAnimChooser TheAnimChooser;
