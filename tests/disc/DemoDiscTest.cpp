// The demo disc's track, built from data/demo with the code the disc maker
// uses: its records in the global bundle, its region bundle loaded through
// the resource loader, and its one section streamed through the real
// loaders; then the ground, the road network and the start are checked.
// The global bundle's car data: the demo car's type, parts and preset.
#include <gtest/gtest.h>

#include "render/TexturePack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "cars/RideInfo.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/feng/FEHash.h"
#include "host/gx/GXTexFormat.h"
#include "main/AttribVaultLoad.h"
#include "menus/cmdtranslators/AudioCmdTranslator.h"
#include "menus/cmdtranslators/CustomizationCmdTranslator.h"
#include "support/FytIntegrationScope.h"
#include "attrib/gen/AttribGen.h"
#include "main/BlockingTask.h"
#include "main/ResourceFile.h"
#include "main/Startup.h"
#include "platform/gamefile/bFile.h"
#include "support/DiscFileLayer.h"
#include "support/ScopedFEProfiles.h"
#include "support/SurfaceDatabase.h"
#include "tools/lib/BundleWriter.h"
#include "tools/lib/DemoTrackWriter.h"
#include "tools/lib/MusicDiscWriter.h"
#include "tools/lib/SpliceDiscWriter.h"
#include "tools/lib/VaultWriter.h"
#include "core/hash/bStringHash.h"
#include "render/LightFlare.h"
#include "render/TextureInfo.h"
#include "render/VtxAttrMan.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "render/BackEndGlobals.h"
#include "render/CarMask.h"
#include "sound/sfxctl/SFXCTL_Tunnel.h"
#include "sound/world/SFXObj_Ambience.h"
#include "world/ParameterMaps.h"
#include "world/ScenerySection.h"
#include "world/TrackInfo.h"
#include "world/TrackParameters.h"
#include "world/TrackPositionMarkers.h"
#include "world/TrackStreamer.h"
#include "world/VisibleSectionManager.h"
#include "world/WCollisionAssets.h"
#include "world/WCollisionMgr.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"
#include "world/WWorld.h"
#include "world/WorldServices.h"

namespace fs = std::filesystem;

namespace {

void Wait(ResourceFile* file)
{
    for (int i = 0; i < 1000000 && !file->LoadingFinishedFlag; ++i) {
        ServiceResourceLoading();
        UpdateCoreLoopFromBlockingTask();
    }
}

// Streams the sections seen from a place (render axes), as the game's
// services do, until the streamer is idle; the place lies in section 101.
void StreamFrom(const bVector3& place)
{
    TheTrackStreamer.SetStreamingPosition(0, &place);
    TheTrackStreamer.ServiceGameState();
    EXPECT_EQ(TheTrackStreamer.StreamingPositionEntries[0].CurrentZone, 101);
    for (int i = 0; i < 1000000 && TheTrackStreamer.IsLoadingInProgress(); ++i) {
        TheTrackStreamer.ServiceNonGameState();
        ServiceResourceLoading();
        UpdateCoreLoopFromBlockingTask();
    }
}

// The solid instance i of a streamed scenery section draws, when it has its
// model, its light map and one texture; null otherwise.
const eSolid* DrawnSolid(const ScenerySectionHeader& header, int i)
{
    const SceneryInstance& instance = header.pSceneryInstance[i];
    const eModel* model = header.pSceneryInfo[instance.SceneryInfoNumber].pModel[0];
    if (model == nullptr || model->Solid == nullptr || model->LightMapTextureInfo == nullptr) return nullptr;
    const eSolid* solid = model->Solid;
    return solid->NumTextureTableEntries == 1 && solid->pTextureTable[0].pTextureInfo != nullptr ? solid : nullptr;
}

class DemoDiscTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zyl-demodisc-XXXXXX";
        sDir = mkdtemp(tmpl);
        sBuilt = BuildStartupBundles(ZYL_DEMO_DATA_DIR, sDir.string().c_str()) &&
                 VaultWriter::BuildAttributeVaults(ZYL_DEMO_DATA_DIR, sDir.string());
        MountDiscFileLayer(sDir.c_str());
        bInitFileSystem();
    }
    static void TearDownTestSuite()
    {
        UnmountDiscFileLayer();
        fs::remove_all(sDir);
    }

    static inline fs::path sDir;
    static inline bool sBuilt = false;
};

