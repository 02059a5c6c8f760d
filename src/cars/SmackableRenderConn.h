// The render sides of simulated props and of pieces broken off cars: each a
// world model placed every frame by its simulated body, kept only while the
// simulation answers the frame's service packet.
#pragma once

#include "cars/CarPartIDs.h"
#include "core/hash/UCrc32.h"
#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "render/RenderConnPackets.h"
#include "sim/SimConnection.h"
#include "world/WorldConn.h"

// Declares two connections that draw simulated objects, one for props and one for vehicle
// fragments. Both are list nodes built through a static Construct, hold a reference to a body in
// the world and delete themselves on close. A static call per class steps its open connections
// each frame.
class WorldModel;
struct eReplacementTextureTable;
class eLightMaterial;

class SmackableRenderConn : public Sim::Connection, public bTNode<SmackableRenderConn> {
public:
    static Sim::Connection* Construct(const Sim::ConnectionData& data);
    explicit SmackableRenderConn(const Sim::ConnectionData& data);
    ~SmackableRenderConn() override;
    // A copy would share the owned model pointer and delete it twice.
    SmackableRenderConn(const SmackableRenderConn&) = delete;
    SmackableRenderConn& operator=(const SmackableRenderConn&) = delete;

    // Deletes the object itself, so a connection must come from new, as Construct does, and must
    // not be touched after closing.
    void OnClose() override { delete this; }
    int OnStatusCheck() override { return 1; }
    void Update(float dt);
    static void UpdateAll(float dt);
    static bool IsEmpty() { return mList.IsEmpty(); }

    static bTList<SmackableRenderConn> mList;

    unsigned int mModelHash = 0;
    const ModelHeirarchy* mHeirarchy = nullptr;
    WorldConn::Reference mTarget;
    // Owned. Null until a service is first accepted and again after one is refused.
    WorldModel* mModel = nullptr;
    unsigned int mRenderNode = 0;
    unsigned int mExcludeFlags = 0;
    // From the body's origin to the model's, in render axes and before the body's rotation; it
    // stays zero if the open packet has no bounds.
    bVector4 mModelOffset{0.0f, 0.0f, 0.0f, 0.0f};
    bMatrix4 mRenderMatrix;
    int mLOD = 0;
};

class VehicleFragmentConn : public Sim::Connection, public bTNode<VehicleFragmentConn> {
public:
    static constexpr int kNumReplacementTextures = 75;

    static Sim::Connection* Construct(const Sim::ConnectionData& data);
    explicit VehicleFragmentConn(const Sim::ConnectionData& data);
    ~VehicleFragmentConn() override;
    VehicleFragmentConn(const VehicleFragmentConn&) = delete;
    VehicleFragmentConn& operator=(const VehicleFragmentConn&) = delete;

    // The same ownership rule as for props: closing ends the object's life.
    void OnClose() override { delete this; }
    int OnStatusCheck() override { return 1; }
    void Update(float dt);
    void UpdateModel();
    // Every fragment's update, in the order they were opened.
    static void FetchData(float dt);

    static bTList<VehicleFragmentConn> mList;

    WorldConn::Reference mTarget;
    unsigned int mVehicleWorldID = 0;
    // Starts at -1, outside the slot numbers, until a part is assigned.
    CAR_PART_ID mPartSlot = static_cast<CAR_PART_ID>(-1);
    UCrc32 mColName;
    int mModelHash = 0;
    WorldModel* mModel = nullptr;
    bMatrix4 mModelOffset;
    bMatrix4 mRenderMatrix;
    eReplacementTextureTable* mReplacementTextureTable = nullptr;
    eLightMaterial* mLightMaterial = nullptr;
};

void SmackableRender_Init();
void SmackableRender_Shutdown();
void SmackableRender_Service(float dt);
