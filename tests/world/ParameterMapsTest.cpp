// Parameter maps: quad look-ups, binding by name across region loads, blending
// by distance, the bloom intensity, and damaged layers left out.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "camera/Camera.h"
#include "database/DALManager.h"
#include "render/BackEndGlobals.h"
#include "render/View.h"
#include "tools/lib/ChunkWriter.h"
#include "tools/lib/ParameterMapWriter.h"
#include "world/ParameterMaps.h"
#include "world/TrackParameters.h"
#include "world/WorldChunkLoaders.h"

namespace {

// A first child of 0 marks a leaf, and the second slot then carries the set number. Quad 0 is the
// root and cannot be a child, which leaves 0 free for this.
ParameterMapQuad8 Leaf8(int set) { return {0, static_cast<unsigned char>(set), 0, 0}; }
ParameterMapQuad16 Leaf16(int set) { return {0, static_cast<unsigned short>(set), 0, 0}; }

// The rectangle (0, 0)-(100, 100) split once: x < 50 and y < 50 set 1, x < 50
// and y >= 50 set 2, x >= 50 and y < 50 set 3, the rest set 0. Field 0 is a
// float (the set number), field 1 an integer.
ParameterMapWriter::Layer MakeLayer(const char* name, float scale = 1.0f)
{
    ParameterMapWriter::Layer l;
    l.name = name;
    l.left = 0.0f, l.top = 0.0f, l.right = 100.0f, l.bottom = 100.0f;
    l.fieldTypes = {PARAMETER_FIELD_FLOAT, PARAMETER_FIELD_INT};
    l.fieldOffsets = {0, 4};
    l.setSize = 8;
    // The scale touches the float field alone, so two layers of one name can be told apart by it:
    // set 1 reads 1.0 at scale 1 and 100.0 at scale 100. Set 0 holds zeros and so reads the same
    // as no data.
    ParameterMapWriter::AddSet(l, {0.0f * scale, 0.0f});
    ParameterMapWriter::AddSet(l, {1.0f * scale, 10.0f});
    ParameterMapWriter::AddSet(l, {2.0f * scale, 13.0f});
    ParameterMapWriter::AddSet(l, {3.0f * scale, 30.0f});
    // The root's children go through y first, then x: low x low y, low x high y, high x low y,
    // high x high y. So (10, 50) takes the second child, quad 2, and with it set 2.
    l.quad8 = {{1, 2, 3, 4}, Leaf8(1), Leaf8(2), Leaf8(3), Leaf8(0)};
    return l;
}

struct ParameterMapsTest : ::testing::Test {
    // Growing the outer vector moves the inner ones but leaves their bytes in place, so chunks
    // from an earlier Load stay valid through later ones.
    std::vector<std::vector<unsigned char>> loaded;  // the data stays where it was loaded

