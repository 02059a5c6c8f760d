// Collision bounds: compressed values, packs from the writer loaded through
// the registered chunk loader, look-ups, queries, geometry for a body, and
// the rejection of collections that break the format.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DataError.h"
#include "lib/BoundsPackWriter.h"
#include "lib/ChunkWriter.h"
#include "main/ChunkLoaders.h"
#include "physics/BoundsChunkLoaders.h"
#include "physics/BoundsPack.h"
#include "physics/IBoundable.h"
#include "sim/SimSurface.h"

namespace {

using namespace CollisionGeometry;

// A chunk stream copied to a 16-byte aligned block, as the resource loader holds it.
struct LoadedChunk {
    // The byte count is rounded up to whole 16-byte lines, so 33 bytes take (33 + 15) / 16 = 3
    // lines; the vector zero-fills them, which leaves zeros after the stream's end.
    explicit LoadedChunk(const std::vector<unsigned char>& bytes) : storage((bytes.size() + 15) / 16)
    {
        std::memcpy(storage.data(), bytes.data(), bytes.size());
    }
    bChunk* chunk() { return reinterpret_cast<bChunk*>(storage.data()); }
    // The alignment of this element type is what puts the whole block on a 16-byte boundary; a
    // vector of plain bytes would promise no such thing.
    struct alignas(16) Line {
        unsigned char b[16];
    };
    // Must not be resized or copied once loaded: the loader leaves pointers into this block
    // (fCollection, fPList), and unloading is asked for by the chunk's address.
    std::vector<Line> storage;
};

// The result lives on the heap so that the block keeps its address while ownership moves from one
// test object to the next.
std::unique_ptr<LoadedChunk> Pack(const BoundsPackWriter& writer)
{
    ChunkWriter chunks;
    writer.WritePack(chunks);
    return std::make_unique<LoadedChunk>(chunks.GetBuffer());
}

// Takes finished collection images instead of a writer, so a test can damage single bytes first.
// Each image becomes a sub-chunk of its own, and the id can be replaced to make one the loader
// should not know.
std::unique_ptr<LoadedChunk> PackOfImages(const std::vector<std::vector<unsigned char>>& images,
                                          unsigned int id = kBoundsCollectionChunk)
{
    ChunkWriter chunks;
    chunks.BeginChunk(kBoundsPackChunk);
    for (const auto& image : images) BoundsPackWriter::AddCollectionChunk(chunks, image, id);
    chunks.EndChunk();
    return std::make_unique<LoadedChunk>(chunks.GetBuffer());
}

// Loads through the chunk-loader table and unloads when it goes.
struct LoadedPack {
    // The loader is called on data, not on c, which is empty after the move. It is expected to
    // return true even in the tests where a collection is rejected: a rejection drops that
    // collection, not the chunk.
    explicit LoadedPack(std::unique_ptr<LoadedChunk> c) : data(std::move(c)) { EXPECT_TRUE(CallChunkLoader(data->chunk())); }
    // The destructor body runs before data is destroyed, so the pack leaves the look-up while its
    // memory still exists.
    ~LoadedPack() { CallChunkUnloader(data->chunk()); }
    std::unique_ptr<LoadedChunk> data;
};

const UCrc32 kCar("car");
const UCrc32 kBody("body"), kBumper("bumper"), kWheel("wheel"), kHidden("hidden");

// A car: a box root at an offset and turned, with a sphere child, a box
// child carrying a cloud, and a child skipped as a child.
BoundsPackWriter CarWriter(std::vector<UMath::Vector4> rootCloud = {{0.1f, 0.2f, 0.3f, 0}, {1, 0, 0, 0}})
{
    BoundsPackWriter w;
    w.BeginCollection(kCar);
    // Added before the root's cloud, so it gets index 0 and comes first in the image. The
    // corruption offsets depend on this: 3 vertices at 224 put the next cloud at 224 + 16 + 3 * 16
    // = 288.
    const int childCloud = w.AddPointCloud({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
    const int cloud = w.AddPointCloud(rootCloud);
    BoundsPackWriter::Node root;
    root.name = kBody;
    root.flags = kBounds_Box | kBounds_CollideWorld | kBounds_CollideObjects | kBounds_PointCloud;
    root.position = {0, 0.5f, 1.0f};
    root.orientation = {0, 0.70710677f, 0, 0.70710677f};  // a quarter turn about y
    root.halfDimensions = {1, 0.5f, 2};
    root.pivot = {0.25f, 0, 0};
    root.surface = UCrc32::kNull;
    root.attributeName = UCrc32("attr");
    root.cloud = cloud;
    // A parent of -1 makes this the root; the returned index is the parent handed to the three
    // children below.
    const int body = w.AddNode(-1, root);
    BoundsPackWriter::Node wheel;
    wheel.name = kWheel;
    wheel.flags = kBounds_Sphere | kBounds_CollideWorld;
    wheel.position = {0.8f, -0.2f, 1.5f};
    wheel.halfDimensions = {0.35f, 0, 0};
    // The order of the AddNode calls is the order of the records: wheel, bumper and hidden become
    // children 0, 1 and 2, and the tests look them up and expect their primitives in that order.
    w.AddNode(body, wheel);
    BoundsPackWriter::Node bumper;
    bumper.name = kBumper;
    bumper.flags = kBounds_Box | kBounds_CollideObjects | kBounds_PointCloud;
    bumper.position = {0, 0, -2};
    bumper.halfDimensions = {1, 0.2f, 0.1f};
    bumper.cloud = childCloud;
    w.AddNode(body, bumper);
    BoundsPackWriter::Node hidden;
    hidden.name = kHidden;
    // Shape and collision flags are set as on any solid child, so only kBounds_IgnoreChild can be
    // the reason when it is left out.
    hidden.flags = kBounds_Box | kBounds_CollideWorld | kBounds_IgnoreChild;
    hidden.halfDimensions = {0.1f, 0.1f, 0.1f};
    w.AddNode(body, hidden);
    return w;
}

struct Primitive {
    UCrc32 name;
    UMath::Vector3 half, offset;
    float radius;
    UMath::Vector4 orientation;
    unsigned int flags;
};
// Keeps the pointer as passed, to tell whether the pack's own vertices were handed over, and also
// the values, which are read during the call and need no later access to that pointer.
struct Mesh {
    UCrc32 name;
    const UMath::Vector4* vertices;
    std::vector<UMath::Vector4> copy;
    bool shared;
};

// Stands in for a body and records what AddTo hands over, in the order of the calls.
struct RecordingBody : IBoundable {
    std::vector<Primitive> primitives;
    std::vector<Mesh> meshes;
    const Bounds* GetGeometryNode() const override { return nullptr; }
    bool AddCollisionPrimitive(UCrc32 name, const UMath::Vector3& half, float radius, const UMath::Vector3& offset,
                               const SimSurface&, const UMath::Vector4& q, unsigned int flags) override
    {
        primitives.push_back(Primitive{name, half, offset, radius, q, flags});
        // Accepting each shape means that a false from AddTo can be put down to nothing having
        // been offered, not to a refusal here.
        return true;
    }
    bool AddCollisionMesh(UCrc32 name, const UMath::Vector4* v, unsigned int count, const SimSurface&, unsigned int,
                          bool shared) override
    {
        meshes.push_back(Mesh{name, v, std::vector<UMath::Vector4>(v, v + count), shared});
        return true;
    }
};

TEST(CollisionBounds, CompressedVectorsAndQuaternions)
{
    // Components are 16-bit thousandths, so the largest value that fits is 32767 / 1000 = 32.767.
    const _V3c stored{1000, -1, 32767};
    const UMath::Vector3 v = stored.Decompress();
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, -0.001f);
    EXPECT_FLOAT_EQ(v.z, 32.767f);
    _V3c c{};
    // 1.2349 * 1000 = 1234.9 becomes 1234 and -1.9 becomes -1; rounding to nearest would give 1235
    // and -2.
    c.Compress({1.2349f, -0.0019f, 0.0f});
    EXPECT_EQ(c.x, 1234);  // truncated toward zero
    EXPECT_EQ(c.y, -1);

    _Q4c q{};
    // Components are limited to the range -1 to 1 before scaling by 32767, so 1.5 and -2 end at
    // the two limits instead of overflowing 16 bits. 0.5 gives 16383.5, cut to 16383.
    q.Compress({1.5f, -2.0f, 0.5f, 0.0f});
    EXPECT_EQ(q.x, 32767);
    EXPECT_EQ(q.y, -32767);
    EXPECT_EQ(q.z, 16383);
    EXPECT_FLOAT_EQ(q.Decompress().x, 1.0f);
}

TEST(CollisionBounds, RoundTripFromTheWriterThroughTheChunkLoader)
{
    LoadedPack pack(Pack(CarWriter()));
    const Collection* car = Lookup(kCar);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->fIsResolved, 1);
    ASSERT_EQ(car->GetNumBounds(), 4);

    const Bounds* root = car->GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->fNameHash, kBody);
    EXPECT_EQ(root->fFlags, kBounds_Box | kBounds_CollideWorld | kBounds_CollideObjects | kBounds_PointCloud);
    EXPECT_EQ(root->fPosition.y, 500);
    EXPECT_EQ(root->fPosition.z, 1000);
    // 0.70710677 * 32767 is about 23169.8, and the fraction is cut off.
    EXPECT_EQ(root->fOrientation.y, 23169);
    EXPECT_EQ(root->fHalfDimensions.z, 2000);
    EXPECT_EQ(root->fPivot.x, 250);
    EXPECT_EQ(root->fAttributeName, UCrc32("attr"));
    EXPECT_EQ(root->fNumChildren, 3);
    // Children are one run of records, given by first index and count: 1 and 3 mean records 1 to
    // 3. A node without children has -1 here, as the wheel shows.
    EXPECT_EQ(root->fChildIndex, 1);
    EXPECT_EQ(root->fCollection, car);

