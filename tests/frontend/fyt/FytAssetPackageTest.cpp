// Movie screens as asset packages read from the disc: the movie, its
// constants and its shapes by asset id, the holds that keep a package and
// its texture pack, the screen names scripts may not give, and a damaged
// shape file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/fyt/FytAssetPackage.h"
#include "frontend/fyt/FytRendering.h"
#include "host/os/OSReport.h"
#include "lib/ChunkWriter.h"
#include "lib/FytGeoWriter.h"
#include "lib/TexturePackWriter.h"
#include "render/TexturePack.h"
#include "support/DemoUIMovies.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace Qx::fytaux::runtime;

// The report hook is a bare function without a context argument, so the lines have to be gathered
// in a global. The test that uses it clears it first.
std::vector<std::string> gPackageReports;
void PackageReportHook(const char* text) { gPackageReports.push_back(text); }

// The result starts at 99, which is neither success (0) nor failure (-1), so an answer that never
// came cannot pass for either.
struct PackageAnswer : IAssetPackageLoadedCallback {
    void LoadComplete(IAssetPackage* p, long r) override
    {
        package = p;
        result = r;
        ++calls;
    }
    IAssetPackage* package = nullptr;
    long result = 99;
    int calls = 0;
};

struct AssetAnswer : IAssetLoadedCallback {
    void LoadComplete(IAsset* a, long r) override
    {
        asset = a;
        result = r;
        ++calls;
    }
    IAsset* asset = nullptr;
    long result = 99;
    int calls = 0;
};

FytGeoSourceElement PackageElement(int32_t type, std::vector<float> vertices, uint32_t id = 0)
{
    FytGeoSourceElement e;
    e.renderType = type;
    e.vertices = std::move(vertices);
    e.id = id;
    return e;
}

const std::vector<uint8_t> kMovieBytes = {'F', 'Y', 'T', 1, 2, 3, 4, 5};
const std::vector<uint8_t> kConstBytes = {'C', 9, 8, 7};

class FytAssetPackageTest : public ::testing::Test {
protected:
    // The disc is built once for the whole suite and mounted only after every file has been
    // written, so tests must treat it as read-only.
    static void SetUpTestSuite()
    {
        sDisc = new DemoUIMoviesDisc("fyt_packages", false);
        sDisc->Write(sDisc->Screen("pkg/Screen.fyt"), kMovieBytes);
        sDisc->Write(sDisc->Screen("pkg/Screen.const"), kConstBytes);
        // Two shapes share the id 3 but differ in type, solid and line, so a lookup can show which
        // one it took. The 7 on the last element is the texture number that leads to
        // SCREEN_7_COLOR.
        sDisc->Write(sDisc->Screen("pkg/Screen.geo"),
                     FytWriteGeo({{3, {PackageElement(eFytRenderType_Solid, FytGeoRectTriangles(0, 0, 4, 4))}},
                                  {3, {PackageElement(eFytRenderType_Line, {0, 0, 1, 1})}},
                                  {4, {PackageElement(eFytRenderType_TextureWrapped, FytGeoRectTriangles(0, 0, 8, 8), 7)}}}));
        // The screen's textures: named by the last part of its name.
        TexturePackWriter pack("SCREENTEXTURES");
        TextureSource texture;
        texture.Name = "SCREEN_7_COLOR";
        texture.Width = texture.Height = 8;
        // Four bytes for each of the 64 texels, 256 in all.
        texture.Image.assign(8 * 8 * 4, 0x80);
        pack.Add(texture);
        ChunkWriter bin;
        pack.Write(bin);
        sDisc->Write(sDisc->Screen("pkg/Screen.bin"), bin.GetBuffer());
        std::vector<uint8_t> broken = FytWriteGeo({{1, {PackageElement(eFytRenderType_Solid, {0, 0, 1, 0, 1, 1})}}});
        // The four bytes from offset 4 hold the shape count. The file is otherwise well formed, so
        // only this count can cause the refusal.
        broken[4] = 0xFF;  // a shape count no file holds
        broken[5] = broken[6] = 0xFF;
        broken[7] = 0x0F;
        sDisc->Write(sDisc->Screen("broken.geo"), broken);
        sDisc->Mount();
    }
    static void TearDownTestSuite()
    {
        delete sDisc;
        sDisc = nullptr;
    }

