// Car drawing: the car as a model (spawned parts, effects, children), its
// render connection and the service packet filled from the car.
#include <gtest/gtest.h>

#include <cmath>

#include "SuspensionFixture.h"
#include "cars/CarPartIDs.h"
#include "cars/VehicleFX.h"
#include "physics/DrawCar.h"
#include "physics/SmackableTrigger.h"
#include "sim/SimConnection.h"
#include "sim/SimEntity.h"
#include "world/Props.h"

namespace {

using namespace SuspensionFixture;

// A render connection that accepts at once and counts its opens and closes;
// it goes once closed.
class RecordingRenderConn : public Sim::Connection {
public:
    // The packet's type is stored as the connection's own, so that car and fragment connections
    // can be told apart.
    explicit RecordingRenderConn(const Sim::ConnectionData& data) : Sim::Connection(data), mType(data.pkt->Type())
    {
        ++sOpened;
        // The cast is valid only for a car-open packet, so the type is compared first. Connections
        // of broken-off parts are counted but leave sCarOpen alone.
        if (data.pkt->Type() == RenderConn::Pkt_Car_Open::SType())
            sCarOpen = *static_cast<const RenderConn::Pkt_Car_Open*>(data.pkt);
    }
    // The connection deletes itself, so it has to come from new, as in Make, and must not be
    // touched after closing. The counters are static and outlive it.
    void OnClose() override
    {
        ++sClosed;
        delete this;
    }
    int OnStatusCheck() override { return 1; }
    // The factory given to both connection prototypes in SetUp, so cars and their broken-off parts
    // open the same recording class.
    static Sim::Connection* Make(const Sim::ConnectionData& data)
    {
        return new (kMemCategory_Physics, "RecordingRenderConn", 0) RecordingRenderConn(data);
    }
    UCrc32 mType;
    // Shared by all connections of this class and set back to 0 in SetUp, so a test reads the
    // number opened since its own start.
    static inline int sOpened = 0;
    static inline int sClosed = 0;
    // Holds a copy of the latest car-open packet. SetUp doesn't clear it, so it is meaningful only
    // after the test has made a car that opens a connection.
    static inline RenderConn::Pkt_Car_Open sCarOpen{"", 0, CarRenderUsage_Invalid, nullptr, 0, false, false};
};

// Wheels whose compression, powerslide and staging time a test sets.
class DrawTestSuspension : public TestSuspension {
public:
    explicit DrawTestSuspension(const BehaviorParams& bp) : TestSuspension(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "DrawTestSuspension", 0) DrawTestSuspension(bp);
    }
    // Differs from wheel to wheel, 0.1 for wheel 0 up to 0.4 for wheel 3, so that a mix-up of
    // wheels shows in the packet.
    float GetCompression(unsigned int i) const override { return 0.1f * static_cast<float>(i + 1); }
    float GetRideHeight(unsigned int) const override { return 0.05f; }
    // The same slip for all wheels, so a difference between front and rear tyres in the packet
    // must come from the drawing code.
    float GetWheelSlip(unsigned int, bool) const override { return mSlip; }
    float GetStagingGameplayTime() const override { return mStagingTime; }
    float mSlip = 0.0f;
    float mStagingTime = 0.0f;
};

// An engine at a set rpm between 1000 and 7000.
class DrawTestEngine : public TestEngine {
public:
    explicit DrawTestEngine(const BehaviorParams& bp) : TestEngine(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "DrawTestEngine", 0) DrawTestEngine(bp);
    }
    float GetRPM() const override { return mRPM; }
    float GetMinRPM() const override { return 1000.0f; }
    float GetMaxRPM() const override { return 7000.0f; }
    float mRPM = 1000.0f;
};

// Registers the class under the name that the vault's "draw_racer" uses for its suspension. This
// happens during static initialisation, before a test makes a car.
inline Behavior::Prototype gDrawTestSuspension(UCrc32("DrawTestSuspension"), DrawTestSuspension::Construct);
inline Behavior::Prototype gDrawTestEngine(UCrc32("DrawTestEngine"), DrawTestEngine::Construct);

// A simulated body that a broken-off part flies with.
struct FlyingBody : Sim::Entity, Stubs::StubSimable {
    // Sim::Entity is the first base and so is already constructed when this is passed on to
    // StubSimable.
    FlyingBody() : Stubs::StubSimable(this) {}
};

class DrawCarTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the draw cars' vault and bounds are added on top of it and
        // taken away before it in TearDown.
        SuspensionTest::SetUp();
        // Function-local statics, so the two prototypes are registered once, at the first SetUp,
        // and then stay for the whole run. Ordinary locals would be gone before a car looked them
        // up.
        static Sim::Connection::Prototype carConn(UCrc32("CarRenderConn"), RecordingRenderConn::Make);
        static Sim::Connection::Prototype fragmentConn(UCrc32("VehicleFragmentConn"), RecordingRenderConn::Make);
        RecordingRenderConn::sOpened = RecordingRenderConn::sClosed = 0;
        mDrawPack = MakeDrawCars();
        // The pack is held in a member, not a local, so its bytes remain in place until the vault
        // is unloaded.
        mDrawVault = LoadAttributeVaultFromPack("DRAW.BIN", "drawtest", mDrawPack.data(),
                                                static_cast<unsigned int>(mDrawPack.size()));
        ASSERT_NE(mDrawVault, nullptr);
        Props::Init();
        const std::vector<unsigned char> bytes = DrawBoxBounds();
        // Rounds the byte count up to whole 16-byte lines: 33 bytes take (33 + 15) / 16 = 3 lines.
        // The remainder is zero-filled.
        mDrawBounds.assign((bytes.size() + 15) / 16, Line{});
        std::memcpy(mDrawBounds.data(), bytes.data(), bytes.size());
        ASSERT_TRUE(CallChunkLoader(DrawChunk()));
        // The light table is global and ends at the entry with id 0. Markers are cleared here and
        // again in TearDown, so lights marked in one test don't reach another.
        for (VehicleFX::LightMap* light = VehicleFX::GetMaps(); light->id != 0; ++light) light->marker = 0;
    }
    void TearDown() override
    {
        // Takes the head again on every pass, because deleting a car removes it from the list and
        // would leave a stored position stale.
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            // An empty list can answer with its end marker instead of null, and the marker must
            // not be deleted.
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
        // Collects the released models once the cars are gone and before the bounds and the vault
        // they were made from are unloaded.
        Sim::Model::_mCollector.Collect();
        for (VehicleFX::LightMap* light = VehicleFX::GetMaps(); light->id != 0; ++light) light->marker = 0;
        CallChunkUnloader(DrawChunk());
        VaultTest::UnloadVault("drawtest", mDrawVault, false);
        SuspensionTest::TearDown();
    }

    // "drawbox": the body with a bumper that can break off and a flat badge.
    static std::vector<unsigned char> DrawBoxBounds()
    {
        BoundsPackWriter bounds;
        bounds.BeginCollection(UCrc32("drawbox"));
        BoundsPackWriter::Node root;
        root.name = UCrc32("body");
        root.flags = CollisionGeometry::kBounds_Box | CollisionGeometry::kBounds_CollideWorld |
                     CollisionGeometry::kBounds_CollideObjects;
        root.halfDimensions = {1.0f, 0.7f, 2.2f};
        // The parent -1 makes this the root. The returned index is passed as the parent of the
        // bumper and the badge.
        const int body = bounds.AddNode(-1, root);
        BoundsPackWriter::Node bumper;
        bumper.name = UCrc32("bumper");
        bumper.halfDimensions = {0.9f, 0.2f, 0.1f};
        // Names the smackable record that SpawnModel uses when its caller gives no attributes of
        // its own.
        bumper.attributeName = UCrc32("draw_bumper");
        bounds.AddNode(body, bumper);
        // No half dimensions are set, so the badge stays flat. The trigger test relies on that.
        BoundsPackWriter::Node badge;
        badge.name = UCrc32("badge");
        badge.attributeName = UCrc32("draw_bumper");
        bounds.AddNode(body, badge);
        ChunkWriter chunks;
        bounds.WritePack(chunks);
        return chunks.GetBuffer();
    }

    // "draw_racer" with the test suspension and engine, "draw_bare" without a suspension.
    static std::vector<uint8_t> MakeDrawCars()
    {
        VaultWriter::VaultBuilder v("drawtest");
        v.AddClass("pvehicle");
        for (const char* name : {"draw_racer", "draw_bare"}) {
            // No behaviour answers to "NoSuspension", so "draw_bare" has none.
            const bool racer = std::string(name) == "draw_racer";
            VaultWriter::CollectionBuilder* car = AddTestCar(v, name, racer ? "DrawTestSuspension" : "NoSuspension");
            // Must match the name of the collection written by DrawBoxBounds. Without it the car
            // has no collision geometry and SpawnModel finds no node for a part.
            car->SetUInt("CollisionKey", Attrib::StringHash32("drawbox"));
            car->SetStringKey("BEHAVIOR_MECHANIC_DRAW", "DrawRaceCar");
            car->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "DrawTestEngine");
        }
        v.AddClass("smackable");
        // The time-out that the off-screen test counts up to, in seconds.
        v.AddCollection("smackable", "draw_bumper")->SetFloat("OFFSCREEN_TIMEOUT", 2.0f);
        return VaultWriter::BuildVaultPack({&v});
    }

    // Points into mDrawBounds, so the vector must not be resized between loading and unloading;
    // both calls need the same address.
    bChunk* DrawChunk() { return reinterpret_cast<bChunk*>(mDrawBounds.data()); }

    static DrawCar* DrawOf(const PVehicle& car) { return Find<DrawCar>(car, BEHAVIOR_MECHANIC_DRAW); }
    static DrawTestSuspension* WheelsOf(const PVehicle& car)
    {
        return Find<DrawTestSuspension>(car, BEHAVIOR_MECHANIC_SUSPENSION);
    }
    static DrawTestEngine* EngineOf(const PVehicle& car) { return Find<DrawTestEngine>(car, BEHAVIOR_MECHANIC_ENGINE); }

    // One service of the car's render connection with the view's answer.
    static bool Service(DrawCar* draw, RenderConn::Pkt_Car_Service& pkt)
    {
        // Hands the packet straight to the car, as the render side would. The result tells whether
        // the car was serviced.
        return draw->OnService(draw->GetRenderService(), &pkt);
    }

    static int CountEffects(DrawVehicle* draw)
    {
        // The const is cast away just for the walk, which changes nothing. The list ends at its
        // end marker, not at null.
        auto& list = const_cast<bTList<Sim::Effect>&>(draw->GetEffects());
        int count = 0;
        for (Sim::Effect* e = list.GetHead(); e != list.EndOfList(); e = e->GetNext()) ++count;
        return count;
    }

    std::vector<uint8_t> mDrawPack;
    Attrib::Vault* mDrawVault = nullptr;
    std::vector<Line> mDrawBounds;
};

