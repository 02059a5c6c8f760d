// The host of the front end's UI movies, as the game flow and the race
// events reach it.
// Interim: the runtime is not built; the host keeps what it was asked.
#pragma once

// The vector UI runtime's host, which plays the front end's movie screens.
// Interim: the runtime is not built; the instance exists between CreateInstance
// and Release and keeps the last screen change it was asked for.
class FytIntegration {
public:
    static inline FytIntegration* mFytIntegrationInst = nullptr;
    static void CreateInstance();
    static void Release() { mFytIntegrationInst = nullptr; }
    void ChangeScreen(const char* screen, const char* param, bool wait);
    void Initialize() { mInitialised = true; }
    void Update() { ++mUpdates; }
    void Render() { ++mRenders; }
    bool mInitialised = false;
    int mUpdates = 0;
    int mRenders = 0;
    const char* mScreen = nullptr;
    const char* mScreenParam = nullptr;
    bool mScreenWait = false;
};
