// The track streamer over a stream file on the in-memory disc: the zone under
// a streaming position, the loading phases and section states, disc bundles,
// priorities and the backlog, activation callbacks, failed reads and refused
// tables. Reads complete through the resource loader's service.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/ThrowingAsserts.h"
#include "core/CallLog.h"
#include "core/chunk/bChunkLoader.h"
#include "main/BlockingTask.h"
#include "main/ChunkLoaders.h"
#include "main/MainLoop.h"
#include "main/ResourceFile.h"
#include "tests/platform/GameFileFixture.h"
#include "render/DisplayFrame.h"
#include "render/SkyDome.h"
#include "render/TextureAux.h"
#include "render/eSolid.h"
#include "render/eModel.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/SolidWriter.h"
#include "tools/lib/StreamingTableWriter.h"
#include "tools/lib/TrackDataWriter.h"
#include "tools/lib/VisibleSectionWriter.h"
#include "world/SceneryCulling.h"
#include "world/TrackChunkLoaders.h"
#include "world/TrackPathManager.h"
#include "world/TrackStreamer.h"
#include "world/VisibleSectionManager.h"
#include "world/WorldChunkLoaders.h"

namespace {

using Numbers = std::vector<int>;

// The payload chunk of every test section: it records its section's loads.
constexpr unsigned int kTagChunk = 0x00AB0E01u;
std::vector<std::string> gEvents;
// The renderer's loading switches as the last section's chunks came in.
int gDuplicateSolidsWhileLoading = -1, gTextureWarningWhileLoading = -1;
int LoadTag(bChunk* c)
{
    gEvents.push_back("load " + std::string(c->GetData()));
    gDuplicateSolidsWhileLoading = AllowDuplicateSolids;
    gTextureWarningWhileLoading = DuplicateTextureWarningEnabled;
    return 1;
}
int UnloadTag(bChunk* c)
{
    gEvents.push_back("unload " + std::string(c->GetData()));
    return 1;
}
bChunkLoader gTagLoader(kTagChunk, LoadTag, UnloadTag);

std::vector<unsigned char> TagSection(const std::string& tag, size_t extra = 0)
{
    ChunkWriter w;
    std::vector<char> payload(tag.begin(), tag.end());
    payload.resize(tag.size() + 1 + extra, '\0');
    w.AddChunk(kTagChunk, payload.data(), payload.size());
    return w.GetBuffer();
}

// A texture section that also brings the sky dome's solid (first, so that
// the solid list starts on the block's alignment).
std::vector<unsigned char> SkySection(const std::string& tag)
{
    SolidListWriter list;
    list.Solids.push_back(MakeBoxSolid("SKYDOME", 100.0f, 100.0f, 100.0f, ""));
    ChunkWriter w;
    list.Write(w);
    std::vector<unsigned char> bytes = w.GetBuffer();
    const std::vector<unsigned char> rest = TagSection(tag);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

struct alignas(128) Block {
    unsigned char bytes[128];
};

// Chunks loaded in place from aligned memory, unloaded at the end.
struct LoadedChunks {
    void Load(const std::vector<unsigned char>& bytes)
    {
        memory.assign((bytes.size() + 127) / 128, Block{});
        std::memcpy(memory.data(), bytes.data(), bytes.size());
        size = static_cast<int>(bytes.size());
        for (bChunk* c = First(); c < End(); c = c->GetNext()) CallChunkLoader(c);
    }
    void Unload()
    {
        for (bChunk* c = First(); size > 0 && c < End(); c = c->GetNext()) CallChunkUnloader(c);
        size = 0;
    }
    bChunk* First() { return reinterpret_cast<bChunk*>(memory.data()); }
    bChunk* End() { return reinterpret_cast<bChunk*>(reinterpret_cast<char*>(memory.data()) + size); }
    std::vector<Block> memory;
    int size = 0;
};

// A region: drivable A1 (0..100 x 0..100) shows A1, A2, the geometry section
// U1 and the texture section W1; A3 lies east (150..300) and shows itself.
// The sections Y0, X0 and Z0 stream always; B1 is in no list.
class TrackStreamerTest : public GameFileFixture {
protected:
    void SetUp() override
    {
        GameFileFixture::SetUp();
        gEvents.clear();
        TheTrackStreamer.EnableZoneSwitching();
        TheTrackStreamer.KeepSectionTable[0] = 0;
    }
    void TearDown() override
    {
        if (TheTrackStreamer.pTrackStreamingSections != nullptr) TheTrackStreamer.CloseRegion();
        mRegion.Unload();
        mVisible.Unload();
        mZones.Unload();
        TheTrackStreamer.ClearStreamingPositions();
        GameFileFixture::TearDown();
    }

    void Build(bool bundle = false, std::vector<StreamingTableWriter::Section> extra = {}, bool sky = false)
    {
        VisibleSectionWriter v;
        v.regionSections = {101, 103};
        v.boundaries = {{101, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
                        {102, {{100, 0}, {150, 0}, {150, 100}, {100, 100}}},
                        {103, {{150, 0}, {300, 0}, {300, 100}, {150, 100}}}};
        v.drivables = {{101, {101, 102, 2101, 2301}}, {103, {103}}};
        ChunkWriter vw;
        v.WriteContainer(vw);
        mVisible.Load(vw.GetBuffer());

        for (auto [name, number] : {std::pair{"Y0", 2500}, {"X0", 2400}, {"Z0", 2600}, {"A1", 101}, {"A2", 102},
                                    {"A3", 103}, {"B1", 201}, {"U1", 2101}, {"W1", 2301}})
            mTables.AddSection({name, number, sky && number == 2301 ? SkySection(name) : TagSection(name),
                                bVector2(50.0f, 50.0f), 70.0f, number});
        for (const auto& s : extra) mTables.AddSection(s);
        if (bundle) mTables.AddDiscBundle({"BUNDLE_A", {101, 102}});
        ASSERT_TRUE(mTables.Layout());
        mDrv.files["tst:/TRACKS\\STREAMT.BUN"] = mTables.GetStreamFile();
        ChunkWriter tw;
        mTables.WriteTables(tw);
        mRegion.Load(tw.GetBuffer());
        ASSERT_EQ(TheTrackStreamer.NumTrackStreamingSections, 9 + static_cast<int>(extra.size()));
    }

    // Services the streamer and the resource loader until the loading is
    // over, noting each phase and status change of `watch`.
    void LoadUntilIdle(int watch = 0)
    {
        TrackStreamingSection* s = watch != 0 ? TheTrackStreamer.FindSection(watch) : nullptr;
        for (int i = 0; i < 100000; ++i) {
            Note(mPhases, TheTrackStreamer.LoadingPhase);
            if (s != nullptr) Note(mStates, s->Status);
            if (TheTrackStreamer.AreAllSectionsActivated()) return;
            TheTrackStreamer.ServiceNonGameState();
            Note(mPhases, TheTrackStreamer.LoadingPhase);
            if (s != nullptr) Note(mStates, s->Status);
            ServiceResourceLoading();
            UpdateCoreLoopFromBlockingTask();
        }
        FAIL() << "loading never finished";
    }
    static void Note(Numbers& seen, int value)
    {
        if (seen.empty() || seen.back() != value) seen.push_back(value);
    }
    static Numbers Current()
    {
        Numbers n;
        for (int i = 0; i < TheTrackStreamer.NumCurrentStreamingSections; ++i)
            n.push_back(TheTrackStreamer.CurrentStreamingSections[i]->SectionNumber);
        return n;
    }
    static int Status(int number) { return TheTrackStreamer.FindSection(number)->Status; }

    StreamingTableWriter mTables;
    LoadedChunks mVisible, mRegion, mZones;
    Numbers mPhases, mStates;
};

const bVector3 kInA1(50.0f, 50.0f, 0.0f);

TEST_F(TrackStreamerTest, WithoutAPositionTheFirstZoneSwitchStreamsOnlyTheFixedSections)
{
    Build();
    TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
    TheTrackStreamer.ServiceGameState();
    LoadUntilIdle();
    EXPECT_EQ(Current(), (Numbers{2500, 2400, 2600}));
    for (int n : {2500, 2400, 2600}) EXPECT_EQ(Status(n), TrackStreamingSection::ACTIVATED);
    EXPECT_EQ(Status(101), TrackStreamingSection::UNLOADED);

    // The region-wide load was used up by that switch: a position set now
    // only re-confirms the fixed sections.
    TheTrackStreamer.SetStreamingPosition(0, &kInA1);
    TheTrackStreamer.ServiceGameState();
    LoadUntilIdle();
    EXPECT_EQ(TheTrackStreamer.StreamingPositionEntries[0].CurrentZone, 101);
    EXPECT_EQ(Current(), (Numbers{2500, 2400, 2600}));
}

// The section-blinking tool streams the blinked section with the fixed ones;
// without the tool, or with nothing to blink, the list stays as it was.
TEST_F(TrackStreamerTest, TheBlinkingToolStreamsItsSectionWithTheFixedOnes)
{
    struct Case {
        bool tool;
        int blink;
        Numbers current;
    };
    const Case cases[] = {
        {true, 201, {2500, 2400, 2600, 201}},
        {false, 201, {2500, 2400, 2600}},
        {true, 0, {2500, 2400, 2600}},
    };
    for (const Case& c : cases) {
        mTables = StreamingTableWriter();
        Build();
        PlombitorToolActive = c.tool;
        ScenerySectionToBlink = c.blink;
        TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
        TheTrackStreamer.ServiceGameState();
        LoadUntilIdle();
        PlombitorToolActive = false;
        ScenerySectionToBlink = 0;
        EXPECT_EQ(Current(), c.current) << c.tool << " " << c.blink;
        if (c.current.size() == 4) {
            EXPECT_EQ(Status(201), TrackStreamingSection::ACTIVATED);
        }
        TheTrackStreamer.CloseRegion();
        mRegion.Unload();
        mVisible.Unload();
        mZones.Unload();
    }
}

TEST_F(TrackStreamerTest, APositionLoadsTheRegionThroughEveryPhaseAndActivatesIt)
{
    Build();
    TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
    TheTrackStreamer.SetStreamingPosition(0, &kInA1);
    TheTrackStreamer.ServiceGameState();
    StreamingPositionEntry& entry = TheTrackStreamer.StreamingPositionEntries[0];
    EXPECT_EQ(entry.PredictedZone, 101);
    EXPECT_EQ(entry.PredictedZoneValidTime, 1000) << "a set position is trusted at once";
    EXPECT_EQ(entry.CurrentZone, 101);
    EXPECT_STREQ(TheTrackStreamer.CurrentZoneName, "A1");
    // Every drivable section and what A1 shows; B1 is in no list.
    EXPECT_EQ(Current(), (Numbers{2500, 2400, 2600, 101, 102, 2101, 2301, 103}));
    EXPECT_EQ(entry.NumSectionsToLoad, 8);

    // The first allocation step takes the fixed and texture sections only;
    // a later step frees blocks not yet read.
    int amount = 0;
    TheTrackStreamer.AllocateSectionMemory(&amount);
    EXPECT_EQ(Status(2301), TrackStreamingSection::ALLOCATED);
    EXPECT_EQ(Status(2500), TrackStreamingSection::ALLOCATED);
    EXPECT_EQ(Status(2101), TrackStreamingSection::UNLOADED);
    EXPECT_EQ(Status(101), TrackStreamingSection::UNLOADED);
    EXPECT_EQ(amount, 4 * TheTrackStreamer.FindSection(2500)->Size);
    TheTrackStreamer.FreeSectionMemory();
    EXPECT_EQ(Status(2301), TrackStreamingSection::UNLOADED);
    EXPECT_EQ(TheTrackStreamer.FindSection(2301)->pMemory, nullptr);

    LoadUntilIdle(101);
    EXPECT_EQ(mPhases, (Numbers{1, 2, 3, 4, 5, 6, 0}));
    // Allocation and the read's start are one step, the read's end and the
    // activation one callback.
    EXPECT_EQ(mStates, (Numbers{0, 2, 4}));
    for (int n : Current()) EXPECT_EQ(Status(n), TrackStreamingSection::ACTIVATED) << n;
    EXPECT_EQ(Status(201), TrackStreamingSection::UNLOADED);
    EXPECT_EQ(TheTrackStreamer.NumSectionsActivated, 8);
    EXPECT_EQ(entry.NumSectionsLoaded, 8);
    EXPECT_FALSE(TheTrackStreamer.IsLoadingInProgress());
    EXPECT_FALSE(TheTrackStreamer.CurrentZoneFarLoad);
    // Texture and fixed sections first, then geometry, then the rest; by priority within a phase.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"load W1", "load X0", "load Y0", "load Z0", "load U1", "load A1",
                                                 "load A2", "load A3"}));
    // A section may bring solids and textures another holds too: duplicates are
    // let in and not warned about while it activates, and only then.
    EXPECT_EQ(gDuplicateSolidsWhileLoading, 2);
    EXPECT_EQ(gTextureWarningWhileLoading, 0);
    EXPECT_EQ(AllowDuplicateSolids, 1);
    EXPECT_EQ(DuplicateTextureWarningEnabled, 1);

