// Pick-up spawners: where boxes of one kind appear, again after a delay once
// gathered; random kinds are drawn by weight and the heat kinds wait for the
// first police car behind a stand-by repair box.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"
#include "core/umath/UMathTypes.h"
#include "gameplay/ePickUpType.h"
#include "sim/SimObject.h"

class GPickUp;
class GPickUpManager;

class GPickUpSpawner : public Sim::Object {
public:
    // A box is never placed by a human's view within this distance (squared m).
    static constexpr float kSwapSightSquareDistance = 62500.0f;

    GPickUpSpawner();
    ~GPickUpSpawner() override;

    void SetBaseParameters(GPickUpManager* manager, ePickUpType type, unsigned long key);
    Attrib::Gen::gameplay GetGameplayRef() const { return mSpawnerGameplayRef; }
    void SetEmitterMatrixFromPosition(bVector3 position);
    // One box at a place; null when none can be made.
    GPickUp* CreatePickUp(const UMath::Vector3& position);
    // The object of a kind; null for a kind that has none.
    GPickUp* CreatePickUp(ePickUpType type);
    bool ReadyToSpawn(float dt);
    ePickUpType GetRandomPickUp();
    // The kind drawn for a number in [0, total of the weights).
    static ePickUpType PickUpForDraw(const float (&weights)[ePickUpType_CameraJammer + 1], float r);

    ePickUpType mType = ePickUpType_Nitro;
    bool mActive = false;
    bool mNeedToSpawnPickUp = false;
    float mDelayBeforeSpawn = 0.0f;
    HSIMTASK mSimulateTask = nullptr;
    GPickUpManager* mPickUpManager = nullptr;
    bool mIsInUse = false;
    GPickUp* mLastPickUpCreated = nullptr;
    bool mAlreadySwaped = false;
    Attrib::Gen::pickups mPickupsDefaultAttrib;
    Attrib::Gen::gameplay mSpawnerGameplayRef;
    bool mCalculatedPickupPosition = false;
    bVector3 mPickupPosition{0.0f, 0.0f, 0.0f};
    bool mCalculatedEmitterPosition = false;
    bMatrix4 mPickupEmitterMatrix{};
};

class GFixedPickUpSpawner : public GPickUpSpawner {
public:
    void SetParametersAndActivate(GPickUpManager* manager, const UMath::Vector3& position, ePickUpType type,
                                  unsigned long key);
    bool OnTask(HSIMTASK task, float dt) override;
    // Frees the slot: no task, no more boxes.
    void Release();

    UMath::Vector3 mSpawnerPosition{0.0f, 0.0f, 0.0f};

private:
    // Whether a human player within sight range sees the box.
    bool SwapIsSeen(const UMath::Vector3& at) const;
};

class GRandomPickUpSpawner : public GPickUpSpawner {
public:
    bool OnTask(HSIMTASK task, float) override { return task == mSimulateTask; }
};
