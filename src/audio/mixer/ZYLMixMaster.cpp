/*
 * Builds the mix map in stages and lets it run only once all of them have succeeded.
 * CreateMainMainMap makes a fresh map and notes the image, InitMixMap builds the network from it,
 * and ProcessMixMap does nothing until m_bMapReady is set. The image size, its name and mNumStates
 * must be filled in before InitMixMap reads them.
 */
#include "audio/mixer/ZYLMixMaster.h"

#include <new>

#include "audio/mixer/IDynamicMixer.h"
#include "audio/mixer/ZYLMixMap.h"
#include "audio/mixer/ZYLMixMapState.h"

ZYLMixMaster* ZYLMixMaster::pInstance = nullptr;

ZYLMixMaster::ZYLMixMaster() { pInstance = this; }

ZYLMixMaster::~ZYLMixMaster()
{
    // A master constructed later may have taken over pInstance, and its registration must survive
    // this one.
    if (pInstance == this) pInstance = nullptr;
    delete m_pMainMixMap;
    m_pMainMixMap = nullptr;
}

void ZYLMixMaster::CreateMainMainMap(int* mapData, int* activeMasks)
{
    m_pMixMaster = this;
    m_bMapReady = false;
    delete m_pMainMixMap;
    m_pMainMixMap = new ("BT ZYLMixMap", 0, false) ZYLMixMap();
    if (m_pMainMixMap != nullptr) m_pMainMixMap->Init(this);
    m_pSBActiveMasks = activeMasks;
    m_pMainMixMapData = mapData;
}

void ZYLMixMaster::AssignSFXCallbacks(Morvex::IDynamicMixer* mixer)
{
    if (m_pMainMixMap != nullptr) m_pMainMixMap->AssignSFXCallbacks(mixer);
}

bool ZYLMixMaster::InitMixMap()
{
    ZYLMixMap* map = m_pMainMixMap;
    if (map == nullptr) return false;
    map->SetImageInfo(m_MainMixMapSize, m_pMainMixMapName);
    bool ok = map->InitMixMap(m_pMainMixMapData, map) && map->AllocateMixerMemory();
    if (ok) {
        // Entries past mNumStates are set to 0, so no count of an earlier map remains.
        for (int i = 0; i < Morvex::kMixMapMaxStates; ++i)
            m_StateRefCount[i] = i < mNumStates ? map->GetMapStateCopies(i) : 0;
        // Copy 0 comes first and its siblings follow directly, as the borrowed shared records and
        // the m_pFirstInstance + copy lookup require.
        for (int i = 0; i < mNumStates && i < Morvex::kMixMapMaxStates; ++i)
            for (int j = 0; j < m_StateRefCount[i]; ++j) map->CreateMainMapState(i, m_StateRefCount[i], j);
        // A separate pass, so that CreateMainMapState has run for every copy of every state before
        // the first channel is made.
        for (int n = 0; n < map->m_pStateProcMemBlock.nUsed; ++n) {
            map->m_pStateProcMemBlock.pData[n].CreateSubMixChannels();
            map->m_pStateProcMemBlock.pData[n].CreateMasterMixChannels();
        }
        ok = map->InitMainMapStates();
    }
    if (!ok) {
        // Refused or out of memory: the game runs without a map.
        DestroyMainMainMap();
        return false;
    }
    m_bMapReady = true;
    return true;
}

void ZYLMixMaster::ProcessMixMap(float dt, int camState)
{
    if (m_bMapReady && m_pMainMixMap != nullptr) m_pMainMixMap->ProcessMixMap(dt, camState);
}

void ZYLMixMaster::DestroyMainMainMap()
{
    if (m_pMainMixMap != nullptr) {
        m_pMainMixMap->DestroyMainMixMap();
        delete m_pMainMixMap;
        m_pMainMixMap = nullptr;
    }
    m_pMainMixMapData = nullptr;
    m_bMapReady = false;
}
