// The demo race started as zyl --skip-fe --virtual-clock starts it: every
// racer's car loads through its render connection and is updated each frame;
// the player's car has its preset's models and its composited skin; the AI
// racers near the player are heard.
#include <gtest/gtest.h>

#include <algorithm>

#include "cars/CarLoader.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarRenderInfo.h"
#include "cars/RideInfo.h"
#include "cars/VehicleRenderConn.h"
#include "render/eModel.h"
#include "sim/interfaces/ISimable.h"
#include "sound/LodInfoState.h"
#include "sound/SndCamera.h"
#include "sound/Zub_CarState.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

// Frames the loads may take on the virtual clock before the test gives up.
constexpr long kLoadFrames = 900;
// The demo detail settings' AI audible distance (m), and the frames watched.
constexpr float kAiAudible = 120.0f;
constexpr long kWatchedFrames = 600;

// The AI racers with a car sound state; with `nearUnheard`, also counts the
// simulated ones well within hearing of the player's camera that have none
// (a car the simulation leaves alone, as before the start, loses its state).
int AiRacersHeard(int* nearUnheard)
{
    int heard = 0;
    for (const Zub_CarState* car : Zub_CarState::_mTable) {
        if (car->mContext != Sound::CONTEXT_AIRACER) continue;
        if (car->GetAttachedState() != nullptr) {
            ++heard;
            continue;
        }
        const bVector3& ear = SndCamera::m_CurCamPos[0];
        const float dx = car->mMatrix.v3.x - ear.x, dy = car->mMatrix.v3.y - ear.y, dz = car->mMatrix.v3.z - ear.z;
        const bool near = dx * dx + dy * dy + dz * dz < 0.8f * kAiAudible * kAiAudible;
        if (nearUnheard != nullptr && near && car->mSimUpdating) ++*nearUnheard;
    }
    return heard;
}
bool ThreeAiRacersHeard() { return AiRacersHeard(nullptr) == 3; }
int gNearUnheard = 0;
void WatchedFrame()
{
    MainRunFrame();
    AiRacersHeard(&gNearUnheard);
}

// Every racer has a render connection whose car the loader finished and
// whose drawn state was updated.
bool EveryRacersCarLoaded()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetNumRacers() == 0) return false;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        const ISimable* car = const_cast<GRaceStatus*>(race)->GetRacerInfo(i)->mIsimable;
        const VehicleRenderConn* conn = car != nullptr ? VehicleRenderConn::Find(car->GetWorldID()) : nullptr;
        if (conn == nullptr || conn->mRideInfo == nullptr || conn->mState != VehicleRenderConn::S_Updated ||
            !TheCarLoader.IsLoaded(conn->mRideInfo->mMyCarLoaderHandle))
            return false;
    }
    return true;
}

class DemoRaceCars : public HeadlessDemoRaceTest {
protected:
    DemoRaceCars() : HeadlessDemoRaceTest("demo_race_cars") {}
};

TEST_F(DemoRaceCars, EveryRacersCarLoadsThroughItsRenderConnection)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, EveryRacersCarLoaded, kLoadFrames, &stats))
        << "after " << stats.frames << " frames";
    EXPECT_GE(GRaceStatus::fObj->GetNumRacers(), 2);
    const VehicleRenderConn* player = nullptr;
    for (int i = 0; i < GRaceStatus::fObj->GetNumRacers(); ++i) {
        const VehicleRenderConn* conn =
            VehicleRenderConn::Find(GRaceStatus::fObj->GetRacerInfo(i)->mIsimable->GetWorldID());
        ASSERT_NE(conn->mRenderInfo, nullptr);
        if (conn->GetUsage() == CarRenderUsage_Player) player = conn;
    }
    ASSERT_NE(player, nullptr);

    // The player's car has a model for every part its preset fits, at every
    // level from B to E within its range that the part names one for.
    CarRenderInfo* info = player->mRenderInfo;
    const RideInfo* ride = player->mRideInfo;
    int models = 0;
    for (int slot = 0; slot < CarRenderInfo::kNumSlots; ++slot) {
        const DBCarPart* part = ride->GetPart(slot);
        if (part == nullptr) continue;
        for (int lod = std::max<int>(CARPART_LOD_B, info->mMinLodLevel); lod <= std::min<int>(CARPART_LOD_E, info->mMaxLodLevel);
             ++lod) {
            if (part->GetModelNameHash(0, lod, 0) == 0) continue;
            const eModel* model = info->GetModel(slot, lod);
            EXPECT_TRUE(model != nullptr && model->Solid != nullptr) << "slot " << slot << " level " << lod;
            ++models;
        }
    }
    EXPECT_GT(models, 20);
    // Its skin was composited (the stamps are queued and drawn within the
    // frame of the loading; the disc's car test watches the queue).
    const LoadedRideInfo* loaded = TheCarLoader.FindLoadedRideInfo(ride->mMyCarLoaderHandle);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->pLoadedSkin->DoneComposite, 1);

    // The same race's sound: the three AI racers, near the player on the
    // grid, are given car sound states and keep them while near.
    HostRunFrames(MainRunFrame, ThreeAiRacersHeard, kLoadFrames, &stats);
    ASSERT_TRUE(ThreeAiRacersHeard()) << AiRacersHeard(nullptr) << " heard";
    gNearUnheard = 0;
    HostRunFrames(WatchedFrame, [] { return false; }, kWatchedFrames, &stats);
    EXPECT_EQ(gNearUnheard, 0) << "car-frames of a near AI racer without a sound state";
    EXPECT_EQ(AiRacersHeard(nullptr), 3);
}

}  // namespace
