// Props: spawner packs and their split-screen copies, the memory of
// knocked-out props, exclusions, animation handles and the prop models.
#include <gtest/gtest.h>

#include <optional>

#include <cstring>
#include <memory>
#include <vector>

#include "attrib/AttribSupport.h"
#include "core/hash/bStringHash.h"
#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "support/DatabaseAside.h"
#include "support/ThrowingAsserts.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "physics/BoundsPack.h"
#include "world/WCollisionRecords.h"
#include "lib/BoundsPackWriter.h"
#include "lib/ChunkWriter.h"
#include "lib/PropSpawnerWriter.h"
#include "lib/SceneryWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/GameFlow.h"
#include "sim/Sim.h"
#include "world/ModelHeirarchy.h"
#include "world/PropModels.h"
#include "world/Props.h"
#include "support/LoadedSolids.h"
#include "world/SceneryOverrides.h"
#include "world/ScenerySection.h"
#include "world/TrackChunkMemory.h"
#include "world/WCollisionAssets.h"
#include "support/RunningRace.h"

namespace {

constexpr int kSection = 101;
constexpr int kInstances = 8;

// Attribute collections are found by this hash, while the bounds go by UCrc32. A spawner needs one
// of each, so the two must not be swapped.
unsigned int Key(const char* name) { return Attrib::StringHash32(name); }

// A running simulation, the "smackable" collections "cone", "keeper"
// (persistent) and "fading" (removed after 5 s off screen), the bounds "CONE"
// (one box that adds no collision primitive of its own) and a loaded scenery
// section with kInstances instances, each with its override info.
class PropsTest : public ::testing::Test {
protected:
    DatabaseAside mAside;  // goes last, after TearDown unloaded this test's database
    // Set when this fixture made the collision assets itself, so that TearDown shuts down its own
    // and leaves those of others alone.
    bool mMadeAssets = false;
    void SetUp() override
    {
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("smackable");
        db.AddCollection("smackable", "cone");
        db.AddCollection("smackable", "keeper")->Set("PERSISTENT", 0, VaultWriter::Element{{1}, {}});
        db.AddCollection("smackable", "fading")->SetFloat("OFFSCREEN_TIMEOUT", 5.0f);
        // The pack's bytes are a member and so outlive the vault loaded from them, which TearDown
        // unloads.
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        // If this fails, the test body is skipped but TearDown still runs, which is why it returns
        // early on a null vault.
        ASSERT_NE(mDb, nullptr);
        // Needs the database loaded above, because it stops with a data error when the "smackable"
        // class is missing.
        Props::Init();
        mMadeAssets = WCollisionAssets::sWCollisionAssets == nullptr;
        if (mMadeAssets) WCollisionAssets::Init(nullptr, nullptr);

        ChunkWriter region;
        std::vector<SceneryOverrideInfo> infos;
        // Entry i belongs to instance i of the section, and the assignments below pair them the
        // same way. That lets one index serve both InstanceFlags and OverrideHidden.
        for (int i = 0; i < kInstances; ++i) infos.push_back({kSection, static_cast<unsigned short>(i), 0});
        SceneryWriter::WriteOverrideInfos(region, infos);
        BoundsPackWriter bounds;
        bounds.BeginCollection(UCrc32("CONE"));
        BoundsPackWriter::Node root;
        root.name = UCrc32("CONE");
        root.halfDimensions = UMath::Vector3{0.5f, 1.0f, 0.25f};
        bounds.AddNode(-1, root);
        bounds.WritePack(region);
        // The override infos and bounds are loaded before the section whose assignments point into
        // them.
        mRegion.Load(region);

        SceneryWriter::Section section{kSection, {SceneryWriter::MakeInfo("CONE", {0x11, 0, 0, 0}, 1.0f)}, {}};
        for (int i = 0; i < kInstances; ++i) section.instances.push_back(SceneryWriter::MakeInstance(0, 0, 0, 0));
        for (int i = 0; i < kInstances; ++i) section.assignments.push_back({static_cast<unsigned short>(i), static_cast<unsigned short>(i)});
        ChunkWriter sectionWriter;
        SceneryWriter::WriteSection(sectionWriter, section);
        mSection.Load(sectionWriter);
        ASSERT_NE(GetScenerySectionHeader(kSection), nullptr);

        Sim::Init(UCrc32("NoKernel"), Sim::USER_SINGLE);
        // The memory of knocked-out props and the exclusions are globals, so whatever an earlier
        // test left there is cleared.
        ThePropSections.reset();
        ThePropExclusions = 0;
    }
    void TearDown() override
    {
        if (mDb == nullptr) return;
        // The packs go first, while the simulation, section and bounds their props use are still
        // there; the rest follows roughly in reverse order of SetUp.
        mPacks.clear();
        Sim::Shutdown();
        mSection.Unload();
        mRegion.Unload();
        DALManager::Get().Reset();
        VaultTest::UnloadVault("db", mDb, true, false);
        if (mMadeAssets) WCollisionAssets::Shutdown();  // the world tests after this one make their own
    }