    // A package of that screen, asserted open.
    IAssetPackage* Open(const char* name)
    {
        PackageAnswer answer;
        factory.CreatePackage(name, &answer);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.result, 0) << name;
        return answer.package;
    }
    // Uses the form of LoadAsset that writes to a pointer. On failure the asset stays null; on
    // success the caller must delete it, which also gives up its hold on the package.
    static IAsset* Load(IAssetPackage* package, long id, long* result = nullptr)
    {
        IAsset* asset = nullptr;
        const long r = package->LoadAsset(id, &asset);
        if (result) *result = r;
        return asset;
    }
    // Copies the bytes out, so the result stays usable after the asset is deleted.
    static std::vector<uint8_t> Bytes(const IAsset* a)
    {
        const auto* p = static_cast<const uint8_t*>(a->GetBuffer());
        return {p, p + a->GetSize()};
    }

    static inline DemoUIMoviesDisc* sDisc = nullptr;
    FytAssetPackageFactory factory;
};

TEST_F(FytAssetPackageTest, TheMovieItsConstantsAndItsShapesComeByAssetId)
{
    IAssetPackage* package = Open("pkg/Screen");
    ASSERT_NE(package, nullptr);
    // The script and the constants have negative ids, which leaves the ids from zero upward to the
    // shapes, passed through unchanged.
    const IAssetIdTable* ids = package->GetAssetIdTable();
    EXPECT_EQ(ids->GetScriptAssetId(), -2);
    EXPECT_EQ(ids->GetConstAssetId(), -1);
    EXPECT_EQ(ids->GetDataAssetId(3), 3);

    IAsset* movie = Load(package, -2);
    IAsset* constants = Load(package, -1);
    ASSERT_TRUE(movie != nullptr && constants != nullptr);
    EXPECT_EQ(Bytes(movie), kMovieBytes);
    EXPECT_EQ(Bytes(constants), kConstBytes);
    EXPECT_EQ(movie->GetAssetPackage(), package);

    long result = -9;
    IAsset* shape = Load(package, 3, &result);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(shape->GetSize(), 16u);
    const auto* first = static_cast<const FytShape*>(shape->GetBuffer());
    // The first shape 3 holds a solid element and the second a line, so the polygon type
    // identifies the winner.
    EXPECT_NE(dynamic_cast<const FytPolygonElement*>(first->GetRenderingElement(0)), nullptr)
        << "of two shapes 3 the first wins";

    IAsset* quad = Load(package, 4);
    const auto* textured = static_cast<const FytShape*>(quad->GetBuffer());
    const auto* element = dynamic_cast<const FytTextureElement*>(textured->GetRenderingElement(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->mColorTextureInfo, GetTextureInfo(bStringHash("SCREEN_7_COLOR"), 0, 0))
        << "\"Screen_7_color\" from the screen's texture pack";
    EXPECT_NE(element->mColorTextureInfo, nullptr);

    // This uses the callback form. A shape that does not exist still yields an asset, empty but
    // carrying the requested id, so callers must look at the size or buffer and not only at the
    // result.
    AssetAnswer absent;
    EXPECT_EQ(package->LoadAsset(99, &absent), 0);
    ASSERT_EQ(absent.calls, 1);
    EXPECT_EQ(absent.result, 0) << "a shape request always succeeds";
    ASSERT_NE(absent.asset, nullptr);
    EXPECT_EQ(absent.asset->GetSize(), 0u);
    EXPECT_EQ(absent.asset->GetBuffer(), nullptr);
    EXPECT_EQ(absent.asset->GetAssetID(), 99);

    // The empty asset for id 99 counts too: movie, constants, two shapes and the absent one.
    EXPECT_EQ(package->GetNumAssets(), 5);
    // Each asset holds the package, so all five must go before the release below can destroy it
    // and its textures.
    for (IAsset* a : {movie, constants, shape, quad, absent.asset}) delete a;
    package->Release();
    EXPECT_EQ(GetTextureInfo(bStringHash("SCREEN_7_COLOR"), 0, 0), nullptr) << "the textures went with the package";
}

TEST_F(FytAssetPackageTest, EachAssetHoldsThePackageAndAFailedRequestHoldsNothing)
{
    // The counter covers the whole program, so the checks compare against its value at the start.
    const unsigned int tracked = ITrackedObject::suObjectsAllocated;
    IAssetPackage* alone = Open("pkg/Screen");
    EXPECT_EQ(ITrackedObject::suObjectsAllocated, tracked + 1);
    alone->Release();
    EXPECT_EQ(ITrackedObject::suObjectsAllocated, tracked) << "no assets: one release destroys it";

    IAssetPackage* held = Open("pkg/Screen");
    IAsset* a = Load(held, -2);
    IAsset* b = Load(held, 3);
    // The opener's hold goes first and the two assets keep the package alive. After one asset is
    // deleted, the package and the other asset remain, which makes the count two above the start.
    held->Release();
    delete a;
    EXPECT_EQ(ITrackedObject::suObjectsAllocated, tracked + 2) << "two releases of three";
    delete b;
    EXPECT_EQ(ITrackedObject::suObjectsAllocated, tracked) << "the third one destroys it";

    // Opening a screen that has no files succeeds; the absence only shows when its movie or
    // constants are requested.
    IAssetPackage* missing = Open("nothing/Here");
    long result = 0;
    EXPECT_EQ(Load(missing, -2, &result), nullptr);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Load(missing, -1, &result), nullptr);
    EXPECT_EQ(missing->GetNumAssets(), 0);
    missing->Release();
    EXPECT_EQ(ITrackedObject::suObjectsAllocated, tracked) << "the failed requests left it no hold";
}