TEST_F(DrawCarTest, SpawnedPartsAreCappedByLivePartsAndTheModelList)
{
    PVehicle* car = Make("draw_racer");
    DrawCar* draw = DrawOf(*car);
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(draw->GetCollisionGeometry(), nullptr);
    // Taken after the car is made, so the table must come back to this size once the parts alone
    // are gone.
    const size_t before = IModel::_mTable.size();

    const int saved = Vehicle_Part_Count;
    // 96 is the highest count at which a part may still be made. The spawn below raises it to 97,
    // and the next one is refused.
    Vehicle_Part_Count = 96;
    IModel* part = draw->SpawnModel(UCrc32("BUMPER_F"), UCrc32("bumper"), UCrc32::kNull);  // the node's attributes
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Vehicle_Part_Count, 97);
    EXPECT_EQ(part->GetPartName(), UCrc32("BUMPER_F"));
    EXPECT_EQ(part->GetParentModel(), static_cast<IModel*>(draw));
    EXPECT_EQ(draw->GetChildModel(UCrc32("BUMPER_F")), part);
    EXPECT_EQ(draw->SpawnModel(UCrc32("BUMPER_R"), UCrc32("bumper"), UCrc32::kNull), nullptr);  // 97 alive
    // Goes back to the true figure: the parts alive before the test plus the one just made.
    Vehicle_Part_Count = saved + 1;

    // Refusals: no such node, no such attributes.
    EXPECT_EQ(draw->SpawnModel(UCrc32("X"), UCrc32("nosuchnode"), UCrc32::kNull), nullptr);
    // A smackable named by the caller takes the place of the node's own, so an unknown one refuses
    // the part even though the bumper node has valid attributes.
    EXPECT_EQ(draw->SpawnModel(UCrc32("X"), UCrc32("bumper"), UCrc32("nosuchsmackable")), nullptr);

    // A full model list: nothing is made and the list stays as it was.
    std::vector<IModel*> extra;
    // Fills the model table up to its limit. The part count is put back after each spawn, since
    // the cap on live parts would otherwise stop the loop first.
    while (IModel::_mTable.size() < Sim::MaxModels) {
        IModel* more = draw->SpawnModel(UCrc32("FILL"), UCrc32("bumper"), UCrc32::kNull);
        Vehicle_Part_Count = saved;  // only the list limits here
        ASSERT_NE(more, nullptr);
        extra.push_back(more);
    }
    // The part count is low again here, so the refusal comes from the full table.
    EXPECT_EQ(draw->SpawnModel(UCrc32("LAST"), UCrc32("bumper"), UCrc32::kNull), nullptr);
    EXPECT_EQ(IModel::_mTable.size(), Sim::MaxModels);

    // Releasing the car's children drops every part.
    struct Counter : IModel::Enumerator {
        // Returning true keeps the enumeration going; the limit of 1000 ends it if the children
        // should ever form a loop.
        bool OnModel(IModel*) override { return ++count < 1000; }
        int count = 0;
    } counter;
    draw->EnumerateChildren(&counter);
    // The filler parts plus the one BUMPER_F made at the start.
    EXPECT_EQ(counter.count, static_cast<int>(extra.size()) + 1);
    draw->ReleaseChildModels();
    // Released parts are held by the collector, so the table is compared only after a collection.
    Sim::Model::_mCollector.Collect();
    EXPECT_EQ(IModel::_mTable.size(), before);
    // The count was set by hand during the test, so it is restored by hand too, or later tests
    // would start from a wrong number.
    Vehicle_Part_Count = saved;
}

