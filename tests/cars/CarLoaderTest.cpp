// The car loader over recording services: sharing by counts, the step order,
// eviction, loading modes and the loaded test.
#include <deque>
#include <string>

#include "RideFixture.h"
#include "cars/CarLoader.h"
#include "cars/CarModelHashList.h"
#include "cars/UsedCarTextureInfo.h"
#include "main/GameFlowManager.h"
#include "main/ResourceFile.h"
#include "platform/gamefile/QueuedFile.h"

using namespace CarFixture;

namespace {

// Every request is logged with the read priority in force; completions wait
// until the test delivers them, oldest first.
struct LoaderRecorder {
    std::vector<std::string> log;
    // Callback and argument of requests the loader still believes are in flight. Nothing completes
    // by itself, so a test can stop after BeginLoading and look at the loader halfway through.
    std::deque<std::pair<void (*)(void*), void*>> pending;
    int priority = QueuedFileDefaultPriority;
    std::vector<std::vector<unsigned int>> solidRequests;
    std::vector<std::vector<unsigned int>> textureRequests;
    std::vector<unsigned int> unloadedTextures;
    bool missingCarTextures = false;

    // The name goes before the '@', as in "solids@4", so that Steps can cut the priority off and
    // the priority test can read what follows.
    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(priority)); }
    // Delivers every completion, including those the completions start.
    void DeliverAll()
    {
        // The guard ends a chain of callbacks that keep queueing more work after 1000 deliveries,
        // so such a fault fails a test instead of hanging it.
        for (int guard = 0; !pending.empty() && guard < 1000; ++guard) {
            // The entry is copied and removed before its callback runs. The callback may push new
            // requests, or come back into this method through the waiting service below, and must
            // not meet the same entry again.
            const auto next = pending.front();
            pending.pop_front();
            next.first(next.second);
        }
    }
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        for (const std::string& entry : log) steps.push_back(entry.substr(0, entry.find('@')));
        return steps;
    }
};
// The services are plain function pointers and their lambdas cannot capture, so they reach the
// current test's recorder through this pointer. It is set in SetUp and cleared in TearDown.
LoaderRecorder* gRecorder = nullptr;
// Stands for a pack that is present. There is no object at this address, so it may be compared or
// handed back but not read through.
eStreamingPack* const kSomePack = reinterpret_cast<eStreamingPack*>(16);

// The entries are matched to the fields of CarLoaderServices by position alone. A new service must
// be added here at the same place, or the lambdas after it land in the wrong fields.
const CarLoaderServices kRecordingServices = {
    [](unsigned int* h, int n, void (*cb)(void*), void* p) {
        gRecorder->Note("solids");
        // Copies the hashes at the time of the call, so a later change to the caller's array
        // cannot alter what the test sees.
        gRecorder->solidRequests.emplace_back(h, h + n);
        gRecorder->pending.emplace_back(cb, p);
    },
    [](unsigned int*, int) { gRecorder->Note("unload solids"); },
    [](unsigned int* h, int n, void (*cb)(void*), void* p, bool important) {
        // The exclamation mark records the important flag in the step name, which lets a test
        // check the flag and the order with one comparison.
        gRecorder->Note(important ? "textures!" : "textures");
        gRecorder->textureRequests.emplace_back(h, h + n);
        gRecorder->pending.emplace_back(cb, p);
    },
    [](unsigned int* h, int n) { gRecorder->unloadedTextures.insert(gRecorder->unloadedTextures.end(), h, h + n); },
    [](const char*, void (*cb)(void*), void* p) {
        gRecorder->Note("solid pack");
        gRecorder->pending.emplace_back(cb, p);
    },
    [](const char*) { gRecorder->Note("unload solid pack"); },
    [](const char*) { return kSomePack; },
    [](unsigned int) { return true; },
    [](const char* name) { return gRecorder->missingCarTextures && std::strstr(name, "TEXTURES") ? -1 : 100; },
    [](const char*, void (*cb)(void*), void* p) {
        gRecorder->Note("texture pack");
        gRecorder->pending.emplace_back(cb, p);
    },
    [](const char*) { gRecorder->Note("unload texture pack"); },
    [](const char*) { return kSomePack; },
    [](unsigned int, const char*) { return true; },
    [](const char* name, void (*cb)(void*), void* p, int, int, const char*) -> ResourceFile* {
        gRecorder->Note(std::string("resource ") + name);
        gRecorder->pending.emplace_back(cb, p);
        // No file object is handed out, yet the completion is queued above, so loading still runs
        // on to its end.
        return nullptr;
    },
    [](ResourceFile*) {},
    [] { gRecorder->DeliverAll(); },
    [](void (*cb)(void*), void* p) { gRecorder->pending.emplace_back(cb, p); },
    [](unsigned int*, int n, RideInfo*) { gRecorder->Note("pose " + std::to_string(n)); },
    [](unsigned int*, int) { gRecorder->Note("smooth"); },
    [](int priority) { gRecorder->priority = priority; },
};