TEST_F(FytAssetPackageTest, ScriptScreenNamesMustStayInTheScreensFolderAndAreCopied)
{
    // The longest name accepted has 99 characters. A parent folder step, a backslash or a leading
    // slash is refused, while a dot inside a folder name, as in a.b, is allowed.
    const struct {
        std::string name;
        bool opens;
    } names[] = {
        {std::string(99, 's'), true}, {std::string(100, 's'), false}, {"screens/../../GLOBAL/x", false},
        {"..", false},               {"screens\\x", false},          {"/etc/x", false},
        {"screens/a.b/c", true},
    };
    for (const auto& n : names) {
        PackageAnswer answer;
        factory.CreatePackage(n.name.c_str(), &answer);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.package != nullptr, n.opens) << n.name;
        EXPECT_EQ(answer.result, n.opens ? 0 : -1) << n.name;
        if (answer.package) answer.package->Release();
    }
    PackageAnswer none;
    factory.CreatePackage(nullptr, &none);
    EXPECT_EQ(none.result, -1);

    // The movie is read only on the later request, so a package that kept the caller's pointer
    // would look for Xkg/Screen.
    char name[32] = "pkg/Screen";
    IAssetPackage* package = Open(name);
    name[0] = 'X';  // the caller's buffer changes after the call
    EXPECT_STREQ(static_cast<FytAssetPackage*>(package)->mFileName, "pkg/Screen");
    IAsset* movie = Load(package, -2);
    EXPECT_NE(movie, nullptr) << "found under its own copy of the name";
    delete movie;
    package->Release();

    // A path of 255 characters raises no assertion and one of 256 does. The search folder stays
    // empty after both calls.
    EXPECT_EQ(FailureOf([&] { factory.AddSearchPath(std::string(255, 'p').c_str()); }), "");
    EXPECT_NE(FailureOf([&] { factory.AddSearchPath(std::string(256, 'p').c_str()); }), "");
    EXPECT_STREQ(factory.mSearchDir, "") << "nothing is stored";
}

TEST_F(FytAssetPackageTest, ADamagedShapeFileGivesEmptyShapesAndIsReportedOnceByName)
{
    gPackageReports.clear();
    // The hook must be in place before the package is opened, to catch the report whenever the
    // file is read, and it is put back before the checks so that a failing one cannot leave it
    // installed.
    const OSHostReportHook saved = OSHostSetReportHook(PackageReportHook);
    IAssetPackage* package = Open("broken");
    long result = -9;
    IAsset* first = Load(package, 1, &result);
    // The second request for the same shape must again give an empty asset without adding another
    // report.
    IAsset* second = Load(package, 1);
    OSHostSetReportHook(saved);
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(first->GetSize(), 0u);
    EXPECT_EQ(second->GetSize(), 0u);
    ASSERT_EQ(gPackageReports.size(), 1u);
    // The report gives the full path with folder and extension, not the short name passed to the
    // factory, so the damaged file can be found.
    EXPECT_EQ(gPackageReports[0],
              "FytAssetPackage: shape file \"FRONTEND/FytScreens/broken.geo\" refused: the shape table lies outside the file\n");
    delete first;
    delete second;
    package->Release();
}

}  // namespace