    const Bounds* wheel = car->GetChild(root, 0u);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->fNameHash, kWheel);
    EXPECT_EQ(wheel->fHalfDimensions.x, 350);
    EXPECT_EQ(wheel->fChildIndex, -1);
    EXPECT_EQ(wheel->fPCloudIndex, -1);
    // Both look-ups must return the very same record, not equal copies, hence the comparison of
    // addresses.
    EXPECT_EQ(car->GetChild(root, kBumper), car->GetBounds(kBumper));
    // Child numbers count from 0 within the parent, so 3 is the first one past the end.
    EXPECT_EQ(car->GetChild(root, 3u), nullptr);
    EXPECT_EQ(car->GetChild(wheel, 0u), nullptr);  // fChildIndex < 0
    EXPECT_EQ(car->GetChild(root, UCrc32("nothing")), nullptr);
    EXPECT_EQ(car->GetBounds(UCrc32::kNull), nullptr);

    const PCloud* cloud = car->GetPointCloud(car->GetBounds(kBumper));
    ASSERT_NE(cloud, nullptr);
    ASSERT_EQ(cloud->fNumVerts, 3);
    // The loader points fPList at the vertices that directly follow the cloud's header, inside the
    // loaded block.
    EXPECT_EQ(cloud->fPList, reinterpret_cast<const UMath::Vector4*>(cloud + 1));
    EXPECT_FLOAT_EQ(cloud->fPList[2].y, 8.0f);
    const PCloud* rootCloud = car->GetPointCloud(root);
    ASSERT_NE(rootCloud, nullptr);
    // Two vertices here against three in the bumper's cloud show that each node reaches its own
    // cloud.
    EXPECT_EQ(rootCloud->fNumVerts, 2);
    EXPECT_EQ(car->GetPointCloud(wheel), nullptr);
}