int gUserCallbacks = 0;
void CountUserCallback(void*) { ++gUserCallbacks; }

// Puts the game's one global loader on the recording services for the length of a test. Since
// TheCarLoader and TheGameFlowManager outlive the test, what it changes in them is saved in SetUp
// and put back in TearDown.
class CarLoaderTest : public RideTest {
protected:
    void SetUp() override
    {
        RideTest::SetUp();
        gRecorder = &recorder;
        gCarLoaderServices = &kRecordingServices;
        gUserCallbacks = 0;
        savedGrandPrix = TheGameFlowManager.m_bInGrandPrix;
        savedMode = TheCarLoader.LoadingMode;
        savedFrontEnd = TheCarLoader.InFrontEndFlag;
        TheCarLoader.SetLoadingMode(CarLoader::MODE_IN_GAME, 0);
        // The body and wheel parts live inside these chunks, and the rides point at them. The
        // chunks therefore stay loaded until TearDown has emptied the loader.
        modelled = std::make_unique<LoadedCarChunks>(ModelledBody());
        modelled->Load();
    }
    // A body whose model table names a model for every level and morph.
    static std::vector<unsigned char> ModelledBody()
    {
        CarDataWriter::PartPack pack;
        // Sixty entries are 5 levels of 12 morphs, so an entry's place is level * 12 + morph.
        // Level 2, morph 3 is entry 27 and gets the hash 0x501B, which lets a test tell level and
        // morph from a requested hash.
        unsigned int table[60];
        for (int i = 0; i < 60; ++i) table[i] = kModelBase + i;
        pack.AddModelTable(table);
        pack.AddPart("X", Named("BODY_MODELLED", CARSLOTID_BODY, 0, {Attribute::Int("MODEL_TABLE_OFFSET", 0)}));
        // A shared wheel naming its texture, with the same model table.
        pack.AddPart("WHEELS", Named("RIM_SHARED", CARSLOTID_FRONT_WHEEL, 0,
                                     {Attribute::Int("MODEL_TABLE_OFFSET", 0),
                                      Attribute::Key(kCarPartTextureNameKey, bStringHash("RIMSHARED"))}));
        ChunkWriter w;
        pack.Write(w);
        return w.GetBuffer();
    }
    static constexpr unsigned int kModelBase = 0x5000;
    // The order matters: the cars go first, while the recorder, the recording services and the
    // part chunks they may use are all still there.
    void TearDown() override
    {
        // No test leaves a car behind whose parts point into this test's chunks.
        TheCarLoader.UnloadEverything();
        TheGameFlowManager.m_bInGrandPrix = savedGrandPrix;
        TheCarLoader.LoadingMode = savedMode;
        TheCarLoader.InFrontEndFlag = savedFrontEnd;
        modelled.reset();
        // The real services come back before gRecorder is cleared, so the loader is not left with
        // lambdas that would read through a null recorder.
        gCarLoaderServices = &kGameCarLoaderServices;
        gRecorder = nullptr;
        RideTest::TearDown();
    }
    // A ride of a type that composites no skin (no skin name).
    static RideInfo Ride(CarType type, CarRenderUsage usage = CarRenderUsage_AIRacer)
    {
        RideInfo ride;
        ride.Init(type, usage, 0, 0, 0);
        ride.mCompositeSkinHash = 0;
        // Type 0 is X, the type the modelled body was written for. Rides of another type, such as
        // the traffic car, keep the parts that Init gave them.
        if (type == CarType(0)) ride.SetPart(CARSLOTID_BODY, Find(CARSLOTID_BODY, "BODY_MODELLED"));
        return ride;
    }
    void LoadAll(CarLoader& l)
    {
        // BeginLoading starts the first request; the rest follow from the completions delivered
        // next. It is also the service pass that evicts released cars, so some tests call this
        // with nothing new to load.
        l.BeginLoading(CountUserCallback, nullptr);
        recorder.DeliverAll();
    }

