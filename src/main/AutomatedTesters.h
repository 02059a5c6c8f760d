// The smoke tester and the world-takeover tester: unattended race runs
// switched on by a configuration file on the disc ("ConfigSmoke.hoo",
// "ConfigCTKTest.hoo"). Without its file a tester exists and does nothing.
// While active, a tester ends a crash or an out-of-memory stop with its own
// banner. Host files go to the host output folder without the PC's drive.
#pragma once

#include "core/CoreTypes.h"
#include "render/RenderTexture.h"

struct OSContext;

// Reads a tester's configuration file: "SkipFERaceID:" (the event id, at most
// kMaxTesterRaceID - 1 characters; SkipFERaceType = 0), "SkipFETrackNumber:"
// and, when `presetCarIndex` is given, "PresetCarIndex:". False, reading
// nothing, when the file is not on the disc.
bool ReadTesterConfiguration(const char* filename, int* presetCarIndex);
constexpr int kMaxTesterRaceID = 64;

// Drives one race on autopilot, recording the memory heaps once and five
// floats a frame (car position, smoothed frame rate and world render time).
class SmokeTester {
public:
    static void Init();
    static SmokeTester* getInstance() { return mInstance; }
    // Nothing unless the tester is active.
    void Service();

    static void ErrorHandlerCallback(unsigned short error, OSContext* context, unsigned long dsisr,
                                     unsigned long dar);
    static void AllocFailureFunction(const char* heapName, u32 requestedSize, u32 allocatorRequestedSize,
                                     u32 largestAvailable, void* userPtr, bool allowFail);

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

// Drives a race with a preset car and takes JPEG screenshots, alternately
// looking back and ahead: back shots 0 to 6 and front shots 1 to 6, one every
// 100 racing frames, then the done file.
class CTKTester {
public:
    static void Init();
    static CTKTester* getInstance() { return mInstance; }
    // Nothing unless the tester is active.
    void Service();
    // Forces the player's look-back view on or off; nothing when the player
    // has no car or the car no AI driver.
    void setForcedLookback(bool on);
    // Renders a frame and writes it as a JPEG to the host file `fileName`
    // ("c:\name.jpg"); a name that is not one plain file name is refused.
    void takeScreenshot(char* fileName);

    static void ErrorHandlerCallback(unsigned short error, OSContext* context, unsigned long dsisr,
                                     unsigned long dar);
    static void AllocFailureFunction(const char* heapName, u32 requestedSize, u32 allocatorRequestedSize,
                                     u32 largestAvailable, void* userPtr, bool allowFail);

    bool mIsOutOfMemory = false;
    bool mIsAutopilotSet = false;
    bool mDoSmokeTest = false;
    bool mRaceStarted = false;
    bool mRaceEnded = false;
    void* mStreamWriter = nullptr;
    unsigned char* mStreamWriterBuffer = nullptr;
    unsigned int mStreamBufferSize = 0;
    Rendering::RenderTexture renderTexture;
    void* mJpegWorkArea = nullptr;
    int mOutputWidth = 640;
    int mOutputHeight = 480;
    int mJpegQualityLevel = 500;
    int mPresetCarIndex = 0;
    const char* mPresetCarName = nullptr;
    // The racing-frame counter: a shot every 100 frames from 1200 down to 0.
    int mFrameCountdown = kFirstShotFrame;
    int mShotIndex = 0;

    static constexpr int kFirstShotFrame = 1200;
    static CTKTester* mInstance;

private:
    CTKTester();
};

constexpr unsigned int kTesterStreamBufferSize = 0x12D000;
constexpr unsigned int kJpegWorkAreaSize = 7168;