    gEvents.clear();
    CallLog::Clear();
    // The streamer has not waited for the drawing in this frame yet.
    TheTrackStreamer.LastWaitUntilRenderingDoneFrameCount = static_cast<unsigned int>(RealLoopCounter) + 1;
    TheTrackStreamer.CloseRegion();
    EXPECT_EQ(gEvents.size(), 8u);
    int waits = 0;
    for (int i = 0; i < CallLog::Count(); ++i) waits += std::strcmp(CallLog::Get(i), "eWaitUntilRenderingDone") == 0;
    EXPECT_EQ(waits, 1) << "one wait before the blocks are freed, none as each section's chunks go";
    EXPECT_EQ(TheTrackStreamer.NumSectionsLoaded, 0);
    EXPECT_EQ(Status(101), TrackStreamingSection::UNLOADED);
    EXPECT_EQ(TheTrackStreamer.StreamingPositionEntries[0].CurrentZone, 0);
}

// The sky dome's solid comes with the track: once the loading is over the
// sky model holds it, and it lets go when the section goes.
TEST_F(TrackStreamerTest, TheSkyComesWithTheTrackOnceTheLoadingIsOver)
{
    SkydomeModel.UnInit();
    Build(false, {}, true);
    TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
    TheTrackStreamer.SetStreamingPosition(0, &kInA1);
    TheTrackStreamer.ServiceGameState();
    ASSERT_EQ(EnableSky, 1);
    EXPECT_EQ(SkydomeModel.Solid, nullptr);
    LoadUntilIdle();
    ASSERT_EQ(Status(2301), TrackStreamingSection::ACTIVATED);
    EXPECT_EQ(SkydomeModel.NameHash, 0xBE43EDBBu);
    ASSERT_NE(SkydomeModel.Solid, nullptr);
    EXPECT_EQ(SkydomeModel.Solid->NameHash, 0xBE43EDBBu);
    TheTrackStreamer.CloseRegion();
    EXPECT_EQ(SkydomeModel.Solid, nullptr) << "the section took its solid away";
    SkydomeModel.UnInit();
}