TEST(CollisionBounds, ReloadIsNotResolvedTwiceAndUnloadFindsThePackByItsChunk)
{
    // Held apart from LoadedPack because this test unloads and reloads the same block; car stays a
    // readable pointer in between, since data still owns the memory.
    std::unique_ptr<LoadedChunk> data = Pack(CarWriter());
    ASSERT_TRUE(CallChunkLoader(data->chunk()));
    const Collection* car = Lookup(kCar);
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(CallChunkUnloader(data->chunk()));
    EXPECT_EQ(Lookup(kCar), nullptr);
    // Reloaded in place: the resolved flag keeps the data as it is.
    ASSERT_TRUE(CallChunkLoader(data->chunk()));
    // The same address as before: the collection is used where it lies in the block, so loading
    // again makes no new object.
    EXPECT_EQ(Lookup(kCar), car);
    EXPECT_EQ(car->fIsResolved, 1);
    EXPECT_EQ(car->GetRoot()->fPosition.z, 1000);
    EXPECT_FLOAT_EQ(car->GetPointCloud(car->GetBounds(kBumper))->fPList[0].x, 1.0f);

    // Holds a collection of the same name in a second block, while the first pack is still loaded.
    LoadedPack other(Pack(CarWriter()));
    const Collection* newer = Lookup(kCar);
    EXPECT_NE(newer, car);  // the pack loaded last wins
    // Both packs contain kCar, so only the chunk address can tell which one to remove; here it is
    // the older one, and the look-up result must not change. The newer pack is unloaded by its own
    // destructor.
    ASSERT_TRUE(CallChunkUnloader(data->chunk()));
    EXPECT_EQ(Lookup(kCar), newer);  // the other pack is still there
}

