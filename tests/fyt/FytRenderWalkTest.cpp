// The render walk: the display tree recorded as render elements (masks, clip
// layers, effects, level selection) and played back through recording host
// callbacks, one draw-log line per call; and the render tree manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FytTestRuntime.h"
#include "fyt/render/FytDecoupleTraversal.h"
#include "fyt/render/FytMath.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderTreeManager.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytStringPool.h"

namespace {

using WalkLog = std::vector<std::string>;
// Host callbacks are plain function pointers with no user argument, so what they see is gathered
// here. Play empties it before each render call, so a returned log holds the lines of that one
// call.
WalkLog gWalkLog;
// Reset only in SetUp, so it adds up across the walks of one test.
int gWalkEffectsDestroyed = 0;
FytEffectData gWalkEffectData{};

// "level op depth #unit"; op is + (Add), - (Subtract) or = (content).
std::string WalkLine(const char* what, const FytRenderInfo& info, uintptr_t tag)
{
    // Anything that is neither Add nor Subtract prints as content. A shape of unit 2 recorded on
    // level 0 inside one mask gives "draw L0 =1 #2".
    const char op = info.meMaskOper == FytMaskRenderOperation_Add ? '+'
                    : info.meMaskOper == FytMaskRenderOperation_Subtract ? '-' : '=';
    return std::string(what) + " L" + std::to_string(info.mnLevel) + " " + op + std::to_string(info.mnMaskDepth) +
           " #" + std::to_string(tag);
}
void WalkRecordDraw(void* unit, FytRenderInfo* info) { gWalkLog.push_back(WalkLine("draw", *info, uintptr_t(unit))); }
// The tag here is the effect handle, not a drawing unit, so an effect from WalkCreateEffect shows
// as #77.
void WalkRecordPush(FytRenderInfo& info) { gWalkLog.push_back(WalkLine("push", info, uintptr_t(info.mpEffect))); }
void WalkRecordPop(FytRenderInfo& info) { gWalkLog.push_back(WalkLine("pop", info, uintptr_t(info.mpEffect))); }
void* WalkCreateEffect(FytEffectData& data, FytValue*)
{
    // Copied so that the test can read it after the walk has ended. The 77 returned below is only
    // a marker to recognise in the log; these callbacks never dereference it.
    gWalkEffectData = data;
    return reinterpret_cast<void*>(77);
}
void WalkDestroyEffect(void*) { ++gWalkEffectsDestroyed; }
void WalkCustomControl(const char*, const char*, void* unit, const char*, FytRenderInfo* info)
{
    gWalkLog.push_back(WalkLine("control", *info, uintptr_t(unit)));
}

// Builds a small display tree by hand: definitions in table, a parentless root holding an
// animation instance, and children added with Place. Walk records the tree into a render buffer
// and plays it back, so one expected log checks both halves.
class FytRenderWalkTest : public FytRuntimeTest {
protected:
    static constexpr int kShapes = 6;
    void SetUp() override
    {
        FytRuntimeTest::SetUp();
        gWalkLog.clear();
        gWalkEffectsDestroyed = 0;
        gFytFuncs.pfnDrawRenderingUnit = WalkRecordDraw;
        gFytFuncs.pfnPushEffect = WalkRecordPush;
        gFytFuncs.pfnPopEffect = WalkRecordPop;
        FytRenderList::Initialize();
        main.base.eType = FytCharacterType_Animation;
        sprite.base.eType = FytCharacterType_Sprite;
        // The position in table is the character id: 0 is main, 1 the sprite, and the shapes
        // follow from 2 to 7.
        table = {&main.base, &sprite.base};
        for (int i = 0; i < kShapes; ++i) {
            shapes[i].base.eType = FytCharacterType_Shape;
            shapes[i].rBounds = {0, 0, 10, 10};
            // Tags start at 1, so no shape has a null unit. The reference from Create belongs to
            // the fixture, and TearDown gives it back.
            shapes[i].pRenderUnit = FytRenderableGeometry::Create(reinterpret_cast<void*>(uintptr_t(i + 1)), nullptr);
            table.push_back(&shapes[i].base);
        }
        main.nCharacters = static_cast<int32_t>(table.size());
        // Taken only after the last push_back, because growing the vector could move its storage
        // and leave this pointer dangling.
        main.apCharacters = table.data();
        root = new FytCIH(nullptr, nullptr);
        root->AddRef();
        root->SetCharacterInst(new FytCharacterAnimationInst(&main.base, FytSharedPtr<FytFile>()), false);
        pCtx = new FytRenderingContext();
    }
    void TearDown() override
    {
        delete pCtx;
        // The buffers hold references to the recorded geometry, so they go first, then the tree,
        // and the shapes' own references last. The display list is reached through root's
        // instance, so it is emptied before ClearCIH.
        FytRenderList::Shutdown();
        root->GetSpriteInstBase()->mDisplayList.clear(true);
        root->ClearCIH(true);
        root->Release();
        Drain();
        for (FytCharacterShape& s : shapes) s.pRenderUnit->Release();
        // gFytFuncs is shared by all tests, and some leave their callbacks set, so each slot a
        // test may fill is cleared here.
        gFytFuncs.pfnDrawRenderingUnit = nullptr;
        gFytFuncs.pfnPushEffect = gFytFuncs.pfnPopEffect = nullptr;
        gFytFuncs.pfnCreateEffect = nullptr;
        gFytFuncs.pfnDestroyEffect = nullptr;
        gFytFuncs.pfnSetColourTransform = nullptr;
        gFytFuncs.pfnSetVertexMatrix = nullptr;
        gFytFuncs.pfnCustomControlRender = nullptr;
        FytRuntimeTest::TearDown();
    }
    // Places character id (1: sprite, 2..: shape n - 1, drawing unit n - 1) in parent at depth.
    FytCIH* Place(FytCIH* parent, int depth, int id, int clipDepth = -1)
    {
        // Zeroed, so that the character flag is the only one set. The default clipDepth of -1
        // places an ordinary child; a depth given there makes it a clip layer.
        FytControlPlaceObject2 c{};
        c.eType = FytControlType_PlaceObject2;
        c.eFlags = FytPlaceObjectFlags_Character;
        c.nDepth = depth;
        c.nCharacterID = id;
        c.nClipDepth = clipDepth;
        return parent->GetSpriteInstBase()->mDisplayList.placeObject(&c, parent);
    }
    // Main and the sprite take the first two ids, so unit 1 is character 2.
    static int Shape(int unit) { return unit + 1; }
    // One update's walk of root's children, then one render call.
    WalkLog Walk(uint32_t levels = 0xFFFFFFFFu, bool select = false, uint32_t renderMask = 0xFFFFFFFFu)
    {
        // The level is static, so each walk sets it back to 0 rather than start from what the last
        // one left.
        FytRenderItem::suCurrentRenderAnimLevel = 0;
        EXPECT_TRUE(FytRenderList::Open());
        // Starts at the first child, so root itself records nothing and the depths of its children
        // serve as the levels.
        FytDecoupleTreeTraversal(root->GetFirstChild(), 0, pCtx, FytMaskRenderOperation_None, 0,
                                 FytAnimLevelE(levels), select);
        FytRenderList::Close();
        EXPECT_EQ(pCtx->GetVertexDepth(), 0);  // every push has its pop
        EXPECT_EQ(pCtx->GetCXFormDepth(), 0);
        return Play(renderMask);
    }
    static void ClearBuffers()
    {
        // Stop drops the elements of every buffer but also refuses later adds, so the flag is
        // lowered again for the next Walk to record.
        FytRenderList::Stop();
        gpRenderListSet->mbStop = false;
    }
    static WalkLog Play(uint32_t renderMask)
    {
        gWalkLog.clear();
        // Render keeps the buffer held until EndRender; without that call a later update could
        // find its buffer busy and Open would fail. With no update in between, a second Play draws
        // the same buffer again.
        FytRenderList::Render(renderMask);
        FytRenderList::EndRender();
        return gWalkLog;
    }

