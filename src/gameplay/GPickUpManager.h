// The race's pick-ups: every live one (at most 100), the box models, the
// fixed spawners and the use button routed to the pick-up a racer carries.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/containers/UTLVector.h"
#include "core/umath/UMathTypes.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GPickUpEMP.h"
#include "gameplay/GPickUpHazards.h"
#include "gameplay/GPickUpHeat.h"
#include "gameplay/GPickUpRockets.h"
#include "gameplay/GPickUpVirus.h"
#include "gameplay/GPickUpSpawner.h"
#include "gameplay/ePickUpType.h"

class eModel;
class eView;
class GTrigger;
class ISimable;

class GPickUpManager {
public:
    static constexpr int twkMaxPickups = 100;
    static constexpr int kMaxFixedPickupSpawner = 100;
    // Manager updates an on-the-fly spawner waits before it is removed.
    static constexpr int kOnTheFlySpawnerUpdates = 50;
    static constexpr unsigned long kOnTheFlyGameplayKey = 0xffffffff;

    GPickUpManager();
    virtual ~GPickUpManager();
    GPickUpManager(const GPickUpManager&) = delete;
    GPickUpManager& operator=(const GPickUpManager&) = delete;

    void Init() { ReleaseAll(); }
    void ReleaseAll();
    void Update(float dt);
    int GetFreePickUpIndex() const;
    void AddPickUp(GPickUp* pickUp);
    void CreatePickUpOnTheFly(const UMath::Vector3& position, ePickUpType type);
    void ReleaseAllPickUps();
    void ReleaseAllSpawners();
    void AddFixedPickupSpawner(GTrigger* trigger);
    GFixedPickUpSpawner* CreateFixedPickUpSpawner(const UMath::Vector3& position, ePickUpType type,
                                                  unsigned long gameplayKey);
    void RemoveFixedPickUpSpawner(GFixedPickUpSpawner** spawner);
    void DeletePickUp(GPickUp** pickUp);
    eModel* GetPickUpBox(ePickUpType type);
    void Render(eView* view);

    // The use button: a human's car, or the pick-up an AI racer carries.
    void OnTriggerPickUpPress(ISimable* simable);
    void OnTriggerPickUpRelease(ISimable* simable);
    void OnTriggerPickUpPress(GPickUp* pickUp);
    void OnTriggerPickUpRelease(GPickUp* pickUp);

    int GetCount() const { return static_cast<int>(mPickUpList.size()); }
    GPickUp* Get(int i) const { return i >= 0 && i < GetCount() ? mPickUpList[i] : nullptr; }
    bool IsListed(const GPickUp* pickUp) const;
    // The spawner slot i; null before the array exists.
    GFixedPickUpSpawner* GetFixedSpawner(int i) const
    {
        return mFixedPickUpSpawnerList != nullptr && i >= 0 && i < kMaxFixedPickupSpawner
                   ? &mFixedPickUpSpawnerList[i]
                   : nullptr;
    }

    GFixedPickUpSpawner* mFixedPickUpSpawnerList = nullptr;
    GRandomPickUpSpawner* mRandomPickUpSpawnerList = nullptr;
    UTL::FixedVector<GPickUp*, twkMaxPickups, 16> mPickUpList;
    eModel* mPickUpBoxModels[ePickUpType_Total] = {};
    GFixedPickUpSpawner* mSpawnerToDelete = nullptr;
    int mDeleteSpawnerCount = 0;
    Attrib::Gen::pickups mPickupsDefaultAttrib;

    static inline bool mDisablePickups = false;

private:
    void Press(GPickUp* pickUp);
    bool mOwnsRocketModels = false;
    void Release(GPickUp* pickUp);
};

void RenderPickUps(eView* view);