TEST(CollisionBounds, FirstCollectionOfANameWinsWithinAPack)
{
    BoundsPackWriter w;
    // Two collections under one name, told apart by the root's x: 1000 in the record means the
    // first was found, 2000 the second. Between packs the rule is the opposite, where the last one
    // loaded wins.
    for (float x : {1.0f, 2.0f}) {
        w.BeginCollection(kCar);
        BoundsPackWriter::Node root;
        root.name = kBody;
        root.position = {x, 0, 0};
        w.AddNode(-1, root);
    }
    // A collection without nodes is valid: it can be found by name, but GetRoot gives null, so
    // callers must check.
    w.BeginCollection(UCrc32("another"));
    LoadedPack pack(Pack(w));
    ASSERT_NE(Lookup(kCar), nullptr);
    EXPECT_EQ(Lookup(kCar)->GetRoot()->fPosition.x, 1000);
    ASSERT_NE(Lookup(UCrc32("another")), nullptr);
    EXPECT_EQ(Lookup(UCrc32("another"))->GetRoot(), nullptr);  // no records
}

TEST(CollisionBounds, AddToWithChildrenSkipsIgnoredOnesAndSharesChildClouds)
{
    LoadedPack pack(Pack(CarWriter()));
    const Collection* car = Lookup(kCar);
    RecordingBody body;
    // With children asked for, the root's own box is not added once a child has supplied
    // something: two primitives, not three.
    ASSERT_TRUE(car->AddTo(&body, car->GetRoot(), SimSurface::kNull, true));
    ASSERT_EQ(body.primitives.size(), 2u);  // wheel and bumper; "hidden" is skipped
    EXPECT_EQ(body.primitives[0].name, kWheel);
    EXPECT_NEAR(body.primitives[0].radius, 0.35f, 1e-6f);
    EXPECT_NEAR(body.primitives[0].offset.z, 1.5f, 1e-6f);  // children keep their placement
    EXPECT_EQ(body.primitives[1].name, kBumper);
    // A box's radius is its largest half dimension, 1.0 from (1, 0.2, 0.1), and not the half
    // diagonal of about 1.02.
    EXPECT_NEAR(body.primitives[1].radius, 1.0f, 1e-6f);
    ASSERT_EQ(body.meshes.size(), 1u);
    EXPECT_TRUE(body.meshes[0].shared);
    // The child's cloud is passed as a pointer into the pack, so the body can use it only as long
    // as the pack stays loaded.
    EXPECT_EQ(body.meshes[0].vertices, car->GetPointCloud(car->GetBounds(kBumper))->fPList);
}