    FytCharacterAnimation main{};
    FytCharacterSprite sprite{};
    FytCharacterShape shapes[kShapes] = {};
    std::vector<FytCharacter*> table;
    FytCIH* root = nullptr;
    FytRenderingContext* pCtx = nullptr;
};

TEST_F(FytRenderWalkTest, MaskIsAddedAroundItsContentAndSubtractedAfter)
{
    FytCIH* mask = Place(root, 1, Shape(1));
    FytCIH* clip = Place(root, 2, 1);
    Place(clip, 1, Shape(2));
    Place(root, 3, Shape(3));
    clip->SetMask(mask);
    // The mask is drawn only around its clip, never at its own place as content. Its Add at depth
    // 0 raises the content to depth 1, and the Subtract brings shape 3 back to depth 0.
    EXPECT_EQ(Walk(), (WalkLog{"draw L0 +0 #1", "draw L0 =1 #2", "draw L0 -0 #1", "draw L0 =0 #3"}));

    clip->GetCharacterInst()->SetIsVisible(false);  // a hidden masked clip records neither
    EXPECT_EQ(Walk(), (WalkLog{"draw L0 =0 #3"}));
}

TEST_F(FytRenderWalkTest, ClipLayersClipTheSiblingsInTheirRange)
{
    struct Case {
        const char* name;
        std::vector<int> siblings;  // depths of shapes 2, 3, 4 after the layer (shape 1, depth 3)
        int clipDepth;
        bool hidden;
        WalkLog want;
    };
    const Case cases[] = {
        {"range 4-5 of 4,5,6", {4, 5, 6}, 5, false,
         {"draw L0 +0 #1", "draw L0 =1 #2", "draw L0 =1 #3", "draw L0 -0 #1", "draw L0 =0 #4"}},
        {"a hidden layer still clips", {4, 5, 6}, 5, true,
         {"draw L0 +0 #1", "draw L0 =1 #2", "draw L0 =1 #3", "draw L0 -0 #1", "draw L0 =0 #4"}},
        {"range open at the end", {4, 5}, 9, false,
         {"draw L0 +0 #1", "draw L0 =1 #2", "draw L0 =1 #3", "draw L0 -0 #1"}},
        // No sibling right after the layer within its range: the run takes the
        // following siblings as clip shapes with the layer.
        {"run beyond the range", {7, 8}, 5, false,
         {"draw L0 +0 #1", "draw L0 +0 #2", "draw L0 +0 #3", "draw L0 -0 #1", "draw L0 -0 #2", "draw L0 -0 #3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The range includes its end: with clipDepth 5 the siblings at 4 and 5 draw at mask depth
        // 1, and the one at 6 follows the Subtract at depth 0. With clipDepth 9 the siblings run
        // out first, and the Subtract comes after the last of them.
        FytCIH* layer = Place(root, 3, Shape(1), c.clipDepth);
        for (size_t i = 0; i < c.siblings.size(); ++i) Place(root, c.siblings[i], Shape(int(i) + 2));
        if (c.hidden) layer->GetCharacterInst()->SetIsVisible(false);
        EXPECT_EQ(Walk(), c.want);
        // Root serves every case, so children left here would be walked in the next one.
        root->GetSpriteInstBase()->mDisplayList.clear(true);
        Drain();
    }
}

TEST_F(FytRenderWalkTest, MaskAndClipShapesDrawTheirWholeSubtree)
{
    // A sprite used as a clip layer draws its hidden child too.
    FytCIH* layer = Place(root, 1, 1, 2);
    Place(layer, 1, Shape(1));
    FytCIH* hiddenChild = Place(layer, 2, Shape(2));
    hiddenChild->GetCharacterInst()->SetIsVisible(false);
    Place(root, 2, Shape(3));
    // Unit 2 is hidden yet appears in both the Add and the Subtract; the two must cover the same
    // shapes for the mask to cancel out. The Subtract repeats the order of the Add and does not
    // reverse it.
    EXPECT_EQ(Walk(), (WalkLog{"draw L0 +0 #1", "draw L0 +0 #2", "draw L0 =1 #3", "draw L0 -0 #1", "draw L0 -0 #2"}));
}

TEST_F(FytRenderWalkTest, ACustomControlIsOneLeaf)
{
    FytCIH* control = Place(root, 1, 1);
    Place(control, 1, Shape(1));  // the placeholder shape
    Place(control, 2, Shape(2));  // never walked
    // A "_type" member makes the sprite a custom control on the walk after a frame.
    control->GetCharacterInst()->EnsureNativeHash(8)->Set(&StringPool::GetString(SC__type), Str("ctl"));
    // Called directly, since no frame is run here. It changes the instance's render item to the
    // custom control type checked below.
    FytCIH::ProcessCustomControls(control, nullptr);
    const FytRenderItem* item = control->GetRenderItem();
    ASSERT_EQ(item->GetCharacterType(), FytCharacterType_CustomControl);
    EXPECT_EQ(item->GetReferenceCount(), 1);  // the instance's own reference, still alive
    gFytFuncs.pfnCustomControlRender = WalkCustomControl;
    // The single line carries unit 1, taken from the placeholder shape, and neither child is drawn
    // by itself.
    EXPECT_EQ(Walk(), (WalkLog{"control L0 =0 #1"}));
}

TEST_F(FytRenderWalkTest, LevelSelectionByDepthAndAtPlayback)
{
    FytCIH* level0 = Place(root, 0, 1);
    Place(level0, 1, Shape(1));
    FytCIH* level5 = Place(root, 5, 1);
    Place(level5, 1, Shape(2));
    // Bit n of the mask selects the child of root at depth n: 0x1 is depth 0 alone, and 0x21 has
    // bits 0 and 5, so both are walked.
    EXPECT_EQ(Walk(0x1, true), (WalkLog{"draw L0 =0 #1"}));
    EXPECT_EQ(Walk(0x21, true), (WalkLog{"draw L0 =0 #1", "draw L5 =0 #2"}));
    EXPECT_EQ(Play(0x1), (WalkLog{"draw L0 =0 #1"}));  // the same buffer, drawn without level 5
}

TEST_F(FytRenderWalkTest, EffectsNeedAFactoryAndPlayWhateverTheLevel)
{
    FytMath::ClipStackInit(4);
    FytMath::ClipStackMakeUnit();
    FytCIH* clip = Place(root, 7, 1);
    Place(clip, 1, Shape(1));
    clip->SetHasFilters(true);
    // 0x80 is bit 7, the depth of the clip.
    EXPECT_EQ(Walk(0x80, true), (WalkLog{"draw L7 =0 #1"}));  // no factory: no effect elements

    gFytFuncs.pfnCreateEffect = WalkCreateEffect;
    gFytFuncs.pfnDestroyEffect = WalkDestroyEffect;
    // The walk records level 7, but playback is limited to level 0. The draw is skipped while push
    // and pop still run, so the host's effect calls stay paired whatever levels it draws.
    EXPECT_EQ(Walk(0x80, true, 0x1), (WalkLog{"push L7 +0 #77", "pop L7 -0 #77"}));
    EXPECT_EQ(gWalkEffectData.mnBlendMode, 0u);
    EXPECT_EQ(gWalkEffectData.pFiltersArray, nullptr);  // no "filters" member
    EXPECT_EQ(gWalkEffectsDestroyed, 0);
    // Push and pop carry the same handle, yet it must be destroyed once, not once per element.
    // Playback destroys nothing, because the buffer may be drawn again.
    ClearBuffers();  // clearing the buffers hands each effect back once
    EXPECT_EQ(gWalkEffectsDestroyed, 1);

    // A host with a factory alone: playback and clearing test each slot.
    gFytFuncs.pfnPushEffect = gFytFuncs.pfnPopEffect = nullptr;
    gFytFuncs.pfnDestroyEffect = nullptr;
    // The factory is still set, so effect elements are recorded, but their empty slots are passed
    // over and only the draw reaches the log.
    EXPECT_EQ(Walk(0x80, true), (WalkLog{"draw L7 =0 #1"}));
    ClearBuffers();
    FytMath::ClipStackShutdown();
}

FytCXForm gWalkSeenCX;
FytMath::Mat44_t gWalkSeenMatrix;
// Keeps a copy, because the values are read after playback is over. Only the last call survives,
// which is enough for the single shape drawn.
void WalkSeeColour(FytCXForm* cx) { gWalkSeenCX = *cx; }
void WalkSeeMatrix(FytMath::Mat44_t* m) { gWalkSeenMatrix = *m; }

TEST_F(FytRenderWalkTest, PlaybackHandsTheTransformsBeforeEachDraw)
{
    FytCIH* clip = Place(root, 1, Shape(1));
    FytRenderItem* item = clip->GetCharacterInst()->GetRenderItemWritable();
    *item->GetPositionMatrixWritable() = {2, 0, 0, 3, 40, 50};
    item->GetColorMatrixWritable()->scale.mnVal = 0x80FFFFFFu;
    item->GetColorMatrixWritable()->translate.mnVal = 0x00000010u;
    gFytFuncs.pfnSetColourTransform = WalkSeeColour;
    gFytFuncs.pfnSetVertexMatrix = WalkSeeMatrix;
    EXPECT_EQ(Walk(), (WalkLog{"draw L0 =0 #1"}));
    EXPECT_EQ(gWalkSeenCX.scale.mnVal, 0x80FFFFFFu);
    EXPECT_EQ(gWalkSeenCX.translate.mnVal, 0x00000010u);
    // The six position values spread into a 4x4 matrix: the scales 2 and 3 land on the diagonal at
    // 0 and 5, and the offsets 40 and 50 in the last group of four, at 12 and 13.
    EXPECT_FLOAT_EQ(gWalkSeenMatrix.m[0], 2.0f);
    EXPECT_FLOAT_EQ(gWalkSeenMatrix.m[5], 3.0f);
    EXPECT_FLOAT_EQ(gWalkSeenMatrix.m[12], 40.0f);
    EXPECT_FLOAT_EQ(gWalkSeenMatrix.m[13], 50.0f);
}

TEST_F(FytRenderWalkTest, TreeManagerKeepsRootItems)
{
    FytCIH* a = Place(root, 1, Shape(1));
    FytCIH* b = Place(root, 2, Shape(2));
    FytRenderItem* ia = a->GetCharacterInst()->GetRenderItemWritable();
    FytRenderItem* ib = b->GetCharacterInst()->GetRenderItemWritable();
    // Counted beforehand, as the instance already holds the item; only the change made by the
    // manager matters.
    const int32_t refsA = ia->GetReferenceCount();
    FytBCRenderTreeManager mgr;
    mgr.Update_ItemMoved(a, 0);  // a has a parent: not a root
    EXPECT_EQ(mgr.mpRootListHead, nullptr);
    mgr.Update_SetRootItem(nullptr, 0);
    EXPECT_EQ(mgr.mpRootListHead, nullptr);
    mgr.Update_SetRootItem(a, 0);
    mgr.Update_SetRootItem(a, 0);  // the first node's item: nothing
    mgr.Update_SetRootItem(b, 0);
    mgr.Update_SetRootItem(b, 0);  // only the first node is compared
    std::vector<FytRenderItem*> items;
    for (_FytRenderItemRootList* n = mgr.mpRootListHead; n; n = n->mpNextRoot) items.push_back(n->mpRoot);
    // New roots go to the end. The second a equals the head and is dropped, but b is compared with
    // a both times and so is listed twice.
    EXPECT_EQ(items, (std::vector<FytRenderItem*>{ia, ib, ib}));
    // One reference for the one node; the ignored second call took none.
    EXPECT_EQ(ia->GetReferenceCount(), refsA + 1);
    mgr.Render_Shutdown();
    EXPECT_EQ(mgr.mpRootListHead, nullptr);
    EXPECT_EQ(ia->GetReferenceCount(), refsA);
}

}  // namespace
