// The dynamic mixer the game derives from: creates the mix master, builds
// the one loaded mix map and runs it once a frame. The game supplies how
// many copies of each state exist and takes each object's exchange block.
#pragma once

#include <cstddef>

#include "audio/mixer/DMixCamStates.h"
#include "audio/mixer/DMixIO.h"
#include "core/qx/QxAllocator.h"

class ZYLMixMaster;
class ZYLLiveLink;

namespace Morvex {

class SnapshotMixer;

class IDynamicMixer {
public:
    struct MAP_CREATE_PARAMS {
        MAP_CREATE_PARAMS()
            : mPrintSelect(0), NumMixStates(0), MixerPermAllocator(nullptr), MixerTempAllocator(nullptr),
              MixerDebugAllocator(nullptr)
        {
        }
        int mPrintSelect;
        int NumMixStates;
        Qx::Allocator::ICoreAllocator* MixerPermAllocator;
        Qx::Allocator::ICoreAllocator* MixerTempAllocator;
        Qx::Allocator::ICoreAllocator* MixerDebugAllocator;
    };

    IDynamicMixer();
    virtual ~IDynamicMixer();
    virtual bool ConnectDMixIO(DMixIO* io) = 0;
    virtual int GetStateCount(int state) = 0;
    virtual void DMixPrintf(const char* format, ...) = 0;

    void CreateMixer(MAP_CREATE_PARAMS& params);
    // Builds the map from the whole ".mxb" image (`size` bytes, kept by the
    // caller until DestroyMap). The image is checked first: a refused one is
    // reported naming `fileName` and leaves the game without a map (false).
    bool InitMap(int* mapData, size_t size, const char* fileName);
    void ProcessMixMap(float dt);
    void DestroyMap();
    void SetCameraState(int camState) { miCamState = camState; }

    int miCamState;
    ZYLMixMaster* mMixMaster;
    ZYLLiveLink* mLiveLink;
    MAP_CREATE_PARAMS mCreateParams;
    SnapshotMixer* mpSnapshot;
    void* mpRefreshedMapData;
};

}  // namespace Morvex