TEST(CollisionBounds, RootGeometryIsInTheRootsOwnFrameAndItsCloudIsCopied)
{
    LoadedPack pack(Pack(CarWriter()));
    const Collection* car = Lookup(kCar);
    RecordingBody body;
    ASSERT_TRUE(car->AddTo(&body, car->GetRoot(), SimSurface::kNull, false));
    ASSERT_EQ(body.primitives.size(), 1u);
    const Primitive& p = body.primitives[0];
    // The record places the root at (0, 0.5, 1) with a quarter turn, yet the primitive has no
    // offset and no rotation, because it is given in the root's own frame.
    EXPECT_FLOAT_EQ(p.offset.x, 0.0f);
    EXPECT_FLOAT_EQ(p.offset.y, 0.0f);
    EXPECT_FLOAT_EQ(p.offset.z, 0.0f);
    EXPECT_FLOAT_EQ(p.orientation.w, 1.0f);
    EXPECT_FLOAT_EQ(p.radius, 2.0f);
    ASSERT_EQ(body.meshes.size(), 1u);
    const Mesh& m = body.meshes[0];
    // Moving the vertices into the root's frame makes new values, so they cannot be shared from
    // the pack as a child's cloud is.
    EXPECT_FALSE(m.shared);
    ASSERT_EQ(m.copy.size(), 2u);
    // The vertex (1, 0, 0) seen from the root at (0, 0.5, 1), turned a quarter about y.
    const UMath::Vector3 back{1.0f - 0.0f, 0.0f - 0.5f, 0.0f - 1.0f};
    // A quarter turn about y swaps x and z and flips the sign of one; comparing magnitudes leaves
    // the direction of the turn open. The tolerance allows for the orientation being stored in 16
    // bits.
    EXPECT_NEAR(std::fabs(m.copy[1].x), std::fabs(back.z), 1e-3f);
    EXPECT_NEAR(m.copy[1].y, back.y, 1e-3f);
    EXPECT_NEAR(std::fabs(m.copy[1].z), std::fabs(back.x), 1e-3f);
    // The w given to the writer was 0; the copied vertex carries 1.
    EXPECT_FLOAT_EQ(m.copy[1].w, 1.0f);
}

TEST(CollisionBounds, NodeWithoutCollisionFlagsOrChildrenAddsOnlyWhatItHas)
{
    BoundsPackWriter w;
    w.BeginCollection(kCar);
    BoundsPackWriter::Node root;
    root.name = kBody;
    root.flags = kBounds_Box;  // no collision flag: no primitive
    const int r = w.AddNode(-1, root);
    BoundsPackWriter::Node ignored;
    ignored.name = kHidden;
    ignored.flags = kBounds_Box | kBounds_CollideWorld | kBounds_IgnoreChild;
    w.AddNode(r, ignored);
    LoadedPack pack(Pack(w));
    RecordingBody body;
    // The only child is skipped, so the root itself is tried, and adds nothing.
    EXPECT_FALSE(Lookup(kCar)->AddTo(&body, Lookup(kCar)->GetRoot(), SimSurface::kNull, true));
    EXPECT_TRUE(body.primitives.empty());
}

// ---- Collections that break the format are rejected by name -----------------

struct Corruption {
    const char* what;
    size_t offset;  // into the collection image
    int value;
    // Only the first bytes of value are copied, which are its low bytes on a little-endian
    // machine; that is how 200 fits a one-byte field.
    int width;  // bytes written
    const char* message;
};