TEST_F(TrackStreamerTest, ClosingTheRegionWhileReadsAreOutstandingWaitsForThemAndUnloadsEverything)
{
    Build();
    TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
    TheTrackStreamer.SetStreamingPosition(0, &kInA1);
    TheTrackStreamer.ServiceGameState();
    TheTrackStreamer.ServiceNonGameState();
    ASSERT_EQ(TheTrackStreamer.LoadingPhase, LOADING_TEXTURE_SECTIONS);
    ASSERT_GT(TheTrackStreamer.NumSectionsLoading, 0);
    TheTrackStreamer.CloseRegion();
    EXPECT_EQ(TheTrackStreamer.NumSectionsLoading, 0);
    EXPECT_EQ(TheTrackStreamer.NumSectionsLoaded, 0);
    EXPECT_EQ(TheTrackStreamer.NumSectionsActivated, 0);
    EXPECT_EQ(TheTrackStreamer.LoadingPhase, LOADING_IDLE);
    for (int i = 0; i < TheTrackStreamer.NumTrackStreamingSections; ++i) {
        EXPECT_EQ(TheTrackStreamer.pTrackStreamingSections[i].Status, TrackStreamingSection::UNLOADED) << i;
        EXPECT_EQ(TheTrackStreamer.pTrackStreamingSections[i].pMemory, nullptr) << i;
    }
    // What was activated was unloaded again.
    int loads = 0, unloads = 0;
    for (const std::string& e : gEvents) (e.rfind("load", 0) == 0 ? loads : unloads)++;
    EXPECT_EQ(loads, unloads);
}