TEST_F(DemoDiscTest, TheTrackLoadsStreamsAndDrivesFromItsStart)
{
    ASSERT_TRUE(sBuilt) << "the disc was not built";
    SurfaceDatabase::Get();
    WWorld::Init();
    if (!VtxAttrMan::exists()) VtxAttrMan::init();  // the scenery's models set up their vertex formats

    // The track records of the global bundle.
    ResourceFile* global =
        LoadResourceFile("GLOBAL\\GLOBALB.BUN", RESOURCE_FILE_GLOBAL, 0, _kCategoryIndex_Asset, 128, 0, nullptr, nullptr);
    Wait(global);
    ASSERT_NE(TrackInfo::GetTrackInfo(2011), nullptr);
    EXPECT_STREQ(TrackInfo::GetTrackInfo(2011)->GetRegionName().text, "DEMO");
    ASSERT_NE(TrackInfo::GetTrackInfo(1000), nullptr);
    EXPECT_STREQ(TrackInfo::GetTrackInfo(1000)->GetRegionName().text, "L0R0");

    // The region, then its section streamed from the start.
    ResourceFile* region =
        LoadResourceFile("TRACKS\\DEMO.BUN", RESOURCE_FILE_TRACK, 0, _kCategoryIndex_Asset, 128, 0, nullptr, nullptr);
    Wait(region);
    // The section, and the same under its split-screen number.
    ASSERT_EQ(TheTrackStreamer.NumTrackStreamingSections, 2);
    ASSERT_NE(TheTrackStreamer.FindSection(3301), nullptr);
    EXPECT_EQ(TheTrackStreamer.FindSection(3301)->Size, TheTrackStreamer.FindSection(101)->Size);
    // The section is read as the region's one disc bundle.
    ASSERT_NE(TheTrackStreamer.pDiscBundleSections, TheTrackStreamer.pLastDiscBundleSection);
    TrackStreamingDiscBundle* bundle = TheTrackStreamer.pDiscBundleSections;
    EXPECT_STREQ(bundle->SectionName, "A1BUNDLE");
    ASSERT_EQ(bundle->NumMembers, 1);
    EXPECT_EQ(bundle->Members[0].SectionNumber, 101);
    EXPECT_EQ(bundle->GetNext(), TheTrackStreamer.pLastDiscBundleSection);
    WRoadNetwork::Init();
    const int savedSkipFE = SkipFE;
    SkipFE = 1;
    UMath::Vector3 start, direction;
    World_DEBUGStartLocation(start, direction);
    SkipFE = savedSkipFE;
    EXPECT_NEAR(start.x, 150.0f, 1e-3f);
    EXPECT_NEAR(start.z, 0.0f, 1e-3f);
    EXPECT_NEAR(direction.x, 1.0f, 1e-3f) << "along the start straight";
    EXPECT_NEAR(direction.z, 0.0f, 1e-3f);

    TheTrackStreamer.EnableZoneSwitching();
    TheTrackStreamer.InitRegion("TRACKS\\STREAMDEMO.BUN", false);
    const bVector3 render(start.z, -start.x, start.y);
    // The region's reverb map, as the tunnel controller reads it: the open air at the start.
    ASSERT_NE(ReverbAccessor.Layer, nullptr);
    ReverbAccessor.CaptureData(render.x, render.y);
    ASSERT_NE(ReverbAccessor.CurrentParameterData, nullptr);
    EXPECT_EQ(ReverbAccessor.GetDataInt(0), 0);
    EXPECT_EQ(ReverbAccessor.GetDataInt(2), 0);
    // Every map the game reads is in the region: none waits for a layer
    // (the load reports each one left waiting), and the bloom stays off.
    for (const ParameterAccessor* accessor :
         std::initializer_list<const ParameterAccessor*>{&ReverbAccessor, &AmbienceAccessor, &TrackParameters::msParameters,
                                                         &ScreenTintAccessor, &CCube[0], &CCube[1], &CCube[2], &CCube[3]})
        EXPECT_NE(accessor->Layer, nullptr) << accessor->DebugName << " has no layer";
    for (bNode* n = GetAutoParameterAccessors().GetHead(); n != GetAutoParameterAccessors().EndOfList(); n = n->GetNext())
        EXPECT_EQ(static_cast<ParameterAccessor*>(n)->AutoAttachLayerNamehash, 0u)
            << static_cast<ParameterAccessor*>(n)->DebugName << " waits for a layer";
    TrackParameters::msParameters.CaptureData(render.x, render.y, 20.0f);
    EXPECT_EQ(TrackParameters::bloomIntensity(nullptr), 0.0f);
    StreamFrom(render);
    EXPECT_EQ(TheTrackStreamer.LoadingPhase, LOADING_IDLE);
    EXPECT_FALSE(TheTrackStreamer.HasLoadFailed());
    // One player streams the section, not its split-screen copy.
    EXPECT_EQ(TheTrackStreamer.FindSection(101)->Status, TrackStreamingSection::ACTIVATED);
    EXPECT_EQ(TheTrackStreamer.FindSection(3301)->Status, TrackStreamingSection::UNLOADED);

    // The road network: the loop of 20 segments, each long straight in 7
    // (no straight segment is longer than 220 m), each short straight and
    // each corner in one.
    EXPECT_TRUE(WRoadNetwork::fValid);
    EXPECT_EQ(WRoadNetwork::GetNumSegments(), 20u);
    float around = 0.0f;
    for (unsigned int i = 0; i < WRoadNetwork::GetNumSegments(); ++i)
        around += WRoadNetwork::GetSegment(static_cast<int>(i)).GetLength();
    EXPECT_NEAR(around, 2.0f * 1500.0f + 2.0f * 200.0f + 3.14159265f * 100.0f, 5.0f);
    WRoadNav nav;
    ASSERT_TRUE(nav.InitAtPoint(start, direction, false, 1.0f));
    EXPECT_EQ(nav.fSegmentInd, 0) << "the start straight";

    // Flat asphalt under every node and along both long straights.
    WCollisionMgr mgr(0, 3);
    const Attrib::Collection* asphalt = SurfaceDatabase::Get().Find("asphalt");
    std::vector<UMath::Vector3> points;
    for (unsigned int i = 0; i < WRoadNetwork::GetNumNodes(); ++i) {
        const UMath::Vector3& p = WRoadNetwork::GetNode(i).fPosition;
        points.push_back({p.x, 0.0f, p.z});
    }
    for (float x = 50.0f; x <= 1550.0f; x += 25.0f) {
        points.push_back({x, 0.0f, 0.0f});
        points.push_back({x, 0.0f, 300.0f});
    }
    // A car that runs wide at a corner lands on ground, 100 m out on every side.
    for (const UMath::Vector3& out : {UMath::Vector3{-100.0f, 0.0f, 150.0f}, UMath::Vector3{1700.0f, 0.0f, 150.0f},
                                      UMath::Vector3{800.0f, 0.0f, -100.0f}, UMath::Vector3{800.0f, 0.0f, 400.0f},
                                      UMath::Vector3{-70.0f, 0.0f, 370.0f}, UMath::Vector3{-70.0f, 0.0f, -70.0f}})
        points.push_back(out);
    for (const UMath::Vector3& p : points) {
        const UMath::Vector3 above = {p.x, 2.0f, p.z};
        float height = -1.0f;
        ASSERT_TRUE(mgr.GetWorldHeightAtPoint(above, height, nullptr)) << p.x << " " << p.z;
        EXPECT_FLOAT_EQ(height, 0.0f) << p.x << " " << p.z;
        WCollisionInstanceCacheList instances;
        mgr.GetInstanceList(instances, above, 1.0f, true);
        bool onAsphalt = false;
        for (const WCollisionInstance* instance : instances) {
            WCollisionTri face;
            float d = 0.0f;
            if (mgr.FindFaceInCInst(above, *instance, face, d) && instance->fCollisionArticle != nullptr)
                onAsphalt = onAsphalt || instance->fCollisionArticle->GetSurface(face.fSurface.fSurface) == asphalt;
        }
        EXPECT_TRUE(onAsphalt) << p.x << " " << p.z;
    }

    // What a race draws: the section's scenery places one road solid along
    // each segment and the ground tiles, every instance lit by the uniform
    // two-palette light map; the region bundle brings the sky dome.
    const ScenerySectionHeader* scenery = GetScenerySectionHeader(101);
    ASSERT_NE(scenery, nullptr);
    int roads = 0, triangles = 0;
    for (int i = 0; i < scenery->NumSceneryInstances; ++i) {
        const SceneryInstance& instance = scenery->pSceneryInstance[i];
        const eModel* model = scenery->pSceneryInfo[instance.SceneryInfoNumber].pModel[0];
        ASSERT_NE(DrawnSolid(*scenery, i), nullptr) << i;
        const eSolid& solid = *model->Solid;
        EXPECT_EQ(model->LightMapTextureInfo->NameHash, bStringHash("DEMO_LIGHTMAP"));
        EXPECT_EQ(model->LightMapTextureInfo->ImageCompressionType, TEXCOMP_8BIT_RGB24_A8);
        for (int k = 0; k < solid.PlatInfo->NumStrips; ++k) triangles += solid.PlatInfo->StripEntryTable[k].NumVerts - 2;
        if ((solid.PlatInfo->StripFlags & 0x10) == 0) continue;
        EXPECT_EQ(solid.PlatInfo->StripFlags & 0x40, 0x40) << "a road draws its highlight";
        // Segment k's road lies on it: its centre at the segment's middle.
        const WRoadSegment& segment = WRoadNetwork::GetSegment(roads++);
        UMath::Vector3 middle;
        WRoadNetwork::GetPointOnSegment(segment, 0.5f, middle);
        const bVector3 at(instance.Position[0], instance.Position[1], instance.Position[2]);
        EXPECT_NEAR(at.x, middle.z, segment.IsCurved() ? 15.0f : 0.1f) << solid.Name;
        EXPECT_NEAR(at.y, -middle.x, segment.IsCurved() ? 15.0f : 0.1f) << solid.Name;
    }
    EXPECT_EQ(roads, 20);
    EXPECT_GT(triangles, 100);
    EXPECT_LT(triangles, 500) << "a few hundred";
    const eSolid* sky = eFindSolid(bStringHash("SKYDOME"));
    ASSERT_NE(sky, nullptr);
    ASSERT_EQ(sky->NumTextureTableEntries, 1);
    ASSERT_NE(sky->pTextureTable[0].pTextureInfo, nullptr);
    EXPECT_EQ(sky->pTextureTable[0].pTextureInfo->NameHash, bStringHash("DEMO_SKY"));

    TheTrackStreamer.CloseRegion();
    WRoadNetwork::Shutdown();
    UnloadResourceFile(region);
    UnloadResourceFile(global);
    WWorld::Close();
}

