// Loaded cinematic scene data: the header of each scene (its name, type,
// length and what it animates) with its description text, in the chunk it
// came in.
#pragma once

#include <cstddef>

#include "core/CoreTypes.h"
#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"

constexpr unsigned int kAnimDirectoryContainerId = 0x80037050u;
constexpr unsigned int kAnimDirectoryChunkId = 0x00037060u;
constexpr unsigned int kAnimCandidateChunkId = 0x00037070u;
constexpr unsigned int kAnimSceneContainerId = 0x80037020u;
constexpr unsigned int kAnimSceneChunkId = 0x00037030u;

// Scene types run from 0 (Unknown) to 7 (FinishCam).
constexpr int kNumNisSceneTypes = 8;

struct NisScene {
    u32 mSceneNameHash;
    char mSceneName[20];
    const char* Description;  // the text that follows the header; set at load
    int SceneType;    // CAnimChooser::eType
    int HaveLayout;
    int HaveCarAnimation;
    int VanishFrame;  // scene length in frames at 30 a second
    char PlombitorOverlayName[16];  // visible-section overlay; empty for none
};
static_assert(sizeof(NisScene) == 60);
static_assert(offsetof(NisScene, SceneType) == 28 && offsetof(NisScene, PlombitorOverlayName) == 44);

class CAnimSceneData : public bTNode<CAnimSceneData> {
public:
    // The first loaded scene data of that name hash, or null.
    static CAnimSceneData* FindAnimSceneData(unsigned int sceneHash);
    bChunk* mChunk;      // the scene's chunk
    bChunk* mContainer;  // the container it came in
    NisScene* mNisScene;
};

extern bTList<CAnimSceneData> g_loadedAnimSceneDataList;