TEST_F(TrackStreamerTest, DiscBundleMembersAreReadTogetherBeforeOtherSections)
{
    Build(true);
    TrackStreamingDiscBundle* bundle = TheTrackStreamer.pDiscBundleSections;
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->NumMembers, 2);
    EXPECT_EQ(bundle->Members[1].pSection, TheTrackStreamer.FindSection(102));
    EXPECT_EQ(bundle->GetNext(), TheTrackStreamer.pLastDiscBundleSection);

    TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
    TheTrackStreamer.SetStreamingPosition(0, &kInA1);
    TheTrackStreamer.ServiceGameState();
    LoadUntilIdle();
    Numbers order;
    for (const std::string& e : gEvents) order.push_back(e == "load A1" ? 101 : e == "load A2" ? 102 : e == "load A3" ? 103 : 0);
    const Numbers regular(order.begin() + 5, order.end());
    EXPECT_EQ(regular, (Numbers{101, 102, 103})) << "bundle members first, then by priority";
    EXPECT_EQ(TheTrackStreamer.FindSection(101)->pDiscBundle, nullptr);
}

TEST_F(TrackStreamerTest, AZoneChangeOfOnePositionResetsOnlyThatPosition)
{
    Build();
    TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
    TheTrackStreamer.SetStreamingPosition(0, &kInA1);
    TheTrackStreamer.SetStreamingPosition(1, &kInA1);
    TheTrackStreamer.ServiceGameState();
    LoadUntilIdle();
    StreamingPositionEntry* e = TheTrackStreamer.StreamingPositionEntries;
    EXPECT_STREQ(TheTrackStreamer.CurrentZoneName, "A1 - A1");
    e[0].BeginLoadingTime = 3.0f;
    const int loaded0 = e[0].NumSectionsLoaded;
    ASSERT_GT(loaded0, 0);

    const bVector3 in_a3(250.0f, 50.0f, 0.0f);
    TheTrackStreamer.PredictStreamingPosition(1, &in_a3, &kInA1, &kInA1, true);
    TheTrackStreamer.PredictStreamingPosition(0, &kInA1, &kInA1, &kInA1, true);
    TheTrackStreamer.ServiceGameState();
    EXPECT_EQ(e[1].CurrentZone, 103);
    EXPECT_EQ(e[1].BeginLoadingPosition.x, 250.0f);
    EXPECT_EQ(e[1].NumSectionsLoaded, 0);
    EXPECT_EQ(e[0].CurrentZone, 101);
    EXPECT_EQ(e[0].BeginLoadingTime, 3.0f);
    EXPECT_EQ(e[0].NumSectionsLoaded, loaded0);
    EXPECT_STREQ(TheTrackStreamer.CurrentZoneName, "A1 - A3");
    EXPECT_TRUE(TheTrackStreamer.CurrentZoneFarLoad) << "A3 lies 50 m from A1";
}