    // A pack of `count` spawners of section kSection (spawner i on instance i % kInstances).
    TrackChunkMemory& LoadPack(int count, const char* attributes = "cone")
    {
        PropSpawnerWriter pack;
        pack.sectionNumber = kSection;
        for (int i = 0; i < count; ++i)
            pack.spawners.push_back(PropSpawnerWriter::MakeSpawner(UCrc32("CONE").GetValue(), Key(attributes),
                                                                   static_cast<unsigned int>(i % kInstances)));
        ChunkWriter writer;
        pack.WriteChunk(writer);
        // Held by pointer, so the reference returned here stays good when a later LoadPack grows
        // the vector.
        mPacks.emplace_back(new TrackChunkMemory);
        mPacks.back()->Load(writer);
        return *mPacks.back();
    }
    // Holder 0 is the pack that came with the chunk; with split screen, holder 1 is its copy for
    // the second view.
    Props::Spawner& SpawnerAt(int holder, int i) { return TheSpawnerPacks[holder]->begin()[i]; }
    static unsigned int InstanceFlags(int i) { return GetScenerySectionHeader(kSection)->pSceneryInstance[i].InstanceFlags; }
    // This bit hides the instance in all views at once, unlike the view bits in InstanceFlags.
    static bool OverrideHidden(int i) { return (GetSceneryOverrideInfo(i)->ExcludeFlags & 8) != 0; }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    TrackChunkMemory mRegion;
    TrackChunkMemory mSection;
    std::vector<std::unique_ptr<TrackChunkMemory>> mPacks;
};

}  // namespace

// The props' class comes with the game's attribute vault: a vault without it
// is damaged, and the game stops naming that file.
TEST(PropsStart, AnAttributeVaultWithoutTheSmackableClassIsADataError)
{
    DatabaseAside aside;
    VaultWriter::VaultBuilder db("db");
    db.AddDatabase();
    std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&db});
    Attrib::Vault* vault =
        LoadAttributeVaultFromPack("GLOBAL\\ATTRIBUTES.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
    ASSERT_NE(vault, nullptr);
    // The global is swapped just for the call and put back before the first check on the outcome,
    // so later tests find the vault they expect.
    Attrib::Vault* kept = gDatabaseVault;
    gDatabaseVault = vault;
    const std::string failure = FailureOf([] { Props::Init(); });
    gDatabaseVault = kept;
    EXPECT_NE(failure.find("data error in GLOBAL\\ATTRIBUTES.BIN, class smackable"), std::string::npos) << failure;
    VaultTest::UnloadVault("db", vault, true, false);
}