    // Held by value in the fixture, so gRecorder must not outlive the test object.
    LoaderRecorder recorder;
    std::unique_ptr<LoadedCarChunks> modelled;
    bool savedGrandPrix = false;
    CarLoader::eLoadingMode savedMode = CarLoader::MODE_FRONT_END;
    int savedFrontEnd = 0;
};

}  // namespace

TEST_F(CarLoaderTest, CarsOfOneTypeShareTheirPacks)
{
    RideInfo a = Ride(CarType(0)), b = Ride(CarType(0));
    // Nothing is begun in this test. The records and their counts are made by Load itself, before
    // a single file is requested.
    const int first = TheCarLoader.Load(&a), second = TheCarLoader.Load(&b);
    EXPECT_NE(first, second);
    LoadedRideInfo* one = TheCarLoader.FindLoadedRideInfo(first);
    LoadedRideInfo* two = TheCarLoader.FindLoadedRideInfo(second);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->pLoadedCar->pLoadedSolidPack, two->pLoadedCar->pLoadedSolidPack);
    EXPECT_EQ(one->pLoadedCar->pLoadedSolidPack->NumInstances, 2);
    EXPECT_EQ(one->pLoadedSkin->pLoadedTexturesPack, two->pLoadedSkin->pLoadedTexturesPack);
    EXPECT_EQ(one->pLoadedSkin->pLoadedTexturesPack->NumInstances, 2);
    EXPECT_STREQ(one->pLoadedSkin->pLoadedTexturesPack->Filename, "CARS\\X\\TEXTURES.BIN");
    EXPECT_STREQ(one->pLoadedCar->pLoadedSolidPack->Filename, "CARS\\X\\GEOMETRY.BIN");
    // Shared skin layers count both cars.
    ASSERT_GT(one->pLoadedSkin->NumLoadedSkinLayersPerm, 0);
    EXPECT_EQ(one->pLoadedSkin->LoadedSkinLayersPerm[0], two->pLoadedSkin->LoadedSkinLayersPerm[0]);
    EXPECT_EQ(one->pLoadedSkin->LoadedSkinLayersPerm[0]->NumInstances, 2);
    // Neither car was started, so releasing them removes their records at once and the lists can
    // be checked without a service pass.
    TheCarLoader.Unload(first);
    TheCarLoader.Unload(second);
    EXPECT_EQ(TheCarLoader.NumLoadedRideInfos, 0);
    EXPECT_TRUE(TheCarLoader.LoadedSolidPackList.IsEmpty());
    EXPECT_TRUE(TheCarLoader.LoadedSkinLayerList.IsEmpty());
}

TEST_F(CarLoaderTest, StepsRunInOrderAtTheLoadersPriority)
{
    RideInfo ride = Ride(CarType(0), CarRenderUsage_Player);
    const int id = TheCarLoader.Load(&ride);
    EXPECT_FALSE(TheCarLoader.IsLoaded(id));
    LoadAll(TheCarLoader);
    EXPECT_TRUE(TheCarLoader.IsLoaded(id));
    EXPECT_EQ(gUserCallbacks, 1);
    EXPECT_EQ(TheCarLoader.LoadingInProgress, 0);
    // The morph targets and the permanent models are the two solids requests. Posing and smoothing
    // need both in memory, so the morph targets are unloaded only after them, and textures start
    // once the solids are done.
    const std::vector<std::string> want = {"solid pack", "solids", "solids", "pose 252", "smooth", "unload solids",
                                           "texture pack", "textures!", "textures!"};
    EXPECT_EQ(recorder.Steps(), want);
    for (const std::string& entry : recorder.log) {
        // rfind with position 0 matches only at the start of the entry, so this passes over
        // unloads and leaves the loads, "pose" and "smooth" to be checked.
        if (entry.rfind("unload", 0) == 0) continue;
        EXPECT_EQ(entry.substr(entry.find('@') + 1), "4") << entry;
    }
    // The loader raises the priority for its own requests and must give it back, or later file
    // reads by others would run at its level.
    EXPECT_EQ(recorder.priority, QueuedFileDefaultPriority);
    // Morph targets first (morphs 1 to 11 only), then the permanent models.
    ASSERT_EQ(recorder.solidRequests.size(), 2u);
    const std::vector<unsigned int>& perm = recorder.solidRequests[1];
    // Morph 0 of a level is at level * 12, so level 1 is looked for as 0x500C. A count of 1
    // catches both a missing level and a repeated one.
    for (int lod = ride.mMinLodLevel; lod <= ride.mMaxLodLevel; ++lod)
        EXPECT_EQ(std::count(perm.begin(), perm.end(), kModelBase + lod * 12), 1) << lod;
    // 0x5001 is morph 1 of level 0. It belongs in the morph target request and must not stay on as
    // a permanent model.
    EXPECT_EQ(std::count(perm.begin(), perm.end(), kModelBase + 1), 0);
    TheCarLoader.Unload(id);
    // A car that has been loaded stays cached after Unload, so it is purged here rather than left
    // to the fixture.
    TheCarLoader.UnloadUnallocatedRideInfos(0);
}

