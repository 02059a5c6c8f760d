// The cinematic camera manager: owns the loaded camera takes, grouped by
// context and name, picks the take for the playing cut scene or generic
// moment, and advances it each frame with the scene (or real time).
#pragma once

#include "camera/KIVHelpers.h"
#include "camera/KIVTake.h"
#include "core/chunk/bChunkLoader.h"

struct KIVTimer {
    bool mUseRealTime;
};

class KIVManager {
public:
    KIVManager();
    ~KIVManager();
    KIVManager(const KIVManager&) = delete;
    KIVManager& operator=(const KIVManager&) = delete;

    // Start-up: the element table and every context's groups.
    void Init();
    // The groups freed, as before Init (the game's shutdown).
    void Shutdown();
    // Makes the groups that takes may be loaded into.
    void Resolve();
    KIVGroup* AddCameraGroup(int context, unsigned int hash);
    KIVGroup* GetCameraGroup(int context, unsigned int hash);
    void LoadCameraSet(bChunk* chunk);
    void UnloadCameraSet(bChunk* chunk);
    // Lets go of every take that lies in [begin, end): a bundle refused part
    // way has no unload, and a program that goes on after the refusal (the
    // fuzz targets) must unlink the sets it linked before its memory goes.
    void ForgetTakesIn(const void* begin, const void* end);
    void SetGenericCameraToPlay(const char* name, int index);
    bool ChooseCameraPlaybackTrack();
    bool SetPlaybackCamera(KIVGroup* group, int n);
    void ChooseReplayCamera();
    void Update();
    KIVTake* GetCameraTake() { return mPlaybackDataSet ? &mPlaybackTake : nullptr; }
    void ReleaseCameraTake() { mPlaybackDataSet = false; }
    int GetNumberOfAvailableNisCameras(unsigned int sceneHash);
    float GetNisCameraLength(unsigned int sceneHash, int n);
    bool GetNisCameraEyeAtTimeZero(unsigned int sceneHash, int n, KIV::Vector3* eye, int* space);
    bool IsNisCameraViolatingTopology(unsigned int sceneHash, int n);
    static bool IsEditorOff() { return true; }
    // Why a camera-set chunk cannot be used, or null when it can.
    static const char* CheckCameraSet(bChunk* chunk);

    KIVGroup* Groups[eKIV_NUM_CONTEXTS];
    int NumGroups[eKIV_NUM_CONTEXTS];
    KIVTake Take;
    KIVTake CopyTake;
    KIVTake ShakeTake;
    KIVTake mPlaybackTake;
    bool mPlaybackDataSet;
    unsigned int nPlayGenericGroupHash;
    int nPlayGenericTakeIndex;
    bool bSmoothExit;
    KIVTimer mTimer;

private:
    KIVTakeData* NisTake(unsigned int sceneHash, int n);
    void ClearGenericRequest(int index);
};
extern KIVManager TheKIVManager;

int LoaderKIVCameras(bChunk* chunk);
int UnloaderKIVCameras(bChunk* chunk);

extern bChunkLoader bChunkLoader_KIV_NIS;
extern bChunkLoader bChunkLoader_KIV_FMV;
extern bChunkLoader bChunkLoader_KIV_MKR;
extern bChunkLoader bChunkLoader_KIV_REPLAY;
extern bChunkLoader bChunkLoader_KIV_GENERIC;
extern bChunkLoader bChunkLoader_KIV_SHAKE_DATA;

// Pauses the cinematic camera's playback (debug switch).
extern bool TweakerPauseCamera;
// Generic camera groups, by name.
extern const char* const KIVGenericCategoryNames[2];
