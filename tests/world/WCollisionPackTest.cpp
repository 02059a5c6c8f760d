// Collision packs: preparation in place (once per address, again after a
// move), instance-to-article links, surface tables resolved once, strip
// faces, face normals, instance and barrier geometry, and packs refused for
// what their chunk cannot hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "CollisionWorld.h"
#include "core/tagged/UGroup.h"
#include "tools/lib/TaggedGroupWriter.h"
#include "world/WCollisionPack.h"

namespace {

std::vector<unsigned char> PackBytes(const CollisionPackWriter& pack)
{
    ChunkWriter w;
    pack.WriteChunk(w);
    return w.GetBuffer();
}

class WCollisionPackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSurfaces = &SurfaceDatabase::Get();
        SimSurface::InitSystem();
        mReports.clear();
        sReports = &mReports;
        mSavedHook = OSHostSetReportHook([](const char* text) { *sReports += text; });
    }
    void TearDown() override { OSHostSetReportHook(mSavedHook); }

    // Section 1: article 3 (flat asphalt square), article 4 (one barrier of
    // "cobbles", no strips); instances 0 and 1 name article 3, instance 2 a
    // missing article 9.
    static CollisionPackWriter TwoArticles()
    {
        CollisionWorld world;
        CollisionPackWriter pack = world.pack;
        CollisionPackWriter::Article wall;
        wall.number = 4;
        wall.barriers = {{{0, 0, 0}, {3, 2, 4}, 0, 0x10}};
        wall.surfaces = {"cobbles"};
        pack.articles.push_back(wall);
        pack.instances = {CollisionWorld::Placed(3, 0, 0), CollisionWorld::Placed(3, 50, 0),
                          CollisionWorld::Placed(9, 0, 50)};
        UMath::Matrix4 m = UMath::Matrix4::kIdentity;
        m.v3 = {1, 2, 3, 1};
        pack.objects = {CollisionPackWriter::MakeObject({1, 2, 3}, m)};
        return pack;
    }

    SurfaceDatabase* mSurfaces = nullptr;
    std::string mReports;
    static inline std::string* sReports = nullptr;
    OSHostReportHook mSavedHook = nullptr;
};

TEST_F(WCollisionPackTest, PreparesInPlaceAndLinksArticles)
{
    AlignedChunk chunk(PackBytes(TwoArticles()));
    WCollisionPack pack(chunk.Chunk());
    ASSERT_FALSE(pack.IsRefused());
    EXPECT_EQ(pack.mSectionNumber, 1u);
    ASSERT_EQ(pack.mInstanceNum, 3u);
    ASSERT_EQ(pack.mObjectNum, 1u);
    EXPECT_FLOAT_EQ(pack.Object(0)->fPosRadius.y, 0.0f);  // standing on its bottom
    const WCollisionArticle* flat = pack.Instance(0)->fCollisionArticle;
    ASSERT_NE(flat, nullptr);
    // Two instances share one article, whose surface table was resolved once:
    // a second resolution would have looked the pointer up as a key.
    EXPECT_EQ(pack.Instance(1)->fCollisionArticle, flat);
    EXPECT_EQ(flat->fResolvedFlag, 1);
    EXPECT_EQ(flat->GetSurface(0), mSurfaces->Find("asphalt"));
    EXPECT_EQ(pack.Instance(2)->fCollisionArticle, nullptr);  // no "ca" record 9

    const bChunkCarpHeader* h = pack.mCarpChunkHeader;
    EXPECT_EQ(h->mFlags & 1, 1);
    EXPECT_EQ(h->mLastAddress, static_cast<int>(reinterpret_cast<uintptr_t>(h)));

    // Prepared here before: not resolved again (a fresh resolution of
    // resolved records would halt), and the links come back.
    pack.DeInit();
    EXPECT_EQ(pack.mInstanceNum, 0u);
    ASSERT_TRUE(pack.Init(chunk.Chunk()));
    EXPECT_EQ(pack.Instance(1)->fCollisionArticle, flat);
    EXPECT_EQ(flat->GetSurface(0), mSurfaces->Find("asphalt"));
}

