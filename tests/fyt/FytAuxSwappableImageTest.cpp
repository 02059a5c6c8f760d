// Swappable images: controls made from a clip's library and item numbers,
// textures shared between them and loaded at once or when first drawn, and
// the references of destroyed controls let go on the render side once their
// loads have ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FytAuxFixture.h"
#include "fyt/fytaux/SwappableImageFactory.h"
#include "fyt/render/FytRenderInfo.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

namespace {

using namespace Qx::fytaux::runtime;
using fytaux_test::AuxLogLines;
using fytaux_test::gAuxLog;
using Lines = std::vector<std::string>;

// Items 1 to 5, one byte each. The item number is what the log prints as the texture, so item 4
// draws as "texture 4".
fytaux_test::MovieAssets Images()
{
    fytaux_test::MovieAssets assets;
    for (long id = 1; id <= 5; ++id) assets.data[id] = {0};
    return assets;
}

// Sets up two libraries with the same items: library 1 loads synchronously from a package that
// answers at once, library 2 asynchronously from one that answers at CompleteAll. Tests make
// controls through Make, which records them for TearDown.
class FytAuxSwappableImageTest : public FytAuxTest {
protected:
    void SetUp() override
    {
        // The base goes first: the objects below are allocated from the attached game, and the
        // factory is registered with the core it creates.
        FytAuxTest::SetUp();
        slowFactory.assetsLater = true;
        sprite.base.eType = FytCharacterType_Sprite;
        // Created before its libraries, because both are given the address of its texture queue
        // and so share one queue.
        set = FYTAUX_NEW("SwappableImageLibrarySet") SwappableImageLibrarySet(&textures);
        set->AddLibrary(1, FYTAUX_NEW("SwappableImageLibrary") SwappableImageLibrary(
                               &quick, &textures, &set->m_TextureQueue, SwappableImageLibrary::LoadType_Sync, "quick"));
        set->AddLibrary(2, FYTAUX_NEW("SwappableImageLibrary") SwappableImageLibrary(
                               &slow, &textures, &set->m_TextureQueue, SwappableImageLibrary::LoadType_Async, "slow"));
        // The 3 limits how many controls may be alive at once; a fourth request gets null.
        factory = FYTAUX_NEW("SwappableImageFactory") SwappableImageFactory(set, 3);
        core->AddCustomControlFactory("SwappableImage", factory);
        // Made from asset 3, which is why the draw lines start with "geo 3" whatever item the
        // control shows.
        placeholder = geometry.CreateGeometry(loose.Load(3));
        // Cleared last, so that a test does not see the lines logged by this setup.
        gAuxLog.clear();
    }
    void TearDown() override
    {
        // Controls go before the factory that made them and before the clips they point to.
        for (ICustomControl* c : controls) FYTAUX_DELETE(c, kFytAuxAllocatorCore);
        controls.clear();
        // An unloader stays queued while its load runs, so the loads are ended before the release
        // that should drop it.
        slowFactory.CompleteAll();
        factory->RenderRelease();
        // The core must forget the factory before it is deleted.
        core->RemoveCustomControlFactory("SwappableImage");
        FYTAUX_DELETE(factory, kFytAuxAllocatorCore);
        FYTAUX_DELETE(placeholder, kFytAuxAllocatorCore);
        for (FytCIH* c : clips) c->Release();
        // The base comes last because it deletes the core and then expects nothing from the game
        // to be live.
        FytAuxTest::TearDown();
    }
    // A sprite clip with these members (a negative number leaves one out).
    FytCIH* Clip(long library, long item, const char* type = nullptr)
    {
        auto* clip = new FytCIH(&sprite.base, nullptr);
        // This reference belongs to the test and is dropped in TearDown.
        clip->AddRef();
        clips.push_back(clip);
        FytNativeHash* hash = clip->GetCharacterInst()->EnsureNativeHash(8);
        Set(hash, "_nLib", library);
        Set(hash, "_nItem", item);
        // Only the core looks a control up by this name. Make calls the factory directly and works
        // without it.
        if (type) {
            const QxStringC key("_CustomControlType");
            hash->Set(&key, FytString::Create(type));
        }
        return clip;
    }
    static void Set(FytNativeHash* hash, const char* name, long n)
    {
        const QxStringC key(name);
        // The full 32 bits are stored, so a number such as 0x30004 reaches the control uncut.
        if (n >= 0) hash->Set(&key, FytInteger::Create(static_cast<int32_t>(n)));
        else hash->Unset(&key);
    }
    // Returns null when the factory makes no control. A control handed back as previous is not
    // recorded twice, since TearDown would then delete it twice; a previous that is not reused
    // stays alive and recorded.
    SwappableImage* Make(FytCIH* clip, ICustomControl* previous = nullptr)
    {
        ICustomControl* c = factory->CreateCustomControl(clip, previous);
        if (c && c != previous) controls.push_back(c);
        return static_cast<SwappableImage*>(c);
    }
    // Takes a control that Make recorded and removes it from the list first, so TearDown does not
    // delete it again. It hides the base's Destroy for targets, which the base's TearDown still
    // uses.
    void Destroy(ICustomControl* c)
    {
        controls.erase(std::find(controls.begin(), controls.end(), c));
        FYTAUX_DELETE(c, kFytAuxAllocatorCore);
    }
    // Empties the whole log, not just the draw lines, so "texture freed" lines logged before the
    // call are lost as well.
    Lines Draws()
    {
        Lines lines = AuxLogLines("geo");
        gAuxLog.clear();
        return lines;
    }
    // The queue pointer may be null, which counts as no unloaders.
    static size_t Unloaders() { return spSwappableImageUnloaderQueue ? spSwappableImageUnloaderQueue->size() : 0; }