// The front end's track: the garage's car marker, and the showroom it
// stands in, streamed from wherever the garage's camera stands: a floor under
// the car, drawn blended after the car's mirror image, and four walls round it.
TEST_F(DemoDiscTest, TheFrontEndTrackStandsTheGarageCarInItsShowroom)
{
    ASSERT_TRUE(sBuilt) << "the disc was not built";
    if (!VtxAttrMan::exists()) VtxAttrMan::init();
    ResourceFile* region =
        LoadResourceFile("TRACKS\\L0R0.BUN", RESOURCE_FILE_FRONTEND, 0, _kCategoryIndex_FE, 128, 0, nullptr, nullptr);
    Wait(region);
    const TrackPositionMarker* marker = GetTrackPositionMarker("CarPosition_Main", 0);
    ASSERT_NE(marker, nullptr) << "the garage would fall back to the origin without its marker";
    EXPECT_EQ(marker->Angle, 0);
    EXPECT_FLOAT_EQ(marker->Position.x, 0.0f);
    EXPECT_FLOAT_EQ(marker->Position.z, 0.0f);

    TheTrackStreamer.InitRegion("TRACKS\\STREAML0R0.BUN", false);
    // The garage's farthest camera, 8 m out and up.
    const bVector3 camera(-8.0f, 0.5f, 2.5f);
    StreamFrom(camera);
    EXPECT_FALSE(TheTrackStreamer.HasLoadFailed());
    ASSERT_NE(TheTrackStreamer.FindSection(101), nullptr);
    EXPECT_EQ(TheTrackStreamer.FindSection(101)->Status, TrackStreamingSection::ACTIVATED);

    const ScenerySectionHeader* room = GetScenerySectionHeader(101);
    ASSERT_NE(room, nullptr);
    int floors = 0, walls = 0, takeovers = 0, customisable = 0;
    for (int i = 0; i < room->NumSceneryInstances; ++i) {
        const SceneryInstance& instance = room->pSceneryInstance[i];
        ASSERT_NE(DrawnSolid(*room, i), nullptr) << i;
        const eSolid& solid = *DrawnSolid(*room, i);
        const TextureInfo* texture = solid.pTextureTable[0].pTextureInfo;
        const float low = instance.Position[2] + solid.AABBMin[2], high = instance.Position[2] + solid.AABBMax[2];
        if (std::string(solid.Name).rfind("SHOWROOM_CTK_", 0) == 0) {
            // The garage's takeover preview: a wall, a poster and its
            // hoarding, inside the room.
            ++takeovers;
            customisable += instance.CustomFlags & 1;
            EXPECT_LT(std::max(std::abs(instance.Position[0]), std::abs(instance.Position[1])), 12.8f) << solid.Name;
        } else if ((solid.PlatInfo->StripEntryTable[0].Flags & 0x8) != 0) {
            // The floor: level at the marker's height, reaching past the
            // camera on every side, blended by its texture's alpha.
            ++floors;
            EXPECT_FLOAT_EQ(low, 0.0f);
            EXPECT_FLOAT_EQ(high, 0.0f);
            for (int a = 0; a < 2; ++a) {
                EXPECT_LT(instance.Position[a] + solid.AABBMin[a], -8.0f);
                EXPECT_GT(instance.Position[a] + solid.AABBMax[a], 8.0f);
            }
            EXPECT_EQ(texture->AlphaBlendType, 1) << "the car's mirror image shows through the floor";
        } else if (high - low > 2.0f) {
            // A wall: from the floor up, beyond the camera.
            ++walls;
            EXPECT_FLOAT_EQ(low, 0.0f);
            EXPECT_GT(std::hypot(instance.Position[0], instance.Position[1]), 8.0f) << solid.Name;
        }
    }
    EXPECT_EQ(floors, 1);
    EXPECT_EQ(walls, 4);
    EXPECT_EQ(takeovers, 3);
    EXPECT_EQ(customisable, 2) << "the wall and the poster, not the hoarding";

    TheTrackStreamer.CloseRegion();
    UnloadResourceFile(region);
    EXPECT_EQ(GetTrackPositionMarker("CarPosition_Main", 0), nullptr);
}