TEST_F(WCollisionPackTest, AMovedPackIsResolvedByTheDistanceMoved)
{
    AlignedChunk first(PackBytes(TwoArticles()));
    { WCollisionPack pack(first.Chunk()); }
    // The prepared bytes, 48 bytes further on.
    std::vector<unsigned char> moved(48, 0);
    moved[0] = 0;  // a padding chunk of 40 bytes in front
    const int padding = 40;
    std::memcpy(&moved[4], &padding, 4);
    const int size = first.Chunk()->GetSize() + 8;
    moved.insert(moved.end(), first.Bytes(), first.Bytes() + size);
    AlignedChunk second(moved);
    bChunk* chunk = reinterpret_cast<bChunk*>(second.Bytes() + 48);
    WCollisionPack pack(chunk);
    ASSERT_FALSE(pack.IsRefused());
    const unsigned char* lo = second.Bytes();
    const unsigned char* hi = lo + moved.size();
    const auto* article = reinterpret_cast<const unsigned char*>(pack.Instance(0)->fCollisionArticle);
    EXPECT_TRUE(article > lo && article < hi);
    EXPECT_EQ(pack.Instance(0)->fCollisionArticle->GetSurface(0), mSurfaces->Find("asphalt"));
}

TEST_F(WCollisionPackTest, StripFacesAndTheirSurfaces)
{
    CollisionPackWriter::Article a;
    a.number = 1;
    CollisionPackWriter::Strip s;
    s.flags = 0x0003;
    for (int i = 0; i < 6; ++i)
        s.verts.push_back({{static_cast<float>(i / 2) * 5.0f, 0.25f * i, (i % 2) * 5.0f}, static_cast<unsigned char>(i % 3),
                           static_cast<unsigned char>(0x04 * (i == 3))});
    a.strips = {s};
    a.surfaces = {"asphalt", "road", "cobbles"};
    const std::vector<unsigned char> bytes = CollisionPackWriter::BuildArticle(a);
    std::vector<std::uint32_t> words((bytes.size() + 3) / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    const auto* article = reinterpret_cast<const WCollisionArticle*>(words.data());
    const WCollisionStripSphere& sphere = *article->GetStripSphere(0);
    const WCollisionStrip* strip = article->GetStrip(sphere);
    ASSERT_EQ(strip->NumVerts(), 6u);
    EXPECT_EQ(strip->NumFaces(), 4u);
    EXPECT_EQ(strip->Flags(), 0x0003u);

    WCollisionTri tri;
    strip->MakeFace(0, sphere.fPos, tri);
    EXPECT_EQ(tri.fSurface.fSurface, 2);  // vertex 2's surface
    EXPECT_EQ(tri.fSurfaceRef, nullptr);
    EXPECT_EQ(tri.fFlags, 0u);
    for (unsigned int i = 1; i < strip->NumFaces(); ++i) {
        strip->MakeNextFace(i, sphere.fPos, tri);
        WCollisionTri direct;
        strip->MakeFace(i, sphere.fPos, direct);
        SCOPED_TRACE(i);
        EXPECT_EQ(std::memcmp(&tri, &direct, sizeof(tri)), 0);
        EXPECT_EQ(tri.fSurface.fSurface, (i + 2) % 3);
    }
    // The last face is vertices 3, 4, 5, within 1/256 m of where they were written.
    EXPECT_NEAR(tri.fPt2.x, 10.0f, 1.0f / 256);
    EXPECT_NEAR(tri.fPt2.y, 1.25f, 1.0f / 256);
    EXPECT_NEAR(tri.fPt0.z, 5.0f, 1.0f / 256);
    EXPECT_EQ(tri.fSurface.fFlags, 0);
    strip->MakeFace(1, sphere.fPos, tri);
    EXPECT_EQ(tri.fSurface.fFlags, 0x04);
    EXPECT_FLOAT_EQ(tri.MinY(), 0.25f);
}

TEST_F(WCollisionPackTest, FaceNormalsPointUpAndStopShortOfVertical)
{
    const struct {
        UMath::Vector3 p0, p1, p2;
        UMath::Vector3 normal;
    } cases[] = {
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 1, 0}},                   // degenerate
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0.9999f, 0}},             // flat
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0.9999f, 0}},             // flat, other winding: flipped up
        {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}, {-0.70710677f, 0.70710677f, 0}},  // 45 degree slope
        {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {-0.70710677f, 0.70710677f, 0}},  // the same, turned down first
    };
    for (const auto& c : cases) {
        WCollisionTri tri{};
        tri.fPt0 = c.p0;
        tri.fPt1 = c.p1;
        tri.fPt2 = c.p2;
        UMath::Vector3 n;
        tri.GetNormal(&n);
        SCOPED_TRACE(testing::Message() << c.p2.x << "," << c.p2.y);
        EXPECT_FLOAT_EQ(n.x, c.normal.x);
        EXPECT_FLOAT_EQ(n.y, c.normal.y);
        EXPECT_FLOAT_EQ(n.z, c.normal.z);
    }
}

