// The demo race's car hits are heard: a hit between the player's car and
// another racer, reported at speed through the world's effect path, starts
// an impact splice of the demo splice bank in a collision state.
#include <gtest/gtest.h>

#include "attrib/AttribHash.h"
#include "audio/splicer/Splice.h"
#include "attrib/gen/AttribGen.h"
#include "cars/VehicleRenderConn.h"
#include "sim/interfaces/ISimable.h"
#include "sound/STATEMGR_Base.h"
#include "sound/ZubSound.h"
#include "sound/ZylSpliceManager.h"
#include "sound/carsfx/SFXObj_Collision.h"
#include "tests/race/HeadlessDemoRace.h"
#include "world/WorldConn.h"
#include "world/WorldConnPackets.h"

namespace {

constexpr long kHitLoadFrames = 900;

bool RacersReadyToHit()
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetNumRacers() < 2) return false;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        const ISimable* car = race->GetRacerInfo(i)->mIsimable;
        const VehicleRenderConn* conn = car != nullptr ? VehicleRenderConn::Find(car->GetWorldID()) : nullptr;
        if (conn == nullptr || conn->mState != VehicleRenderConn::S_Updated) return false;
    }
    return true;
}

// The collision states' objects that play splice `index` of the impact bank.
int PlayingImpacts(int index)
{
    CSTATEMGR_Base* states = g_pZubSound != nullptr ? g_pZubSound->m_pStateMgr[eMM_COLLISION] : nullptr;
    int n = 0;
    for (int i = 0; states != nullptr && states->GetStateObj(i) != nullptr; ++i) {
        CSTATE_Base* state = states->GetStateObj(i);
        const auto* object = static_cast<const SFXObj_Collision*>(state->GetSFXObject(0));
        if (state->bIsAttached && object != nullptr && object->m_pCollisionSplice != nullptr &&
            object->m_pCollisionSplice->mpData != nullptr &&
            object->m_pCollisionSplice->mpData == g_pZubSound->mpSpliceManager->FindSplice(0, index))
            ++n;
    }
    return n;
}

class DemoCollisionSound : public HeadlessDemoRaceTest {
protected:
    DemoCollisionSound() : HeadlessDemoRaceTest("demo_collision_sound") {}
};

TEST_F(DemoCollisionSound, TwoCarsTouchingAtSpeedStartAnImpactSplice)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, RacersReadyToHit, kHitLoadFrames, &stats))
        << "after " << stats.frames << " frames";
    GRaceStatus* race = GRaceStatus::fObj;
    ISimable* player = nullptr;
    ISimable* other = nullptr;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        ISimable* car = race->GetRacerInfo(i)->mIsimable;
        if (car != nullptr && car->IsPlayer() && player == nullptr)
            player = car;
        else if (car != nullptr && other == nullptr)
            other = car;
    }
    ASSERT_NE(player, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(PlayingImpacts(1), 0);

    // What the car's hit on another object sends: the demo car's effect for
    // any surface, its normal scaled by the hit's place in the car's range of
    // impulses, here halfway.
    const Attrib::Collection* hit =
        Attrib::FindCollection(Attrib::Gen::effects::ClassKey(), Attrib::StringHash32("car_hit_car"));
    ASSERT_NE(hit, nullptr);
    const UMath::Vector3 impulse{0.0f, 0.0f, 0.5f};
    WorldConn::Pkt_Effect_Send hitPacket(hit, player->GetPosition(), impulse, player->GetWorldID(), nullptr, nullptr,
                              other->GetWorldID(), 0);
    WorldConn::World_OneShotEffect(&hitPacket);
    EXPECT_EQ(PlayingImpacts(1), 1) << "the middle of the three loudness levels";
}

}  // namespace