TEST_F(PropsTest, ASplitScreenPackGetsACopyPerViewWithItsViewBits)
{
    const RunningRace speedTrap("speedtrap");  // one console, several players
    DALManager::Get().SetInt(DALManager::kNumLocalRacers, 2);
    TrackChunkMemory& pack = LoadPack(1);
    ASSERT_EQ(TheSpawnerPacks.size(), 2u);
    EXPECT_TRUE(TheSpawnerPacks[0]->IsChunkPack());
    EXPECT_FALSE(TheSpawnerPacks[1]->IsChunkPack());
    Props::Spawner& chunkSpawner = SpawnerAt(0, 0);
    Props::Spawner& copySpawner = SpawnerAt(1, 0);
    // A spawner belongs to view v when bit 20 + v is set: bit 20 for the first view and bit 21 for
    // the second. GetExclusiveView turns the bit back into the view number.
    EXPECT_EQ(chunkSpawner.mExcludeFlags, 1u << 20);
    EXPECT_EQ(copySpawner.mExcludeFlags, 1u << 21);
    EXPECT_EQ(chunkSpawner.GetExclusiveView(), 0);
    EXPECT_EQ(copySpawner.GetExclusiveView(), 1);
    ASSERT_NE(chunkSpawner.mSimModel, nullptr);
    ASSERT_NE(copySpawner.mSimModel, nullptr);
    // Both models stand on instance 0: it carries both view bits.
    EXPECT_EQ(InstanceFlags(0) & 0x00F00000u, 0x00300000u);

    // Hiding one view's prop hides it in that view only.
    copySpawner.HideInstance();
    // Hiding uses a second group of bits, 24 + v, so the second view sets 0x02000000. The override
    // flag has to stay clear, as it would take the prop from the first view as well.
    EXPECT_EQ(InstanceFlags(0) & 0x0F000000u, 0x02000000u);
    EXPECT_FALSE(OverrideHidden(0));
    copySpawner.ShowInstance();
    EXPECT_EQ(InstanceFlags(0) & 0x0F000000u, 0u);

    // Unloading the chunk's pack must also remove the copy, which has no chunk of its own that
    // could be unloaded.
    pack.Unload();
    EXPECT_TRUE(TheSpawnerPacks.empty());
}

TEST_F(PropsTest, KnockedOutPropsStayHiddenForThreeMinutesOutsideARace)
{
    const struct {
        float secondsAway;
        bool activelyRacing;
        bool stillHidden;
    } cases[] = {{100.0f, false, true}, {200.0f, false, false}, {200.0f, true, true}, {10000.0f, true, true}};
    for (const auto& c : cases) {
        // Each case starts with nothing remembered, or a prop knocked out in the previous round
        // could pass for this one's.
        ThePropSections.reset();
        GRaceStatus race;
        race.mActivelyRacing = c.activelyRacing;
        GRaceStatus::fObj = &race;
        TrackChunkMemory& pack = LoadPack(5);
        SpawnerAt(0, 3).HideInstance();  // knocked out
        // Unloading is what writes the hidden spawners down: spawner 3 becomes bit 3 of the
        // section's Rebuilds.
        pack.Unload();
        Props::PropSection* section = ThePropSections.Find(kSection);
        ASSERT_NE(section, nullptr);
        EXPECT_TRUE(section->Rebuilds.TestBit(3));
        EXPECT_FALSE(section->Rebuilds.TestBit(2));
        // Moving the load time back stands in for waiting. The limit is 180 s, so 100 s keeps the
        // prop hidden and 200 s brings it back, unless a race is running, when even 10000 s does
        // not.
        section->LastLoadTime -= c.secondsAway;

        LoadPack(5);
        EXPECT_EQ(SpawnerAt(0, 3).mSimModel == nullptr, c.stillHidden) << c.secondsAway << " " << c.activelyRacing;
        EXPECT_EQ(OverrideHidden(3), c.stillHidden);
        EXPECT_NE(SpawnerAt(0, 2).mSimModel, nullptr);
        // The packs go while the race object still exists; it is a local, so the global pointer to
        // it is cleared before the round ends.
        mPacks.clear();
        GRaceStatus::fObj = nullptr;
        // The override info belongs to the scenery region and not to the pack, so it would still
        // say hidden in the next round.
        GetSceneryOverrideInfo(3)->ExcludeFlags = 0;
    }
}

TEST_F(PropsTest, PersistentPropsAreNeverRemembered)
{
    TrackChunkMemory& pack = LoadPack(2, "keeper");
    SpawnerAt(0, 0).HideInstance();
    SpawnerAt(0, 1).ReleaseModel();  // without its model it is not known as persistent
    SpawnerAt(0, 1).HideInstance();
    pack.Unload();
    // Both spawners were hidden before the unload, yet only the second is written down. For the
    // first, the model was there to say it is persistent.
    EXPECT_FALSE(ThePropSections.Find(kSection)->Rebuilds.TestBit(0));
    EXPECT_TRUE(ThePropSections.Find(kSection)->Rebuilds.TestBit(1));
}

