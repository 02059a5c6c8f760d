// The smoke tester and the world-takeover tester: unattended race runs
// switched on by a configuration file on the disc ("ConfigSmoke.hoo",
// "ConfigCTKTest.hoo"). Without its file a tester exists and does nothing.
// Built so far: the configuration, the switch to the direct race, the start
// banner and the smoke tester's run (autopilot, memory file, samples, done
// file; host files go to the host output folder without the PC's drive).
// Not built yet: the world-takeover tester's run and screenshots (its Service
// does nothing) and both testers' crash and out-of-memory banners.
#pragma once

// Reads a tester's configuration file: "SkipFERaceID:" (the event id, at most
// kMaxTesterRaceID - 1 characters; SkipFERaceType = 0), "SkipFETrackNumber:"
// and, when `presetCarIndex` is given, "PresetCarIndex:". False, reading
// nothing, when the file is not on the disc.
bool ReadTesterConfiguration(const char* filename, int* presetCarIndex);
constexpr int kMaxTesterRaceID = 64;

class SmokeTester {
public:
    static void Init();
    static SmokeTester* getInstance() { return mInstance; }
    // Nothing unless the tester is active.
    void Service();

    bool mIsOutOfMemory = false;
    bool mIsAutopilotSet = false;
    bool mDoSmokeTest = false;
    bool mRaceStarted = false;
    bool mRaceEnded = false;
    void* mStreamWriter = nullptr;
    unsigned char* mStreamWriterBuffer = nullptr;
    unsigned int mStreamBufferSize = 0;

    static SmokeTester* mInstance;

private:
    SmokeTester();
};

class CTKTester {
public:
    static void Init();
    static CTKTester* getInstance() { return mInstance; }
    void Service();

    bool mIsOutOfMemory = false;
    bool mIsAutopilotSet = false;
    bool mDoSmokeTest = false;
    bool mRaceStarted = false;
    bool mRaceEnded = false;
    void* mStreamWriter = nullptr;
    unsigned char* mStreamWriterBuffer = nullptr;
    unsigned int mStreamBufferSize = 0;
    int mOutputWidth = 640;
    int mOutputHeight = 480;
    int mJpegQualityLevel = 500;
    int mPresetCarIndex = 0;

    static CTKTester* mInstance;

private:
    CTKTester();
};

constexpr unsigned int kTesterStreamBufferSize = 0x12D000;