TEST_F(DrawCarTest, PartTriggerAndOffScreenTimeOut)
{
    PVehicle* car = Make("draw_racer");
    DrawCar* draw = DrawOf(*car);
    // SpawnModel returns the IModel interface; the cast reaches the trigger and time-out methods
    // of the part itself.
    auto* bumper = static_cast<DrawVehicle::Part*>(draw->SpawnModel(UCrc32("BUMPER"), UCrc32("bumper"), UCrc32::kNull));
    auto* badge = static_cast<DrawVehicle::Part*>(draw->SpawnModel(UCrc32("BADGE"), UCrc32("badge"), UCrc32::kNull));
    ASSERT_NE(bumper, nullptr);
    ASSERT_NE(badge, nullptr);
    UMath::Matrix4 at = UMath::Matrix4::kIdentity;
    bumper->PlaceTrigger(at, true);
    badge->PlaceTrigger(at, true);
    EXPECT_NE(bumper->GetTrigger(), nullptr);
    EXPECT_EQ(badge->GetTrigger(), nullptr);  // zero half dimensions: no trigger
    // Bounds shrunk to nothing take an existing trigger away.
    auto* node = const_cast<CollisionGeometry::Bounds*>(bumper->GetCollisionGeometry());
    // The node is edited in place, so its packed value is kept and written back unchanged
    // afterwards, without a second rounding.
    const CollisionGeometry::_V3c kept = node->fHalfDimensions;
    node->fHalfDimensions.Compress(UMath::Vector3{0.0f, 0.0f, 0.0f});
    bumper->PlaceTrigger(at, true);
    EXPECT_EQ(bumper->GetTrigger(), nullptr);
    node->fHalfDimensions = kept;
    // The trigger comes back as soon as the bounds have a size again, and it does so with false as
    // the second argument as well as with true.
    bumper->PlaceTrigger(at, false);
    EXPECT_NE(bumper->GetTrigger(), nullptr);

    // Breaking off: the part flies with a body, opens its connection and
    // starts its time-out of 2 s.
    FlyingBody body;
    // The car's own connection is already counted, so the check after Attach looks for one more
    // and not for a total.
    const int opened = RecordingRenderConn::sOpened;
    ASSERT_TRUE(bumper->Attach(static_cast<ISimable*>(&body)));
    EXPECT_EQ(RecordingRenderConn::sOpened, opened + 1);
    EXPECT_TRUE(bumper->IsOffScreenTaskRunning());

    for (int frame = 0; frame < 6; ++frame) bumper->OnProcessFrame(0.25f);  // 1.5 s out of view
    // 0.25 has an exact binary form, so the sum can be compared without a tolerance.
    EXPECT_EQ(bumper->GetOffScreenTime(), 1.5f);
    bumper->UpdateVisibility(true, 10.0f);
    // Being seen doesn't clear the count by itself in this test; the frame that follows is what is
    // checked to bring it to 0.
    bumper->OnProcessFrame(0.25f);
    EXPECT_EQ(bumper->GetOffScreenTime(), 0.0f);  // seen again: the count starts over
    bumper->UpdateVisibility(false, 10.0f);
    // Eight frames reach exactly 2 s, which is still allowed. The ninth makes 2.25 s and releases
    // the part.
    for (int frame = 0; frame < 8; ++frame) bumper->OnProcessFrame(0.25f);
    EXPECT_FALSE(bumper->IsReleased());  // 2 s is not yet more than the time-out
    bumper->OnProcessFrame(0.25f);
    EXPECT_TRUE(bumper->IsReleased());
    // The body is a local of this test, so the part lets go of it before it goes out of scope.
    bumper->Detach(static_cast<ISimable*>(&body));
}

