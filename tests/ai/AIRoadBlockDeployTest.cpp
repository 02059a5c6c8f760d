// Deploying roadblocks and gathering heavy support, through a stand-in for
// the police manager's pool: where the roadblock goes on the road ahead, the
// cars it takes, the layout, the props, the dodge and the removal of a
// roadblock left without cops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PursuitTestSupport.h"
#include "ai/AIRoadBlockDeploy.h"
#include "sim/interfaces/IPlaceableScenery.h"
#include "world/RoadWorld.h"

namespace {

// A pool car: parked until activated, placed where the roadblock puts it.
struct PoolCop : PursuitTest::Cop {
    // Parked cars start 50 m below the road, so a car that was never placed cannot pass the
    // position checks.
    explicit PoolCop(const char* name) : PursuitTest::Cop(name, {0.0f, -50.0f, 0.0f}) {}
    bool IsActive() const override { return mActive; }
    void Activate() override { mActive = true; }
    void Deactivate() override { mActive = false; }
    // Counts the call and parks the car again, which makes it available to the pool once more.
    void UnSpawn() override
    {
        ++mUnspawns;
        mActive = false;
    }
    void SetSpawned() override { ++mSpawns; }
    // Takes the position and facing exactly as given and reports success, so the tests can compare
    // them with the layout.
    bool ResetVehicleToRoadPos(const UMath::Vector3& position, const UMath::Vector3& facing) override
    {
        mPosition = position;
        mFacing = facing;
        return true;
    }
    void AttachRoadBlock(AIRoadBlock* roadBlock) override { mRoadBlock = roadBlock; }
    bool mActive = false;
    int mUnspawns = 0, mSpawns = 0;
    UMath::Vector3 mFacing = {0.0f, 0.0f, 0.0f};
    AIRoadBlock* mRoadBlock = nullptr;
};

// The pursued car, heading along +z.
struct RoadPerp : PursuitTest::Perp {
    using Perp::Perp;
    // Fixed, whatever the car's movement: tests that set the position directly still have a car
    // heading for the roadblock.
    void GetForwardVector(UMath::Vector3& out) const override { out = {0.0f, 0.0f, 1.0f}; }
};

// The police manager's pool and counts as the roadblocks use them.
struct FakeCopManager : Sim::Activity {
    typedef std::vector<AIRoadBlock*> RoadBlockList;
    typedef UTL::FixedVector<IVehicle*, 16, 16> SupportVehicleList;

    FakeCopManager() : Sim::Activity(0) {}
    // Detaching has to happen here, while the roadblock list still exists and the override below
    // is still the one called.
    ~FakeCopManager() override { DetachAll(); }
    // The cast gives null for an attachable that is no roadblock, and the list holds no nulls, so
    // nothing is erased then.
    void OnDetached(IAttachable* other) override
    {
        Sim::Activity::OnDetached(other);
        mRoadBlockList.erase(std::remove(mRoadBlockList.begin(), mRoadBlockList.end(), dynamic_cast<AIRoadBlock*>(other)),
                             mRoadBlockList.end());
    }

    // Records the name but does not filter by it: whichever pool car is idle, has no support goal
    // and was not handed out before will do. A test can therefore stock one kind of car and still
    // see which kinds were asked for.
    IVehicle* GetAvailableCopVehicleByName(const char* name, bool)
    {
        mNamesAsked.push_back(name);
        for (auto& cop : mPool)
            if (!cop->mActive && cop->GetSupportGoal() == UCrc32::kNull && !Taken(cop.get())) return Take(cop.get());
        return nullptr;
    }
    // Does not mark the car as taken, so the same one comes back on the next call until it is
    // activated. A car left parked by a failed attempt can be had again.
    IVehicle* GetAvailableCopVehicleByClass(UCrc32, bool, bool)
    {
        for (auto& cop : mPool)
            if (!cop->mActive) return cop.get();
        return nullptr;
    }
    // As the manager does, the cop is taken out of play and counted out.
    IVehicle* GetActiveCopVehicleFromOutOfView(UCrc32)
    {
        for (auto& cop : mOutOfView) {
            if (!cop->mActive) continue;
            // Undoes what AddOutOfView did, flag and count together. If one were left out, a cop
            // reused in a roadblock would be counted twice or not at all.
            cop->mActive = false;
            --mNumActiveCopCars;
            return cop.get();
        }
        return nullptr;
    }
    void UpdateCopPriorities(int wanted) { mWanted.push_back(wanted); }
    int CountPendingSupportCops() const { return mPending; }
    // The wanted number and the vehicle are dropped here, so the 4 the fixture passes has no
    // influence on how many cars a roadblock gets.
    bool CreateRoadBlock(AIPursuit* pursuit, int, IVehicle*, SupportVehicleList* support)
    {
        return RoadBlockDeploy::CreateRoadBlock(*this, pursuit, support);
    }
    bool GetHeavySupportVehicles(GroundSupportRequest* request)
    {
        return RoadBlockDeploy::GetHeavySupportVehicles(*this, request);
    }