TEST_F(CarLoaderTest, ReleasedCarsStayCachedUntilTheNextService)
{
    RideInfo ride = Ride(CarType(0));
    // Never started: gone at once.
    const int queued = TheCarLoader.Load(&ride);
    TheCarLoader.Unload(queued);
    EXPECT_EQ(TheCarLoader.FindLoadedRideInfo(queued), nullptr);
    EXPECT_FALSE(TheCarLoader.IsLoaded(queued));

    const int id = TheCarLoader.Load(&ride);
    LoadAll(TheCarLoader);
    TheCarLoader.Unload(id);
    EXPECT_FALSE(TheCarLoader.IsLoaded(id));
    // IsLoaded answers for cars somebody holds, while FindLoadedRideInfo also finds released ones.
    // The two differ exactly while a car is cached.
    ASSERT_NE(TheCarLoader.FindLoadedRideInfo(id), nullptr);

    // A grand prix keeps released cars for the next race.
    TheGameFlowManager.m_bInGrandPrix = true;
    // Called for its service pass alone: the released car is the one candidate for eviction, and
    // the grand prix flag must protect it.
    LoadAll(TheCarLoader);
    EXPECT_NE(TheCarLoader.FindLoadedRideInfo(id), nullptr);
    TheGameFlowManager.m_bInGrandPrix = false;
    LoadAll(TheCarLoader);
    EXPECT_EQ(TheCarLoader.FindLoadedRideInfo(id), nullptr);
    EXPECT_EQ(TheCarLoader.NumLoadedRideInfos, 0);
    // The texture pack had this car as its last user, so it must go along with the ride record.
    EXPECT_TRUE(TheCarLoader.LoadedTexturePackList.IsEmpty());
}

// A loader that goes (as the game's does at exit) with a car still cached
// frees each ride record once, its car, wheel and skin records with it.
TEST_F(CarLoaderTest, ALoaderGoesWithItsCachedCars)
{
    RideInfo ride = Ride(CarType(0));
    const int id = TheCarLoader.Load(&ride);
    LoadAll(TheCarLoader);
    TheCarLoader.Unload(id);
    ASSERT_NE(TheCarLoader.FindLoadedRideInfo(id), nullptr);
    // At this point the car record is reachable both from the ride record and from the loader's
    // own list, which is the case where a destructor walking both would free it twice.
    EXPECT_FALSE(TheCarLoader.LoadedCarList.IsEmpty());
    // The loading steps call back into the game's own loader, so it is that
    // one that goes, and comes back empty.
    TheCarLoader.~CarLoader();  // would free the records inside the ride again
    // Rebuilds the loader in the same storage. TearDown uses it next and the program destroys it
    // at exit, and both need a live object there.
    new (&TheCarLoader) CarLoader();
    EXPECT_TRUE(TheCarLoader.LoadedRideInfoList.IsEmpty());
}

TEST_F(CarLoaderTest, TrafficModelsComeWithTheirWholePack)
{
    RideInfo traffic = Ride(CarType(2), CarRenderUsage_AITraffic);
    const int id = TheCarLoader.Load(&traffic);
    LoadAll(TheCarLoader);
    EXPECT_TRUE(TheCarLoader.IsLoaded(id));
    // No model is asked for by hash, because the geometry file requested in the first step brings
    // them along.
    EXPECT_TRUE(recorder.solidRequests.empty());
    ASSERT_FALSE(recorder.Steps().empty());
    EXPECT_EQ(recorder.Steps()[0], "resource CARS\\TRAFFIC1\\GEOMETRY.BIN");
    // An id not handed out and a negative id both answer false instead of failing.
    EXPECT_FALSE(TheCarLoader.IsLoaded(id + 1));
    EXPECT_FALSE(TheCarLoader.IsLoaded(-1));
    TheCarLoader.Unload(id);
    EXPECT_FALSE(TheCarLoader.IsLoaded(id));
}