TEST_F(TrackStreamerTest, PredictionZonesApplyOnlyAtTheirElevation)
{
    Build();
    TrackDataWriter::Zone zone;
    zone.type = TRACK_PATH_ZONE_STREAMER_PREDICTION;
    zone.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    zone.elevation = -12.0f;
    zone.data[0] = 103;
    ChunkWriter zw;
    TrackDataWriter::WriteZones(zw, {zone});
    mZones.Load(zw.GetBuffer());

    // Heading east at 150 m/s: 100 m ahead lies in A3, which the zone names.
    const bVector3 east(150.0f, 0.0f, 0.0f);
    struct Case {
        float z;
        int zone;
    } cases[] = {{12.0f, 103}, {0.0f, 103}, {12.5f, 101}};
    for (const Case& c : cases) {
        StreamingPositionEntry entry = {};
        entry.Position = bVector3(60.0f, 50.0f, c.z);
        entry.Position2D = bVector2(60.0f, 50.0f);
        entry.Velocity = east;
        EXPECT_EQ(TheTrackStreamer.GetPredictedZone(&entry), c.zone) << "z " << c.z;
    }
}

TEST_F(TrackStreamerTest, PrioritiesAndBacklogFollowSpeedHeadingAndSize)
{
    Build();
    TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
    TrackStreamingSection* a3 = TheTrackStreamer.FindSection(103);  // outline x 150..300
    a3->Centre = bVector2(225.0f, 50.0f);
    StreamingPositionEntry entry = {};
    // 50 m/s straight at A3: one second ahead stands 150 m outside it.
    entry.Position2D = bVector2(-50.0f, 50.0f);
    entry.Velocity = bVector3(50.0f, 0.0f, 0.0f);
    entry.Velocity2D = bVector2(50.0f, 0.0f);
    EXPECT_EQ(TheTrackStreamer.GetLoadingPriority(a3, &entry, false), 0);  // trunc(150 * (1 - 0.67 * 5/6) / 75)
    // Slower, the same distance costs more; standing still costs nothing.
    entry.Velocity = bVector3(10.0f, 0.0f, 0.0f);
    entry.Velocity2D = bVector2(10.0f, 0.0f);
    entry.Position2D = bVector2(-10.0f, 50.0f);
    EXPECT_EQ(TheTrackStreamer.GetLoadingPriority(a3, &entry, false), 1);
    entry.Velocity = bVector3(0.5f, 0.0f, 0.0f);
    EXPECT_EQ(TheTrackStreamer.GetLoadingPriority(a3, &entry, false), 0);

    // 7,950 KB takes 1.15 s, less for sections of a better base priority.
    a3->Size = 7950 * 1024;
    a3->CurrentlyVisible = 1;
    TheTrackStreamer.CurrentStreamingSections[0] = a3;
    TheTrackStreamer.NumCurrentStreamingSections = 1;
    TheTrackStreamer.CalculateLoadingBacklog();
    EXPECT_FLOAT_EQ(TheTrackStreamer.LoadingBacklog, 1.15f);
    a3->BaseLoadingPriority = 2;
    TheTrackStreamer.CalculateLoadingBacklog();
    EXPECT_FLOAT_EQ(TheTrackStreamer.LoadingBacklog, 0.23f);
    TheTrackStreamer.RemoveCurrentStreamingSections();
}

