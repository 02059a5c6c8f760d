// The pause requests of the game: counted here, asked for by the pause
// menu, scripts and the game flow. It answers no data id.
#pragma once

#include "database/DALInterface.h"

class DALPauseStates : public DALInterface {
public:
    static constexpr int kPauseStateNormal = 8000;
    static constexpr int kPauseStatePhotoMode = 8001;

    // Pending pause requests, never below 0.
    static inline int mPauseRequest = 0;
    static inline bool mDisablePause = false;
    static inline int mPauseState = kPauseStateNormal;

    explicit DALPauseStates(int interfaceIndex) : DALInterface(interfaceIndex) {}

    static bool IsPaused() { return mPauseRequest > 0; }
    static bool ShouldPause() { return mPauseRequest > 0; }
    // A forced request is always taken; another only while pausing is possible.
    static bool RequestPause(bool force);
    static void RequestUnPause();
    static void SetDisablePause(bool disable) { mDisablePause = disable; }
    // Only while racing with no cinematic, no save dialogue and no loading
    // screen in control, with pausing allowed, some player driving, and no
    // request pending.
    static bool IsPausePossible();
    static bool IsPhotoModePaused() { return mPauseState == kPauseStatePhotoMode; }
    // The game's shutdown: a game left paused does not start the next one paused.
    static void ForgetRun()
    {
        mPauseRequest = 0;
        mDisablePause = false;
        mPauseState = kPauseStateNormal;
    }

    bool GetFloat(int, float&, int = -1, int = -1, int = -1) override { return false; }
    bool SetFloat(int, float, int = -1, int = -1, int = -1) override { return false; }
    bool GetInt(int, int&, int = -1, int = -1, int = -1) override { return false; }
    bool SetInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool IncrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool DecrementInt(int, int, int = -1, int = -1, int = -1) override { return false; }
    bool GetString(int, char*, int, int = -1, int = -1, int = -1) override { return false; }
    bool SetString(int, const char*, int, int = -1, int = -1, int = -1) override { return false; }
};