TEST(DemoTrackSource, ARoomIsRefusedOutOfItsBoundsOrOnATrackWithALoop)
{
    const fs::path path = fs::temp_directory_path() / ("zyl-track-room-" + std::to_string(getpid()) + ".json");
    for (const char* room : {R"({"half": 2})", R"({"height": 1})", R"({"floor": {"tiles": 0}})",
                             R"({"floor": {"alpha": 256}})", R"({"floor": {"colours": [[1, 2, 3, 255]]}})",
                             R"({"walls": {"lamps": [1, 2, 3]}})", R"({"walls": {"panels": 16}})",
                             R"({"ceiling": {"texture": ""}})", R"({"floor": 3})"}) {
        std::ofstream(path) << R"({"trackNumber": 1, "region": "R", "room": )" << room << "}";
        DemoTrackWriter::Track track;
        EXPECT_FALSE(DemoTrackWriter::Read(path.string(), track)) << room;
    }
    std::ofstream(path) << R"({"trackNumber": 1, "region": "R", "loop": {}, "profile": {"lanes": [{}]}, "room": {}})";
    DemoTrackWriter::Track track;
    EXPECT_FALSE(DemoTrackWriter::Read(path.string(), track)) << "a loop and a room";
    std::ofstream(path) << R"({"trackNumber": 1, "region": "R", "room": {"half": 9, "floor": {"alpha": 128}}})";
    ASSERT_TRUE(DemoTrackWriter::Read(path.string(), track));
    EXPECT_TRUE(track.room.present);
    EXPECT_FLOAT_EQ(track.room.half, 9.0f);
    EXPECT_EQ(track.room.floorAlpha, 128);
    std::vector<unsigned char> region, stream;
    ASSERT_TRUE(DemoTrackWriter::BuildRegion(track, region, stream));
    EXPECT_FALSE(stream.empty()) << "a room is streamed";
    fs::remove(path);
}

