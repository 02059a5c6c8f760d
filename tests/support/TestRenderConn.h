// A car render connection for tests: no car loads. The test sets its state,
// usage, matrix and render info, and reads what reached it.
#pragma once

#include <memory>

#include "cars/CarRenderInfo.h"
#include "cars/RideInfo.h"
#include "cars/VehicleRenderConn.h"
#include "render/eMath.h"
#include "support/DemoCarTypes.h"

class TestRenderConn : public VehicleRenderConn {
public:
    explicit TestRenderConn(unsigned int worldID, CarRenderUsage usage = CarRenderUsage_Player)
        : VehicleRenderConn(Sim::ConnectionData{nullptr, nullptr, UCrc32()}, CARTYPE_NONE)
    {
        mWorldRef.mWorldID = worldID;
        mRide.mMyCarRenderUsage = usage;
        mRideInfo = &mRide;
        eIdentity(&mMatrix);
        // A stand-in made by the test, not by a simulation: it is left out of
        // the live connections the simulation checks at start and shutdown.
        --UTL::Collections::Countable<Sim::Connection>::_mCount;
    }
    // Gives the connection a loaded demo car's render info, so the car
    // effects and fades it is sent reach somewhere the test can read.
    CarRenderInfo& Loaded()
    {
        InstallDemoCarTypes();
        const CarRenderUsage usage = mRide.mMyCarRenderUsage;
        mRide.Init(CarType(0), usage, 0, 0, 0);
        mInfo = std::make_unique<CarRenderInfo>(&mRide);
        mRenderInfo = mInfo.get();
        mState = S_Loaded;
        return *mInfo;
    }
    int FX() const { return mRenderInfo != nullptr ? mRenderInfo->mFxIndex : -1; }
    // The ride and any render info belong to the test.
    ~TestRenderConn() override
    {
        mRideInfo = nullptr;
        mRenderInfo = nullptr;
        mState = S_None;
        ++UTL::Collections::Countable<Sim::Connection>::_mCount;
    }

    void OnFetch(float dt) override { mLastFetchDt = dt; }
    void OnRender(eView*, int, int shadowmap) override { ++(shadowmap != 0 ? mShadowRenders : mRenders); }
    void GetRenderMatrix(bMatrix4* out) const override { *out = mMatrix; }
    void OnEvent(EventID id) override { mLastEvent = id; }
    bool IsFaded(eView*) override { return mFaded; }
    int GetFade(eView*, bVector2*, bVector2*) override { return 255; }

    RideInfo mRide;
    std::unique_ptr<CarRenderInfo> mInfo;
    bMatrix4 mMatrix;
    float mLastFetchDt = 0.0f;
    int mLastEvent = -1;
    int mRenders = 0, mShadowRenders = 0;
    bool mFaded = false;
};
