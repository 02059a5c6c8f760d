// The collision assets: everything collidable that is not a moving body. The
// collision packs of the loaded track sections, the collision objects made at
// run time (the track's boxes among them) and the registered triggers; turns
// handles into instances and objects, and applies the scenery groups'
// exclusion flags.
//
// Handles: the section number in the high 16 bits, the index in that
// section's pack in the low 16 bits. Run-time objects count up from 0x8000
// in section 0 (so they stay below 0x10000).
#pragma once

#include <set>

#include "core/containers/QxSTLAllocator.h"
#include "core/containers/XMap.h"
#include "core/umath/UMathTypes.h"

struct bChunk;
class UGroup;
struct UData;
class WCollisionPack;
struct WCollisionInstance;
struct WCollisionObject;
class WTrigger;
namespace Attrib { class Collection; }

typedef xcore::xmap<unsigned int, WCollisionInstance*, _kCategoryIndex_Physics, 0> CollisionInstanceMap;
typedef xcore::xmap<unsigned int, WCollisionObject*, _kCategoryIndex_Physics, 0> CollisionObjectMap;
typedef std::set<WTrigger*, std::less<WTrigger*>, xcore::qxstl_std_allocator<WTrigger*, _kCategoryIndex_Physics, 0>>
    WTriggerSet;

class WCollisionAssets {
public:
    static constexpr unsigned int kNumSections = 2700;
    static constexpr unsigned int kFirstManagedHandle = 0x8000;
    static constexpr unsigned int kManagedHandleEnd = 0x10000;
    static constexpr int kMaxPackLoadCallbacks = 4;
    typedef void (*PackLoadCallback)(int section, bool loaded);

    static inline WCollisionAssets* sWCollisionAssets = nullptr;  // null when none
    static inline WCollisionPack** mCollisionPackList = nullptr;   // kNumSections slots
    static inline const UData* sSavedTriggerData = nullptr;
    static inline const UData* sOriginalTriggerData = nullptr;

    // Creates the assets once (with the track's boxes as objects when a world is given).
    static void Init(const UGroup* root, const UData* triggerData);
    static void Shutdown();
    static void SetMapData(const UGroup* root);
    static void SetIslandData(const UGroup* island, int section);
    // The prepared tree of a chunk with a collision tree header, or null when it is refused.
    static UGroup* GetUGroupFromChunk(bChunk* chunk);
    // Enters every registered trigger in the grid, once the grid is ready.
    static void AddWaitingTriggers();

    WCollisionAssets();
    ~WCollisionAssets();
    WCollisionAssets(const WCollisionAssets&) = delete;
    WCollisionAssets& operator=(const WCollisionAssets&) = delete;

    void LoadCollisionPack(bChunk* chunk);
    void UnLoadCollisionPack(bChunk* chunk);

    // Null for a section of 2700 or more, an empty slot or an index past the pack's count.
    const WCollisionInstance* Instance(unsigned int handle) const;
    // Run-time objects are those of section 0 from 0x8000 on; the rest are pack objects.
    WCollisionObject* Object(unsigned int handle) const;

    unsigned int AddObject(WCollisionObject* object);
    // A box with its centre at m's row 3; null once the run-time handles are used up.
    WCollisionObject* CreateObject(const UMath::Vector3& halfDims, const UMath::Matrix4& m, bool moving,
                                   const Attrib::Collection* surface);
    void DestroyObject(WCollisionObject* object);

    void SetExclusionFlags(WCollisionPack* pack);
    void SetExclusionFlags();

    void AddTrigger(WTrigger* trigger);
    void RemoveTrigger(WTrigger* trigger);

    WCollisionInstance* fStaticCollisionInstances = nullptr;
    unsigned int fStaticCollisionInstancesCount = 0;
    CollisionInstanceMap* fManagedCollisionInstances = nullptr;
    unsigned int fManagedCollisionInstancesInd = kFirstManagedHandle;
    WCollisionObject* fStaticCollisionObjects = nullptr;
    unsigned int fStaticCollisionObjectsCount = 0;
    CollisionObjectMap* fManagedCollisionObjects = nullptr;
    unsigned int fManagedCollisionObjectsInd = kFirstManagedHandle;
    unsigned int fNumPackLoadCallbacks = 0;
    PackLoadCallback fPackLoadCallback[kMaxPackLoadCallbacks] = {};
    WTrigger* fStaticTriggers = nullptr;
    unsigned int fStaticTriggersCount = 0;
    WTriggerSet fWaitingAddTriggerList;
};