TEST(DemoSpliceSource, AWhooshBlockMustStartAtItsFirstSpliceOfTheWhooshTable)
{
    const fs::path root = fs::temp_directory_path() / ("zyl-splices-" + std::to_string(getpid()));
    fs::create_directories(root / "src" / "sound" / "splicer");
    const struct {
        const char* sounds;
        bool built;
    } cases[] = {
        {R"([{"kind": "sweep", "block": "WHSH_Post_Fast_01"}, {"kind": "sweep", "count": 11},
            {"kind": "sweep", "block": "WHSH_Post_Slow_01"}])", true},
        {R"([{"kind": "sweep", "count": 2}, {"kind": "sweep", "block": "WHSH_Post_Slow_01"}])", false},
        {R"([{"kind": "sweep", "block": "WHSH_Nowhere_01"}])", false},
        {R"([{"kind": "sweep", "block": 0}])", false},
    };
    for (const auto& c : cases) {
        std::ofstream(root / "src" / "sound" / "splicer" / "SPLICES.json")
            << R"({"banks": [{"file": "W.SPL", "sounds": )" << c.sounds << "}]}";
        EXPECT_EQ(SpliceDiscWriter::Build((root / "src").string(), (root / "disc").string()), c.built) << c.sounds;
    }
    fs::remove_all(root);
}

TEST(DemoMusicSource, AnEndingGoesOnOnlyIntoAnotherDescribedPhrase)
{
    const fs::path root = fs::temp_directory_path() / ("zyl-music-" + std::to_string(getpid()));
    fs::create_directories(root / "src" / "sound" / "music");
    const struct {
        const char* end;
        bool built;
    } cases[] = {
        {R"({"notes": [2000], "ends": true})", true},
        {R"({"notes": [2000], "ends": true, "then": "after"})", true},
        {R"({"notes": [2000], "ends": true, "then": "nowhere"})", false},
        {R"({"notes": [2000], "ends": true, "then": "end"})", false},
    };
    for (const auto& c : cases) {
        std::ofstream(root / "src" / "sound" / "music" / "MUSIC.json")
            << R"({"tracks": [{"name": "t", "phrases": {"loop": {"notes": [2500]}, "after": {"notes": [3000]}, "end": )"
            << c.end
            << R"(}, "solo": {"map": "s.mpf", "stream": "s.mus", "events": [["0x01000000", "loop"], ["0x01000001", "end"]]},
                 "multiplayer": {"map": "m.mpf", "stream": "m.mus", "events": [["0x01000000", "end"]]}}]})";
        EXPECT_EQ(MusicDiscWriter::Build((root / "src").string(), (root / "disc").string()), c.built) << c.end;
    }
    fs::remove_all(root);
}

TEST(DemoTrackSource, AMarkerWithoutANameOrAWholePositionOrWithAnAngleBeyond16BitsIsRefused)
{
    const fs::path path = fs::temp_directory_path() / ("zyl-track-markers-" + std::to_string(getpid()) + ".json");
    for (const char* markers : {R"([{"position": [0, 0, 0]}])", R"([{"name": "M", "position": [0, 0]}])",
                                R"([{"name": "M", "position": [0, "up", 0]}])", R"([{"name": "M", "position": [0, 0, 0], "angle": 65536}])",
                                R"([{"name": "M", "position": [0, 0, 0], "angle": "north"}])", R"(["M"])"}) {
        std::ofstream(path) << R"({"trackNumber": 1, "region": "R", "markers": )" << markers << "}";
        DemoTrackWriter::Track track;
        EXPECT_FALSE(DemoTrackWriter::Read(path.string(), track)) << markers;
    }
    std::ofstream(path) << R"({"trackNumber": 1, "region": "R", "markers": [{"name": "M", "position": [1, 2, 3], "angle": 65535}]})";
    DemoTrackWriter::Track track;
    ASSERT_TRUE(DemoTrackWriter::Read(path.string(), track));
    ASSERT_EQ(track.markers.size(), 1u);
    EXPECT_EQ(track.markers[0].angle, 0xFFFF);
    // Simulation (x, y up, z) becomes render (z, -x, y).
    EXPECT_FLOAT_EQ(track.markers[0].position.x, 3.0f);
    EXPECT_FLOAT_EQ(track.markers[0].position.y, -1.0f);
    EXPECT_FLOAT_EQ(track.markers[0].position.z, 2.0f);
    fs::remove(path);
}

TEST(DemoTrackSource, TheGroundsOriginIsTwoNumbers)
{
    const fs::path path = fs::temp_directory_path() / ("zyl-track-ground-" + std::to_string(getpid()) + ".json");
    for (const char* origin : {"[0]", "[0, \"x\"]", "[0, 0, 0]", "7"}) {
        std::ofstream(path) << R"({"trackNumber": 1, "region": "R", "loop": {}, "profile": {"lanes": [{}]}, )"
                            << R"("ground": {"origin": )" << origin << "}}";
        DemoTrackWriter::Track track;
        EXPECT_FALSE(DemoTrackWriter::Read(path.string(), track)) << origin;
    }
    std::ofstream(path) << R"({"trackNumber": 1, "region": "R", "loop": {}, "profile": {"lanes": [{}]}, )"
                        << R"("ground": {"origin": [-40, 10.5]}})";
    DemoTrackWriter::Track track;
    ASSERT_TRUE(DemoTrackWriter::Read(path.string(), track));
    EXPECT_FLOAT_EQ(track.groundOrigin[0], -40.0f);
    EXPECT_FLOAT_EQ(track.groundOrigin[1], 10.5f);
    fs::remove(path);
}

