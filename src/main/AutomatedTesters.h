// The smoke tester and the world-takeover tester: unattended race runs switched on by a configuration file.
// Thin form: both testers exist and stay inactive; reading their
// configuration files and driving a race come with race gameplay.
#pragma once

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
};