TEST_F(DrawCarTest, EffectsAreKeptOncePerIdentifier)
{
    PVehicle* car = Make("draw_racer");
    DrawCar* draw = DrawOf(*car);
    const UMath::Vector3 at{1.0f, 2.0f, 3.0f}, moved{4.0f, 5.0f, 6.0f}, one{1.0f, 1.0f, 1.0f};
    const Attrib::Collection* fx = car->GetAttributes().GetConstCollection();  // any collection plays
    // An effect without an identifier could not be found again, and a null one is refused.
    EXPECT_EQ(draw->PlayEffect(UCrc32::kNull, fx, at, one, false), nullptr);
    Sim::Effect* sparks = draw->PlayEffect(UCrc32("sparks"), fx, at, one, false);
    // The identifier is already playing, so the same effect object is returned and moved to the
    // new place; no second one joins the list.
    EXPECT_EQ(draw->PlayEffect(UCrc32("sparks"), fx, moved, one, false), sparks);
    EXPECT_EQ(sparks->GetPosition().x, 4.0f);
    draw->PlayEffect(UCrc32("smoke"), fx, at, one, false);
    EXPECT_EQ(CountEffects(draw), 2);
    draw->StopEffect(UCrc32("sparks"));
    // Stopping an effect that is no longer there does nothing, and the smoke stays.
    draw->StopEffect(UCrc32("sparks"));
    EXPECT_EQ(CountEffects(draw), 1);
    draw->StopEffects();
    EXPECT_TRUE(draw->GetEffects().IsEmpty());
}

TEST_F(DrawCarTest, ACarWithoutSuspensionOpensNoConnection)
{
    PVehicle* bare = Make("draw_bare");
    DrawCar* draw = DrawOf(*bare);
    ASSERT_NE(draw, nullptr);
    // The draw behaviour itself exists without wheels. What is missing is the render service, and
    // with it the car can't be rendered.
    EXPECT_EQ(draw->GetRenderService(), nullptr);
    EXPECT_FALSE(draw->IsRenderable());
    // SetUp zeroed the counter, so 0 means that the bare car never tried to open a connection.
    EXPECT_EQ(RecordingRenderConn::sOpened, 0);

    PVehicle* car = Make("draw_racer");
    DrawCar* racer = DrawOf(*car);
    EXPECT_TRUE(racer->IsRenderable());
    EXPECT_EQ(RecordingRenderConn::sCarOpen.mUsage, CarRenderUsage_Player);
    EXPECT_EQ(RecordingRenderConn::sCarOpen.mModelHash, bStringHash("MKESTREL8"));
    EXPECT_EQ(RecordingRenderConn::sCarOpen.mWorldID, car->GetWorldID());
    // Releasing the model closes the connection and drops the service, and the close is counted
    // once.
    racer->ReleaseModel();
    EXPECT_EQ(racer->GetRenderService(), nullptr);
    EXPECT_EQ(RecordingRenderConn::sClosed, 1);
}

