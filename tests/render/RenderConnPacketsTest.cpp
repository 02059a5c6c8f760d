// The render connection packets: the car service packet's setters and
// starting values, the identity keys, and the order of a frame's render update.
#include "render/RenderConnPackets.h"

#include <gtest/gtest.h>

#include <string>

#include "cars/VehicleFX.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace RenderConn;

TEST(RenderConnPacketsTest, SteeringIsForFrontWheelsOnlyAndStoredNegated)
{
    Pkt_Car_Service pkt(true, 10.0f);
    pkt.SetSteering(TIRE_FL, 0.25f);
    pkt.SetSteering(TIRE_FR, -0.5f);
    EXPECT_EQ(pkt.mSteering[TIRE_FL], -0.25f);
    EXPECT_EQ(pkt.mSteering[TIRE_FR], 0.5f);
    // Rear wheels fail the setter's own check. FailureOf hands back the text of the failed
    // assertion, so the search passes only when this exact condition stopped the call.
    for (eTireIdx rear : {TIRE_RR, TIRE_RL})
        EXPECT_NE(FailureOf([&] { pkt.SetSteering(rear, 1.0f); }).find("idx<TIRE_MAX_FRONT"), std::string::npos);
    // A refused call must leave the front value stored earlier as it was.
    EXPECT_EQ(pkt.mSteering[TIRE_FL], -0.25f);
}

TEST(RenderConnPacketsTest, GroundAndLightBitsSetAndClearOnlyTheirOwn)
{
    Pkt_Car_Service pkt(false, 0.0f);
    pkt.SetWheelOnGround(TIRE_FL, true);
    pkt.SetWheelOnGround(TIRE_RR, true);
    // Setting the same wheel twice and clearing it once must leave it off. A setter that toggled
    // the bit would go on, off, on and end with it still set.
    pkt.SetWheelOnGround(TIRE_RR, true);
    pkt.SetWheelOnGround(TIRE_RR, false);
    EXPECT_EQ(pkt.mGroundState, 1 << TIRE_FL);

    pkt.SetLightState(VehicleFX::LIGHT_HEADLIGHTS, true);
    // The headlights value is a mask of three bits, so one call turns on 0x7. Clearing the left
    // head light then removes bit 0 alone: 0x7 becomes 0x6.
    EXPECT_EQ(pkt.mLights, 0x7u);
    pkt.SetLightState(VehicleFX::LIGHT_LHEAD, false);
    EXPECT_EQ(pkt.mLights, 0x6u);
}

TEST(RenderConnPacketsTest, AFreshServicePacketHoldsItsStartingValues)
{
    Pkt_Car_Service pkt(true, 12.5f);
    EXPECT_TRUE(pkt.mInView);
    EXPECT_EQ(pkt.mDistanceToView, 12.5f);
    EXPECT_EQ(pkt.mGear, G_NEUTRAL);
    EXPECT_EQ(pkt.mShift, SHIFT_STATUS_NORMAL);
    EXPECT_EQ(pkt.mHealth, 1.0f);
    EXPECT_EQ(pkt.mIconScale, 1.0f);
    EXPECT_EQ(pkt.mCullDistance, 50.0f);
    EXPECT_EQ(pkt.mPixels, 6);
    EXPECT_TRUE(pkt.mTireSmoke);
    EXPECT_EQ(pkt.mPlayerID, -1);
    for (int id = 0; id < Pkt_Car_Service::kNumPartBits; ++id) EXPECT_FALSE(pkt.IsPartHidden(id)) << id;
    // The fields left open start at zero rather than whatever the stack held.
    EXPECT_EQ(pkt.mGoldenTires, 0.0f);
    EXPECT_FALSE(pkt.mPressingGas);
    EXPECT_EQ(pkt.mDistanceTraveled, 0.0f);
    for (float burn : pkt.mBurnEffect) EXPECT_EQ(burn, 0.0f);

    Pkt_Smackable_Service smackable(true, 3.0f);
    // The low 24 bits start set and the top eight clear.
    EXPECT_EQ(smackable.mChildVisibility, 0xFFFFFFu);
    EXPECT_TRUE(smackable.mVisible);
    EXPECT_EQ(smackable.mDistanceToView, 3.0f);
}

TEST(RenderConnPacketsTest, OpenPacketsStoreTheirArgumentsInFieldOrder)
{
    Pkt_Car_Open car("mkestrel8", 7, CarRenderUsage_AIRacer, nullptr, 0x1234, true, false);
    // The packet keeps the hash of the model name, not the text, so the expected value goes
    // through the same bStringHash.
    EXPECT_EQ(car.mModelHash, bStringHash("mkestrel8"));
    EXPECT_EQ(car.mWorldID, 7u);
    EXPECT_EQ(car.mUsage, CarRenderUsage_AIRacer);
    EXPECT_EQ(car.mPhysicsKey, 0x1234u);
    EXPECT_TRUE(car.mSpoolLoad);
    EXPECT_FALSE(car.mLowRez);
    // The fragment's own id and its car's id cross over.
    Pkt_VehicleFragment_Open fragment(11, 22, UCrc32("HOOD"), UCrc32("COL"));
    EXPECT_EQ(fragment.mWorldID, 11u);
    EXPECT_EQ(fragment.mVehicleWorldID, 22u);
}

// P is deduced as the concrete packet, so the static key and sizeof belong to that type while
// Type(), ConnectionClass() and Size() are asked of the object. Each key is fetched twice to catch
// one that changes between calls.
template <typename P>
void ExpectStableKeys(const P& packet, const char* type, const char* connection)
{
    EXPECT_EQ(P::SType(), UCrc32(type)) << type;
    EXPECT_EQ(P::SType(), P::SType()) << type;
    EXPECT_EQ(packet.Type(), P::SType()) << type;
    EXPECT_EQ(packet.ConnectionClass(), UCrc32(connection)) << type;
    EXPECT_EQ(packet.ConnectionClass(), packet.ConnectionClass()) << type;
    // A packet answering with the size of some smaller base type would fail here.
    EXPECT_EQ(packet.Size(), sizeof(P)) << type;
}

TEST(RenderConnPacketsTest, EachPacketNamesItsTypeAndConnectionTheSameWayEveryCall)
{
    // The arguments are fillers, since only the keys and the size are looked at. An open packet
    // and a service packet of one kind differ in type but name the same connection.
    ExpectStableKeys(Pkt_Car_Open("", 0, CarRenderUsage_Player, nullptr, 0, false, false), "Pkt_Car_Open",
                     "CarRenderConn");
    ExpectStableKeys(Pkt_Car_Service(false, 0.0f), "Pkt_Car_Service", "CarRenderConn");
    ExpectStableKeys(Pkt_VehicleFragment_Open(0, 0, UCrc32(0u), UCrc32(0u)), "Pkt_VehicleFragment_Open",
                     "VehicleFragmentConn");
    ExpectStableKeys(Pkt_VehicleFragment_Service(false, 0.0f), "Pkt_VehicleFragment_Service", "VehicleFragmentConn");
    ExpectStableKeys(Pkt_Smackable_Open(0, 0, nullptr, nullptr, 0, 0), "Pkt_Smackable_Open", "SmackableRenderConn");
    ExpectStableKeys(Pkt_Smackable_Service(false, 0.0f), "Pkt_Smackable_Service", "SmackableRenderConn");
}

}  // namespace