TEST(DemoTrackSource, AParameterMapNeedsANameTypedFieldsAndAsManyValues)
{
    const fs::path path = fs::temp_directory_path() / ("zyl-track-maps-" + std::to_string(getpid()) + ".json");
    for (const char* maps : {R"([{"fields": ["int"], "set": [0]}])", R"([{"name": "M", "fields": ["double"], "set": [0]}])",
                             R"([{"name": "M", "fields": ["int", "float"], "set": [0]}])",
                             R"([{"name": "M", "fields": ["int"], "set": ["x"]}])", R"([{"name": "M", "fields": []}])",
                             // Areas: each a stretch from and to along and across, and a whole set.
                             R"([{"name": "M", "fields": ["int"], "set": [0], "areas": [{"along": [1, 2], "set": [1]}]}])",
                             R"([{"name": "M", "fields": ["int"], "set": [0], "areas": [{"along": [2, 1], "across": [-1, 1], "set": [1]}]}])",
                             R"([{"name": "M", "fields": ["int"], "set": [0], "areas": [{"along": [1, 2], "across": [-1, 1], "set": [1, 2]}]}])",
                             R"([{"name": "M", "fields": ["int"], "set": [0], "areas": {"along": [1, 2]}}])"}) {
        std::ofstream(path) << R"({"trackNumber": 1, "region": "R", "parameterMaps": )" << maps << "}";
        DemoTrackWriter::Track track;
        EXPECT_FALSE(DemoTrackWriter::Read(path.string(), track)) << maps;
    }
    std::ofstream(path) << R"({"trackNumber": 1, "region": "R",
                              "parameterMaps": [{"name": "M", "fields": ["int", "float"], "set": [3, 0.5],
                                                 "areas": [{"along": [10, 20], "across": [-5, 5], "set": [4, 1.5]}]}]})";
    DemoTrackWriter::Track track;
    ASSERT_TRUE(DemoTrackWriter::Read(path.string(), track));
    ASSERT_EQ(track.parameterMaps.size(), 1u);
    const ParameterMapWriter::Layer& layer = track.parameterMaps[0];
    EXPECT_EQ(layer.fieldTypes, (std::vector<int>{PARAMETER_FIELD_INT, PARAMETER_FIELD_FLOAT}));
    // The whole grid's set, then the area's.
    ASSERT_EQ(layer.data.size(), 16u);
    int i = 0;
    float f = 0.0f;
    std::memcpy(&i, layer.data.data(), 4);
    std::memcpy(&f, layer.data.data() + 4, 4);
    EXPECT_EQ(i, 3);
    EXPECT_FLOAT_EQ(f, 0.5f);
    std::memcpy(&i, layer.data.data() + 8, 4);
    EXPECT_EQ(i, 4);
    ASSERT_EQ(track.parameterStretches.size(), 1u);
    ASSERT_EQ(track.parameterStretches[0].size(), 1u);
    EXPECT_FLOAT_EQ(track.parameterStretches[0][0].along[1], 20.0f);
    EXPECT_FLOAT_EQ(track.parameterStretches[0][0].across[0], -5.0f);
    fs::remove(path);
}