TEST_F(PropsTest, ExclusionsReleaseAndRestoreOnlyWhenTheyChange)
{
    LoadPack(2);
    SpawnerAt(0, 1).mExcludeFlags = 4;
    Props::AddExclusions(4);
    EXPECT_EQ(SpawnerAt(0, 1).mSimModel, nullptr);
    EXPECT_TRUE(OverrideHidden(1));
    EXPECT_NE(SpawnerAt(0, 0).mSimModel, nullptr);
    // The flag is cleared by hand so that a second release would be seen setting it again.
    GetSceneryOverrideInfo(1)->ExcludeFlags = 0;
    Props::AddExclusions(4);  // already in force: nothing happens
    EXPECT_FALSE(OverrideHidden(1));
    Props::RemoveExclusions(4);
    EXPECT_NE(SpawnerAt(0, 1).mSimModel, nullptr);
    // The mask is 0 by now and has to stay 0; taking the 4 away by subtraction or toggling would
    // spoil it.
    Props::RemoveExclusions(4);  // not in force: nothing happens
    EXPECT_EQ(ThePropExclusions, 0u);
}

TEST_F(PropsTest, ReFindingASectionKeepsEveryOtherSectionsMemory)
{
    // The queue is filled to its limit, so a look-up that added a second entry for a known section
    // would have to push another one out.
    for (int s = 0; s < Props::PropSectionQ::kMaxSections; ++s) ThePropSections.FindOrAdd(s)->LastLoadTime = float(s);
    // Finding a section again moves it to the front with its time kept, and the others stay in the
    // queue.
    Props::PropSection* found = ThePropSections.FindOrAdd(40);
    EXPECT_EQ(found, &ThePropSections.mQueue[0]);
    EXPECT_EQ(found->LastLoadTime, 40.0f);
    EXPECT_EQ(ThePropSections.mQueue.Size, Props::PropSectionQ::kMaxSections);
    for (int s = 0; s < Props::PropSectionQ::kMaxSections; ++s) {
        ASSERT_NE(ThePropSections.Find(s), nullptr) << s;  // the oldest (0) is still there
        EXPECT_EQ(ThePropSections.Find(s)->LastLoadTime, float(s));
    }
    ThePropSections.FindOrAdd(500);  // a new section drops the oldest
    EXPECT_EQ(ThePropSections.Find(0), nullptr);
    ResetScenery();
    EXPECT_EQ(ThePropSections.Find(40), nullptr);
}

TEST_F(PropsTest, AnimationHandlesNeedAnIdAndAreAtMostSixtyFour)
{
    Props::Spawner spawner = PropSpawnerWriter::MakeSpawner(0, 0, 0);
    // An id of 0 stands for no animation and gets no handle.
    EXPECT_EQ(Props::AnimHandle::Lock(0, &spawner, nullptr), nullptr);
    std::vector<Props::AnimHandle*> handles;
    for (unsigned int id = 1; id <= 64; ++id) handles.push_back(Props::AnimHandle::Lock(id, &spawner, nullptr));
    for (Props::AnimHandle* h : handles) ASSERT_NE(h, nullptr);
    // The table is full with 64 ids, so a new one is refused, while an id already in it still gets
    // its handle.
    EXPECT_EQ(Props::AnimHandle::Lock(65, &spawner, nullptr), nullptr);
    EXPECT_EQ(Props::AnimHandle::Lock(64, &spawner, nullptr), handles.back());  // a known id is found again
    // The handles refer to a local spawner, so they are released before it goes out of scope. That
    // also empties the table for later tests.
    for (Props::AnimHandle* h : handles) h->ReleaseSpawner();
    EXPECT_EQ(Props::AnimHandle::Find(1), nullptr);
}