// Each case changes one field of a good image. For example, a first child of 2 with 3 children
// asks for records 2 to 4, where the last is 3. The count 0x7FFFFFFF times 48 bytes does not fit
// in 32 bits, and must still be reported as too large instead of wrapping to a small size.
TEST(CollisionBounds, UnsoundCollectionsAreRejectedNamingThem)
{
    // Image of CarWriter: header 16, records at 16 (48 each, 4 of them),
    // cloud count at 208, first cloud (3 vertices) at 224, second at 288.
    const Corruption cases[] = {
        {"negative bounds count", 4, -1, 4, "negative bounds count"},
        {"bounds count past the chunk", 4, 1000, 4, "bounds records run past the chunk"},
        {"huge bounds count", 4, 0x7FFFFFFF, 4, "bounds records run past the chunk"},
        {"child range past the records", 16 + 30, 2, 2, "child range outside the records"},
        {"child count past the records", 16 + 22, 200, 1, "child range outside the records"},
        {"cloud index past the clouds", 16 + 48 + 23, 2, 1, "point-cloud index outside the clouds"},
        {"cloud count past the chunk", 208, 50, 4, "point cloud header runs past the chunk"},
        {"negative cloud count", 208, -3, 4, "negative point-cloud count"},
        {"cloud vertices past the chunk", 224, 100000, 4, "point cloud vertices run past the chunk"},
        {"negative vertex count", 224, -1, 4, "negative point-cloud vertex count"},
    };
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> image = CarWriter().BuildCollection(0);
        // Stops the test before the write below could run past the image.
        ASSERT_LE(c.offset + c.width, image.size());
        std::memcpy(&image[c.offset], &c.value, c.width);
        const std::vector<unsigned char> original = image;
        // The warning names the file the pack came in and the collection's chunk.
        const bDataFileScope file("GLOBAL\\INGAMEB.LZC");
        // Capture must start before LoadedPack is made, since the warning is written while its
        // constructor runs.
        testing::internal::CaptureStderr();
        LoadedPack pack(PackOfImages({image}));
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Lookup(kCar), nullptr);
        char expected[160];
        std::snprintf(expected, sizeof(expected),
                      "GLOBAL\\INGAMEB.LZC: chunk 0x0003B901: CollisionGeometry: collection 0x%08x rejected: %s\n",
                      kCar.GetValue(), c.message);
        // Comparing the whole text also proves that one rejection gives a single line and that no
        // later check adds another.
        EXPECT_EQ(report, expected);
    }
}

TEST(CollisionBounds, RootCloudOfMoreThanSixteenVerticesIsRejected)
{
    std::vector<UMath::Vector4> big(17, UMath::Vector4{0, 0, 0, 0});
    testing::internal::CaptureStderr();
    {
        // The inner scope unloads this pack before the second one loads, so the look-up at the end
        // can only find the 16-vertex version.
        LoadedPack pack(Pack(CarWriter(big)));
        EXPECT_EQ(Lookup(kCar), nullptr);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("root point cloud of more than 16 vertices"),
              std::string::npos);
    big.resize(16);
    LoadedPack pack(Pack(CarWriter(big)));
    EXPECT_NE(Lookup(kCar), nullptr);
}

TEST(CollisionBounds, ForeignSubChunkIsRejectedAndTheRestLoads)
{
    BoundsPackWriter other;
    other.BeginCollection(UCrc32("other"));
    ChunkWriter chunks;
    chunks.BeginChunk(kBoundsPackChunk);
    // The image itself is a good one, so the id is the only ground for turning it away.
    BoundsPackWriter::AddCollectionChunk(chunks, CarWriter().BuildCollection(0), 0x0003B902u);
    BoundsPackWriter::AddCollectionChunk(chunks, other.BuildCollection(0));
    chunks.EndChunk();
    testing::internal::CaptureStderr();
    LoadedPack pack(std::make_unique<LoadedChunk>(chunks.GetBuffer()));
    // No bDataFileScope is open here, so the report has no file name to give; compare the
    // corruption cases, which open one.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "an unnamed file: CollisionGeometry: bounds pack sub-chunk 0x0003b902 rejected: not a collection\n");
    EXPECT_EQ(Lookup(kCar), nullptr);
    EXPECT_NE(Lookup(UCrc32("other")), nullptr);

    // Other chunk ids are not the bounds loader's.
    bChunk foreign{0x8003B800u, 0};
    // Zero means the chunk was not handled. The header stands alone on the stack with size 0, so
    // the id has to be enough to decide.
    EXPECT_EQ(LoaderBounds(&foreign), 0);
    EXPECT_EQ(UnloaderBounds(&foreign), 0);
}

}  // namespace