std::vector<std::string> gActivations;
void Spawn1(int n, bool on) { gActivations.push_back("1:" + std::to_string(n) + (on ? "+" : "-")); }
void Spawn2(int n, bool on) { gActivations.push_back("2:" + std::to_string(n) + (on ? "+" : "-")); }

TEST_F(TrackStreamerTest, ActivationCallbacksHearEverySectionAndAFifthIsRefused)
{
    gActivations.clear();
    TrackStreamer& ts = TheTrackStreamer;
    ts.AddSectionActivateCallback(Spawn1);
    ts.AddSectionActivateCallback(Spawn2);
    ts.AddSectionActivateCallback(Spawn1);
    ts.AddSectionActivateCallback(Spawn2);
    {
        ThrowingAsserts asserts;
        try {
            ts.AddSectionActivateCallback(Spawn1);
            ADD_FAILURE() << "a fifth callback was taken";
        } catch (const AssertionThrown& e) {
            EXPECT_NE(std::string(e.what()).find("\"Too many section load callbacks\""), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ts.fNumSectionActivateCallbacks, 4);
    ts.RemoveSectionActivateCallback(Spawn1);
    EXPECT_EQ(ts.fNumSectionActivateCallbacks, 2);
    ts.NotifySectionActivation(7, true);
    EXPECT_EQ(gActivations, (std::vector<std::string>{"2:7+", "2:7+"}));
    ts.RemoveSectionActivateCallback(Spawn2);
    EXPECT_EQ(ts.fNumSectionActivateCallbacks, 0);
}

// A stream file that is missing or cut short is outside input: the failure
// names the file and section, the sections it carried stay unloaded, and the
// loading ends.
TEST_F(TrackStreamerTest, AFailedReadIsReportedAndEndsTheLoadingWithNothingHalfDone)
{
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "short");
        mTables = StreamingTableWriter();
        Build();
        std::vector<unsigned char>& file = mDrv.files["tst:/TRACKS\\STREAMT.BUN"];
        const TrackStreamingSection* a3 = TheTrackStreamer.FindSection(103);
        if (missing)
            mDrv.files.erase("tst:/TRACKS\\STREAMT.BUN");
        else
            file.resize(static_cast<size_t>(a3->FileOffset + 4));
        TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
        TheTrackStreamer.SetStreamingPosition(0, &kInA1);
        TheTrackStreamer.ServiceGameState();
        LoadUntilIdle();
        EXPECT_TRUE(TheTrackStreamer.HasLoadFailed());
        EXPECT_STREQ(TheTrackStreamer.GetLoadFailedFile(), "TRACKS\\STREAMT.BUN");
        // W1, read first, lies last in the file.
        EXPECT_STREQ(TheTrackStreamer.GetLoadFailedSection(), "W1");
        EXPECT_EQ(TheTrackStreamer.LoadingPhase, LOADING_IDLE);
        for (int n : Current()) {
            const int status = Status(n);
            EXPECT_TRUE(status == TrackStreamingSection::UNLOADED || status == TrackStreamingSection::ACTIVATED) << n;
            if (status == TrackStreamingSection::UNLOADED) {
                EXPECT_EQ(TheTrackStreamer.FindSection(n)->pMemory, nullptr);
            }
        }
        EXPECT_EQ(Status(103), TrackStreamingSection::UNLOADED);
        TheTrackStreamer.CloseRegion();
        EXPECT_EQ(TheTrackStreamer.NumSectionsLoaded, 0);
        mRegion.Unload();
        mVisible.Unload();
        // Opening the region again forgets the failure.
        TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
        EXPECT_FALSE(TheTrackStreamer.HasLoadFailed());
    }
}

