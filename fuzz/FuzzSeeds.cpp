// Writes the seed inputs of every fuzz target, made by the project's own
// writers: fuzzseeds OUTDIR writes OUTDIR/<target>/<n>.
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/BoundsPackWriter.h"
#include "lib/FytGeoWriter.h"
#include "lib/BundleWriter.h"
#include "lib/CarDataWriter.h"
#include "lib/VinylWriter.h"
#include "lib/ChunkWriter.h"
#include "lib/CollisionPackWriter.h"
#include "lib/CramletWriter.h"
#include "lib/CrossfadeTableWriter.h"
#include "lib/SampleFileWriter.h"
#include "lib/GranularEngineWriter.h"
#include "lib/GridIslandWriter.h"
#include "lib/EventSequenceWriter.h"
#include "lib/EventTriggerPackWriter.h"
#include "lib/LightMaterialWriter.h"
#include "lib/EmitterLibraryWriter.h"
#include "lib/LightFlareWriter.h"
#include "events/EventSysHash.h"
#include "lib/LZWriter.h"
#include "lib/MixMapWriter.h"
#include "lib/PatchFileWriter.h"
#include "lib/QumsBankWriter.h"
#include "lib/TrelImageWriter.h"
#include "lib/MusicMapWriter.h"
#include "lib/MusicStreamWriter.h"
#include "lib/ParameterMapWriter.h"
#include "lib/SceneryWriter.h"
#include "lib/SplineWriter.h"
#include "lib/SpliceBankWriter.h"
#include "lib/LegacySpliceWriter.h"
#include "lib/SunWriter.h"
#include "lib/TaggedGroupWriter.h"
#include "lib/VaultWriter.h"
#include "lib/VolumeTreeWriter.h"
#include "lib/WorldMapWriter.h"
#include "lib/WorldAnimWriter.h"
#include "lib/AnimSceneWriter.h"
#include "FuzzSupport.h"
#include "devlink/link/MoskCore.h"
#include "core/tagged/CarpResolver.h"
#include "physics/CollisionGeometry.h"
#include "anim/qxgl4/RawPoseChannel.h"
#include "lib/AnimBankWriter.h"
#include "lib/TexturePackWriter.h"
#include "lib/FngWriter.h"
#include "lib/FytFilterMovie.h"
#include "lib/FytMovieSource.h"
#include "core/hash/bStringHash.h"
#include "lib/SolidWriter.h"
#include "lib/SaveEntryFile.h"
#include "lib/GlyphFontWriter.h"
#include "lib/LanguageWriter.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "lib/SubtitleWriter.h"
#include "lib/Vp6MovieWriter.h"
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

fs::path gOut;

void Seed(const char* target, const Bytes& bytes)
{
    const fs::path dir = gOut / target;
    fs::create_directories(dir);
    int n = 0;
    while (fs::exists(dir / std::to_string(n))) ++n;
    ChunkWriter::WriteBytes((dir / std::to_string(n)).c_str(), bytes);
}

void SeedText(const char* target, const std::string& text) { Seed(target, Bytes(text.begin(), text.end())); }

// Small inputs the codecs treat differently: text, runs, noise.
std::vector<Bytes> CodecInputs()
{
    const std::string text = "the quick brown car passes the slow brown car on the quick road; the road bends. ";
    Bytes prose;
    for (int i = 0; i < 6; ++i) prose.insert(prose.end(), text.begin(), text.end());
    Bytes noise(300);
    unsigned x = 12345;
    for (unsigned char& b : noise) b = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 16);
    return {prose, Bytes(700, 0), noise, Bytes(1, 'a')};
}