    fytaux_test::MemoryAssetPackageFactory slowFactory;
    fytaux_test::MemoryAssetPackage quick{&packages, "quick", Images()};
    fytaux_test::MemoryAssetPackage slow{&slowFactory, "slow", Images()};
    fytaux_test::MemoryAssetPackage loose{&packages, "p", Images()};
    FytCharacterSprite sprite{};
    SwappableImageLibrarySet* set = nullptr;
    SwappableImageFactory* factory = nullptr;
    IGeometry* placeholder = nullptr;
    BaseRenderParams params{nullptr, MASK_STATE_NONE, 0, true};
    std::vector<FytCIH*> clips;
    std::vector<ICustomControl*> controls;
};

TEST_F(FytAuxSwappableImageTest, ControlsComeFromTheClipsLibraryAndItemNumbers)
{
    EXPECT_EQ(Make(Clip(1, -1)), nullptr);
    EXPECT_EQ(Make(Clip(-1, 4)), nullptr);

    FytCIH* clip = Clip(1, 4);
    SwappableImage* a = Make(clip);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_uLibrary, 1);
    EXPECT_EQ(a->m_uItem, 4);
    EXPECT_EQ(a->m_pMovieClip, clip);
    ASSERT_NE(a->m_pTexture, nullptr);
    EXPECT_EQ(Make(clip, a), a);  // the same numbers keep the control
    // Numbers are cut to 16 bits; another item is another control.
    EXPECT_EQ(Make(Clip(0x10001, 0x30004), a), a);
    SwappableImage* b = Make(Clip(1, 5), a);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    // Two controls of one item share its reference.
    SwappableImage* c = Make(Clip(1, 4));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_pTexture, a->m_pTexture);
    // These are a, b and c; the calls that returned a created nothing.
    EXPECT_EQ(SwappableImage::snInstanceCount.GetValue(), 3);
    EXPECT_EQ(Make(Clip(1, 3)), nullptr);  // the most there may be

    // Either number 0xFFFF empties a control; a library that does not exist leaves it empty.
    b->SetIds(0xFFFF, 5);
    // The library alone was 0xFFFF, yet the item 5 is dropped too, so an empty control holds
    // 0xFFFF in both.
    EXPECT_EQ(b->m_uLibrary, 0xFFFF);
    EXPECT_EQ(b->m_uItem, 0xFFFF);
    EXPECT_EQ(b->m_pTexture, nullptr);
    b->SetIds(1, 0xFFFF);
    EXPECT_EQ(b->m_uLibrary, 0xFFFF);
    EXPECT_EQ(b->m_pTexture, nullptr);
    b->SetIds(9, 1);
    EXPECT_EQ(b->m_pTexture, nullptr);
    // A control that has been emptied or given a bad library can be pointed at a valid item again.
    b->SetIds(1, 2);
    EXPECT_NE(b->m_pTexture, nullptr);
    EXPECT_EQ(b->m_uItem, 2);
}