TEST_F(DemoDiscTest, TheDemoCarAndItsPresetLoadWithTheGlobalBundle)
{
    ASSERT_TRUE(sBuilt) << "the disc was not built";
    CarTypeInfoArray = nullptr;
    ResourceFile* global =
        LoadResourceFile("GLOBAL\\GLOBALB.BUN", RESOURCE_FILE_GLOBAL, 0, _kCategoryIndex_Asset, 128, 0, nullptr, nullptr);
    Wait(global);
    const CarType kestrel = CarPartDB.GetCarType(bStringHash("MKESTREL8"));
    ASSERT_NE(kestrel, CARTYPE_NONE);
    EXPECT_STREQ(GetCarTypeName(kestrel), "mkestrel8");
    // The paint shop's logo safe zone and default brush come with the bundle.
    for (const char* name : {"LOGO_SAFEZONE", "BRUSH0"})
        EXPECT_NE(GetTextureInfo(bStringHash(name), 0, 0), nullptr) << name;
    // So do the textures the post effects, the pointers and the front end's glass draw with.
    for (const char* name : {"FX_FLASH", "SFX_SPEED", "COLOR_CORRECTION_DEMO", "COLOR_CORRECTION_GARAGE",
                             "FE_GLASS_WARP", "WII_POINTER_P1", "WII_POINTER_P2", "WII_POINTER_P3", "WII_POINTER_P4"})
        EXPECT_NE(GetTextureInfo(bStringHash(name), 0, 0), nullptr) << name;
    // The speed streaks are thin lines soft across their width: round a ring
    // near the rim few texels are lit, and no neighbour jumps from dark to lit.
    if (const TextureInfo* streaks = GetTextureInfo(bStringHash("SFX_SPEED"), 0, 0)) {
        const int w = streaks->Width, h = streaks->Height;
        int lit = 0, steepest = 0, previous = -1;
        constexpr int kSteps = 2048;
        for (int i = 0; i < kSteps; ++i) {
            const float a = 6.2831853f * float(i) / float(kSteps);
            const u32 x = u32(float(w) * (0.5f + 0.45f * std::cos(a))), y = u32(float(h) * (0.5f + 0.45f * std::sin(a)));
            const int red = int((GXHostReadTexel(streaks->ImageData, u32(w), GX_TF_RGBA8, x, y) >> 16) & 0xFF);
            lit += red > 128;
            if (previous >= 0) steepest = std::max(steepest, std::abs(red - previous));
            previous = red;
        }
        EXPECT_LT(lit, kSteps / 4);
        EXPECT_LT(steepest, 128);
    }
    // The lamps' flare glows (lamp posts, cat's eyes, the cars' head, tail,
    // brake and cop lights) are there, each a glow: opaque in the middle,
    // clear at the rim and in the corners, so no flare shows its square.
    for (int i = ESLF_TEX_HEADLIGHT_INNER; i <= ESLF_TEX_LAMPPOSTFLARE; ++i) {
        const TextureInfo* glow = eLightFlareTexture(i);
        if (glow == nullptr) {
            ADD_FAILURE() << "flare texture " << i;
            continue;
        }
        const u32 w = u32(glow->Width), h = u32(glow->Height);
        const auto alpha = [&](u32 x, u32 y) {
            return GXHostReadTexel(glow->ImageData, w, glow->PlatInfo->GraphicsFormat(), x, y) >> 24;
        };
        EXPECT_GT(alpha(w / 2, h / 2), 128u) << "flare texture " << i;
        for (const u32 y : {0u, h - 1})
            for (const u32 x : {0u, w - 1}) EXPECT_EQ(alpha(x, y), 0u) << "flare texture " << i << " at " << x << ", " << y;
        for (const auto& [x, y] : {std::pair{w / 2, 0u}, std::pair{0u, h / 2}})
            EXPECT_LT(alpha(x, y), 16u) << "flare texture " << i << " at " << x << ", " << y;
    }
    // Tyre marks darken the road they lie on and let it show through: without
    // their texture they would take the placeholder, drawn opaque black.
    if (const TextureInfo* skid = GetTextureInfo(bStringHash("SKID_ROAD"), 0, 0)) {
        EXPECT_EQ(skid->AlphaBlendType, 1) << "blended over the road";
        const u32 texel = GXHostReadTexel(skid->ImageData, u32(skid->Width), GX_TF_RGBA8, 0, 0);
        EXPECT_GT(texel >> 24, 64u) << std::hex << texel;
        EXPECT_LT(texel >> 24, 224u) << std::hex << texel;
        EXPECT_LT((texel >> 16) & 0xFF, 80u) << std::hex << texel;
    } else {
        ADD_FAILURE() << "SKID_ROAD";
    }
    // The garage's picking pass draws every wheel with its own texture: its
    // green reads as the wheels' region (the rims), where the placeholder
    // white would read as no car under the pointer.
    if (const TextureInfo* wheel = GetTextureInfo(bStringHash("CAR_PICKING_WHEEL"), 0, 0)) {
        const u32 texel = GXHostReadTexel(wheel->ImageData, u32(wheel->Width), GX_TF_RGBA8, 0, 0);
        EXPECT_EQ(ARGBToCarMaskID(((texel >> 8) & 0xFF) << 24), CARMASKID_WHEEL) << std::hex << texel;
        EXPECT_EQ(MaskIdToCarSlotId(CARMASKID_WHEEL), CARSLOTID_FRONT_WHEEL);
    } else {
        ADD_FAILURE() << "CAR_PICKING_WHEEL";
    }
    EXPECT_TRUE(CarTypeInfoArray[kestrel].Paintable);
    EXPECT_TRUE(CarTypeInfoArray[kestrel].Skinnable);
    EXPECT_EQ(CarPartDB.GetCarType(bStringHash("")), CARTYPE_NONE);  // the placeholders name no car

    RideInfo ride;  // the paint group's materials load with the bundle
    ride.FillWithPreset(FEHashUpper("KESTREL_CUSTOM"));
    ASSERT_EQ(ride.Type, kestrel);
    EXPECT_STREQ(ride.GetPart(CARSLOTID_BODY)->GetName(), "KESTREL_BODY_KIT01");
    EXPECT_EQ(ride.GetPart(CARSLOTID_SPOILER)->GetUpgradeLevel(), 1);
    EXPECT_STREQ(ride.GetPart(CARSLOTID_DAMAGE0_FRONT)->GetName(), "mkestrel8_KIT01_DAMAGE0_FRONT");
    EXPECT_STREQ(ride.GetPart(CARSLOTID_DAMAGE0_REARLEFT)->GetName(), "mkestrel8_KITW01_DAMAGE0_REARLEFT");
    EXPECT_STREQ(ride.GetPart(CARSLOTID_FRONT_WHEEL)->GetName(), "WHEEL_DEMO_SPOKE");
    // The body keeps the plain car-skin material, which the paint shop's
    // strokes need; the rims wear their custom paint.
    EXPECT_FALSE(ride.IsCustomPaintValid(0));
    EXPECT_TRUE(ride.IsCustomPaintValid(1));
    EXPECT_EQ(ride.GetNumVinylLayers(), 1);
    EXPECT_NEAR(ride.mKurvik.mRegionList[RegionRoofHeight].GetSculptZoneAmount(2), 0.3f, 1e-6f);
    EXPECT_NEAR(ride.mKurvik.mRegionList[RegionFrontBumper].GetSculptZoneAmount(0), 0.4f, 1e-6f);

    // The stock car: level-0 parts, the default base paint, no custom paint.
    RideInfo stock(kestrel, 0, 0, 0);
    stock.SetStockParts();
    EXPECT_STREQ(stock.GetPart(CARSLOTID_BODY)->GetName(), "KESTREL_BODY_KIT00");
    EXPECT_STREQ(stock.GetPart(CARSLOTID_BASE_PAINT)->GetName(), "KESTREL_PAINT_SILVER");
    EXPECT_STREQ(stock.GetPart(CARSLOTID_ATTACHMENT2)->GetName(), "PRESET_mkestrel8");
    EXPECT_FALSE(stock.IsCustomPaintValid(0));
    UnloadResourceFile(global);
    EXPECT_EQ(CarTypeInfoArray, nullptr);
    EXPECT_EQ(CarPartDB.NumPacks, 0);
}