TEST_F(TrackStreamerTest, TablesThatDoNotFitTheirChunkOrFileAreRefused)
{
    StreamingTableWriter w;
    w.AddSection({"A1", 101, TagSection("A1"), bVector2(0, 0), 1.0f, 0});
    w.AddDiscBundle({"BUNDLE", {101}});
    ASSERT_TRUE(w.Layout());
    struct Case {
        const char* what;
        int record;  // 0 the section table, 1 the disc bundles
        int offset;
        int value;
    } cases[] = {{"negative offset", 0, 20, -5},      {"empty section", 0, 24, 0},
                 {"bad file type", 0, 16, 2},         {"unknown member", 1, 20, 999},
                 {"members past the end", 1, 19, 3}};
    for (const Case& c : cases) {
        ChunkWriter cw;
        w.WriteTables(cw);
        std::vector<unsigned char> bytes = cw.GetBuffer();
        bChunk* table = reinterpret_cast<bChunk*>(bytes.data());
        bChunk* bundles = table->GetNext()->GetNext()->GetNext();
        unsigned char* at = reinterpret_cast<unsigned char*>(c.record == 0 ? table->GetData() : bundles->GetData()) + c.offset;
        if (c.offset == 19)
            *at = static_cast<unsigned char>(c.value);
        else if (c.offset == 20 && c.record == 1)
            *reinterpret_cast<short*>(at) = static_cast<short>(c.value);
        else
            std::memcpy(at, &c.value, 4);
        LoadedChunks chunks;
        chunks.Load(bytes);
        if (c.record == 0)
            EXPECT_EQ(TheTrackStreamer.NumTrackStreamingSections, 0) << c.what;
        else
            EXPECT_EQ(TheTrackStreamer.pDiscBundleSections, nullptr) << c.what;
        chunks.Unload();
        EXPECT_EQ(TheTrackStreamer.NumTrackStreamingSections, 0);
    }
}

// The stream file's name comes from the track record's region name: a name
// that holds a path leaves the track record table refused.
TEST_F(TrackStreamerTest, ARegionNameWithAPathOrTooLongForItsBufferIsRefused)
{
    struct Case {
        const char* region;
        bool taken;
    } cases[] = {{"DEMO", true}, {"..\\X", false}, {"A\\B", false}, {"A/B", false}, {"C:X", false}};
    for (const Case& c : cases) {
        ChunkWriter w;
        TrackDataWriter::WriteTrackInfos(w, {TrackDataWriter::MakeTrackInfo(2011, c.region)});
        LoadedChunks chunks;
        chunks.Load(w.GetBuffer());
        EXPECT_EQ(TrackInfo::GetTrackInfo(2011) != nullptr, c.taken) << c.region;
        chunks.Unload();
    }

    TheTrackStreamer.InitRegion("TRACKS\\STREAMT.BUN", false);
    ThrowingAsserts asserts;
    const std::string name = "TRACKS\\" + std::string(60, 'A') + ".BUN";
    EXPECT_THROW(TheTrackStreamer.InitRegion(name.c_str(), false), AssertionThrown);
    EXPECT_STREQ(TheTrackStreamer.StreamFilenames[TRACK_STREAMING_FILE_REGION], "TRACKS\\STREAMT.BUN");
}

}  // namespace