void AppendWord(Bytes& b, unsigned v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void Codecs()
{
    for (const Bytes& in : CodecInputs()) {
        for (LZFormat f : {LZFormat::HUFF, LZFormat::COMP, LZFormat::COMPStored, LZFormat::RAWW, LZFormat::JDLZ})
            Seed("fuzz_lz", LZWriteContainer(f, in.data(), in.size()));
        for (unsigned level : {0u, 6u, 9u}) Seed("fuzz_cramlet", CramletWrite(in.data(), in.size(), level));
        const Bytes packed = LZWriteInPlace(in.data(), in.size());
        if (!packed.empty()) {
            Bytes seed;
            AppendWord(seed, static_cast<unsigned>(in.size()));
            seed.insert(seed.end(), packed.begin(), packed.end());
            Seed("fuzz_inplace", seed);
        }
    }
}

// A section with nested groups, indexed tags, sorted and unsorted records and
// collision instances whose tag references name a sibling record.
Bytes TaggedChunk()
{
    TaggedGroupWriter w(0x53656374);
    const int a = w.AddGroup(TaggedGroupWriter::kRoot, 0x41414141);
    const int b = w.AddGroup(TaggedGroupWriter::kRoot, 0x69780003, true);
    w.AddGroup(a, 0x43434343);
    const unsigned values[4] = {1, 2, 3, 4};
    w.AddData(TaggedGroupWriter::kRoot, 0x76616c73, values, sizeof(values), 4);
    unsigned char instance[CARP::kCollisionInstanceSize] = {};
    const unsigned ref = 0x76616c73;
    std::memcpy(instance + CARP::kCollisionInstanceTagRefOffset, &ref, 4);
    w.AddData(b, 0x63690001, instance, sizeof(instance), 1, true);
    w.AddData(b, 0x76616c73, values, 8, 2);
    w.SetAllocated(a, true);
    w.SetSorted(b, true, false);
    ChunkWriter cw;
    TaggedGroupWriter::WriteCarpSection(cw, 0x00034110u, 1, w.Build());
    return cw.GetBuffer();
}

void Splines(ChunkWriter& cw)
{
    SplineWriter s;
    const std::vector<bVector3> points = {bVector3(0, 0, 0), bVector3(10, 0, 0), bVector3(10, 10, 0),
                                          bVector3(0, 10, 5)};
    s.AddSpline(0x1001, QUICKSPLINE_LOOP, 0.0f, 4.0f, points, 4);
    s.AddSpline(0x1002, QUICKSPLINE_LINE, 0.0f, 3.0f, points, 0, 6);
    s.AddSpline(0x1003, QUICKSPLINE_EXTRAPOLATED, -1.0f, 5.0f, {points[0], points[1]});
    s.WritePack(cw);
}

VolumeTreeWriter Tree()
{
    VolumeTreeWriter w;
    w.AddNode(-1, 0, 0, 0, 10, 10, 10);
    w.AddNode(0, -5, 0, 0, 5, 10, 10);
    w.AddNode(0, 0, 0, 0, 4, 10, 10);
    w.AddNode(1, -7.5f, 0, 0, 2.5f, 10, 10);
    return w;
}

// Two engines using every record kind, one file alone and both in a container.
void EventSequences()
{
    auto h = [](const char* text) { return EventSys::ConstHash32(text); };
    EventSequenceWriter w;
    const uint32_t list = w.AddEventList(h("l"), {{EventSys::ConstHash32("EFireEventTag"), {h("ping"), 0, 0}}});
    const uint32_t action = w.AddAction(h("act"), 1.0f, {{h("ping"), list}, {h("start"), list}}, {{0.0f, list}, {0.5f, list}});
    const uint32_t loop = w.AddAction(h("loop"), 0.5f, {}, {{0.25f, list}});
    const uint32_t filter = w.AddFilter({{0, h("stimulus"), 0, 1, {}}, {0xbf50744eu, h("time"), 1, 1, {}}},
                                        EventSequenceWriter::CompileExpression("time >= 0 ? stimulus : 'none'"));
    const uint32_t a = w.AddState(filter, loop, 3, {{h("go"), h("b"), action}, {h("create"), h("a"), action}});
    const uint32_t b = w.AddState(0, 0, 0, {{h("back"), h("a"), action}});
    const uint32_t system = w.AddSystem(h("a"), h("a"), {{h("a"), a}, {h("b"), b}});
    w.AddEngine("fuzzy", {{h("main"), system}, {h("side"), system}});
    w.AddEngine("fuzzier", {{h("main"), system}}, 10205);
    w.AddStrings({"fuzzy", "go", "back"});
    w.AddSectionSizes(0);
    ChunkWriter single;
    w.WriteChunk(single);
    Seed("fuzz_eventseq", single.GetBuffer());
    ChunkWriter container;
    EventSequenceWriter::WriteContainer(container, {&w});
    Seed("fuzz_eventseq", container.GetBuffer());
}

void Loaders()
{
    EventSequences();
    Seed("fuzz_tagged", TaggedChunk());
    ChunkWriter splines;
    Splines(splines);
    Seed("fuzz_spline", splines.GetBuffer());
    for (bool reversed : {false, true}) {
        Bytes seed = {static_cast<unsigned char>(reversed)};
        const Bytes tree = Tree().Build(reversed);
        seed.insert(seed.end(), tree.begin(), tree.end());
        Seed("fuzz_volume", seed);
    }
    for (bool reversed : {false, true}) {
        BundleWriter bundle(reversed);
        bundle.AddPaddingChunk(128);
        Splines(bundle);
        bundle.AddChunk(0x00017006u, "cube", 4);
        bundle.BeginChunk(0x80034000u);
        bundle.AddChunk(0, nullptr, 0);
        bundle.EndChunk();
        Seed("fuzz_bundle", bundle.GetBundle(false));
        Seed("fuzz_bundle", bundle.GetBundle(true, LZFormat::JDLZ));
    }
    VaultWriter::VaultBuilder db("db");
    db.AddDatabase();
    db.AddClass("engine");
    db.AddClass("system");
    db.AddCollection("engine", "base")->SetFloat("IDLE", 850.0f);
    db.AddCollection("engine", "v8", "base")->SetFloat("MAX_RPM", 8000.0f);
    Seed("fuzz_vault", VaultWriter::BuildVaultPack({&db}));
}

// Bounds packs: a car (box root with a cloud, sphere, box and skipped
// children sharing a cloud) and a prop, then two packs holding one name.
void Bounds()
{
    using namespace CollisionGeometry;
    BoundsPackWriter w;
    w.BeginCollection(UCrc32("car"));
    const int shared = w.AddPointCloud({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
    const int small = w.AddPointCloud({{0.1f, 0.2f, 0.3f, 0}, {1, 0, 0, 0}});
    BoundsPackWriter::Node root;
    root.name = UCrc32("body");
    root.flags = kBounds_Box | kBounds_CollideWorld | kBounds_CollideObjects | kBounds_PointCloud;
    root.position = {0, 0.5f, 1.0f};
    root.orientation = {0, 0.70710677f, 0, 0.70710677f};
    root.halfDimensions = {1, 0.5f, 2};
    root.cloud = small;
    const int body = w.AddNode(-1, root);
    BoundsPackWriter::Node child;
    child.name = UCrc32("wheel");
    child.flags = kBounds_Sphere | kBounds_CollideWorld;
    child.halfDimensions = {0.35f, 0, 0};
    const int wheel = w.AddNode(body, child);
    child.name = UCrc32("bumper");
    child.flags = kBounds_Box | kBounds_CollideObjects | kBounds_PointCloud;
    child.halfDimensions = {1, 0.2f, 0.1f};
    child.cloud = shared;
    w.AddNode(body, child);
    child.name = UCrc32("hub");
    child.flags = kBounds_Box | kBounds_CollideWorld | kBounds_IgnoreChild;
    child.cloud = -1;
    w.AddNode(wheel, child);
    w.BeginCollection(UCrc32("cone"));
    root.name = UCrc32("cone");
    root.flags = kBounds_Sphere | kBounds_CollideObjects;
    root.cloud = -1;
    w.AddNode(-1, root);
    ChunkWriter one;
    w.WritePack(one);
    Seed("fuzz_bounds", one.GetBuffer());
    ChunkWriter two;
    w.WritePack(two);
    w.WritePack(two);
    Seed("fuzz_bounds", two.GetBuffer());
}

// The scenery of a region: overrides, a mirrorable group, a hierarchy, and
// a section with every table; then a 'Z' section and a damaged copy.
void Scenery()
{
    ChunkWriter region;
    SceneryWriter::WriteOverrideInfos(region, {{101, 0, 0}, {101, 1, 0x10}});
    SceneryWriter::WriteGroups(region, {{"FLIP", 5, {0, 1}, true, true, true}});
    SceneryWriter::WriteHeirarchies(region, {{0xAAu, {{UCrc32(1u), 0x31, nullptr, 0, 0, 1, 1},
                                                      {UCrc32(2u), 0x32, nullptr, 0, 0, 0, 0}}}});
    SceneryWriter::Section section{101,
                                   {SceneryWriter::MakeInfo("BOX", {0, 0x11, 0, 0}, 2.0f),
                                    SceneryWriter::MakeInfo("PROP", {0x21, 0x22, 0x21, 0}, 1.0f)}};
    section.infos[1].mHeirarchyNameHash = 0xAA;
    section.instances = {SceneryWriter::MakeInstance(0, 1, 2, 3, 0x20000), SceneryWriter::MakeInstance(1, 4, 5, 6)};
    SceneryTreeNode root{};
    root.NumChildren = 3;
    root.ChildCodes[0] = 0;
    root.ChildCodes[1] = 1;
    root.ChildCodes[2] = -1;
    SceneryTreeNode leaf{};
    section.tree = {root, leaf};
    section.boxes = {{{0, 0, 0, 1}, {5, 5, 5, 0}}};
    section.assignments = {{0, 0}, {1, 1}};
    section.precullers.resize(1);
    section.lightMaps = {0x71, 0x72};
    SceneryWriter::WriteSection(region, section);
    section.number = 2601;
    SceneryWriter::WriteSection(region, section);
    region.BeginChunk(0x80034115u);  // the lighting: accepted, not used
    region.EndChunk();
    Seed("fuzz_scenery", region.GetBuffer());
}

// A 4 x 4 grid of 10 m cells with one island listing a flat instance, a
// barrier wall and a box in every cell.
void CollisionWorld()
{
    WorldMapWriter map;
    map.SetGrid(0.0f, 0.0f, 10.0f, 4, 4);
    map.islands = {WGridIsland{7, 0, 0, 4, 4}};
    CollisionPackWriter pack;
    pack.section = 1;
    CollisionPackWriter::Article flat;
    flat.number = 3;
    flat.strips = {CollisionPackWriter::FlatSquare(20.0f)};
    flat.barriers = {{{-20, 0, -20}, {20, 2, -20}, 0, 0x10}};
    flat.surfaces = {"asphalt"};
    pack.articles = {flat};
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v3 = {20.0f, 0.0f, 20.0f, 1.0f};
    pack.instances = {CollisionPackWriter::MakeInstance(3, m, {20, 1, 20}, 29.0f, 7)};
    pack.objects = {CollisionPackWriter::MakeObject({1, 1, 1}, m)};
    GridIslandWriter island;
    island.section = 7;
    for (unsigned int row = 0; row < 4; ++row)
        for (unsigned int col = 0; col < 4; ++col) {
            GridIslandWriter::Node& n = island.AddNode(row, col, 4);
            n.lists[WGrid_kInstance] = {0x00010000};
            n.lists[WGrid_kObject] = {0x00010000, 0x8000};
            n.lists[WGrid_kRoadSegment] = {row * 4 + col};
        }
    ChunkWriter w;
    map.WriteChunk(w);
    pack.WriteChunk(w);
    island.WriteChunk(w);
    Seed("fuzz_collision", w.GetBuffer());
}

// Two sections' packs, one with a tree whose leaves share triggers and one
// without a tree, each alone and both in one stream.
void TriggerPacks()
{
    EventTriggerPackWriter a;
    a.section = 3;
    a.triggers = {{0x1234, TRIGGER_EVENT_SOUND, 5, 0, 10.0f, 0.0f, 0.0f, 2.0f},
                  {0x5678, TRIGGER_EVENT_ACTIVATE_TRAIN, 6, 1, -10.0f, 0.0f, 0.0f, 3.0f},
                  {0x9abc, TRIGGER_EVENT_INITIATE_PURSUIT, 7, 3, 0.0f, 5.0f, 0.0f, 4.0f}};
    const int root = a.tree.AddNode(-1, 0, 0, 0, 100, 100, 100);
    a.tree.SetLeafItems(a.tree.AddNode(root, -25, 0, 0, 25, 50, 50), {1, 2});
    a.tree.SetLeafItems(a.tree.AddNode(root, 25, 0, 0, 25, 50, 50), {0, 2});
    EventTriggerPackWriter b;
    b.section = 1;
    b.triggers = {{0x1111, TRIGGER_EVENT_START_SIREN, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f}};
    b.withTree = false;
    ChunkWriter both;
    for (const EventTriggerPackWriter* w : {&a, &b}) {
        ChunkWriter one;
        w->WriteContainer(one);
        Seed("fuzz_triggerpack", one.GetBuffer());
        w->WriteContainer(both);
    }
    Seed("fuzz_triggerpack", both.GetBuffer());
}

// Light materials (the default and a windshield) and a section's lights
// under a tree, each alone and all in one stream.
void Lights()
{
    LightPackWriter pack;
    pack.section = 2;
    pack.lights = {MakePointLight("LAMP_A", 1, 2, 3, 10, 0xFFEEDDFFu, 2),
                   MakePointLight("LAMP_B", 20, 2, 3, 10, 0xFFEEDDFFu, 2)};
    const int root = pack.tree.AddNode(-1, 10, 2, 3, 20, 10, 10);
    pack.tree.SetLeafItems(pack.tree.AddNode(root, 1, 2, 3, 10, 10, 10), {0});
    pack.tree.SetLeafItems(pack.tree.AddNode(root, 20, 2, 3, 10, 10, 10), {0, 1});
    ChunkWriter materials, lights, all;
    WriteLightMaterialChunk(materials, "DEFAULT", DefaultLightMaterialValues());
    WriteLightMaterialChunk(materials, "WINDSHIELD", DefaultLightMaterialValues());
    pack.WriteContainer(lights);
    WriteLightMaterialChunk(all, "DEFAULT", DefaultLightMaterialValues());
    pack.WriteContainer(all);
    Seed("fuzz_lights", materials.GetBuffer());
    Seed("fuzz_lights", lights.GetBuffer());
    Seed("fuzz_lights", all.GetBuffer());
}

// Texture packs with their image data inside, ahead and missing, plain and
// palettised textures; streamed packs, one entry compressed.
TextureSource SeedTexture(const char* name, u32 format, int w, int h)
{
    TextureSource t;
    t.Name = name;
    t.Width = w;
    t.Height = h;
    t.Format = format;
    t.Image.assign(static_cast<size_t>(w * h * (format == GX_TF_RGBA8 ? 4 : 1)), 0x5A);
    if (format == GX_TF_C8) t.Palette.assign(512, 0x11);
    return t;
}

void TexturePacks()
{
    const std::vector<TextureSource> textures = {SeedTexture("DEFAULTALPHA", GX_TF_RGBA8, 8, 8),
                                                 SeedTexture("WHITE", GX_TF_RGBA8, 4, 4),
                                                 SeedTexture("SIGN", GX_TF_C8, 8, 4)};
    for (TextureDataPlace place : {TextureDataPlace::Inside, TextureDataPlace::Before, TextureDataPlace::None}) {
        TexturePackWriter pack("SEED");
        for (const TextureSource& t : textures) pack.Add(t);
        ChunkWriter out;
        pack.Write(out, place);
        Seed("fuzz_texturepack", out.GetBuffer());
    }
    Seed("fuzz_streampack", WriteStreamingTexturePack("SEED.BIN", textures, {"SIGN"}));
    Seed("fuzz_streampack", WriteStreamingTexturePack("SEED.BIN", {textures[1]}));
}

// Solid lists: boxes, a morphed base with its target, a dome, a solid with
// smoothing records; and the same as one streamed entry after its header.
void Solids()
{
    SolidListWriter list;
    SolidSource base = MakeMorphStripSolid("SEED_BASE", {1, 0, 0, -1, 0, 0});
    base.MorphTargets.assign(11, bStringHash("SEED_TARGET"));
    base.MorphTargets[0] = bStringHash("SEED_BASE");
    ePositionMarker marker = {};
    marker.NameHash = bStringHash("SEED_MARKER");
    base.Markers.push_back(marker);
    SolidSource box = MakeBoxSolid("SEED_BOX", 1, 2, 3, "WHITE");
    box.WithNormalSmoother = true;
    box.SmoothVertices = {{3, 0, 127, 0, 0}, {9, 1, 0, 127, 0}};
    box.SmoothVerticesPlat = {{3, 1, 0}, {9, 3, 4}};
    box.Plat.Strips[0].Flags = 1;
    list.Solids = {base, MakeMorphStripSolid("SEED_TARGET", {2, 0, 0, 0, 1, 0}), box,
                   MakeDomeSolid("SEED_SKY", 50, 2, 4, "SKY")};
    ChunkWriter lists;
    list.Write(lists);
    Seed("fuzz_solids", lists.GetBuffer());
    ChunkWriter streamed;
    list.WriteHeaderChunks(streamed, nullptr);
    WriteSolidChunk(streamed, box);
    Seed("fuzz_solids", streamed.GetBuffer());
}

// Both times of day with flare layers of every texture and blend, and a
// table holding one old record besides.
void Suns()
{
    SunWriter w;
    w.suns = {SunWriter::MakeSun("MIDDAY", 100.0f, 400.0f, 50.0f), SunWriter::MakeSun("SUNSET", 500.0f, 30.0f, -80.0f)};
    for (SunChunkInfo& sun : w.suns)
        for (int i = 0; i < SunChunkInfo::kNumLayers; ++i) {
            SunLayer& l = sun.SunLayers[i];
            l.Texture = i % 5;
            l.AlphaType = i % 2;
            l.IntensityScale = 0.5f + static_cast<float>(i);
            l.Size = 10.0f * static_cast<float>(i + 1);
            l.Angle = 30 * i;
            l.SweepAngleAmount = 0.25f;
        }
    ChunkWriter two;
    w.WriteChunk(two);
    Seed("fuzz_sun", two.GetBuffer());
    w.suns.push_back(SunWriter::MakeSun("MIDDAY", 1.0f, 1.0f, 1.0f));
    w.suns.back().Version = 1;
    ChunkWriter three;
    w.WriteChunk(three);
    Seed("fuzz_sun", three.GetBuffer());
}

// The demo disc's car data, and a small car with a preset, a vinyl and the
// alignment database.
void CarData()
{
    ChunkWriter demo;
    if (CarDataWriter::AddDemoCars(demo, ZYL_DEMO_DATA_DIR)) Seed("fuzz_cardata", demo.GetBuffer());
    ChunkWriter small;
    std::vector<CarTypeInfo> types = {CarDataWriter::MakeCarType("X", "xmodel", CarType(0), CAR_USAGE_TYPE_RACING)};
    while (types.size() < NUM_CARTYPES)
        types.push_back(CarDataWriter::MakeCarType("", "", CarType(types.size()), CAR_USAGE_TYPE_RACING));
    CarDataWriter::AddCarTypeTable(small, types);
    CarDataWriter::AddSlotTypes(small, CarDataWriter::DefaultSlotTypes(0), {});
    CarDataWriter::PartPack pack;
    using A = CarDataWriter::Attribute;
    pack.AddPart("X", {A::Text("NAME_OFFSET", "BODY"), A::Hash("PART_NAME_BASE_HASH", "BODY"),
                       A::UInt("PARTID_UPGRADE_GROUP", CarDataWriter::PartIdUpgradeGroup(23, 0, 0)),
                       A::Int("LOD_NAME_PREFIX_SELECTOR", 0), A::Text("LOD_CHARACTERS_OFFSET", "AB"),
                       A::TextPair("LOD_BASE_NAME", "X", "BODY"), A::Int("MAX_LOD", 1), A::Int("MORPHTARGET_NUM", 2)});
    pack.AddPart("X", {A::Int("PART_NAME_SELECTOR", 0), A::TextPair("PART_NAME_OFFSETS", "HOOD", "")});
    std::vector<std::string> names(60);
    names[0] = "X_HOOD_A";
    pack.AddTemplatedModelTable(names);
    pack.Write(small);
    PresetCar preset;
    std::memset(static_cast<void*>(&preset), 0, sizeof(preset));
    std::strcpy(preset.CarTypeName, "X");
    std::strcpy(preset.PresetName, "X_PRESET");
    preset.PartNameHashes[23] = static_cast<int>(bStringHash("BODY"));
    preset.VinylLayers[0].vinylPartNameHash = bStringHash("BODY");
    preset.KurvikPoseValues[0][1] = 50;
    CarDataWriter::AddPresetCars(small, {preset});
    VinylWriter::PathSetSource set;
    set.paths = {{0, 1}};
    set.vectors = {{0, 0}, {100, 100}, {200, 200}, {65534, 65534}};
    set.hasFill = true;
    VinylWriter::VinylSource vinyl;
    vinyl.pathSets = {set};
    VinylWriter::AddVinyl(small, vinyl);
    VinylWriter::AlignmentSource db;
    db.cars = {1, 2};
    db.numPoints = 1;
    db.points.assign(2, bVector2(0.5f, 0.5f));
    db.vinyls = {{3, 1, 2, 3, 4}};
    VinylWriter::AddCarAlignmentDB(small, db);
    Seed("fuzz_cardata", small.GetBuffer());
}

// Layers named as the target's accessors: an 8-bit tree split once, a
// 16-bit tree split twice, and a layer of one leaf.
void ParameterMaps()
{
    auto layer = [](const char* name, float size) {
        ParameterMapWriter::Layer l;
        l.name = name;
        l.right = l.bottom = size;
        l.fieldTypes = {PARAMETER_FIELD_FLOAT, PARAMETER_FIELD_INT, PARAMETER_FIELD_FLOAT};
        l.fieldOffsets = {0, 4, 8};
        l.setSize = 12;
        for (int i = 0; i < 4; ++i)
            ParameterMapWriter::AddSet(l, {static_cast<float>(i), static_cast<float>(10 * i), 0.5f * static_cast<float>(i)});
        return l;
    };
    ParameterMapWriter::Layer test = layer("Test", 100.0f);
    test.quad8 = {{1, 2, 3, 4}, {0, 1, 0, 0}, {0, 2, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 0}};
    ParameterMapWriter::Layer bloom = layer("Bloom", 400.0f);
    bloom.quad16 = {{1, 2, 3, 4}, {5, 6, 7, 8}, {0, 2, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 0},
                    {0, 1, 0, 0}, {0, 2, 0, 0}, {0, 3, 0, 0}, {0, 1, 0, 0}};
    ParameterMapWriter::Layer wide = layer("Wide", 10.0f);
    wide.quad8 = {{0, 3, 0, 0}};
    ParameterMapWriter maps;
    maps.layers = {test, bloom, wide};
    ChunkWriter all;
    maps.WriteChunk(all);
    Seed("fuzz_parametermaps", all.GetBuffer());
    maps.layers = {wide};
    ChunkWriter one;
    maps.WriteChunk(one);
    maps.WriteChunk(one);
    Seed("fuzz_parametermaps", one.GetBuffer());
}

void Texts()
{
    SeedText("fuzz_script", "// a comment\nNAME: \"two words\" 12 0x1f -3 yes no\nVECTOR: 1.5, -2, 3e2\n"
                            "SHORT: 70000 CHAR: -200 BIG: 123456789012345 TEXT: \"a \"\"quoted\"\" word\"\n");
    SeedText("fuzz_script", "start: 1\nINCLUDESCRIPT: A.TXT\nend: 9\nINCLUDESCRIPT: LOOP.TXT\n");
    SeedText("fuzz_script", "INCLUDESCRIPT: ../etc/passwd\nINCLUDESCRIPT: /abs\nx: y\r\nz:\n");
    SeedText("fuzz_credits", "#Heading\r\n~CREDITS_KEY\r\nA line^and its second\r\n\r\n");
    SeedText("fuzz_credits", "no break at the end\nlone feeds\r\n#\r\n~\r\n" + std::string(90, 'x') + "\r\n");
    SeedText("fuzz_inputscript", "# demo\n5  pad1 buttons=START stick=72,0\n"
                                 "10 remote0 ext=nunchuk buttons=A stick=0,1\n20 remote0 ext=nunchuk\n"
                                 "30 kbd0 tap=F3 press=LShift\n31 kbd0 release=LShift\n40 remote0 absent\n");
    SeedText("fuzz_inputscript", "1 remote1 ext=mpls+classic cbuttons=A|ZL lstick=0.5,-1 triggers=0.2,1 "
                                 "mprate=1,2,3 mpdir=1,0,0,0,1,0,0,0,1 acc=0,-1,0 pointer=0.1,0.2 dist=2\n"
                                 "2 pad3 substick=-60,10 analog=1,255 buttons=0x0c00\n3 kbd2 attach repeat=0x62\n"
                                 "4 remote2 ext=mpls+nunchuk ncacc=0,0,1 horizon=1,0 buttons=HOME|MINUS\n");
}

// A skeleton and a bank of every record type the runtime evaluates.
void AnimBanks()
{
    using namespace QxGL4Anim;
    BoneData bone = {};
    bone.mS[0] = bone.mS[1] = bone.mS[2] = 1;
    bone.mQ[3] = 1;
    bone.mParentIdx = -1;
    AnimBankWriter writer;
    BoneData child = bone;
    child.mParentIdx = 0;
    child.mLeftRightIdx = 1;
    writer.AddSkeleton("Body", 1, {bone, child}, {1, 1});
    const uint32_t pose = writer.AddRawPose(1, {{RawPoseChannel::kQuatF4, RawPoseChannel::kTranF3}, {RawPoseChannel::kEulF3}},
                                            10, std::vector<float>(30, 0.5f));
    const uint32_t linear = writer.AddRawLinear(1, {0, 3}, {1, 2, 3, 4});
    const uint32_t clip = writer.AddCompound(1, 3, 30, {pose, linear});
    const uint32_t face = writer.AddPoseAnim(1, 0, {0, 1}, {0, 4});
    writer.AddBank("Bank", {{"pose", pose}, {"linear", linear}, {"clip", clip}, {"face", face}});
    Seed("fuzz_animbank", writer.Finish());

    // A bank of every compressed channel, two bones each.
    AnimBankWriter channels;
    std::vector<float> quats, floats;
    for (int k = 0; k < 6; ++k)
        for (int b = 0; b < 2; ++b) {
            const float angle = 0.2f * k + b;
            quats.insert(quats.end(), {std::sin(angle / 2), 0, 0, std::cos(angle / 2)});
            floats.insert(floats.end(), {angle, 2 * angle, -angle});
        }
    const std::vector<uint16_t> rotations = {4, 16}, translations = {8, 20}, times = {2, 4, 5, 8, 9};
    const std::vector<AnimBankWriter::TrelKind> kinds = {{1, 0x1234, {{-4, 3}, {10, 5}}}, {2, 0x5678, {}}};
    const uint32_t f3 = channels.AddStatelessF3(1, 30, times, translations, floats, {32}, {1, 2, 3});
    const std::vector<std::pair<std::string, uint32_t>> records = {
        {"deltalerp", channels.AddDeltaChannel(AnimTypeId::ANIM_DELTALERP, 1, 4, {8, 9, 10, 20, 21, 22}, 6, floats)},
        {"deltaquat", channels.AddDeltaChannel(AnimTypeId::ANIM_DELTAQUAT, 1, 8, rotations, 8, quats)},
        {"keylerp", channels.AddDeltaChannel(AnimTypeId::ANIM_KEYLERP, 1, 16, {8, 9, 10, 20, 21, 22}, 6, floats, times)},
        {"keyquat", channels.AddDeltaChannel(AnimTypeId::ANIM_KEYQUAT, 1, 8, rotations, 8, quats, times)},
        {"f1", channels.AddDeltaFloat(1, 1, 2, {8, 20}, {}, std::vector<float>(floats.begin(), floats.begin() + 12), {30}, {5})},
        {"f3", channels.AddDeltaFloat(3, 1, 2, translations, times, floats)},
        {"q", channels.AddDeltaQuat(false, 1, 2, {0, 1}, {}, quats, {2}, {0, 0, 0, 1})},
        {"qfast", channels.AddDeltaQuat(true, 1, 1, {0, 1}, times, quats)},
        {"singleq", channels.AddDeltaSingleQ(1, 2, {{0, 0, 0.1f, 0.2f}, {1, 2, 0.3f, 0}}, {},
                                             std::vector<float>(quats.begin(), quats.begin() + 24))},
        {"statelessq", channels.AddStatelessQ(1, 30, times, {0, 1}, quats, {2}, {0, 0, 0, 1}, f3)},
        {"state", channels.AddRawState(1, 10, {{1, 1, 0}, {1, 1, 1}, {2, 1, 2}, {4, 2, 4}}, {{0, {1, 2, 3, 400}}, {4, {3, 0, 9, 7}}})},
        {"events", channels.AddRawEvents(1, {{0, 1, 2, 3}, {1, 4, 0, 0}})},
        {"trel", channels.AddTrelEvents(1, channels.AddTrelDictionary(kinds), kinds, {{0, 1, {-2, 20}}, {1, 3, {}}})},
        {"phase", channels.AddPhase(1, 9, 0, 0x12, {8}, {-180, -90, 0, 90, 180, 0})},
    };
    channels.AddBank("Channels", records);
    Seed("fuzz_animbank", channels.Finish());
}

// Music maps: a two-track graph through entry, repeat, random and event
// nodes and a router, with events that branch, wait, fade, loop and post.
void MusicMaps()
{
    using namespace Path;
    MusicMapWriter w;
    w.tracks.resize(2);
    w.tracks[1].startingsample = 2;
    w.samples = {{0, 2000}, {100, 2000}, {200, 1000}, {260, 500}};
    w.namedvars = {{"loop", 0}, {"mood", 2}};
    auto node = [](int index, int track, std::vector<MusicMapWriter::Branch> branches) {
        MusicMapWriter::Node n;
        n.index = index;
        n.trackID = track;
        n.partID = track == 0 ? 0 : 6;
        n.branches = std::move(branches);
        return n;
    };
    w.nodes = {node(0, 0, {{0, 63, 1}, {64, 127, 3}}), node(1, 0, {{0, 127, 2}}), node(2, 0, {{0, 127, 3}}),
               node(-1, 0, {{1, 3, 1}, {0, 0, 4}}), node(-2, 0, {{0, 63, 1}, {64, 127, 5}}), node(-3, 0, {{0, 127, 1}}),
               node(0, 1, {{0, 127, 7}}), node(3, 1, {{0, 127, 7}})};
    w.nodes[3].repeat = 3;
    w.nodes[5].sendevent = 2;
    w.nodes[6].synch = 1;
    w.nodes[7].playbeats = true;
    w.nodes[1].routerID = 1;
    w.routers = {{{{2, 3}}}};
    auto act = [](int type, std::map<std::string, int> f, int left = PATH_VALUE_INTEGER, int right = PATH_VALUE_INTEGER,
                  int assess = 0, int comparison = 0) {
        return MusicMapWriter::MakeAction(type, std::move(f), left, right, assess, comparison, 0x01000003);
    };
    MusicMapWriter::Event start{1, 0, 0, false, false, {}};
    start.actions = {act(PATHACT_BRANCHTO, {{"node", 0}, {"ofsection", -1}}), act(PATHACT_FADE, {{"tovol", 90}, {"id", 1}, {"ms", 400}})};
    MusicMapWriter::Event loop{2, 3000, 3, false, false, {}};
    loop.actions = {act(PATHACT_CONDITION, {{"value", 0}, {"compareValue", 4}}, PATH_VALUE_VARIABLE, PATH_VALUE_INTEGER, 0, 4),
                    act(PATHACT_CALC, {{"value", 0}, {"op", 1}, {"by", 1}}, PATH_VALUE_VARIABLE),
                    act(PATHACT_WAITBEAT, {{"every", 1}, {"note", 2}}),
                    act(PATHACT_CONDITION, {}, 0, 0, 4),
                    act(PATHACT_WAITTIME, {{"millisecs", 22}}, 0, PATH_VALUE_SPECIAL),
                    act(PATHACT_EVENT, {{"eventid", 3}})};
    MusicMapWriter::Event other{3, 500, -2, false, false, {}};
    other.actions = {act(PATHACT_CONDITION, {{"value", 18}, {"compareValue", 100}}, PATH_VALUE_SPECIAL, PATH_VALUE_INTEGER, 1, 3),
                     act(PATHACT_PAUSE, {{"when", 100}, {"on", 1}}),
                     act(PATHACT_CONDITION, {}, 0, 0, 3),
                     act(PATHACT_SETVALUE, {{"towhat", 5}, {"setwhat", 1}}, PATH_VALUE_SPECIAL),
                     act(PATHACT_CONDITION, {}, 0, 0, 4),
                     act(PATHACT_CALC, {{"value", 1}, {"op", 5}, {"by", 0}}, PATH_VALUE_VARIABLE),
                     act(PATHACT_PITCHFADE, {{"tovol", 8192}, {"id", 2}, {"ms", 300}}),
                     act(PATHACT_LOADBANK, {{"subbanknum", 1}})};
    w.events = {start, loop, other};
    Seed("fuzz_musicmap", w.Write());
    w.events.resize(1);
    w.routers.clear();
    w.nodes[1].routerID = 0;
    Seed("fuzz_musicmap", w.Write());
}

// Mix maps with every kind of element, naming other states' copies.
// Music streams: heads of one and of three samples, the second cut short.
void MusicStreams()
{
    std::vector<SampleFileSource> sources(3);
    for (size_t i = 0; i < sources.size(); ++i) sources[i].samples.assign(400 + 300 * i, 0.125f);
    const MusicStream three = WriteMusicStream(sources);
    Seed("fuzz_musicstream", three.bytes);
    Seed("fuzz_musicstream", Bytes(three.bytes.begin(), three.bytes.begin() + 40));
    sources.resize(1);
    Seed("fuzz_musicstream", WriteMusicStream(sources).bytes);
}

void MixMaps()
{
    using namespace Morvex;
    MixMapWriter w;
    MixMapWriter::State main;
    main.index = eMM_MAIN;
    MixMapWriter::MixControl c;
    c.input = MakeDMixObjectID(DMIXID_SFXCTL, eMM_MAIN, 0, 3);
    c.curve = 8;
    c.swing = -1200;
    c.scales = {MakeDMixObjectID(DMIXID_SFXOBJ, eMM_COLLISION, 0, 2)};
    main.mixControls.push_back(c);
    MixMapWriter::Control3D d;
    d.controller = MakeDMixObjectID(DMIXID_SFXCTL, eMM_MAIN, 3, 0);
    d.cameras.resize(2);
    d.cameras[1].camera = 1;
    for (MixMapWriter::CameraEntry& e : d.cameras)
        for (int k = 0; k < 4; ++k) {
            e.minDistance[k] = 10 * k;
            e.maxDistance[k] = 100 + 10 * k;
            e.dopplerVelocity = 340;
        }
    main.controls3D.push_back(d);
    MixMapWriter::Event e;
    e.envelope = 3;
    e.gated = true;
    e.trigger = MakeDMixObjectID(DMIXID_SFXOBJ, eMM_MAIN, 4, 1);
    e.attack = 2;
    e.decay = 0;
    e.release = 5;
    e.sustainLevel = 20000;
    e.scales = {MakeDMixElementID(DMIXID_MIXCTL, eMM_MAIN, 0)};
    main.events.push_back(e);
    MixMapWriter::SubChannel sub;
    sub.inputs = {MakeDMixElementID(DMIXID_MIXCTL, eMM_MAIN, 0), MakeDMixElementID(DMIXID_EVTCTL, eMM_MAIN, 0),
                  MakeDMixChannelID(true, eMM_PICKUP, 0)};
    main.subChannels.push_back(sub);
    for (int type = 0; type < 5; ++type) {
        MixMapWriter::MasterChannel m;
        m.object = MakeDMixObjectID(DMIXID_SFXOBJ, eMM_MAIN, 1 + type / 3, 0);
        m.inputs = {MakeDMixElementID(DMIXID_3DMIXCTL, eMM_MAIN, 0), MakeDMixChannelID(true, eMM_MAIN, 0)};
        m.presetType = type;
        m.presets.resize(2);
        m.presets[0].input3D = 0;
        m.presets[1].slot = 1 + type;
        m.presets[1].azimuth = true;
        main.masterChannels.push_back(m);
    }
    w.states.push_back(main);
    MixMapWriter::State pickup;
    pickup.index = eMM_PICKUP;
    MixMapWriter::SubChannel own;
    own.inputs = {MakeDMixObjectID(DMIXID_SFXOBJ, eMM_PICKUP, 0, 5)};
    pickup.subChannels.push_back(own);
    w.states.push_back(pickup);
    Seed("fuzz_mixmap", w.Write());
    MixMapWriter small;
    MixMapWriter::State volume;
    volume.index = eMM_MAIN;
    volume.masterChannels.push_back(main.masterChannels[0]);
    volume.masterChannels[0].inputs = {};
    small.states.push_back(volume);
    Seed("fuzz_mixmap", small.Write());
}

// Packaged screens: an image, a string, a list and a group with scripts,
// responses and buttons; and a screen that borrows from a library named as itself.
void Screens()
{
    fng::Package p;
    p.name = "Seed";
    p.resources = {{1, "a.tpl"}};
    fng::Object group;
    group.type = FE_Group;
    group.flags = FF_Button | FF_MouseObject;
    fng::Object image;
    image.parent = fng::DefaultGuid(0);
    image.resource = 0;
    image.data = fng::WordsOf(FEImageData());
    fng::Script init;
    init.length = 40;
    fng::Track position = fng::FieldTrack(FETrack_Position, PT_Vector3, FEVector3(1.0f, 2.0f, 3.0f));
    position.interpType = FEInterp_Linear;
    position.keys.push_back({40, fng::WordsOf(FEVector3(4.0f, 5.0f, 6.0f))});
    init.tracks = {position};
    init.events = {{0x1234u, 0xFFFFFFFFu, 10}};
    image.scripts = {init};
    image.responses = {{0x1234u, {{FERC_PushPackage, 0, 0, "Other.fng"}, {FERC_SendMessage, 0x55u, 2, ""}}}};
    fng::Object text;
    text.type = FE_String;
    text.text = u"Seed";
    text.label = "SEED";
    fng::Object list;
    list.type = FE_List;
    list.columns = 2;
    list.rows = 1;
    list.cells = {fng::Cell{}, fng::Cell{}};
    list.cells[0].type = FE_String;
    list.cells[0].text = u"x";
    p.objects = {group, image, text, list};
    p.responses = {{0x1234u, {{FERC_PopPackage, 0, 0, ""}}}};
    Seed("fuzz_fng", fng::WritePackage(p));

    fng::Package self;
    self.name = "Self";
    self.libraries = {"Self.fng"};
    fng::Object ref;
    ref.flags = FF_ReferenceObject;
    self.objects = {ref};
    self.libraryRefs = {{fng::DefaultGuid(0), "Self.fng", fng::DefaultGuid(0)}};
    Seed("fuzz_fng", fng::WritePackage(self));

    // Package chunks: a plain one, and compressed ones in two container formats.
    Bytes plain = {0};
    const Bytes packageBytes = fng::WritePackage(p);
    plain.insert(plain.end(), packageBytes.begin(), packageBytes.end());
    Seed("fuzz_fepackage", plain);
    for (LZFormat f : {LZFormat::HUFF, LZFormat::JDLZ}) {
        Bytes packed = {1};
        AppendWord(packed, 0x12345678u);
        const Bytes container = LZWriteContainer(f, packageBytes.data(), packageBytes.size());
        packed.insert(packed.end(), container.begin(), container.end());
        Seed("fuzz_fepackage", packed);
    }
}

}  // namespace

// UI movie pairs: the image's size, the image, then the constant file.
void SeedFytMovie(const FytSourceMovie& movie)
{
    FytMovieImages images;
    std::string error;
    if (!FytWriteMovie(movie, &images, &error)) {
        std::fprintf(stderr, "fuzzseeds: ui movie: %s\n", error.c_str());
        return;
    }
    const auto n = static_cast<uint32_t>(images.image.size());
    Bytes seed(reinterpret_cast<const unsigned char*>(&n), reinterpret_cast<const unsigned char*>(&n) + 4);
    seed.insert(seed.end(), images.image.begin(), images.image.end());
    seed.insert(seed.end(), images.constFile.begin(), images.constFile.end());
    Seed("fuzz_fytmovie", seed);
}

void FytMovies()
{
    SeedFytMovie(FytFilterMovieSource());
#ifdef ZYL_DEMO_DATA_DIR
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/frontend/ui/main.json");
    std::stringstream text;
    text << file.rdbuf();
    FytSourceMovie demo;
    std::vector<FytGeoSourceShape> demoShapes;
    std::string error;
    if (FytReadMovieSource(text.str(), &demo, &demoShapes, &error)) {
        SeedFytMovie(demo);
        Seed("fuzz_fytgeo", FytWriteGeo(demoShapes));
    }
#endif
    // Shape files: every element type, a shape id given twice, an empty shape.
    {
        FytGeoSourceElement line, solid, clapped, wrapped, none;
        line.renderType = eFytRenderType_Line;
        line.vertices = {0, 0, 10, 10, -5, 3, 7, -2};
        solid.vertices = FytGeoRectTriangles(-4, -4, 20, 12);
        clapped.renderType = eFytRenderType_TextureClapped;
        clapped.vertices = FytGeoRectTriangles(0, 0, 32, 32);
        clapped.id = 12;
        clapped.matrix = {2, 0, 0, 2, 1, 1};
        wrapped = clapped;
        wrapped.renderType = eFytRenderType_TextureWrapped;
        none.renderType = eFytRenderType_None;
        Seed("fuzz_fytgeo", FytWriteGeo({{1, {line, solid, clapped}}, {2, {wrapped, none}}, {1, {solid}}, {7, {}}}));
    }
    // Every kind the runtime relocates, an import and a clip's event actions.
    FytSourceMovie all;
    all.characters.resize(11);
    all.characters[1].type = FytCharacterType_Shape;
    all.characters[1].flags = 3;
    all.characters[2].type = FytCharacterType_Font;
    all.characters[2].glyphs = {1, 1};
    all.characters[3].type = FytCharacterType_Text;
    all.characters[3].fontId = 2;
    all.characters[3].initialText = "hi";
    all.characters[4].type = FytCharacterType_Sound;
    all.characters[5].type = FytCharacterType_Morph;
    all.characters[5].start = 1;
    all.characters[5].end = 1;
    all.characters[6].type = FytCharacterType_StaticText;
    all.characters[6].textRecords.push_back({2, {{1, 1, 1, 1}, {0, 0, 0, 0}}, 0, 0, 1, {{0, 5}, {1, 6}}});
    all.characters[7].type = FytCharacterType_Bitmap;
    all.characters[8].type = FytCharacterType_Button;
    all.characters[8].hitVertices = {0, 0, 1, 0, 1, 1};
    all.characters[8].hitTriangles = {0, 1, 2};
    all.characters[8].records.push_back({FytCharacterButtonRecordState_Up, 1, 1});
    all.characters[8].conditions.push_back({8, "Push \"x\", r:1, d:0, 0.0\nDefineDictionary \"a\"\nTrace"});
    all.characters[8].sounds = std::array<int32_t, 4>{0, 4, 0, 0};
    all.characters[9].type = FytCharacterType_Sprite;
    FytSourceControl place;
    place.type = FytControlType_PlaceObject3;
    place.depth = 1;
    place.characterId = 8;
    place.name = "b";
    place.events.emplace();
    place.events->push_back({1, 0, "With w\nPush 1\nw:\nTry 0x07, 1, null, t, c, f\nt:\nc:\nf:"});
    FytSourceControl label;
    label.type = FytControlType_FrameLabel;
    label.label = "start";
    FytSourceControl init;
    init.type = FytControlType_DoInitAction;
    init.spriteId = 9;
    init.code = "DefineFunction2 \"f\", 2, 0, (1: \"a\"), e\nReturn\ne:\nDefineFunction \"g\", (\"p\"), e2\ne2:";
    all.characters[9].frames = {FytSourceFrame{{label, place}}};
    all.frames = {FytSourceFrame{{init}}};
    all.imports = {{"lib", "thing", 10}};
    all.exports = {{"clip", 9}, {"snd", 4}};
    SeedFytMovie(all);
}

// What the developer tool sends: the handshake's answers, procedure calls
// with argument lists, file information and data, and the reboot switches.
void DevLinkPackets()
{
    using Mosk::Util;
    auto word = [](Bytes& out, unsigned int v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto text = [&](Bytes& out, const char* t) {
        word(out, static_cast<unsigned int>(std::strlen(t) + 1));
        out.insert(out.end(), t, t + std::strlen(t) + 1);
    };
    auto id = [](const char* name, const char* major, const char* minor) {
        return Util::CalculateHash(minor, Util::CalculateHash(major, Util::CalculateHash(name, 0)));
    };
    auto message = [&](Bytes& out, unsigned int plugin, int command, const Bytes& payload) {
        word(out, static_cast<unsigned int>(payload.size()));
        word(out, plugin);
        word(out, static_cast<unsigned int>(command));
        out.insert(out.end(), payload.begin(), payload.end());
    };
    auto packet = [](const Bytes& messages) {
        Bytes p(8, 0);
        const unsigned int total = static_cast<unsigned int>(messages.size() + 12);
        for (int i = 0; i < 4; ++i) p.push_back(static_cast<unsigned char>(total >> (24 - 8 * i)));
        p.insert(p.end(), messages.begin(), messages.end());
        return p;
    };
    const unsigned int admin = id("CoreAdmin", "2", "0"), rpc = id("RPC", "2", "0");
    const unsigned int files = id("FileIO", "2", "0"), reboot = id("Reboot", "2", "0");

    Bytes handshake, enable = {}, ready = {1};
    word(enable, rpc);
    enable.push_back(1);
    word(ready, 1000);
    word(ready, 5);
    message(handshake, admin, 1, ready);
    message(handshake, admin, 0, enable);
    message(handshake, admin, 2, {});
    Seed("fuzz_devlink_packet", packet(handshake));

    Bytes calls, sync, async;
    word(sync, 1);  // the first procedure
    word(sync, 77);
    word(sync, 3);
    sync.push_back(3);
    text(sync, "hello");
    sync.push_back(7);
    word(sync, 12);
    sync.push_back(1);
    sync.push_back(1);
    message(calls, rpc, 0, sync);
    word(async, 2);
    word(async, 78);
    word(async, 1);
    word(async, 1);
    async.push_back(4);
    word(async, 0x3F800000u);
    message(calls, rpc, 1, async);
    Seed("fuzz_devlink_packet", packet(calls));

    Bytes file, info = {1}, data = {0};
    word(info, 1);
    word(info, 5000);
    word(info, 200);
    message(file, files, 1, info);
    data.insert(data.end(), 40, 'd');
    message(file, files, 0, data);
    message(file, reboot, 2, {1});
    message(file, reboot, 1, {0});
    Bytes two = packet(file);
    const Bytes more = packet(calls);
    two.insert(two.end(), more.begin(), more.end());
    Seed("fuzz_devlink_packet", two);
}

// A library section, a section that instances it, the demo track's trees,
// and the animation directory with scene data.
void AnimData()
{
    ChunkWriter library;
    std::vector<WorldAnimWriter::Tree> shared = WorldAnimWriter::DemoTrees(2450, bVector3(0, 0, 0));
    WorldAnimWriter::AddSection(library, 2450, shared);
    std::vector<WorldAnimWriter::Tree> own = WorldAnimWriter::DemoTrees(2350, bVector3(5, 5, 0));
    WorldAnimWriter::Node instance = own[0].nodes[0];
    instance.record.properties_and_flags = kWorldAnimNode_LibraryInstance;
    instance.record.loda_hash = shared[0].nodes[0].record.MeshNameHash;
    own.push_back(WorldAnimWriter::Tree{{instance}});
    WorldAnimWriter::Node keyed = own[0].nodes[0];
    keyed.record.mNumKeys = 3;
    keyed.record.properties_and_flags = kWorldAnimNode_Looped | kWorldAnimNode_PingPong;
    keyed.keys.assign(3, keyed.record.instance_matrix);
    own.push_back(WorldAnimWriter::Tree{{keyed}});
    WorldAnimWriter::AddSection(library, 2350, own);
    Seed("fuzz_animdata", library.GetBuffer());
    ChunkWriter plain;
    WorldAnimWriter::AddSection(plain, 2350, WorldAnimWriter::DemoTrees(2350, bVector3(1, 2, 3)));
    Seed("fuzz_animdata", plain.GetBuffer());

    // The directory with a moment, and two scenes.
    AnimSceneWriter scenes;
    scenes.AddScene({"IntroDemo", {"NIS_Shared_0.BUN"}, {"NIS_IntroDemo_0.BUN"}, 1});
    scenes.AddScene({"Pump", {"NIS_Shared_0.BUN"}, {"MOM_Pump_0.BUN"}, 4});
    scenes.AddMoment("Pump", 5);
    ChunkWriter directory;
    scenes.WriteDirectory(directory);
    AnimSceneWriter::WriteScenes(directory,
                                 {AnimSceneWriter::MakeScene("IntroDemo", 1, 60, true),
                                  AnimSceneWriter::MakeScene("Pump", 4, 90, false)},
                                 {"The cars roll onto the grid", ""});
    Seed("fuzz_animdata", directory.GetBuffer());
}

// Profiles entries as fuzz_save_entry takes them (header part, then body
// part): the car stable's own image with text lines, and a record no
// savable owns before them.
void SaveEntries()
{
    FEPlayerCarDB* stable = new FEPlayerCarDB();
    std::vector<char> image(stable->GetSizeOfSaveData());
    stable->IBinaryMemcardSavable::SaveToBuffer(image.data(), image.data() + image.size());
    const unsigned int bodyRoom = stable->GetSizeOfSaveData() + stable->mVinylSavable.GetSizeOfSaveData() + 16 + 4096;
    delete stable;
    for (int variant = 0; variant < 2; ++variant) {
        writer::SaveEntry entry;
        entry.header.mCarStableVersion = 7;  // the versions fuzz_save_entry's manager holds
        entry.header.mRaceDBVersion = 9;
        entry.bodySize = bodyRoom;
        if (variant == 1) entry.records.push_back({bStringHash("Unknown"), std::vector<char>(40, 'u')});
        entry.records.push_back({bStringHash("CarStable"), std::vector<char>(image.begin() + 16, image.end())});
        entry.lines.push_back({bStringHash("First"), "\t1\t2"});
        entry.lines.push_back({bStringHash("Second"), "\t-3"});
        const std::vector<char> header = writer::BuildSaveHeader(entry);
        const std::vector<char> body = writer::BuildSaveBody(entry);
        Bytes seed(header.begin(), header.end());
        seed.insert(seed.end(), body.begin(), body.end());
        Seed("fuzz_save_entry", seed);
    }
}

// Sample files: PCM in both formats, a looped stream, Speex mono and stereo.
void SampleFiles()
{
    using namespace qv::audio::core;
    struct Kind {
        uint8_t flags, version, codec, channels, playType;
        int32_t loopStart;
    };
    for (const Kind& k : {Kind{0, 0, SNDPLAYER_CODEC_SIGN16BIG_INT, 1, PLAYTYPE_RAM, -1},
                          Kind{1, 1, SNDPLAYER_CODEC_SIGN16BIG_INT, 2, PLAYTYPE_STREAM, 300},
                          Kind{0, 0, SNDPLAYER_CODEC_QXSPEEX, 1, PLAYTYPE_RAM, -1},
                          Kind{2, 0, SNDPLAYER_CODEC_QXSPEEX, 2, PLAYTYPE_RAM, -1}}) {
        SampleFileSource s;
        s.version = k.version;
        s.codec = k.codec;
        s.numChannels = k.channels;
        s.playType = k.playType;
        s.loopStart = k.loopStart;
        s.samplesPerChunk = 256;
        for (int i = 0; i < 1000 * k.channels; ++i) s.samples.push_back(float((i * 37) % 200 - 100) / 128.0f);
        const SampleFile f = WriteSampleFile(s);
        Bytes seed(1, k.flags);
        const std::vector<uint8_t>& part = f.stream.empty() ? f.ram : f.stream;
        seed.insert(seed.end(), part.begin(), part.end());
        Seed("fuzz_samplefile", seed);
    }
}

// Emitter libraries: a fixed one, one always present and one with triggers.
void EmitterLibraries()
{
    EmitterLibraryWriter libraries;
    libraries.Add("street_steam", 5, 10.0f, 20.0f, 0.0f);
    libraries.Add("fountain", kAlwaysPresentSection, 0.0f, 0.0f, 0.0f);
    libraries.Add("puddle_splash", 5, 40.0f, 0.0f, 0.0f);
    libraries.AddTrigger(40.0f, 0.0f, 0.0f, 5.0f, 0xFFFF, 3.0f);
    libraries.AddTrigger(44.0f, 0.0f, 0.0f, 5.0f, 0x8000, 3.0f);
    ChunkWriter writer;
    libraries.WriteChunk(writer);
    Seed("fuzz_emitters", writer.GetBuffer());
}

// A section's flare pack of lamps, and one of another version.
void LightFlares()
{
    LightFlareWriter pack;
    pack.section = 3;
    pack.Add(15, 0.0f, 0.0f, 6.0f);
    pack.Add(15, 30.0f, 0.0f, 6.0f, 0.0f, 0.0f, -1.0f, 0x4, 0xFFEECCFFu);
    pack.Add(21, 60.0f, 0.0f, 6.0f);
    ChunkWriter writer, other;
    pack.WriteContainer(writer);
    pack.version = 2;
    pack.WriteContainer(other);
    Seed("fuzz_flares", writer.GetBuffer());
    Seed("fuzz_flares", other.GetBuffer());
}

// The demo font, a small font with 12-byte records and kerning, and
// language files with a character table of one-byte codes and of pages.
void FontsAndLanguages()
{
    ChunkWriter demo;
    const Bytes font = GlyphFontWriter::FontChunkPayload(GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR));
    demo.AddChunk(kFontChunkId, font.data(), font.size());
    Seed("fuzz_fonts", demo.GetBuffer());
    GlyphFontWriter::FontSource narrow{"narrow_GERMAN", "T", 16, {}, true};
    for (unsigned short c : {10, 32, 65, 86, 300}) narrow.glyphs.push_back({c, 8, 16, 0, 0, 0, 0, 8, {{65, -2}}});
    ChunkWriter small;
    const Bytes narrowFont = GlyphFontWriter::FontChunkPayload(narrow);
    small.AddChunk(kFontChunkId, narrowFont.data(), narrowFont.size());
    Seed("fuzz_fonts", small.GetBuffer());

    std::u16string many;
    for (char16_t c = 0x3041; c < 0x3041 + 200; ++c) many.push_back(c);
    const std::vector<LanguageWriter::Label> labels = {
        {1, u"Plain"}, {0x881F8EFAu, u"Défaut"}, {5, many}, {9, u""}};
    const WideCharHistogram table = LanguageWriter::BuildHistogram({u"Plain", u"Défaut", many});
    Seed("fuzz_languages", LanguageWriter::LanguageFile("Global", labels, table, true));
    Seed("fuzz_languages", LanguageWriter::LanguageFile("Frontend", {{2, u"ab"}}, WideCharHistogram{}, false));
}

// Sound-system images of the ten projects, and patch files with a voice
// chain and snapshots.
// Movies: frames, drops, sound and unknown chunks, a skip's key frame, a non-VP6 header.
void Vp6Movies()
{
    writer::Vp6MovieWriter movie;
    movie.Header(16, 16, 30, 1);
    movie.KeyFrame({1, 2, 3});
    for (unsigned char i = 0; i < 24; ++i) movie.Frame({i, 7});
    movie.DroppedFrame();
    movie.Sound({9, 9});
    movie.Chunk("ABCD", {1});
    movie.KeyFrame({4});
    movie.Frame({5});
    Seed("fuzz_vp6", movie.Bytes());
    writer::Vp6MovieWriter other;
    other.Header(16, 16, 30, 1, "mpeg");
    other.KeyFrame({1});
    Seed("fuzz_vp6", other.Bytes());
}

// Subtitles: ended, open at the end, and cut inside a record.
void Subtitles()
{
    const std::vector<SubtitleWriter::KeyFrame> keyFrames = {{0.0f, 0x001A20BAu}, {0.5f, 0x12345678u}, {0.5f, 7u}, {3.0f, 9u}};
    Seed("fuzz_subtitles", SubtitleWriter::SubtitleFile(keyFrames));
    std::vector<unsigned char> open = SubtitleWriter::SubtitleFile(keyFrames, false);
    Seed("fuzz_subtitles", open);
    open.resize(open.size() - 3);
    Seed("fuzz_subtitles", open);
}

// Short sweeps behind their control word (RPM in half RPMs, shuffle width):
// one at the output rate, one at another rate with a wide shuffle.
void GranularEngines()
{
    struct Kind {
        float minRpm, maxRpm;
        int32_t cycles, segments, rate;
        uint32_t controls;
    };
    for (const Kind& k : {Kind{1000.0f, 10000.0f, 24, 4, 32000, 2u << 16 | 8000},
                          Kind{800.0f, 3000.0f, 12, 3, 22050, 40u << 16 | 39000}}) {
        GranularSweep sweep;
        sweep.minRpm = k.minRpm;
        sweep.maxRpm = k.maxRpm;
        sweep.cycles = k.cycles;
        sweep.segments = k.segments;
        sweep.sampleRate = k.rate;
        const std::vector<uint8_t> image = WriteGranularEngine(sweep).bytes;
        Bytes seed(4);
        std::memcpy(seed.data(), &k.controls, 4);
        seed.insert(seed.end(), image.begin(), image.end());
        Seed("fuzz_granular", seed);
    }
}

void SoundControl()
{
    for (uint32_t i = 0; i < Trel::gNumControlProjects; ++i)
        Seed("fuzz_trelimage", TrelImageWriter::FromProject(Trel::gControlProjects[i].name).Write());
    const char* patch = R"({"name": "Seed",
        "parameters": [{"name": "Sel", "type": "string32", "value": "A"}, {"name": "Fade", "type": "float", "value": 1},
                       {"name": "Mute", "type": "int"}, {"name": "In", "type": "float", "value": 0.5},
                       {"name": "Out", "type": "float"}, {"name": "Gain", "type": "float"}, {"name": "D", "type": "double"}],
        "controllers": [
          {"kind": "ACV0", "name": "V", "priorityUpdate": 2, "mute": "Mute", "muteInput": "In", "muteOutput": "Out",
           "plugIns": [{"guid": "Sin0", "outputChannels": 2}, {"guid": "Sen0", "outputChannels": 255}],
           "connectors": [{"name": "BUS", "locality": 1, "plugIn": 1}],
           "priority": {"name": "In"}, "inputs": [{"name": "Gain", "plugIn": 1}]},
          {"kind": "Sna0", "selector": "Sel",
           "snapshots": [{"name": "A", "fadeTime": "Fade", "parameters": [{"input": "In", "output": "Gain", "fadeIn": 1}]},
                         {"name": "B", "parameters": [{"input": "D", "output": "D", "type": "double", "fadeIn": 2},
                                                      {"input": "Sel", "output": "Sel", "type": "string32", "fadeIn": 4}]}]}]})";
    Seed("fuzz_patchfile", PatchFileWriter::FromJson(patch).Write());
    PatchFileWriter empty;
    empty.name = "Empty";
    Seed("fuzz_patchfile", empty.Write());
    // A module bank: a class destructor firing the destroy component, and a player of one sample.
    const char* bank = R"({"modules": [{"class": "Engine", "components": [
        {"type": 0, "state": [{"zero": 20}], "routings": [[-1, 32]]},
        {"type": 4, "state": [{"zero": 16}]},
        {"type": 27, "state": [{"zero": 15}, {"u8": 1}, {"zero": 4}, {"i32": 0}, {"i32": 1}, {"zero": 8}],
         "data": [{"at": 4, "block": 0}]}]}],
      "blocks": [{"group": [{"sample": 0, "priority": 100}]}],
      "samples": [{"channels": 1, "samples": [0.1, 0.2, 0.3, 0.4]}]})";
    Seed("fuzz_qumsbank", WriteQumsBank(QumsBankSourceFromJson(bank)));
}