// The car stable built from the disc's attributes and cars: the preset car,
// the preset skin and the shown stock car, which is the default car that a
// quick race starts with.
TEST_F(DemoDiscTest, TheStableOfTheDiscHoldsThePresetTheSkinAndTheDefaultCar)
{
    ASSERT_TRUE(sBuilt) << "the disc was not built";
    ResourceFile* global =
        LoadResourceFile("GLOBAL\\GLOBALB.BUN", RESOURCE_FILE_GLOBAL, 0, _kCategoryIndex_Asset, 128, 0, nullptr, nullptr);
    Wait(global);
    Attrib::Database* other = Attrib::Database::sThis;
    Attrib::Database::sThis = nullptr;
    Attrib::Vault* vault = InitializeSingleAttributeVault("GLOBAL\\ATTRIBUTES.BIN", "db");
    ASSERT_NE(vault, nullptr);
    {
        ScopedFEProfiles fe;
        FEPlayerCarDB& stable = *fe.Global().GetCarStable();
        const CarType kestrel = CarPartDB.GetCarType(bStringHash("MKESTREL8"));
        const FECarRecord* preset = stable.GetCarRecordByHandle(FEHashUpper("KESTREL_CUSTOM"));
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(preset->FilterBits, 0x000F0008u);
        EXPECT_TRUE(preset->CarIsUnlockedByDefault);
        EXPECT_EQ(stable.GetNumCars(0x000F0010u), 1) << "the skinned car";
        // A new profile's quick-race pick is handle 0: a race started without
        // the car screen needs a real car there, or it halts on "pCarRecord".
        const unsigned int pick = fe.Global().mQuickRaceSettings[DAL_EVENT_TYPE_CIRCUIT].SelectedCar[0];
        EXPECT_EQ(pick, 0u);
        const FECarRecord* first = stable.GetCarRecordByHandle(pick);
        ASSERT_NE(first, nullptr) << "no car has a new profile's quick-race handle";
        EXPECT_EQ(first->VehicleKey, Attrib::StringHash32("mkestrel8")) << "the skinned Kestrel";

        const FECarRecord* stock = stable.GetCarRecordByHandle(stable.GetDefaultCar());
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(stock->VehicleKey, Attrib::StringHash32("mkestrel8"));
        EXPECT_EQ(stock->FilterBits, 0x00040001u) << "a shown stock car of car type 2";
        EXPECT_EQ(stock->GetType(), kestrel);
        RideInfo ride;
        stable.BuildRideForPlayer(FEHashUpper("KESTREL_CUSTOM"), 0, &ride);
        EXPECT_EQ(ride.Type, kestrel);
        EXPECT_STREQ(ride.GetPart(CARSLOTID_BODY)->GetName(), "KESTREL_BODY_KIT01");
        EXPECT_EQ(ride.GetNumVinylLayers(), 1);
        stable.DeleteAllCars();
        stable.DeleteAllCustomizations();
    }
    VaultTest::UnloadVault("db", vault, true);
    Attrib::Database::sThis = other;
    UnloadResourceFile(global);
}

// The front end's sound names, paint-shop catalogue and palettes of the disc.
TEST_F(DemoDiscTest, TheFrontEndVaultHoldsTheMenuSoundsAndThePaintShopsPalettes)
{
    ASSERT_TRUE(sBuilt) << "the disc was not built";
    Attrib::Database* other = Attrib::Database::sThis;
    Attrib::Database::sThis = nullptr;
    Attrib::Vault* vault = InitializeSingleAttributeVault("GLOBAL\\ATTRIBUTES.BIN", "db");
    ASSERT_NE(vault, nullptr);
    Attrib::Vault* fe = InitializeSingleAttributeVault("GLOBAL\\FE_ATTRIB.BIN", "frontend");
    ASSERT_NE(fe, nullptr);
    EXPECT_EQ(AudioCmdTranslator::GetSoundInfo("FE_SELECT").soundId, 4);
    EXPECT_EQ(AudioCmdTranslator::GetSoundInfo("FE_LOCKED").soundId, -1) << "switched off";
    {
        FytIntegrationScope ui{"demo_fe_vault"};
        new CustomizationCmdTranslator;  // reads the catalogue as it is made
        EXPECT_EQ(CustomizationCmdTranslator::CatalogueCount(CustomizationCmdTranslator::kNumPalettesKey), 3);
        for (const char* name : {"plt_mkestrel8", "plt_custom00", "plt_custom01"})
            EXPECT_TRUE(Attrib::Gen::color_palette(Attrib::StringHash32(name), 0).IsValid()) << name;
        CustomizationCmdTranslator::mStaticDataFE.Change(static_cast<Attrib::Collection*>(nullptr));
        CustomizationCmdTranslator::mStaticDataColor.Change(static_cast<Attrib::Collection*>(nullptr));
    }
    VaultTest::UnloadVault("frontend", fe, false, false);
    VaultTest::UnloadVault("db", vault, true);
    Attrib::Database::sThis = other;
}

}  // namespace