TEST_F(PropsTest, APropWithoutPrimitivesStandsAsOneBoxOfItsBounds)
{
    const CollisionGeometry::Bounds* root = CollisionGeometry::Lookup(UCrc32("CONE"))->GetRoot();
    // The bounds have no primitive of their own, so the scene makes one box from the root's half
    // dimensions, 0.5, 1.0 and 0.25, taken over without doubling.
    Props::BaseModel::CollisionScene scene(UMath::Matrix4::kIdentity, root);
    ASSERT_EQ(scene.mNodes.size(), 1u);
    ASSERT_NE(scene.mNodes[0].mObject, nullptr);
    EXPECT_FLOAT_EQ(scene.mNodes[0].mObject->fDimensions.x, 0.5f);
    EXPECT_FLOAT_EQ(scene.mNodes[0].mObject->fDimensions.y, 1.0f);
    EXPECT_FLOAT_EQ(scene.mNodes[0].mObject->fDimensions.z, 0.25f);
    scene.Enable(false);
    EXPECT_NE(scene.mNodes[0].mObject->fFlags & 0x20, 0);
}

TEST_F(PropsTest, OffScreenTimeoutRemovesAPropOnlyWhenSet)
{
    LoadPack(1, "fading");
    Props::Scenery* fading = SpawnerAt(0, 0).mSimModel;
    ASSERT_NE(fading, nullptr);
    // Starts the countdown at its full 5 s by hand; 4.9 s then leave 0.1, and the prop stays.
    fading->mOffScreenTimer = fading->smackable.OFFSCREEN_TIMEOUT();
    EXPECT_FALSE(fading->OnRemoveOffScreen(4.9f));
    fading->UpdateVisibility(true, 1.0f);  // seen again: the timer restarts
    // The second spent in view must not count. If it did, 5 - 1 - 4.9 would already be below zero
    // at the next check; instead 4.9 s leave 0.1 and a further 0.2 s remove the prop.
    EXPECT_FALSE(fading->OnRemoveOffScreen(1.0f));
    fading->UpdateVisibility(false, 1.0f);
    EXPECT_FALSE(fading->OnRemoveOffScreen(4.9f));
    EXPECT_TRUE(fading->OnRemoveOffScreen(0.2f));
    // The old pack has to go first, because SpawnerAt(0, 0) reads the first holder and would
    // otherwise still give the fading prop.
    mPacks.clear();

    LoadPack(1);
    Props::Scenery* cone = SpawnerAt(0, 0).mSimModel;
    cone->mOffScreenTimer = cone->smackable.OFFSCREEN_TIMEOUT();  // 0: never removed
    EXPECT_FALSE(cone->OnRemoveOffScreen(1000.0f));
}

namespace {
// Opens a scenery model's simulation hook as an attaching physics object would.
struct WakingScenery : Props::Scenery {
    // Naming the hook through a derived class gets past its access level, and the resulting member
    // pointer can be called on a plain Scenery. No WakingScenery object is made.
    static void Begin(Props::Scenery* model) { (model->*(&WakingScenery::OnBeginSimulation))(); }
};
}  // namespace

TEST_F(PropsTest, AWokenCopyHidesItselfFromTheOtherViews)
{
    const RunningRace speedTrap("speedtrap");
    DALManager::Get().SetInt(DALManager::kNumLocalRacers, 2);
    LoadPack(1);
    Props::Spawner& copy = SpawnerAt(1, 0);
    WakingScenery::Begin(copy.mSimModel);
    // Of the four view bits 24 to 27, only bit 25, the copy's own view, stays clear: 0x0F000000
    // without 0x02000000 is 0x0D000000.
    EXPECT_EQ(copy.mExcludeFlags & 0x0F000000u, 0x0D000000u);
    EXPECT_EQ(copy.mSimModel->GetWakeCount(), 1);
}