// A splice bank with a shuffle cluster and a splice cluster, and the older
// splice chunks.
void Splices()
{
    SpliceBankSource bank;
    bank.name = "fuzz";
    bank.samples.push_back({SpliceAdpcmSample(std::vector<float>(256, 0.5f)), {}});
    for (int i = 0; i < 2; ++i) {
        SpliceBankSource::Splice s;
        s.data = DefaultSpliceData();
        auto ref = DefaultSpliceSampleRef(0, uint8_t(5 + i));
        s.clusters.push_back({zyl::Audio::Splicer::kRandomization_Shuffle, {ref, ref, ref}});
        ref.Offset = 0.02f;
        s.clusters.push_back({0, {ref}});
        bank.splices.push_back(s);
    }
    zyl::Audio::Splicer::SPLICE_SpliceClusters cluster{};
    cluster.NumberOfSplices = 2;
    cluster.SpliceIndicies[1] = 1;
    cluster.RandomizationType = zyl::Audio::Splicer::kRandomization_Shuffle;
    bank.spliceClusters.push_back(cluster);
    Seed("fuzz_splicebank", WriteSpliceBank(bank));
    LegacySpliceSource legacy;
    legacy.refs.resize(3);
    Seed("fuzz_legacysplice", WriteLegacySplices({legacy, legacy}));
}