TEST_F(FytAuxSwappableImageTest, ASyncLibraryDrawsAtTheFirstRenderAndFreesOnceEveryHolderIsGone)
{
    SwappableImage* a = Make(Clip(1, 4));
    SwappableImage* b = Make(Clip(1, 4));
    a->Render(params, placeholder);
    b->Render(params, placeholder);
    EXPECT_EQ(Draws(), (Lines{"geo 3 mask 0 depth 0 control untransformed texture 4",
                              "geo 3 mask 0 depth 0 control untransformed texture 4"}));
    a->Render(params, nullptr);  // no placeholder, nothing to draw
    EXPECT_TRUE(Draws().empty());
    // Both controls drew through one shared reference.
    EXPECT_EQ(TextureRef::snInstanceCount.GetValue(), 1);

    Destroy(a);
    factory->RenderRelease();
    // The unloader of a is finished, but b still holds the reference, so the texture stays.
    EXPECT_EQ(Unloaders(), 0u);
    Destroy(b);
    // Two releases are needed: this one drops the last reference and queues the texture, the next
    // one empties the queue.
    factory->RenderRelease();
    EXPECT_EQ(TextureRef::snInstanceCount.GetValue(), 0);
    EXPECT_TRUE(AuxLogLines("texture freed").empty());  // queued, freed at the next release
    factory->RenderRelease();
    EXPECT_EQ(AuxLogLines("texture freed"), (Lines{"texture freed 4"}));
}

TEST_F(FytAuxSwappableImageTest, AnAsyncLibraryDrawsFromTheFrameTheAssetArrives)
{
    SwappableImage* a = Make(Clip(2, 4));
    ASSERT_NE(a->m_pTexture, nullptr);
    EXPECT_FALSE(a->m_pTexture->m_bLoadProcessed);  // nothing asked until drawn
    a->Render(params, placeholder);
    // The first render sends the request and this one finds it unanswered. Neither draws the
    // placeholder without its texture.
    a->Render(params, placeholder);
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(a->m_pTexture->m_bLoadProcessed);
    slowFactory.CompleteAll();
    a->Render(params, placeholder);
    EXPECT_EQ(Draws(), (Lines{"geo 3 mask 0 depth 0 control untransformed texture 4"}));
    EXPECT_TRUE(a->m_pTexture->IsCreated());
}

TEST_F(FytAuxSwappableImageTest, ADestroyedControlKeepsItsUnloaderWhileItsLoadRuns)
{
    SwappableImage* pending = Make(Clip(2, 5));
    pending->Render(params, placeholder);
    SwappableImage* idle = Make(Clip(2, 3));  // never drawn: no load started
    Destroy(pending);
    Destroy(idle);
    // Destroying a control leaves an unloader behind, even for an item that was never drawn.
    EXPECT_EQ(Unloaders(), 2u);
    factory->RenderRelease();
    // The idle control's unloader had no load to wait for and goes at once; the other stays,
    // however often the release runs.
    EXPECT_EQ(Unloaders(), 1u);
    factory->RenderRelease();
    EXPECT_EQ(Unloaders(), 1u);
    // The idle item stays registered with its library, unloaded, until the library goes.
    EXPECT_EQ(TextureRef::snInstanceCount.GetValue(), 2);
    slowFactory.CompleteAll();
    factory->RenderRelease();
    EXPECT_EQ(Unloaders(), 0u);
    // The reference of item 5 goes with its unloader, and the one left is the idle item 3.
    EXPECT_EQ(TextureRef::snInstanceCount.GetValue(), 1);
    factory->RenderRelease();
    // Item 3 never got a texture, so only 5 is freed.
    EXPECT_EQ(AuxLogLines("texture freed"), (Lines{"texture freed 5"}));
}

TEST_F(FytAuxSwappableImageTest, TheCoreMakesDrawsAndDestroysThemThroughItsCallbacks)
{
    auto* target = Target();
    (void)target;
    FytCIH* clip = Clip(1, 2, "SwappableImage");
    // This control is not in the controls list, so the destroy callback below has to free it.
    void* control = gFytFuncs.pfnCreateCustomControlZid(nullptr, nullptr, clip, nullptr, false);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(gFytFuncs.pfnCreateCustomControlZid(nullptr, nullptr, clip, control, false), control);
    FytRenderInfo info{};
    gFytFuncs.pfnCustomControlRenderWithZid(control, placeholder, &info);
    // Drawn with a render info, the line lacks the "untransformed" that the fixture's own params
    // give.
    EXPECT_EQ(Draws(), (Lines{"geo 3 mask 0 depth 0 control texture 2"}));
    gFytFuncs.pfnDestroyCustomControlZid(control);
    // The core's release reaches the factory and takes the same two steps: first the reference,
    // then the queued texture.
    core->RenderRelease();
    EXPECT_EQ(TextureRef::snInstanceCount.GetValue(), 0);
    core->RenderRelease();
    EXPECT_EQ(AuxLogLines("texture freed"), (Lines{"texture freed 2"}));
}

}  // namespace
