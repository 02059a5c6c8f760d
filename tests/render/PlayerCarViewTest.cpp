// The render module's player-car bookkeeping: the car a player view shows,
// found among the vehicle render connections.
#include <gtest/gtest.h>

#include "support/TestRenderConn.h"
#include "render/RenderModule.h"
#include "render/View.h"
#include "support/StubPlayer.h"

namespace {

// A local player on a render port, driving a car of one world id.
class PortPlayer : public UCOM::Object, public StubPlayer, public StubSimable {
public:
    PortPlayer(int port, unsigned int worldID)
        : UCOM::Object(2), StubPlayer(this), StubSimable(this), mPort(port), mWorldID(worldID)
    {
        AddToList(PLAYER_LOCAL);
    }
    ISimable* GetSimable() const override { return const_cast<PortPlayer*>(this); }
    int GetRenderPort() const override { return mPort; }
    unsigned int GetWorldID() const override { return mWorldID; }

private:
    int mPort;
    unsigned int mWorldID;
};

// A drawn player car at (x, 0, 0) facing (1, 2, 3).
void Place(TestRenderConn& conn, float x)
{
    conn.mState = VehicleRenderConn::S_Updated;
    conn.mRide.mMyCarRenderUsage = CarRenderUsage_Player;
    conn.mMatrix.v0 = bVector4(1.0f, 2.0f, 3.0f, 0.0f);
    conn.mMatrix.v3 = bVector4(x, 0.0f, 0.0f, 1.0f);
}

TEST(PlayerCarView, TheViewFollowsItsPlayersLoadedShownCar)
{
    epInitViews();  // made and wired as start-up does
    View* view = View::Get(EVIEW_PLAYER2);
    PortPlayer first(EVIEW_PLAYER1, 7), second(EVIEW_PLAYER2, 9);
    TestRenderConn firstCar(7), copy(9), secondCar(9);
    Place(firstCar, 1.0f);
    Place(secondCar, 2.0f);

    // One change each that makes the first connection of world id 9 not the one.
    struct Case {
        const char* what;
        void (*spoil)(TestRenderConn&);
    };
    const Case cases[] = {
        {"still loading", [](TestRenderConn& c) { c.mState = VehicleRenderConn::S_Loading; }},
        {"hidden", [](TestRenderConn& c) { c.mHide = true; }},
        {"an AI racer's", [](TestRenderConn& c) { c.mRide.mMyCarRenderUsage = CarRenderUsage_AIRacer; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(copy, 5.0f);
        copy.mHide = false;
        c.spoil(copy);
        bVector3 dir(0, 0, 0), pos(0, 0, 0);
        void* car = nullptr;
        UpdateGlobalRenderCarInfo(view, &dir, &pos, &car);
        EXPECT_EQ(car, &secondCar);
        EXPECT_EQ(pos.x, 2.0f);
        EXPECT_EQ(pos.y, 0.0f);
        EXPECT_EQ(dir.x, 1.0f);
        EXPECT_EQ(dir.z, 3.0f);
    }

    // No player on the view, or none of its cars drawn: nothing is written.
    bVector3 dir(4, 4, 4), pos(4, 4, 4);
    void* car = &dir;
    UpdateGlobalRenderCarInfo(View::Get(EVIEW_PLAYER3), &dir, &pos, &car);
    secondCar.mState = copy.mState = VehicleRenderConn::S_None;
    UpdateGlobalRenderCarInfo(view, &dir, &pos, &car);
    EXPECT_EQ(car, &dir);
    EXPECT_EQ(pos.x, 4.0f);
    EXPECT_EQ(dir.y, 4.0f);
}

}  // namespace