    bool Taken(IVehicle* v) const { return std::find(mTaken.begin(), mTaken.end(), v) != mTaken.end(); }
    // Remembers the car for good; the list is not emptied, so a car handed out by name is not
    // handed out that way a second time, even if it is idle.
    IVehicle* Take(IVehicle* v)
    {
        mTaken.push_back(v);
        return v;
    }
    // The cars are held by pointer, so the returned reference stays valid when later additions
    // make the vector grow.
    PoolCop& AddPool(const char* name = "copmidsize")
    {
        mPool.push_back(std::make_unique<PoolCop>(name));
        return *mPool.back();
    }
    PoolCop& AddOutOfView()
    {
        mOutOfView.push_back(std::make_unique<PoolCop>("copmidsize"));
        mOutOfView.back()->mActive = true;
        ++mNumActiveCopCars;
        return *mOutOfView.back();
    }

    int mNumActiveCopCars = 0;
    float mHeavySupportDelayTimer = 0.0f;
    RoadBlockList mRoadBlockList;
    int mPending = 0;
    std::vector<int> mWanted;
    std::vector<std::string> mNamesAsked;
    std::vector<IVehicle*> mTaken;
    std::vector<std::unique_ptr<PoolCop>> mPool;
    std::vector<std::unique_ptr<PoolCop>> mOutOfView;
};

// A prop the stand-in maker hands out.
struct FakeProp : UCOM::Object, IPlaceableScenery {
    explicit FakeProp(const char* name) : UCOM::Object(1), IPlaceableScenery(this), mName(name) {}
    void PickUp() override {}
    // Keeps the matrix for the layout checks, which read the position from its v3 row.
    bool Place(const UMath::Matrix4& m, bool snap) override
    {
        mPlaced = m;
        mSnap = snap;
        return true;
    }
    // Sets a flag instead of freeing anything, so a test can still inspect the prop after the
    // roadblock has let go of it.
    void Destroy() override { mDestroyed = true; }
    std::string mName;
    UMath::Matrix4 mPlaced = {};
    bool mSnap = false;
    bool mDestroyed = false;
};

class AIRoadBlockDeployTest : public RoadWorldTest {
protected:
    void SetUp() override
    {
        RoadWorldTest::SetUp();
        // The event system is made once and outlives the fixture; TearDown flushes it but does not
        // destroy it.
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        // The levels' vault is the database: the tests' own surface database
        // steps aside for it.
        SurfaceDatabase::Release();
        VaultWriter::VaultBuilder db("rb");
        db.AddDatabase();
        db.AddClass("pursuitlevels");
        db.AddCollection("pursuitlevels", "plain");
        // The two levels differ in this one value: "spiky" sets the chance to 100 and "plain" does
        // not set it.
        EXPECT_TRUE(db.AddCollection("pursuitlevels", "spiky")->SetFloat("SpikeStripChance", 100.0f));
        // The packed bytes are kept in a member, so they stay in place until TearDown has unloaded
        // the vault built on them.
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("RB.BIN", "rb", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        sMessages.clear();
        const char* ports[] = {"Created", "Dodged", "Position"};
        // The three roadblock ports share one callback, which tells them apart by the port hash in
        // the message.
        for (int i = 0; i < 3; ++i)
            mHandlers[i] = Dudaza::Handler::Create(&OnRoadBlock, EventSys::Hash32(ports[i]), 0);
        mHandlers[3] = Dudaza::Handler::Create(&OnUnspawn, EventSys::Hash32("SoundAI"), 0);
        // The maker is a global function pointer. It is saved here and put back in TearDown, or
        // later tests would go on getting fake props.
        mSavedMaker = RoadBlockDeploy::CreateProp;
        RoadBlockDeploy::CreateProp = &MakeProp;
        sProps.clear();
        mPursuit = std::make_unique<AIPursuit>(Sim::Param());
        mManager = std::make_unique<FakeCopManager>();
    }
    void TearDown() override
    {
        // Goes through a copy, since deleting a roadblock detaches it from the manager and
        // OnDetached then erases it from the list being walked.
        for (AIRoadBlock* r : std::vector<AIRoadBlock*>(mManager->mRoadBlockList)) delete r;
        mManager.reset();
        {
            // Ending the pursuit sends its cops after a local player's car, as in LetGo, so one
            // has to exist for the length of the reset. The pursued car is freed after the pursuit
            // that refers to it.
            PursuitTest::Car standIn("standin", {0.0f, 0.0f, 0.0f});
            PursuitTest::Player player(&standIn);
            mPursuit.reset();
        }
        mPerp.reset();
        sProps.clear();
        RoadBlockDeploy::CreateProp = mSavedMaker;
        for (Dudaza::HHANDLER h : mHandlers) Dudaza::Handler::Destroy(h);
        EventSys::Flush(0);
        SimHost::SetExists(false);
        // The vault is null if SetUp failed to load it.
        if (mDb != nullptr) VaultTest::UnloadVault("rb", mDb, true);
        RoadWorldTest::TearDown();
    }

    // A straight road along +z at x = 60 through the node positions given
    // (z), two 9.5 m lanes whose drivable width (a car's clearance in from
    // each kerb) is 10 m, on a 400 m grid.
    void StartRoad(const std::vector<float>& nodes, unsigned int flags = 0)
    {
        RoadWorld road;
        // Forty cells of 10 m each way make the 400 m, which the longest road used here, up to z =
        // 390, just fits.
        road.world.map.SetGrid(0.0f, 0.0f, 10.0f, 40, 40);
        road.world.map.islands = {WGridIsland{CollisionWorld::kIsland, 0, 0, 40, 40}};
        road.roads.profiles[0].lanes = {{1, 9.5f, 4.75f}, {1, 9.5f, 4.75f}};
        road.roads.nodes.clear();
        road.roads.segments.clear();
        for (float z : nodes) road.roads.nodes.push_back({{60.0f, 0.0f, z}, 0});
        // One segment fewer than nodes. The cast keeps the comparison signed.
        for (int i = 0; i + 1 < static_cast<int>(nodes.size()); ++i) {
            RoadNetworkWriter::Segment s;
            s.nodes[0] = i;
            s.nodes[1] = i + 1;
            s.road = 0;
            // The flags go to the second segment, the one holding the spot 250 m ahead of a car at
            // z = 20.
            s.flags = i == 1 ? flags : 0;
            road.roads.segments.push_back(s);
        }
        Start(road);
    }
    // The pursued car on the road, 20 m along it, chased by the pursuit.
    void Chase(const char* level = "plain", const UMath::Vector3& at = {62.5f, 0.0f, 20.0f})
    {
        // The level is looked up by name in the vault loaded by SetUp. Assigning a new car
        // destroys the previous one, so an earlier chase must be let go first.
        mPerp = std::make_unique<RoadPerp>(at, Attrib::Gen::pursuitlevels(Attrib::StringToKey(level), 0));
        ASSERT_TRUE(mPursuit->Attach(static_cast<IVehicle*>(mPerp.get())));
    }
    // The pursued car leaves the chase, whose cops turn on a local player's car.
    void LetGo(IVehicle* car)
    {
        // Both are locals: the player is needed during the detach and is gone when this returns.
        PursuitTest::Car standIn("standin", {0.0f, 0.0f, 0.0f});
        PursuitTest::Player player(&standIn);
        mPursuit->Detach(car);
    }
    bool Create(FakeCopManager::SupportVehicleList* support = nullptr)
    {
        return mManager->CreateRoadBlock(mPursuit.get(), 4, nullptr, support);
    }
    AIRoadBlock* RoadBlock() const { return mManager->mRoadBlockList.empty() ? nullptr : mManager->mRoadBlockList[0]; }
    int PropsNamed(const char* name) const
    {
        int n = 0;
        for (auto& p : sProps) n += p->mName == name;
        return n;
    }

    struct Message {
        std::string what;
        int data;
    };
    static void OnRoadBlock(const MReqRoadBlock& m)
    {
        // Anything that is neither of the first two is taken for "Position", which holds because
        // the callback is registered on just these three ports.
        const char* port = m.mPort == EventSys::Hash32("Created")   ? "Created"
                           : m.mPort == EventSys::Hash32("Dodged") ? "Dodged"
                                                                   : "Position";
        sMessages.push_back({port, m.fData});
    }
    static void OnUnspawn(const MUnspawnCop& m) { sMessages.push_back({"Unspawn", m.fParam}); }
    // The fixture keeps ownership and hands out a plain pointer. Each prop is allocated
    // separately, so earlier pointers survive the growth of the list, and the list keeps the order
    // in which the props were made.
    static bool MakeProp(IPlaceableScenery** out, const char* name, unsigned long)
    {
        sProps.push_back(std::make_unique<FakeProp>(name));
        *out = sProps.back().get();
        return true;
    }
    // Both the text and the number must match, so a message with another value is not counted.
    static int Count(const char* what, int data)
    {
        return static_cast<int>(std::count_if(sMessages.begin(), sMessages.end(),
                                              [&](const Message& m) { return m.what == what && m.data == data; }));
    }

    // Static because the callbacks are plain functions with no access to the fixture. The lists
    // therefore outlive a test, and SetUp empties them.
    static inline std::vector<Message> sMessages;
    static inline std::vector<std::unique_ptr<FakeProp>> sProps;
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    Dudaza::HHANDLER mHandlers[4] = {};
    bool (*mSavedMaker)(IPlaceableScenery**, const char*, unsigned long) = nullptr;
    std::unique_ptr<FakeCopManager> mManager;  // an activity: it lives inside the simulation
    std::unique_ptr<AIPursuit> mPursuit;
    std::unique_ptr<RoadPerp> mPerp;
};

TEST_F(AIRoadBlockDeployTest, ATenMetreRoadGetsFourPoolCarsInTheLayoutOfWidthTen)
{
    StartRoad({0.0f, 100.0f, 300.0f, 390.0f});
    Chase();
    // Checks the measured width by itself first, so a wrong road shows up here and not as a
    // puzzling choice of layout.
    RoadBlockDeploy::Site site;
    ASSERT_TRUE(RoadBlockDeploy::FindSite(mPerp->mPosition, {0.0f, 0.0f, 1.0f}, site));
    EXPECT_NEAR(site.width, 10.0f, 0.01f);
    // One car more than the layout needs, to show that the spare is left alone.
    for (int i = 0; i < 5; ++i) mManager->AddPool();

    ASSERT_TRUE(Create());
    AIRoadBlock* rb = RoadBlock();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(mManager->mWanted, (std::vector<int>{3})) << "the budget sees at most three more cars";
    EXPECT_EQ(Count("Unspawn", 3), 4) << "four pool cars readied";
    EXPECT_EQ(rb->GetNumCops(), 4);
    EXPECT_EQ(mManager->mNumActiveCopCars, 4);
    EXPECT_FALSE(mManager->mPool[4]->mActive) << "the fifth stays parked";
    EXPECT_EQ(mPursuit->GetRoadBlock(), rb);
    EXPECT_EQ(rb->Pursuit, mPursuit.get());
    EXPECT_EQ(mPursuit->mNumRoadblocksDeployed, 1);
    EXPECT_TRUE(mManager->IsAttached(static_cast<IAttachable*>(rb)));

    // 250 m along the road, across it: the layout of width 10 from the
    // middle, stretched by 11 / 10.
    EXPECT_NEAR(rb->mRoadBlockCentre.x, 60.0f, 0.05f);
    // The car is at z = 20, and 250 m on makes 270.
    EXPECT_NEAR(rb->mRoadBlockCentre.z, 270.0f, 1.0f);
    EXPECT_NEAR(rb->mRoadBlockDir.z, 1.0f, 1e-3f);
    const float stretch = 1.1f;
    // Offsets from the roadblock's centre before stretching. The stretch applies across the road
    // alone: the first car ends up 4.5 * 1.1 = 4.95 m from the middle, while the two at -4 stay 4
    // m nearer to the oncoming car.
    const struct {
        float x, z;
    } cars[] = {{-4.5f, 0.0f}, {-0.3f, -4.0f}, {4.2f, -4.0f}, {4.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        const PoolCop& cop = *mManager->mPool[i];
        EXPECT_TRUE(cop.mActive) << i;
        EXPECT_EQ(cop.mSpawns, 1) << i;
        EXPECT_EQ(cop.mRoadBlockStarts, 1) << i;
        EXPECT_EQ(cop.mRoadBlock, rb) << i;
        // Absolute values, so the check does not depend on which side of the road counts as
        // positive. The distance along the road keeps its sign.
        EXPECT_NEAR(std::fabs(cop.mPosition.x - rb->mRoadBlockCentre.x), std::fabs(cars[i].x * stretch), 0.05f) << i;
        EXPECT_NEAR(cop.mPosition.z - rb->mRoadBlockCentre.z, cars[i].z, 0.05f) << i;
        EXPECT_NEAR(cop.mFacing.x * cop.mFacing.x + cop.mFacing.z * cop.mFacing.z, 1.0f, 1e-3f) << i;
    }
    // Two sawhorses, placed on the ground and counted with the pursuit's strips.
    EXPECT_EQ(PropsNamed("Xou_Sawhorse_1b_00"), 2);
    EXPECT_EQ(rb->RoadblockSmackableList.size(), 2u);
    EXPECT_EQ(rb->mNumSpikeStrips, 0);
    EXPECT_EQ(mPursuit->mNumSpikeStripsDeployed, 2);
    for (auto& prop : sProps) {
        EXPECT_TRUE(prop->mSnap);
        // Props are told apart by the order they were made in: the first stands 5 m before the
        // centre, the second 3.3 m.
        EXPECT_NEAR(prop->mPlaced.v3.z - rb->mRoadBlockCentre.z, prop.get() == sProps[0].get() ? -5.0f : -3.3f,
                    0.05f);
    }
}

TEST_F(AIRoadBlockDeployTest, ASpikeLevelLaysSpikeStripsAndSaysWhere)
{
    StartRoad({0.0f, 100.0f, 300.0f, 390.0f});
    Chase("spiky");
    // Four cars again, so the single car in the roadblock comes from the layout and not from a
    // shortage.
    for (int i = 0; i < 4; ++i) mManager->AddPool();
    ASSERT_TRUE(Create());
    AIRoadBlock* rb = RoadBlock();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->GetNumCops(), 1) << "the one-car spike layout";
    EXPECT_EQ(PropsNamed("Xou_SpikeBelt_1b_00"), 1);
    EXPECT_EQ(rb->mNumSpikeStrips, 1);
    EXPECT_EQ(Count("Position", 2), 1) << "the strip's offset across the road";
    EXPECT_EQ(mManager->mNumActiveCopCars, 1) << "readied cars left parked are not counted";
}

TEST_F(AIRoadBlockDeployTest, OneCarShortStillBuildsWhenALayoutFitsAndOutOfViewCopsFillIn)
{
    StartRoad({0.0f, 100.0f, 300.0f, 390.0f});
    Chase();
    mManager->AddPool();
    mManager->AddPool();
    // Two cars are two short of the four wanted, one more than is tolerated.
    EXPECT_FALSE(Create()) << "two cars of four wanted";
    EXPECT_TRUE(mManager->mRoadBlockList.empty());
    // A failed attempt must leave no trace: no active cars, no count and no roadblock. The next
    // attempt uses the same two cars.
    for (auto& cop : mManager->mPool) EXPECT_FALSE(cop->mActive) << "readied cars stay parked";
    EXPECT_EQ(mManager->mNumActiveCopCars, 0);

    // A cop nobody sees makes three: the 8.5 m layout of two cars fits 11 m.
    PoolCop& unseen = mManager->AddOutOfView();
    EXPECT_EQ(mManager->mNumActiveCopCars, 1);
    ASSERT_TRUE(Create());
    EXPECT_EQ(RoadBlock()->GetNumCops(), 2);
    // Taking the unseen cop out of play brings the count from 1 to 0, and the two cars placed
    // bring it to 2. The unseen cop made up the numbers but is not placed itself.
    EXPECT_EQ(mManager->mNumActiveCopCars, 2);
    EXPECT_FALSE(unseen.mActive) << "the pool cars come first";
}

TEST_F(AIRoadBlockDeployTest, NoRoadblockWithoutAPerpetratorOrASuitableRoadAhead)
{
    // In the first row the spot 250 m ahead is z = 270, on the segment from 240 to 275, which is
    // 35 m long. In the second the car is at x = 300, 240 m from the road at x = 60.
    struct Case {
        const char* what;
        std::vector<float> nodes;
        UMath::Vector3 perp;
    } cases[] = {
        {"the segment 250 m ahead is under 40 m", {0.0f, 240.0f, 275.0f, 390.0f}, {62.5f, 0.0f, 20.0f}},
        {"no road near the car", {0.0f, 100.0f, 300.0f, 390.0f}, {300.0f, 0.0f, 20.0f}},
    };
    for (const Case& c : cases) {
        StartRoad(c.nodes);
        Chase("plain", c.perp);
        // Enough cars for a full roadblock, so the refusal must come from the road.
        for (int i = 0; i < 4; ++i) mManager->AddPool();
        EXPECT_FALSE(Create()) << c.what;
        EXPECT_TRUE(mManager->mRoadBlockList.empty()) << c.what;
        // The chase has to end before the next round replaces the pursued car. The pool is emptied
        // too, so each round starts with four fresh cars.
        LetGo(mPerp.get());
        mManager->mPool.clear();
    }
    // A chase after a car that is no perpetrator.
    StartRoad({0.0f, 100.0f, 300.0f, 390.0f});
    PursuitTest::Car plain("plain", {62.5f, 0.0f, 20.0f});
    ASSERT_TRUE(mPursuit->Attach(static_cast<IVehicle*>(&plain)));
    EXPECT_FALSE(Create());
    // The car is a local of the test, so it must leave the pursuit before it goes out of scope.
    LetGo(&plain);
}

TEST_F(AIRoadBlockDeployTest, HeavySupportGathersItsVehiclesAndAHeavyRoadblockUsesThem)
{
    StartRoad({0.0f, 100.0f, 300.0f, 390.0f});
    Chase();
    HeavySupport ram{RAM, 0.0f, 0.0f, 100.0f};
    GroundSupportRequest request;
    request.mHeavySupport = &ram;
    for (int i = 0; i < 4; ++i) mManager->AddPool("copsuv");
    // The call turns this -1 into a running delay of 3 s. The cars are gathered in that same call,
    // but the answer stays false while the delay lasts.
    mManager->mHeavySupportDelayTimer = -1.0f;
    EXPECT_FALSE(mManager->GetHeavySupportVehicles(&request)) << "a ram waits out its delay";
    EXPECT_FLOAT_EQ(mManager->mHeavySupportDelayTimer, 3.0f);
    EXPECT_EQ(mManager->mNamesAsked, (std::vector<std::string>{"copsuv", "copsuv"}));
    ASSERT_EQ(request.mIVehicleList.size(), 2u);
    // The goal sets these cars apart: the pool lookup by name skips a car that has one, so they
    // cannot be gathered again for the next request.
    for (IVehicle* v : request.mIVehicleList)
        EXPECT_EQ(UCOM::QueryInterface<IPursuitAI>(v)->GetSupportGoal(), UCrc32("AIGoalHeadOnRam"));

    // A heavy roadblock of four: two now, the rest on a later step.
    HeavySupport heavy{HEAVY_ROADBLOCK, 0.0f, 0.0f, 0.0f};
    GroundSupportRequest block;
    block.mHeavySupport = &heavy;
    // The ram left 3 s on the timer and its own entries in the records. Clearing them makes the
    // checks below see the roadblock request alone.
    mManager->mHeavySupportDelayTimer = -1.0f;
    mManager->mNamesAsked.clear();
    mManager->mWanted.clear();
    mManager->mPending = 2;
    EXPECT_FALSE(mManager->GetHeavySupportVehicles(&block)) << "only two left in the pool";
    // Two of the four pool cars went to the ram. The first two asks get the others, and the third
    // comes back empty and ends the round.
    EXPECT_EQ(mManager->mNamesAsked, (std::vector<std::string>{"copsuvl", "copsuvl", "copsuvl"}));
    EXPECT_EQ(block.mIVehicleList.size(), 2u);
    mManager->AddPool("copsuvl");
    mManager->AddPool("copsuvl");
    // The request kept its two cars from the failed call, so two more complete it.
    EXPECT_TRUE(mManager->GetHeavySupportVehicles(&block));
    // The sums come to 6 and then 2, with two cops pending both times.
    EXPECT_EQ(mManager->mWanted, (std::vector<int>{0 + 2 + 4 - 0, 0 + 2 + 4 - 4}));
    ASSERT_EQ(block.mIVehicleList.size(), 4u);

    // The pursuit asks for no support, so its upkeep leaves the request waiting.
    mPursuit->mGroundSupportRequest.mHeavySupport = &heavy;
    mPursuit->mGroundSupportRequest.mSupportRequestStatus = GroundSupportRequest::PENDING;
    RoadBlockDeploy::UpdateSupportCops(*mManager, mPursuit.get());
    EXPECT_TRUE(mManager->mRoadBlockList.empty());
    EXPECT_EQ(mPursuit->mGroundSupportRequest.mSupportRequestStatus, GroundSupportRequest::PENDING);
    // The support is a local of this test, while the pursuit lives until TearDown, so the pointer
    // is cleared before it can dangle.
    mPursuit->mGroundSupportRequest.mHeavySupport = nullptr;
    mPursuit->mGroundSupportRequest.mSupportRequestStatus = GroundSupportRequest::NOT_ACTIVE;

    // Built from the gathered vehicles, which drop their support goals.
    FakeCopManager::SupportVehicleList two;
    two.push_back(block.mIVehicleList[0]);
    two.push_back(block.mIVehicleList[1]);
    // The same tolerance as for pool cars: one short of four would do, two short does not.
    EXPECT_FALSE(Create(&two)) << "fewer than three of four";
    ASSERT_TRUE(Create(&block.mIVehicleList));
    EXPECT_EQ(RoadBlock()->GetNumCops(), 4);
    EXPECT_EQ(mManager->mNumActiveCopCars, 4);
    for (IVehicle* v : block.mIVehicleList) {
        EXPECT_EQ(UCOM::QueryInterface<IPursuitAI>(v)->GetSupportGoal(), UCrc32::kNull);
        EXPECT_TRUE(v->IsActive());
    }
}

TEST_F(AIRoadBlockDeployTest, TheCarGettingPastIsNotedOnceAndAnEmptyRoadblockGoesWithItsProps)
{
    StartRoad({0.0f, 100.0f, 300.0f, 390.0f});
    Chase();
    for (int i = 0; i < 4; ++i) mManager->AddPool();
    ASSERT_TRUE(Create());
    AIRoadBlock* rb = RoadBlock();
    ASSERT_NE(rb, nullptr);
    // A copy, so the positions below do not depend on the roadblock, which is removed before the
    // test ends.
    const UMath::Vector3 c = rb->mRoadBlockCentre;
    // What counts is the position along the road. Level with the centre is not yet past it,
    // however far to the side; half a metre beyond is.
    struct Step {
        const char* what;
        UMath::Vector3 at;
        bool dodged;
    } steps[] = {
        {"still coming", {c.x, c.y, c.z - 20.0f}, false},
        {"right beside the centre", {c.x + 5.0f, c.y, c.z}, false},
        {"past it", {c.x, c.y, c.z + 0.5f}, true},
        {"far past it", {c.x, c.y, c.z + 50.0f}, true},
    };
    for (const Step& s : steps) {
        mPerp->mPosition = s.at;
        RoadBlockDeploy::UpdateRoadBlocks(*mManager);
        EXPECT_EQ(rb->mDodged, s.dodged) << s.what;
    }
    // Two steps were past the roadblock, yet one dodge is counted and one message sent: the flag,
    // once set, keeps it from being noted again.
    EXPECT_EQ(mPursuit->mNumRoadblocksDodged, 1);
    EXPECT_EQ(Count("Dodged", 0), 1);

    // The cops leave; the roadblock goes on the next step, props and all.
    for (auto& cop : mManager->mPool) rb->RemoveVehicle(cop.get());
    // Taking out the last cop does not remove the roadblock by itself; the update that follows
    // does.
    ASSERT_EQ(mManager->mRoadBlockList.size(), 1u);
    RoadBlockDeploy::UpdateRoadBlocks(*mManager);
    EXPECT_TRUE(mManager->mRoadBlockList.empty());
    // The roadblock has been let go but not yet collected, so its pointer can still be converted
    // here. This check has to stay ahead of the collector.
    EXPECT_FALSE(mManager->IsAttached(static_cast<IAttachable*>(rb)));
    for (auto& prop : sProps) EXPECT_TRUE(prop->mDestroyed);
    // The pursuit's link to the roadblock is checked after the collector has run, when the removal
    // is complete.
    Sim::Activity::Garbage::_mCollector.Collect();
    EXPECT_EQ(mPursuit->GetRoadBlock(), nullptr);
}

}  // namespace
