// The visible-section manager: the region's section outlines, what is visible
// from each drivable section, the loading sections that stream together, the
// elevation polygons of stacked roads, overlays that edit the visibility for
// a scripted scene, per-section user records and the enabled scenery groups.
#pragma once

#include "core/chunk/bChunk.h"
#include "world/VisibleSectionRecords.h"
#include "core/list/bChunkRecordList.h"

struct bVector2;
struct bVector3;

struct VisibleGroupInfo {
    const char* SelectionSetName;
    bool UsedForTopology;
};

// The per-section packs other loaders hang on a section.
struct VisibleSectionUserInfo {
    int ReferenceCount;
    void* pScenerySectionHeader;
    void* pLightFlarePack;
    void* pLightPack;
    void* pSmokeableSpawnerPack;
    void* pParkedCarPack;
    void* pEventTriggerPack;
};
static_assert(sizeof(VisibleSectionUserInfo) == 28);

// Nested and not filled by any loader.
struct VisibleTextureSection : public bTNode<VisibleTextureSection> {};
struct SuperScenerySection : public bTNode<SuperScenerySection> {};
struct OverrideSectionObject : public bTNode<OverrideSectionObject> {};
struct GeometryUsedInSectionInfo : public bTNode<GeometryUsedInSectionInfo> {};
struct TextureUsedInSectionInfo : public bTNode<TextureUsedInSectionInfo> {};

class VisibleSectionManager {
public:
    static constexpr int kMaxSectionNumbers = 6400;
    static constexpr int kMaxUserInfos = 512;
    static constexpr int kMaxEnabledGroups = 256;

    VisibleSectionManager();
    VisibleSectionManager(const VisibleSectionManager&) = delete;
    VisibleSectionManager& operator=(const VisibleSectionManager&) = delete;

    // The container of the region's visible sections, or an overlay chunk.
    // A chunk whose counts or sizes do not fit it is refused with a message.
    int Loader(bChunk* chunk);
    int Unloader(bChunk* chunk);

    VisibleSectionBoundary* FindBoundary(int section_number);
    // The drivable outline containing the point (distance 0), else the nearest.
    VisibleSectionBoundary* FindClosestBoundary(const bVector2* point, float* distance_out);
    // The drivable section under the point (render axes); null more than 0.1 m outside.
    DrivableScenerySection* FindDrivableSection(const bVector3* point);
    DrivableScenerySection* FindDrivableSection(int section_number);
    int GetAllDrivableSections(short* list, int max_sections);
    LoadingSection* FindLoadingSection(int section_number);
    int GetSectionsToLoad(LoadingSection* loading_section, short* list, int max_sections);
    // The depth name of the elevation polygon just below the point, or 0.
    unsigned int GetDepthName(const bVector3* point);

    VisibleSectionUserInfo* AllocateUserInfo(int section_number);
    void UnallocateUserInfo(int section_number);
    VisibleSectionUserInfo* GetUserInfo(int section_number) { return UserInfoTable[section_number]; }

    // The first description whose name begins the given name (any case), or null.
    VisibleGroupInfo* GetGroupInfo(const char* name);
    // Stores the hash in the first free slot (nothing when all slots are used).
    void EnableGroup(unsigned int name_hash);

    // Activates the named overlay (any case); nothing when absent or active.
    void ActivateOverlay(const char* name);
    void ActivateOverlay(VisibleSectionOverlay* overlay, VisibleSectionOverlay* undo_overlay);
    void UnactivateOverlay();
    VisibleSectionOverlay* FindOverlay(const char* name);

    bChunkRecordList<VisibleSectionBoundary> DrivableBoundaryList;
    bChunkRecordList<VisibleSectionBoundary> NonDrivableBoundaryList;
    bChunkRecordList<DrivableScenerySection> DrivableSectionList;
    bChunkRecordList<VisibleTextureSection> VisibleTextureSectionList;
    bChunkRecordList<LoadingSection> LoadingSectionList;
    bChunkRecordList<SuperScenerySection> SuperScenerySectionList;
    bChunkRecordList<OverrideSectionObject> OverrideSectionObjectList;
    bChunkRecordList<GeometryUsedInSectionInfo> GeometryUsedInSectionInfoList;
    bChunkRecordList<TextureUsedInSectionInfo> TextureUsedInSectionInfoList;
    bChunkRecordList<VisibleSectionOverlay> OverlayList;
    bChunk* pBoundaryChunks = nullptr;
    VisibleSectionManagerInfo* pInfo = nullptr;
    int HasIslandSections = 0;
    int NumElevPolys = 0;
    ElevPoly* ElevPolyTable = nullptr;
    VisibleSectionOverlay* pActiveOverlay = nullptr;
    VisibleSectionOverlay* pUndoOverlay = nullptr;
    VisibleSectionUserInfo* UserInfoTable[kMaxSectionNumbers] = {};
    int NumAllocatedUserInfo = 0;
    VisibleSectionUserInfo UserInfoStorageTable[kMaxUserInfos];
    bList UnallocatedUserInfoList;
    void* VisibleBitTables = nullptr;
    unsigned int EnabledGroups[kMaxEnabledGroups] = {};  // name hashes, 0 = free

private:
    int LoadContainer(bChunk* chunk);
    void UnloadContainer(bChunk* chunk);
    bool IsOverlayLoaded(const VisibleSectionOverlay* overlay);

    bChunk* mLoadedContainer = nullptr;  // the container whose records are linked
    char mContainerFile[64] = {};        // the file it came in, as data errors name it
};

extern VisibleSectionManager TheVisibleSectionManager;