TEST_F(DrawCarTest, OutOfViewOnlyCullFieldsAreWritten)
{
    PVehicle* car = Make("draw_racer");
    DrawCar* draw = DrawOf(*car);
    PVehicle* other = Make("draw_racer");
    // Set so that the test can see when servicing clears it: not while the car is out of view, but
    // on the first service in view.
    car->SetBeingDraftedBy(other);
    RenderConn::Pkt_Car_Service pkt(false, 42.0f);
    // Impossible values, so a real distance and pixel size afterwards prove that the service wrote
    // both fields.
    pkt.mCullDistance = -1.0f;
    pkt.mPixels = -1;
    // An unserviced packet with the same arguments. Fields that must be left alone are compared
    // with it instead of with literal defaults.
    const RenderConn::Pkt_Car_Service fresh(false, 42.0f);
    EXPECT_TRUE(Service(draw, pkt));
    EXPECT_FALSE(draw->InView());
    // The distance is taken over from the packet even when the car is out of view.
    EXPECT_EQ(draw->DistanceToView(), 42.0f);
    EXPECT_EQ(pkt.mCullDistance, car->GetCullDistance());
    EXPECT_EQ(pkt.mPixels, car->GetCullPixelSize());
    EXPECT_EQ(pkt.mGroundState, fresh.mGroundState);
    EXPECT_EQ(pkt.mCompressions[0], 0.0f);
    EXPECT_EQ(pkt.mTireSmoke, fresh.mTireSmoke);
    EXPECT_EQ(pkt.mGear, fresh.mGear);
    EXPECT_EQ(car->GetBeingDraftedBy(), other);  // not cleared out of view

    RenderConn::Pkt_Car_Service seen(true, 5.0f);
    Service(draw, seen);
    EXPECT_TRUE(draw->InView());
    EXPECT_EQ(car->GetBeingDraftedBy(), nullptr);

    draw->HideModel();  // a hidden car is not serviced and reports out of view
    RenderConn::Pkt_Car_Service hidden(true, 5.0f);
    EXPECT_FALSE(Service(draw, hidden));
    EXPECT_FALSE(draw->InView());
}

TEST_F(DrawCarTest, WheelsFeedTheirTyresWithCrossedRearsAndClampedSteering)
{
    PVehicle* car = Make("draw_racer");
    DrawCar* draw = DrawOf(*car);
    DrawTestSuspension* wheels = WheelsOf(*car);
    // 0.6 of a turn is about 3.77 rad, beyond the limit of pi, so the packet holds pi, with the
    // sign reversed.
    wheels->mSteer = 0.6f;  // turns
    wheels->mOnGround = 3;  // wheel 3 in the air
    // Wheels 0 to 3 get 1 to 4 rad/s, so a tyre fed from the wrong wheel shows a wrong speed.
    for (int i = 0; i < 4; ++i) wheels->mWheelSpin[i] = static_cast<float>(i + 1);
    wheels->mSkid[2] = -0.25f;
    RenderConn::Pkt_Car_Service pkt(true, 5.0f);
    Service(draw, pkt);
    EXPECT_FLOAT_EQ(pkt.mSteering[RenderConn::TIRE_FL], -3.1415927f);
    EXPECT_FLOAT_EQ(pkt.mSteering[RenderConn::TIRE_FR], -3.1415927f);
    // Wheel i spins at (i + 1) rad/s on a 0.3 m wheel, compressed 0.1 (i + 1) - 0.05 + 0.3.
    const struct {
        RenderConn::eTireIdx tire;
        int wheel;
    } tyres[] = {{RenderConn::TIRE_FL, 0}, {RenderConn::TIRE_FR, 1}, {RenderConn::TIRE_RL, 2}, {RenderConn::TIRE_RR, 3}};
    for (const auto& t : tyres) {
        // For wheel 3 the rim speed is 0.3 x 4 = 1.2 m/s.
        EXPECT_FLOAT_EQ(pkt.mWheelSpeed[t.tire], 0.3f * static_cast<float>(t.wheel + 1)) << t.wheel;
        // For wheel 3 the sum is 0.4 - 0.05 + 0.3 = 0.65.
        EXPECT_FLOAT_EQ(pkt.mCompressions[t.tire], 0.1f * static_cast<float>(t.wheel + 1) + 0.25f) << t.wheel;
    }
    // The skid was set to -0.25, so the packet carries its size without the sign.
    EXPECT_FLOAT_EQ(pkt.mTireSkid[RenderConn::TIRE_RL], 0.25f);
    // One bit per tyre index. The missing 0x4 belongs to TIRE_RR, so in this numbering the right
    // rear comes before the left rear, the reverse of the wheels' order.
    EXPECT_EQ(pkt.mGroundState, 0x1 | 0x2 | 0x8);  // TIRE_RR (wheel 3) is off the ground
    EXPECT_EQ(pkt.mWorldHeights[3], -1.0f);
    EXPECT_TRUE(pkt.mTireSmoke);
    EXPECT_EQ(pkt.mPlayerID, -1);
}

