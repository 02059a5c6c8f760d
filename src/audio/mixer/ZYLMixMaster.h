// The owner of the one loaded mix map: builds it step by step and runs it
// once a frame while it is ready.
#pragma once

#include <cstddef>

#include "audio/mixer/MixMapFormat.h"
#include "audio/mixer/MixerMemBase.h"

namespace Morvex {
class IDynamicMixer;
}
class ZYLMixMap;

class ZYLMixMaster : public MixerMemBase {
public:
    ZYLMixMaster();
    virtual ~ZYLMixMaster();

    void CreateMainMainMap(int* mapData, int* activeMasks);
    void AssignSFXCallbacks(Morvex::IDynamicMixer* mixer);
    // Builds the network; false when the image was refused or memory ran out
    // (the map is then released and not ready).
    bool InitMixMap();
    void ProcessMixMap(float dt, int camState);
    void DestroyMainMainMap();

    static ZYLMixMaster* pInstance;

    ZYLMixMap* m_pMainMixMap = nullptr;
    int* m_pMainMixMapData = nullptr;
    size_t m_MainMixMapSize = 0;
    const char* m_pMainMixMapName = nullptr;
    int mNumStates = 0;
    int m_StateRefCount[Morvex::kMixMapMaxStates] = {};
    bool m_bMapReady = false;
    int* m_pSBActiveMasks = nullptr;
    int m_LoadMapID = 0;
    ZYLMixMaster* m_pMixMaster = nullptr;
};
