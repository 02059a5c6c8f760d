// A car render connection for tests: no car loads. The test sets its state,
// usage, matrix and render info, and reads what reached it.
#pragma once

#include "cars/RideInfo.h"
#include "cars/VehicleRenderConn.h"
#include "render/eMath.h"

class TestRenderConn : public VehicleRenderConn {
public:
    explicit TestRenderConn(unsigned int worldID, CarRenderUsage usage = CarRenderUsage_Player)
        : VehicleRenderConn(Sim::ConnectionData{nullptr, nullptr, UCrc32()}, CARTYPE_NONE)
    {
        mWorldRef.mWorldID = worldID;
        mRide.mMyCarRenderUsage = usage;
        mRideInfo = &mRide;
        eIdentity(&mMatrix);
    }
    // The ride and any render info belong to the test.
    ~TestRenderConn() override
    {
        mRideInfo = nullptr;
        mRenderInfo = nullptr;
        mState = S_None;
    }

    void OnFetch(float dt) override { mLastFetchDt = dt; }
    void OnRender(eView*, int, int shadowmap) override { ++(shadowmap != 0 ? mShadowRenders : mRenders); }
    void GetRenderMatrix(bMatrix4* out) const override { *out = mMatrix; }
    void OnEvent(EventID id) override { mLastEvent = id; }
    bool IsFaded(eView*) override { return mFaded; }
    int GetFade(eView*, bVector2*, bVector2*) override { return 255; }

    RideInfo mRide;
    bMatrix4 mMatrix;
    float mLastFetchDt = 0.0f;
    int mLastEvent = -1;
    int mRenders = 0, mShadowRenders = 0;
    bool mFaded = false;
};