// Crossfade tables: an engine's windows over RPM scaled by load and
// throttle, with a control track; and a table of one window and nothing else.
void CrossfadeTables()
{
    using W = CrossfadeTableWriter;
    W w;
    w.groups = {{0, {{800.0f, 9000.0f, 2500.0f}, {0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 1.0f}}}};
    W::XFadePair pair;
    pair.a = {1, 9, 0, 1, 0.0f, 1.0f, 0.0f, 1.0f};
    pair.b = {2, 0, 0, 2, 0.0f, 1.0f, 0.0f, 1.0f};
    pair.fadeIn = true;
    pair.scale = {{{0, 0}, {0, 1}}};
    w.xfades = {pair};
    W::Track t;
    t.xfades = {1, 2};
    t.assets = {W::Window(0, 1000.0f, 1000.0f, 4000.0f, 1000.0f), W::Window(1, 4000.0f, 1000.0f, 7000.0f, 1000.0f)};
    w.tracks = {t};
    W::ControlTrack c;
    c.slot = 1;
    c.points = {{0, 0.0f, 1.0f}, {0, 1.0f, 2.0f}};
    w.controls = {c};
    GranularSweep sweep;
    sweep.cycles = 4;
    sweep.segments = 2;
    const std::vector<uint8_t> granular = WriteGranularEngine(sweep).bytes;
    w.outputs = {{TMIX::kOutSlk, 0.0f, Bytes(granular.begin(), granular.end())}, {TMIX::kOutSnr, 3000.0f, Bytes(32, 2)}};
    Seed("fuzz_crossfade", w.Write());
    W one;
    one.groups = {{0, {{1000.0f, 10000.0f, 3000.0f}}}};
    W::Track only;
    only.assets = {W::Window(0, 900.0f, 100.0f, 10000.0f, 100.0f)};
    one.tracks = {only};
    one.outputs = {{TMIX::kOutSlk, 0.0f, Bytes(granular.begin(), granular.end())}};
    Seed("fuzz_crossfade", one.Write());
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzseeds OUTDIR\n");
        return 2;
    }
    FuzzInit();  // also brings in the sanitizer settings of the targets
    gOut = argv[1];
    Codecs();
    Loaders();
    Bounds();
    Scenery();
    CollisionWorld();
    TriggerPacks();
    Lights();
    TexturePacks();
    Solids();
    Suns();
    ParameterMaps();
    Texts();
    AnimBanks();
    MixMaps();
    MusicMaps();
    MusicStreams();
    Screens();
    FytMovies();
    DevLinkPackets();
    AnimData();
    CarData();
    SaveEntries();
    SampleFiles();
    GranularEngines();
    EmitterLibraries();
    LightFlares();
    FontsAndLanguages();
    SoundControl();
    Splices();
    Vp6Movies();
    Subtitles();
    CrossfadeTables();
    return 0;
}