TEST_F(CarLoaderTest, AnotherCallbackWhileLoadingIsRefused)
{
    RideInfo ride = Ride(CarType(0));
    const int id = TheCarLoader.Load(&ride);
    // Completions are not delivered yet, so the loader is caught with its first request open and
    // the first callback stored.
    TheCarLoader.BeginLoading(CountUserCallback, nullptr);
    ASSERT_EQ(TheCarLoader.LoadingInProgress, 1);
    EXPECT_NE(FailureOf([] { TheCarLoader.BeginLoading([](void*) {}, nullptr); }).find("pCallback == callback"),
              std::string::npos);
    // The same callback again is welcome.
    EXPECT_EQ(FailureOf([] { TheCarLoader.BeginLoading(CountUserCallback, nullptr); }), "");
    recorder.DeliverAll();
    // The callback was given twice but belongs to one loading run, so it is called once when that
    // run ends.
    EXPECT_EQ(gUserCallbacks, 1);
    TheCarLoader.Unload(id);
    TheCarLoader.UnloadUnallocatedRideInfos(0);
}

TEST_F(CarLoaderTest, TheFrontEndKeepsTemporarySkinTextures)
{
    for (const CarLoader::eLoadingMode mode : {CarLoader::MODE_FRONT_END, CarLoader::MODE_IN_GAME}) {
        // One recorder serves both rounds, and textures dropped in the first would otherwise be
        // counted in the second.
        recorder.unloadedTextures.clear();
        TheCarLoader.SetLoadingMode(mode, 0);
        RideInfo ride = Ride(CarType(0));
        const int id = TheCarLoader.Load(&ride);
        LoadAll(TheCarLoader);
        ASSERT_TRUE(TheCarLoader.IsLoaded(id)) << mode;
        LoadedSkin* skin = TheCarLoader.FindLoadedRideInfo(id)->pLoadedSkin;
        // The default logo is a temporary texture only.
        const unsigned int baseSkin = bStringHash("LOGO_DEFAULT");
        // Exactly one unload counts as dropped; two would release the texture more often than this
        // car asked for it.
        const bool dropped = std::count(recorder.unloadedTextures.begin(), recorder.unloadedTextures.end(), baseSkin) == 1;
        EXPECT_EQ(dropped, mode != CarLoader::MODE_FRONT_END) << mode;
        EXPECT_EQ(skin->NumLoadedSkinLayersTemp > 0, mode == CarLoader::MODE_FRONT_END) << mode;
        TheCarLoader.Unload(id);
        // Purges the cached car, so the second mode loads a new one instead of finding textures
        // prepared under the first.
        TheCarLoader.UnloadUnallocatedRideInfos(0);
    }
}

TEST(CarModelHashes, TheFilterDropsOnlyTrueDuplicates)
{
    // One slot more than the capacity of 3 given to the list. The spare one must still be 0 at the
    // end, which shows that nothing was written past the limit.
    unsigned int out[4] = {};
    CarModelHashList list(out, 3, false);
    // 0x10 and 0x1010 share a filter bit; both stay.
    for (unsigned int hash : {0x10u, 0x1010u, 0x10u, 0u, 0x1010u, 0x20u, 0x30u}) list.Add(hash);
    // Kept are 0x10, 0x1010 and 0x20. The repeats and the 0 are dropped, and 0x30 is new but finds
    // the list full.
    EXPECT_EQ(list.Kept(), 3);
    EXPECT_EQ(out[0], 0x10u);
    EXPECT_EQ(out[1], 0x1010u);
    EXPECT_EQ(out[2], 0x20u);
    EXPECT_EQ(out[3], 0u);
}