TEST_F(DrawCarTest, HiddenPartsNeedAsManyShows)
{
    PVehicle* car = Make("draw_racer");
    DrawCar* draw = DrawOf(*car);
    const UCrc32 hood("HOOD");
    draw->HidePart(hood);
    draw->HidePart(hood);
    draw->ShowPart(UCrc32("TRUNK"));  // unknown: ignored
    draw->ShowPart(hood);
    // Hides are counted: two hides less one show leave one, so the hood is still hidden.
    EXPECT_FALSE(draw->IsPartVisible(hood));
    RenderConn::Pkt_Car_Service pkt(true, 5.0f);
    Service(draw, pkt);
    // The packet marks parts by part id, so the name's key is converted before asking.
    EXPECT_TRUE(pkt.IsPartHidden(GetCarPartIDFromCrc(hood)));
    draw->ShowPart(hood);
    EXPECT_TRUE(draw->IsPartVisible(hood));
}

TEST_F(DrawCarTest, DamagedFrontBreaksEveryMarkedLight)
{
    PVehicle* car = Make("draw_racer");
    DrawCar* draw = DrawOf(*car);
    // The maps are global; the markers set here are cleared by TearDown. A light without a marker
    // takes no part in the packet's masks.
    VehicleFX::LightMap* maps = VehicleFX::GetMaps();
    maps[0].marker = 1;  // left head light
    maps[3].marker = 1;  // left brake light
    // Turns on three lights, of which 0x2 has no marker. The masks below therefore hold 0x1 | 0x8
    // = 0x9.
    car->GlareOn(static_cast<VehicleFX::ID>(0x1 | 0x8 | 0x2));
    const struct {
        unsigned int level;
        unsigned int lights, broken;
    } cases[] = {{1, 0x9, 0}, {2, 0, 0x9}, {7, 0, 0x9}};
    // Level 1 leaves the marked lights lit. From level 2 on they move from the lit mask to the
    // broken one, so a light is never in both. A new packet for each level keeps the masks of one
    // case out of the next.
    for (const auto& c : cases) {
        car->GetArcadeStatus().mVehicleDamage.mZoneDamage.Set(1, c.level);
        RenderConn::Pkt_Car_Service pkt(true, 5.0f);
        Service(draw, pkt);
        EXPECT_EQ(pkt.mLights, c.lights) << c.level;
        EXPECT_EQ(pkt.mBrokenLights, c.broken) << c.level;
        EXPECT_EQ(pkt.mDamageInfo.Get(1), c.level);
    }
}

TEST_F(DrawCarTest, StagingSpinsTheRearTyresWithTheEngine)
{
    PVehicle* car = Make("draw_racer");
    DrawCar* draw = DrawOf(*car);
    DrawTestSuspension* wheels = WheelsOf(*car);
    // Reported for all four wheels, so the zero slip expected of the front tyres shows that
    // staging overrides the suspension's value.
    wheels->mSlip = 0.5f;
    // (4000 - 1000) / (7000 - 1000) = 0.5 of the range, at which the rear tyres turn at 50 rad/s;
    // on a 0.3 m wheel that is 15 m/s.
    EngineOf(*car)->mRPM = 4000.0f;  // half way from 1000 to 7000
    car->SetStaging(1);
    RenderConn::Pkt_Car_Service pkt(true, 5.0f);
    Service(draw, pkt);
    for (RenderConn::eTireIdx rear : {RenderConn::TIRE_RL, RenderConn::TIRE_RR}) {
        EXPECT_FLOAT_EQ(pkt.mWheelSpeed[rear], 50.0f * 0.3f);
        EXPECT_EQ(pkt.mBurnEffect[rear], 1.0f);
    }
    // The front tyres stand still while the car stages: no speed, no slip and no burn.
    for (RenderConn::eTireIdx front : {RenderConn::TIRE_FL, RenderConn::TIRE_FR}) {
        EXPECT_EQ(pkt.mWheelSpeed[front], 0.0f);
        EXPECT_EQ(pkt.mTireSlip[front], 0.0f);
        EXPECT_EQ(pkt.mBurnEffect[front], 0.0f);
    }
    // Ends the staging before the fixture deletes the car.
    car->SetStaging(0);
}

}  // namespace
