// The render connection of a car: how the renderer hears of a car's shifts
// and hidden parts.
// Interim: connections are found by world id in a small table; events and
// part visibility, the last car effect and the car's transparency are recorded;
// the per-frame fetch records its time step and lets a connection service its
// packet; the loading state, hidden flag, usage, model and render matrix are
// kept as their owners set them.
#pragma once

#include "cars/CarPartIDs.h"
#include "core/math/bVector.h"
#include "render/RenderConnPackets.h"

class eModel;

class VehicleRenderConn {
public:
    enum EventID { E_MISS_SHIFT = 0, E_PERFECT_SHIFT = 1, E_PERFECT_LAUNCH = 2, E_UPSHIFT = 3, E_DOWNSHIFT = 4 };
    enum eState { S_None = 0, S_Loading = 1, S_Loaded = 2, S_Updated = 3 };
    static constexpr int kMaxConns = 16;

    explicit VehicleRenderConn(unsigned int worldID);
    virtual ~VehicleRenderConn();
    // The connection's own part of the per-frame fetch.
    virtual void OnFetch(float dt) { mLastFetchDt = dt; }
    // The car's model-space box and render matrix; nothing is written when
    // the car has no connection or no model.
    static void GetCarBBox(unsigned int worldID, bVector3& min, bVector3& max, bMatrix4& renderMatrix);
    // The connection of that world id, or null.
    static VehicleRenderConn* Find(unsigned int worldID);
    // The connection in registry slot `index` (0 to kMaxConns - 1), or null.
    static VehicleRenderConn* GetConn(int index);
    // The per-frame fetch of every connection.
    static void FetchData(float dt);
    // Advances the connections still loading; nothing is loaded by streaming yet.
    static void UpdateLoading() {}

    void HandleEvent(EventID id) { mLastEvent = id; }
    // Plays car effect number `effect` (3: the pursuit-spawn flash) on the
    // car of that world id, when it is loaded; nothing otherwise.
    static void TriggerCarFX(unsigned int worldID, unsigned char effect)
    {
        if (VehicleRenderConn* conn = Find(worldID)) conn->mLastCarFX = effect;
    }
    // The car effect playing: the last one triggered until its owner or a
    // test ends it (-1).
    int GetCarFXIndex() const { return mLastCarFX; }
    // The car's transparency, from 0 (invisible) to 1; nothing for a car not loaded.
    static void SetAlphaFade(unsigned int worldID, float alpha)
    {
        if (VehicleRenderConn* conn = Find(worldID)) conn->mAlphaFade = alpha;
    }
    void HidePart(CAR_PART_ID part) { mHiddenPart = part; }
    void ShowPart(CAR_PART_ID part)
    {
        if (mHiddenPart == part) mHiddenPart = CARPARTID_INVALID;
    }

    CarRenderUsage GetUsage() const { return mUsage; }
    // The car's matrix as drawn; its translation is in the last row.
    void GetRenderMatrix(bMatrix4* out) const { *out = mRenderMatrix; }

    unsigned int mWorldID;
    eState mState = S_None;
    bool mHide = false;
    CarRenderUsage mUsage = CarRenderUsage_Player;
    bMatrix4 mRenderMatrix;  // identity at construction
    int mLastEvent = -1;
    int mLastCarFX = -1;
    CAR_PART_ID mHiddenPart = CARPARTID_INVALID;
    float mAlphaFade = 1.0f;
    float mLastFetchDt = 0.0f;
    eModel* mModel = nullptr;  // owned by the connection that made it
};