TEST_F(CarLoaderTest, ModelListsHoldEachModelOnce)
{
    RideInfo ride = Ride(CarType(0));
    // The model list is worked out from the ride record, so the car need not be loaded first.
    const int id = TheCarLoader.Load(&ride);
    LoadedRideInfo* lri = TheCarLoader.FindLoadedRideInfo(id);
    unsigned int out[CarLoader::kMaxModelHashes];
    const int n = TheCarLoader.GetModelHashes(lri, out, CarLoader::kMaxModelHashes, true, false);
    std::vector<unsigned int> sorted(out, out + n);
    // Sorting brings equal hashes together, which adjacent_find needs to see a duplicate.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // A part answers 0 when it has no model for a level, and such answers must not become
    // requests.
    EXPECT_EQ(std::count(out, out + n, 0u), 0);
    // A short list keeps what fits.
    EXPECT_EQ(TheCarLoader.GetModelHashes(lri, out, 2, true, false), 2);
    TheCarLoader.Unload(id);
}

TEST(LoadedRideName, KeepsTheIdWhole)
{
    char name[LoadedRideInfo::kNameSize];
    FormatLoadedRideName(name, sizeof(name), "X", 7);
    EXPECT_STREQ(name, "X(7)");
    // The type name gives way, not the id, since two cars of one type differ by the id alone. Ten
    // digits and two brackets leave 11 of the 23 characters for the name, so LONGTYPENAME123 is
    // cut to LONGTYPENAM.
    FormatLoadedRideName(name, sizeof(name), "LONGTYPENAME123", 2147483647);
    EXPECT_STREQ(name, "LONGTYPENAM(2147483647)");
    EXPECT_EQ(std::strlen(name), sizeof(name) - 1);
}

TEST_F(CarLoaderTest, SharedWheelsLoadFirstAndOnce)
{
    RideInfo a = Ride(CarType(0)), b = Ride(CarType(0));
    // Asked for as a part of type X, yet found among the WHEELS parts, because the wheel slot
    // searches the shared type too.
    DBCarPart* wheel = CarPartDB.GetCarPart("t", CarType(0), CARSLOTID_FRONT_WHEEL, bStringHash("RIM_SHARED"), nullptr, -1);
    ASSERT_NE(wheel, nullptr);
    a.SetPart(CARSLOTID_FRONT_WHEEL, wheel);
    b.SetPart(CARSLOTID_FRONT_WHEEL, wheel);
    const int first = TheCarLoader.Load(&a), second = TheCarLoader.Load(&b);
    LoadAll(TheCarLoader);
    EXPECT_TRUE(TheCarLoader.IsLoaded(first));
    EXPECT_TRUE(TheCarLoader.IsLoaded(second));
    const std::vector<std::string> steps = recorder.Steps();
    // The three steps below are read by index, so a shorter log has to stop the test here.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0], "textures!");
    EXPECT_EQ(steps[1], "solids");
    EXPECT_EQ(steps[2], "solid pack");
    // One texture for both wheels; morph 0 of each level in range (in game).
    EXPECT_EQ(recorder.textureRequests[0], std::vector<unsigned int>{bStringHash("_WHEEL", bStringHash("RIMSHARED"))});
    const std::vector<unsigned int>& models = recorder.solidRequests[0];
    // The texture request names one hash for the two cars, but the model request holds the lowest
    // level twice. Only morph 0 is asked for: with level 1 lowest, 0x500C appears and 0x500D does
    // not.
    EXPECT_EQ(std::count(models.begin(), models.end(), kModelBase + 12 * a.mMinLodLevel), 2);
    EXPECT_EQ(std::count(models.begin(), models.end(), kModelBase + 12 * a.mMinLodLevel + 1), 0);
    TheCarLoader.Unload(first);
    TheCarLoader.Unload(second);
    TheCarLoader.UnloadUnallocatedRideInfos(0);
    // The wheel texture is counted as a skin layer, so the list empties only when both cars have
    // given it up.
    EXPECT_TRUE(TheCarLoader.LoadedSkinLayerList.IsEmpty());
}

TEST(CarLoaderGameServices, AMissingPackStillAnswers)
{
    // Runs on the game's real services without the fixture, so the answers are counted through the
    // callback's own argument.
    int answers = 0;
    kGameCarLoaderServices.LoadSolidPack("CARS\\NOSUCHCAR\\GEOMETRY.BIN", [](void* n) { ++*static_cast<int*>(n); }, &answers);
    kGameCarLoaderServices.LoadTexturePack("CARS\\NOSUCHCAR\\TEXTURES.BIN", [](void* n) { ++*static_cast<int*>(n); }, &answers);
    // A loader waits for its callback, so a missing file that never answered would stall it. The
    // passes are limited to four, which turns a lost answer into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 4 && answers < 2; ++i) ServiceResourceLoading();
    EXPECT_EQ(answers, 2);
}