TEST_F(WCollisionPackTest, InstanceAndObjectGeometry)
{
    // Turned a quarter about x: its up axis lies along the world's -z.
    UMath::Matrix4 m = {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {5, 6, 7, 1}};
    const WCollisionInstance tilted = CollisionPackWriter::MakeInstance(2, m, {1, 2, 3}, 2.5f);
    EXPECT_TRUE(tilted.IsFullyRotated());
    UMath::Vector3 p;
    tilted.CalcPosition(p);
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, 6.0f);
    EXPECT_FLOAT_EQ(p.z, 7.0f);
    EXPECT_FLOAT_EQ(tilted.CalcSphericalRadius(), 3.0f);
    UMath::Matrix4 w2l;
    tilted.MakeMatrix(w2l, true);
    // Row 1 is rebuilt as row 2 x row 0: one metre along the instance's up
    // axis (the world's -z) from its position is local (0, 1, 0).
    const UMath::Vector3 up = {5.0f, 6.0f, 7.0f - 1.0f};
    const float ly = up.x * w2l.v0.y + up.y * w2l.v1.y + up.z * w2l.v2.y + w2l.v3.y;
    EXPECT_FLOAT_EQ(ly, 1.0f);

    // Turned about y only: row 1 is (0, 1, 0) and the position's y is -t.y.
    m = {{0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {5, 6, 7, 1}};
    const WCollisionInstance turned = CollisionPackWriter::MakeInstance(2, m, {1, 4, 3}, 2.5f);
    EXPECT_FALSE(turned.IsFullyRotated());
    turned.MakeMatrix(w2l, false);
    EXPECT_FLOAT_EQ(w2l.v1.y, 1.0f);
    EXPECT_FLOAT_EQ(w2l.v3.x, 0.0f);
    turned.CalcPosition(p);
    EXPECT_FLOAT_EQ(p.x, 5.0f);
    EXPECT_FLOAT_EQ(p.y, -turned.fInvPosRadius.y);
    EXPECT_FLOAT_EQ(p.z, 7.0f);
    EXPECT_FLOAT_EQ(turned.CalcSphericalRadius(), 4.0f);

    m = UMath::Matrix4::kIdentity;
    m.v3 = {1, 2, 3, 1};
    const WCollisionObject box = CollisionPackWriter::MakeObject({3, 1, 4}, m);
    box.MakeMatrix(w2l, true);
    EXPECT_FLOAT_EQ(w2l.v3.y, 1.0f);  // the object's bottom
    EXPECT_FLOAT_EQ(box.fPosRadius.w, 5.0f);
    box.MakeMatrix(w2l, false);
    EXPECT_FLOAT_EQ(w2l.v3.x, 0.0f);
    EXPECT_FLOAT_EQ(w2l.v3.w, 1.0f);
}

TEST_F(WCollisionPackTest, BarrierGeometry)
{
    WCollisionBarrier b{};
    b.fPt0 = {0, 3, 0};
    b.fPt1 = {3, 1, 4};
    b.fInvLength = 0.2f;
    EXPECT_FLOAT_EQ(b.YBot(), 1.0f);
    EXPECT_FLOAT_EQ(b.YTop(), 3.0f);
    EXPECT_FLOAT_EQ(b.GetWidth(), 5.0f);
    UMath::Vector3 v;
    b.GetNormal(v);
    EXPECT_FLOAT_EQ(v.x, 0.8f);
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, -0.6f);
    b.GetCenter(v);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_NEAR(b.DistSq({-3, 9, -4}), 25.0f, 1e-4f);     // before p0
    EXPECT_NEAR(b.DistSq({6, 0, 8}), 25.0f, 1e-4f);       // beyond p1
    EXPECT_NEAR(b.DistSq({1.5f + 4, 0, 2 - 3}), 25.0f, 1e-4f);  // beside the middle
}