    // The corrupt function edits the written bytes before the loader sees them. The loader must
    // return 1 for damaged maps too: it accepts the chunk and leaves out what it cannot use.
    bChunk* Load(const ParameterMapWriter& maps, const std::function<void(bChunk*)>& corrupt = nullptr)
    {
        ChunkWriter writer;
        maps.WriteChunk(writer);
        loaded.push_back(writer.GetBuffer());
        auto* chunk = reinterpret_cast<bChunk*>(loaded.back().data());
        if (corrupt) corrupt(chunk);
        EXPECT_EQ(LoaderParameterMaps(chunk), 1);
        return chunk;
    }
    static void Unload()
    {
        bChunk c = {};
        c.ID = kParameterMapsChunk;
        EXPECT_EQ(UnloaderParameterMaps(&c), 1);
    }
    // This also runs after tests that have already unloaded, so unloading with nothing loaded must
    // still return 1. The body runs before the members are destroyed, so the layers are let go
    // while their bytes in loaded still exist.
    ~ParameterMapsTest() override { Unload(); }
    // The part of the first layer with that ID.
    static bChunk* Part(bChunk* maps, unsigned int id)
    {
        bChunk* layer = maps->GetFirstChunk();
        for (bChunk* s = layer->GetFirstChunk(); s != layer->GetLastChunk(); s = s->GetNext())
            if (s->GetID() == id) return s;
        return nullptr;
    }
};

// Areas built into a tree: a strip and a square off the middle lines, the
// first area winning where they overlap, set 0 elsewhere.
TEST_F(ParameterMapsTest, AreasBuiltIntoATreeReadTheirSetsInsideAndSetZeroAround)
{
    ParameterMapWriter maps;
    maps.layers = {MakeLayer("Areas")};
    // With the 8-bit tree from MakeLayer still there, the accessor would read that one and not the
    // areas in the 16-bit tree.
    maps.layers[0].quad8.clear();
    ParameterMapWriter::BuildAreas(maps.layers[0], {{30.3f, 40.0f, 70.7f, 45.0f, 1}, {60.0f, 41.0f, 90.0f, 90.0f, 2}}, 9);
    ASSERT_LT(maps.layers[0].quad16.size(), 65536u);
    Load(maps);
    ParameterAccessor a("Areas");
    ASSERT_NE(a.Layer, nullptr);
    ASSERT_EQ(a.Layer->QuadData8, nullptr);
    // Many points sit close to a border: (65, 43) lies in both areas and takes the first, (71, 42)
    // is just past the strip's end at 70.7 and falls to the square, and x 59 and 61 straddle the
    // square's left side at 60.
    const struct {
        float x, y;
        int set;
    } cases[] = {
        {31, 42, 1}, {70, 44.5f, 1}, {65, 43, 1}, {30, 42, 0}, {71, 42, 2}, {50, 39.5f, 0}, {50, 45.5f, 0},
        {89, 89, 2}, {61, 60, 2},    {59, 60, 0}, {91, 60, 0}, {10, 10, 0}, {-1, 42, 0},
    };
    for (const auto& c : cases) {
        a.CaptureData(c.x, c.y);
        EXPECT_EQ(a.GetDataFloat(0), static_cast<float>(c.set)) << c.x << "," << c.y;
    }
}

TEST_F(ParameterMapsTest, QuadLookUpsSplitAtTheMiddleAndKeepTheEdgesInside)
{
    ParameterMapWriter maps;
    maps.layers = {MakeLayer("Test")};
    Load(maps);
    ParameterAccessor a("Test");
    ASSERT_NE(a.Layer, nullptr);
    // A coordinate of exactly 50 goes to the upper half, and 100 still counts as inside: (0, 100)
    // gives set 2 and (100, 0) set 3. Points outside are not clamped to the nearest quad, or
    // (-0.1, 10) would give set 1 and (10, 100.1) set 2.
    const struct {
        float x, y;
        int set;
    } cases[] = {
        {10, 10, 1}, {49.9f, 49.9f, 1}, {10, 50, 2}, {50, 10, 3}, {50, 50, 0}, {0, 0, 1}, {100, 100, 0},
        {0, 100, 2}, {100, 0, 3},       {-0.1f, 10, 0}, {10, 100.1f, 0}, {101, 50, 0},
    };
    for (const auto& c : cases) {
        a.CaptureData(c.x, c.y);
        EXPECT_EQ(a.GetDataFloat(0), static_cast<float>(c.set)) << c.x << "," << c.y;
        EXPECT_EQ(a.Layer->GetParameterSetIndexFromQuadData8(c.x, c.y), c.set) << c.x << "," << c.y;
    }
    a.CaptureData(10, 50);
    EXPECT_EQ(a.GetDataInt(1), 13);
    EXPECT_EQ(a.GetDataInt(7), 0);  // a field the layer does not have
    // Sets lie back to back, 8 bytes apiece, with the integer 4 bytes in, so field 1 of set 2
    // starts at byte 20.
    EXPECT_EQ(a.Layer->GetFieldPointer(2, 1), a.Layer->ParameterData + 2 * 8 + 4);
    EXPECT_EQ(a.Layer->GetFieldPointer(4, 0), nullptr);
    EXPECT_EQ(a.Layer->GetFieldType(1), PARAMETER_FIELD_INT);
    // An unknown field answers -1 because 0 is the real offset of field 0.
    EXPECT_EQ(a.Layer->GetFieldOffset(2), -1);
}

TEST_F(ParameterMapsTest, TheEightBitTreeWinsAndTheSixteenBitOneServesAlone)
{
    ParameterMapWriter maps;
    ParameterMapWriter::Layer both = MakeLayer("Both");
    // The two trees disagree at (10, 10), set 1 in the 8-bit one and set 3 in this one, so the
    // value read tells which was walked.
    both.quad16 = {{1, 2, 3, 4}, Leaf16(3), Leaf16(3), Leaf16(3), Leaf16(3)};
    ParameterMapWriter::Layer wide = MakeLayer("Wide");
    wide.quad8.clear();
    wide.quad16 = {{1, 2, 3, 4}, Leaf16(3), Leaf16(2), Leaf16(1), Leaf16(0)};
    maps.layers = {both, wide};
    Load(maps);
    ParameterAccessor a("Both");
    a.CaptureData(10, 10);
    EXPECT_EQ(a.GetDataFloat(0), 1.0f);
    ASSERT_NE(a.Layer->QuadData16, nullptr);
    EXPECT_EQ(a.Layer->GetParameterSetIndexFromQuadData16(10, 10), 3);
    ParameterAccessor b("Wide");
    b.CaptureData(10, 10);
    EXPECT_EQ(b.GetDataFloat(0), 3.0f);
    b.CaptureData(90, 90);
    EXPECT_EQ(b.GetDataFloat(0), 0.0f);
}

TEST_F(ParameterMapsTest, AccessorsBindToTheFirstLayerOfTheirNameAndRebindAfterAReload)
{
    ParameterAccessor waiting("Test");  // made before any maps, as at start-up
    ParameterAccessorBlendByDistance blended("Test");
    EXPECT_EQ(waiting.Layer, nullptr);
    EXPECT_EQ(waiting.GetDataFloat(0), 0.0f);
    ParameterMapWriter maps;
    maps.layers = {MakeLayer("Test", 1.0f), MakeLayer("Test", 100.0f)};
    Load(maps);
    ASSERT_NE(waiting.Layer, nullptr);
    waiting.CaptureData(10, 10);
    EXPECT_EQ(waiting.GetDataFloat(0), 1.0f);
    blended.CaptureData(10, 10, 20.0f);
    EXPECT_EQ(blended.GetDataFloat(0), 1.0f);

    Unload();
    EXPECT_EQ(waiting.Layer, nullptr);
    EXPECT_EQ(blended.Layer, nullptr);
    // The earlier capture has to go with the layer. Were it kept, the next capture at the same
    // (10, 10) would have moved 0 m of 20, taken a share of 0 and stayed on the old values.
    EXPECT_EQ(blended.LastData, nullptr);
    EXPECT_EQ(waiting.GetDataFloat(0), 0.0f);

    ParameterMapWriter other;
    // The wanted layer now stands second, so an accessor that remembered a position and not the
    // name would read 1.0 below, not 7.0.
    other.layers = {MakeLayer("Other"), MakeLayer("Test", 7.0f)};
    Load(other);
    ASSERT_NE(waiting.Layer, nullptr);
    waiting.CaptureData(10, 10);
    EXPECT_EQ(waiting.GetDataFloat(0), 7.0f);
    blended.CaptureData(10, 10, 20.0f);  // the first capture after binding takes the set whole
    EXPECT_EQ(blended.GetDataFloat(0), 7.0f);
    EXPECT_EQ(blended.GetCurrentBlend(), 1.0f);
}

TEST_F(ParameterMapsTest, BlendingByDistanceMovesByTheShareOfTheDistanceTravelled)
{
    ParameterMapWriter maps;
    maps.layers = {MakeLayer("Test")};
    Load(maps);
    // Each case starts on set 1 (1.0, 10) at (10, 45), then captures once more.
    const struct {
        float x, y, distance;
        float blend;
        float value;
        int integer;
    } cases[] = {
        {10, 45, 20, 0.0f, 1.0f, 10},     // the same place changes nothing
        {10, 50, 20, 0.25f, 1.25f, 10},   // 5 m of 20: a quarter of the way to set 2 (2.0, 13)
        {10, 55, 20, 0.5f, 1.5f, 11},     // 11.5 truncated
        {10, 65, 20, 1.0f, 2.0f, 13},     // 20 m or more: whole
        {10, 80, 20, 1.0f, 2.0f, 13},
        {10, 50, 0, 1.0f, 2.0f, 13},      // a distance of 0: whole
    };
    for (const auto& c : cases) {
        ParameterAccessorBlendByDistance a("Test");
        a.CaptureData(10, 45, c.distance);
        EXPECT_EQ(a.GetDataFloat(0), 1.0f);
        EXPECT_EQ(a.GetDataInt(1), 10);
        // The share is the distance moved over the distance given, at most 1. From y 45 to 50 it
        // is 5 / 20 = 0.25, so the float becomes 1.0 + 0.25 * 1.0 = 1.25 and the integer 10 + 0.25
        // * 3 = 10.75, cut to 10.
        a.CaptureData(c.x, c.y, c.distance);
        EXPECT_FLOAT_EQ(a.GetCurrentBlend(), c.blend) << c.y << " " << c.distance;
        EXPECT_FLOAT_EQ(a.GetDataFloat(0), c.value) << c.y << " " << c.distance;
        EXPECT_EQ(a.GetDataInt(1), c.integer) << c.y << " " << c.distance;
    }
    ParameterAccessorBlendByDistance a("Test");
    a.CaptureData(10, 45);  // the two-argument form captures nothing for a blending kind
    EXPECT_EQ(a.CurrentParameterData, nullptr);
}

TEST_F(ParameterMapsTest, BloomIntensityReadsTheBloomLayer)
{
    EXPECT_EQ(TrackParameters::bloomIntensity(nullptr), 0.0f);
    ParameterMapWriter maps;
    maps.layers = {MakeLayer("Bloom", 0.5f)};
    Load(maps);
    EXPECT_EQ(TrackParameters::bloomIntensity(nullptr), 0.0f);  // nothing captured yet
    TrackParameters::msParameters.CaptureData(50, 10, 20.0f);
    EXPECT_EQ(TrackParameters::bloomIntensity(nullptr), 1.5f);
    Unload();
    EXPECT_EQ(TrackParameters::bloomIntensity(nullptr), 0.0f);
}

// The renderer's own accessors find their layers by name when a region's maps load.
TEST_F(ParameterMapsTest, TheRenderersAccessorsBindToTheirLayers)
{
    ParameterMapWriter maps;
    maps.layers = {MakeLayer("Colour Cube Index"), MakeLayer("Screen Tint", 2.0f)};
    Load(maps);
    const struct {
        ParameterAccessorBlendByDistance* accessor;
        float value;  // field 0 at (50, 10): set 3
    } cases[] = {{&ScreenTintAccessor, 6.0f}, {&CCube[0], 3.0f}, {&CCube[3], 3.0f}};
    for (const auto& c : cases) {
        ASSERT_NE(c.accessor->Layer, nullptr) << c.accessor->DebugName;
        c.accessor->CaptureData(50, 10, 20.0f);
        EXPECT_EQ(c.accessor->GetDataFloat(0), c.value) << c.accessor->DebugName;
    }
    // These accessors are globals that outlive the test, while the layer data goes with the
    // fixture, so unloading has to clear their layer pointers.
    Unload();
    EXPECT_EQ(ScreenTintAccessor.Layer, nullptr);
}

TEST_F(ParameterMapsTest, TheUpdateCapturesAtEveryLocalPlayersCameraInTurn)
{
    ParameterMapWriter maps;
    maps.layers = {MakeLayer("Bloom", 0.5f)};
    Load(maps);
    Camera first, second;
    first.CurrentKey.Position = bVector3(10.0f, 10.0f, 5.0f);
    second.CurrentKey.Position = bVector3(90.0f, 10.0f, 5.0f);
    // The two cameras are locals and the views store plain pointers to them, so the old pointers
    // are kept to be put back before the test ends.
    Camera* const saved[2] = {View::Get(View::PLAYER1)->pCamera, View::Get(View::PLAYER2)->pCamera};
    View::Get(View::PLAYER1)->pCamera = &first;
    View::Get(View::PLAYER2)->pCamera = &second;
    DALManager::Get().SetInt(DALManager::kNumLocalRacers, 1);
    TrackParameters::update();
    EXPECT_EQ(TrackParameters::bloomIntensity(nullptr), 0.5f);
    DALManager::Get().SetInt(DALManager::kNumLocalRacers, 2);
    TrackParameters::update();  // the second view, 80 m on, takes its set whole
    EXPECT_EQ(TrackParameters::bloomIntensity(nullptr), 1.5f);
    // The views keep the cameras they had for the tests after this one.
    View::Get(View::PLAYER1)->pCamera = saved[0];
    View::Get(View::PLAYER2)->pCamera = saved[1];
    DALManager::Get().Reset();
}

TEST_F(ParameterMapsTest, DamagedPartsAreLeftOutAndReadAsNothing)
{
    // Quad damage is placed on the way to (10, 10). The tree has quads 0 to 4, so a child 9 does
    // not exist, and a quad 1 whose children are all 1 leads back to itself without reaching a
    // leaf. An integer at offset 6 would end at byte 10 of an 8-byte set, and 5 sets would need 40
    // bytes where 32 are stored.
    const struct {
        const char* what;
        std::function<void(bChunk*)> corrupt;
        float at_10_10;  // field 0 read at (10, 10): the set 1 value, 0 for set 0 or no data
    } cases[] = {
        {"types and offsets not of the field count",
         [](bChunk* m) {
             reinterpret_cast<ParameterMapLayerHeader*>(Part(m, kParameterMapHeaderChunk)->GetData())->NumberOfFields = 3;
         },
         0.0f},
        {"field outside its set",
         [](bChunk* m) { reinterpret_cast<int*>(Part(m, kParameterMapFieldOffsetsChunk)->GetData())[1] = 6; }, 0.0f},
        {"set count past the data",
         [](bChunk* m) {
             reinterpret_cast<ParameterMapLayerHeader*>(Part(m, kParameterMapHeaderChunk)->GetData())
                 ->NumberOfParameterSets = 5;
         },
         0.0f},
        {"quad child past the tree",
         [](bChunk* m) { reinterpret_cast<ParameterMapQuad8*>(Part(m, kParameterMapQuad8Chunk)->GetData())[0].Child0 = 9; },
         0.0f},
        {"quad child naming the root",
         [](bChunk* m) { reinterpret_cast<ParameterMapQuad8*>(Part(m, kParameterMapQuad8Chunk)->GetData())[0].Child0 = 0x80; },
         0.0f},
        {"leaf naming a set past the data",
         [](bChunk* m) { reinterpret_cast<ParameterMapQuad8*>(Part(m, kParameterMapQuad8Chunk)->GetData())[1].Child1 = 200; },
         0.0f},
        {"quad loop",
         [](bChunk* m) { reinterpret_cast<ParameterMapQuad8*>(Part(m, kParameterMapQuad8Chunk)->GetData())[1] = {1, 1, 1, 1}; },
         0.0f},
        {"no header", [](bChunk* m) { Part(m, kParameterMapHeaderChunk)->ID = 0; }, 0.0f},
        {"a part past its layer", [](bChunk* m) { Part(m, kParameterMapHeaderChunk)->Size = 32; }, 0.0f},
        {"layer past the maps", [](bChunk* m) { m->GetFirstChunk()->Size += 4; }, 0.0f},
        {"nothing wrong", nullptr, 1.0f},
    };
    // The last case is left whole and must read 1.0, which shows that the zeros before it come
    // from the damage and not from the way of reading.
    for (const auto& c : cases) {
        ParameterMapWriter maps;
        maps.layers = {MakeLayer("Test")};
        Load(maps, c.corrupt);
        ParameterAccessor a("Test");
        ParameterAccessorBlendByDistance b("Test");
        a.CaptureData(10, 10);
        b.CaptureData(10, 10, 20.0f);
        EXPECT_EQ(a.GetDataFloat(0), c.at_10_10) << c.what;
        EXPECT_EQ(b.GetDataFloat(0), c.at_10_10) << c.what;
        EXPECT_EQ(a.GetDataInt(1), c.at_10_10 == 0.0f ? 0 : 10) << c.what;
        Unload();
    }
    // A layer chunk belongs inside a maps chunk. Handed over by itself, both functions return 0 to
    // say it is not theirs.
    bChunk other = {};
    other.ID = kParameterMapLayerChunk;
    EXPECT_EQ(LoaderParameterMaps(&other), 0);
    EXPECT_EQ(UnloaderParameterMaps(&other), 0);
}

}  // namespace
