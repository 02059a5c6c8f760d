// What the drive-action tests share: a car whose driver can aim and be in a
// pursuit, a player on view 1 driving it, and the services the action needs.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "CameraTestSupport.h"
#include "ChaseCameraTestSupport.h"
#include "ai/AIPursuit.h"
#include "ai/AIServices.h"
#include "ai/AITarget.h"
#include "camera/CDActionDrive.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "support/ScriptTestSupport.h"
#include "world/WorldConn.h"

namespace DriveActionTest {

// A car whose driver can aim at another car and be in a pursuit.
struct PursuedCar : CameraTestSupport::DriveCar {
    struct Driver : UCOM::Object, Stubs::StubVehicleAI {
        Driver() : UCOM::Object(1), StubVehicleAI(this) {}
        AIPursuit* GetPursuit() override { return mPursuit; }
        AITarget* GetTarget() const override { return const_cast<AITarget*>(&mTarget); }
        const char* GetActionNameString() override { return "Chase"; }
        AIPursuit* mPursuit = nullptr;
        AITarget mTarget;
    };
    using DriveCar::DriveCar;
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<Driver*>(&mDriver); }
    Driver mDriver;
};

class Fixture : public ChaseCameraTest::TuningFixture {
protected:
    void SetUp() override
    {
        TuningFixture::SetUp();
        ScriptTest::StartEventSys();
        WorldConn::InitServices();
        SimHost::SetExists(true);
        CameraAI::Init();
        mPlayer.mCar = &mCar;
        mDirector = new (kMemCategory_Camera, "Director", 0) CameraAI::Director(EVIEW_PLAYER1);
    }
    void TearDown() override
    {
        mAction.reset();
        CameraAI::Shutdown();
        WorldConn::RestoreServices();
        GRaceStatus::fObj = nullptr;
        GManager::Get().mTargetVehicle[0] = eTARGET_VEHICLE_NUM;
        GManager::Get().mTargetVehicleCar[0] = nullptr;
        CDActionDrive::kCinematicMomementSeconds = 2.0f;
        TuningFixture::TearDown();
    }
    // The director's drive action for view 1, or null when it is not made.
    CDActionDrive* Make()
    {
        mAction.reset(static_cast<CDActionDrive*>(CDActionDrive::Construct(mDirector)));
        return mAction.get();
    }
    void SetSpeed(float metresPerSecond)
    {
        WorldConn::_Server->mBodies.at(mCar.mWorldID)->velocity = bVector3(metresPerSecond, 0.0f, 0.0f);
    }

    PursuedCar mCar{7};
    CameraTestSupport::Player mPlayer{EVIEW_PLAYER1};
    CameraAI::Director* mDirector = nullptr;
    std::unique_ptr<CDActionDrive> mAction;
};

}  // namespace DriveActionTest