// Each fault is written into a pack of the two articles; the pack is
// refused whole with a message naming its section, and stays empty.
TEST_F(WCollisionPackTest, RefusesWhatItsChunkCannotHold)
{
    const std::vector<unsigned char> good = PackBytes(TwoArticles());
    // Offsets inside the written chunk: the header at 16, the tree after it.
    auto findArticle = [](std::vector<unsigned char>& b, unsigned short strips) -> WCollisionArticle* {
        for (size_t i = 32; i + 16 <= b.size(); i += 16) {
            auto* a = reinterpret_cast<WCollisionArticle*>(&b[i]);
            if (a->fNumStrips == strips && a->fNumSurfaces == 1 && a->fSurfacesSize == 4) return a;
        }
        return nullptr;
    };
    auto findData = [](std::vector<unsigned char>& b, unsigned int tag) -> UData* {
        for (size_t i = 32; i + 16 <= b.size(); i += 16) {
            auto* d = reinterpret_cast<UData*>(&b[i]);
            if (d->fTag == tag && d->fEmbedded) return d;
        }
        return nullptr;
    };
    const struct {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> corrupt;
        const char* message;
    } cases[] = {
        {"strip offset", [&](auto& b) { auto* a = findArticle(b, 1); reinterpret_cast<WCollisionStripSphere*>(a + 1)->fOffset = 0xFFF0; },
         "a strip lies outside its article"},
        {"vertex count", [&](auto& b) { auto* a = findArticle(b, 1); auto* s = reinterpret_cast<WCollisionStripSphere*>(a + 1);
                                        auto* v = reinterpret_cast<WCollisionPackedVert*>(reinterpret_cast<char*>(a + 1) + s->fOffset);
                                        v[0].fSurface = WCollisionStrip::WriteHeader(400); },
         "a strip runs past its article"},
        {"face surface", [&](auto& b) { auto* a = findArticle(b, 1); auto* s = reinterpret_cast<WCollisionStripSphere*>(a + 1);
                                        auto* v = reinterpret_cast<WCollisionPackedVert*>(reinterpret_cast<char*>(a + 1) + s->fOffset);
                                        v[3].fSurface.fSurface = 1; },
         "a face names a surface its article lacks"},
        {"barrier surface", [&](auto& b) { auto* a = findArticle(b, 0); reinterpret_cast<WCollisionBarrier*>(a + 1)->fSurface.fSurface = 5; },
         "a barrier names a surface its article lacks"},
        {"surface table", [&](auto& b) { findArticle(b, 0)->fNumSurfaces = 2; },
         "an article's surface table overflows"},
        {"article areas", [&](auto& b) { findArticle(b, 1)->fEdgesSize = 0x1000; },
         "an article's areas run past its record"},
        // Instances find articles by tag alone, so an unindexed record is checked too.
        {"article record without its index", [&](auto& b) {
             for (size_t i = 32; i + 16 <= b.size(); i += 16)
                 if (reinterpret_cast<UData*>(&b[i])->fTag == (kWCollisionTag_Article | 3)) reinterpret_cast<UData*>(&b[i])->fIndexed = 0;
             findArticle(b, 1)->fEdgesSize = 0x1000; },
         "an article's areas run past its record"},
        {"resolved in the file", [&](auto& b) { findArticle(b, 1)->fResolvedFlag = 1; },
         "an article in a file claims resolved surfaces"},
        {"instance count", [&](auto& b) { findData(b, kWCollisionTag_Instances)->fCount = 4; },
         "the instances do not fit their record"},
        {"object surface", [&](auto& b) { auto* d = findData(b, kWCollisionTag_Objects);
                                          auto* o = reinterpret_cast<WCollisionObject*>(reinterpret_cast<char*>(d) + d->fOffset);
                                          o->fSurface = reinterpret_cast<const Attrib::Collection*>(0x1234); },
         "an object in a file holds a surface pointer"},
        {"tree size", [&](auto& b) { reinterpret_cast<bChunkCarpHeader*>(&b[16])->mCrpSize = 0x100000; },
         "bytes of tree in a chunk with room for"},
        {"claims to be prepared", [&](auto& b) { reinterpret_cast<bChunkCarpHeader*>(&b[16])->mLastAddress = -1; },
         nullptr},  // patched with the real address below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = good;
        c.corrupt(bytes);
        AlignedChunk chunk(bytes);
        if (c.message == nullptr) {
            auto* h = reinterpret_cast<bChunkCarpHeader*>(chunk.Bytes() + 16);
            h->mLastAddress = static_cast<int>(reinterpret_cast<uintptr_t>(h));
        }
        mReports.clear();
        WCollisionPack pack(chunk.Chunk());
        EXPECT_TRUE(pack.IsRefused());
        EXPECT_EQ(pack.mInstanceNum, 0u);
        EXPECT_NE(mReports.find("refused"), std::string::npos) << mReports;
        EXPECT_NE(mReports.find(c.message ? c.message : "claims to be prepared"), std::string::npos) << mReports;
        // A refused pack is never prepared twice at one address.
        EXPECT_FALSE(pack.Init(chunk.Chunk()));
    }
}

}  // namespace