TEST_F(PropsTest, PartsPastThirtyOneCannotBeHidden)
{
    LoadPack(1);
    Props::Scenery* model = SpawnerAt(0, 0).mSimModel;
    // The tree is a header with its nodes right behind it, so one zeroed buffer holds both: a
    // root, node 0, with nodes 1 to 40 as its children.
    std::vector<unsigned char> bytes(sizeof(ModelHeirarchy) + 41 * sizeof(ModelHeirarchy::Node), 0);
    auto* tree = reinterpret_cast<ModelHeirarchy*>(bytes.data());
    tree->mNumNodes = 41;
    ModelHeirarchy::Node* nodes = tree->GetNodes();
    nodes[0].mChildIndex = 1;
    nodes[0].mNumChildren = 40;
    nodes[5].mNodeName = UCrc32("PART5");
    nodes[40].mNodeName = UCrc32("PART40");
    model->mHeirarchy = tree;
    model->HidePart(UCrc32("PART40"));
    // Visibility is a 32-bit mask with one bit per node. Node 40 has no bit, and a shift that
    // wrapped round at 32 would hide node 8 instead, so the mask must stay full.
    EXPECT_EQ(model->mChildVisibility, 0xFFFFFFFFu);
    EXPECT_FALSE(model->IsPartVisible(UCrc32("PART40")));
    model->HidePart(UCrc32("PART5"));
    EXPECT_EQ(model->mChildVisibility, ~(1u << 5));
    model->ShowPart(UCrc32("PART5"));
    EXPECT_TRUE(model->IsPartVisible(UCrc32("PART5")));
    // The buffer is a local and the model lives until TearDown, so the borrowed tree is taken away
    // again.
    model->mHeirarchy = nullptr;
}

TEST_F(PropsTest, PlacingWithSnapOverAHoleFailsAndLeavesThePropPickedUp)
{
    IPlaceableScenery* placeable = nullptr;
    ASSERT_TRUE(Props::CreateInstance(&placeable, "CONE", Key("cone")));
    UMath::Matrix4 where = UMath::Matrix4::kIdentity;
    where.v3 = UMath::Vector4{5.0f, 100.0f, 5.0f, 1.0f};
    // Snapping needs ground below the given point, and there is none here. A failed placing must
    // leave neither a trigger nor a physics object behind.
    EXPECT_FALSE(placeable->Place(where, true));
    auto* model = static_cast<Props::Placeable*>(placeable);
    EXPECT_EQ(model->mTrigger, nullptr);
    EXPECT_EQ(model->GetSimable(), nullptr);
    // The test owns what CreateInstance made, and nothing else here deletes it.
    delete model;
}

// A placed prop draws with the model of its own name once that is loaded,
// and with the stand-in model until then.
TEST_F(PropsTest, APlaceablePropTakesItsOwnModelWhenLoaded)
{
    for (bool loaded : {false, true}) {
        // Lives for one round. The prop is deleted at the end of the body, before the solids it
        // draws with are unloaded.
        std::optional<LoadedSolidList> solids;
        if (loaded) solids.emplace(OneSolidList(MakeBoxSolid("CONE", 0.3f, 0.3f, 0.5f, "")));
        IPlaceableScenery* placeable = nullptr;
        ASSERT_TRUE(Props::CreateInstance(&placeable, "CONE", Key("cone")));
        auto* model = static_cast<Props::Placeable*>(placeable);
        EXPECT_EQ(model->mRenderMesh, loaded ? bStringHashUpper("CONE") : Props::kFallbackModelKey) << loaded;
        delete model;
    }
}

TEST_F(PropsTest, APackClaimingMoreSpawnersThanItHoldsIsRefused)
{
    // 256 spawners is the most a pack holds.
    LoadPack(256);
    EXPECT_EQ(TheSpawnerPacks.size(), 1u);
    // The good pack must be gone first, so that an empty list below can only mean a refusal.
    mPacks.clear();
    // The pack holds one spawner. A claim of 3 is within the limit of 256 but more than the data
    // holds; 257 breaks the limit as well.
    for (int claimed : {3, 257}) {
        PropSpawnerWriter pack;
        pack.sectionNumber = kSection;
        pack.spawners.push_back(PropSpawnerWriter::MakeSpawner(UCrc32("CONE").GetValue(), Key("cone"), 0));
        pack.claimedCount = claimed;
        ChunkWriter writer;
        pack.WriteChunk(writer);
        TrackChunkMemory memory;
        memory.Load(writer);
        EXPECT_TRUE(TheSpawnerPacks.empty()) << claimed;
    }
}
