// Render items: their placement storage and what each kind records in the
// render list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FytTestRuntime.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/scene/FytCIH.h"

namespace {

// Renders items into the real render list with a fake host behind the function table, then reads
// back the recorded elements. The host callbacks write to the variables here, and the context's
// matrix, colour and stack depth are checked to see that rendering leaves them as it found them.
// References form a chain: a recorded element holds its item, and an item holds its character.
// Tests whose character is a local variable therefore stop the list before letting the item go if
// something was recorded.
std::vector<uint32_t> gColourAlphas;
std::vector<std::string> gFlagCalls;
void RecordColour(FytCXForm* cx) { gColourAlphas.push_back(cx->scale.GetValue(FytColorValue_Alpha)); }
void RecordPush(const char* f) { gFlagCalls.push_back(std::string("push ") + f); }
void RecordPop(const char* f) { gFlagCalls.push_back(std::string("pop ") + f); }

// Host layout: the text grows the box to its measured width from the anchor.
float gMeasuredWidth = 0;
int gAllocations = 0;
void* AllocateString(FytAllocateStringParameters* p)
{
    ++gAllocations;
    // An empty text gets no string and the box is left alone, yet the call has already been
    // counted.
    if (!p->szString || !*p->szString) return nullptr;
    if (p->eBoxAlignment == FytStringAlignment_Center) {
        // The middle stays fixed and the box spreads to both sides: from -2 to 98 the middle is
        // 48, so a width of 120 gives -12 to 108.
        const float mid = (p->x0 + p->x1) * 0.5f;
        p->x0 = mid - gMeasuredWidth * 0.5f;
        p->x1 = mid + gMeasuredWidth * 0.5f;
    }
    p->fTextWidth = gMeasuredWidth;
    p->nMaxScroll = 3;
    // The handle is a bare non-null number with nothing behind it, so it must not be followed. A
    // measured width of 0 stands for a host that could not make the string.
    return gMeasuredWidth > 0 ? reinterpret_cast<void*>(0x5000) : nullptr;
}

// Opens a fresh render list and a context for each test and offers two shapes of 10 by 10 to draw.
// gMeasuredWidth is not reset here, so a test that lays out text through AllocateString sets it
// first.
class FytRenderItemTest : public FytRuntimeTest {
protected:
    void SetUp() override
    {
        FytRuntimeTest::SetUp();
        gColourAlphas.clear();
        gFlagCalls.clear();
        gAllocations = 0;
        gFytFuncs.pfnSetColourTransform = RecordColour;
        gFytFuncs.pfnPushRenderFlags = RecordPush;
        gFytFuncs.pfnPopRenderFlags = RecordPop;
        gFytFuncs.pfnAllocateString = AllocateString;
        FytRenderList::Initialize();
        FytRenderList::Open();
        for (int i = 0; i < 2; ++i) MakeShape(&shapes[i], i + 1);
        pCtx = new FytRenderingContext();
    }
    void TearDown() override
    {
        delete pCtx;
        FytRenderList::Shutdown();
        // The fixture holds the reference from Create, so it gives the render units back itself,
        // after the list has gone.
        for (FytCharacterShape& s : shapes) s.pRenderUnit->Release();
        gFytFuncs.pfnSetColourTransform = nullptr;
        gFytFuncs.pfnPushRenderFlags = gFytFuncs.pfnPopRenderFlags = nullptr;
        gFytFuncs.pfnAllocateString = nullptr;
        FytRuntimeTest::TearDown();
    }
    static void MakeShape(FytCharacterShape* s, uintptr_t unit)
    {
        s->base.eType = FytCharacterType_Shape;
        // Starts at 0, so a test can read the number of items holding the shape straight from it.
        s->base.m_nRef = 0;
        s->rBounds = {0, 0, 10, 10};
        s->pRenderUnit = FytRenderableGeometry::Create(reinterpret_cast<void*>(unit), nullptr);
    }
    static const FytRenderBuffer& Recorded() { return *gpRenderListSet->GetList(); }
    static const FytRenderElement& Element(uint32_t i) { return Recorded().mList[i]; }
    static FytRenderItem* Item(FytCharacter* c)
    {
        FytRenderItem* item = FytRenderItem::Manager_CreateItem(c, 0);
        // Creation leaves the count at 0. This reference belongs to the test, which must give it
        // back with ReleaseReference.
        FytRenderItem::AddReference(item);
        return item;
    }

    FytCharacterShape shapes[2] = {};
    // The stacks grow from the runtime's pool, so the context goes before it does.
    FytRenderingContext* pCtx = nullptr;
};

TEST_F(FytRenderItemTest, KindsWithoutItemsAndTheLevelItem)
{
    FytCharacter font{};
    font.eType = FytCharacterType_Font;
    FytCharacter sound{};
    sound.eType = FytCharacterType_Sound;
    // Fonts and sounds get null instead of an item, so they must not go through Item, which adds a
    // reference without checking.
    EXPECT_EQ(FytRenderItem::Manager_CreateItem(&font, 0), nullptr);
    EXPECT_EQ(FytRenderItem::Manager_CreateItem(&sound, 0), nullptr);
    // No character at all means the level item. It sits at depth -1 although 0 was asked for.
    FytRenderItem* level = Item(nullptr);
    EXPECT_EQ(level->GetCharacterType(), FytCharacterType_Level);
    EXPECT_EQ(level->GetDepth(), -1);
    EXPECT_TRUE(level->GetIsVisible());
    FytRenderItem::ReleaseReference(level);
}

TEST_F(FytRenderItemTest, MatrixIsTheSharedIdentityUntilWritten)
{
    FytRenderItem* item = Item(&shapes[0].base);
    EXPECT_EQ(shapes[0].base.m_nRef, 1);
    // The pool's item count serves as the witness: reading a matrix must not allocate, and the
    // first write must allocate exactly one.
    const uint32_t before = gpNonGCPoolManager->GetItemsAllocated();
    EXPECT_EQ(item->GetPositionMatrixConst(), &gIdentityMatrix);
    EXPECT_EQ(item->GetColorMatrixConst(), &gIdentityCXForm);
    EXPECT_EQ(gpNonGCPoolManager->GetItemsAllocated(), before);
    FytMatrix* own = item->GetPositionMatrixWritable();
    EXPECT_NE(own, &gIdentityMatrix);
    EXPECT_EQ(gpNonGCPoolManager->GetItemsAllocated(), before + 1);
    // The private copy starts out as the identity, so a caller can change one field and leave the
    // rest.
    EXPECT_EQ(own->a, 1.0f);
    FytRenderItem::ReleaseReference(item);
    EXPECT_EQ(shapes[0].base.m_nRef, 0);
}

TEST_F(FytRenderItemTest, MorphCrossFadesItsTwoShapes)
{
    FytCharacterMorph morph{};
    morph.base.eType = FytCharacterType_Morph;
    morph.pStartCharacter = &shapes[0].base;
    morph.pEndCharacter = &shapes[1].base;
    auto* item = static_cast<FytRenderItemMorph*>(Item(&morph.base));
    item->fRatio = 0.25f;
    item->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);
    // At ratio 0.25 the start shape gets 255 * 0.75 = 191.25 and the end shape 255 * 0.25 = 63.75.
    // Both are cut down to whole numbers, so they add up to 254 and not 255.
    EXPECT_EQ(gColourAlphas, (std::vector<uint32_t>{191, 63}));
    ASSERT_EQ(Recorded().muSize, 2u);
    EXPECT_EQ(Element(0).mpRenderable, shapes[0].pRenderUnit);
    EXPECT_EQ(Element(0).mInfo.mTransform.vColorMul4.GetValue(FytColorValue_Alpha), 191u);
    EXPECT_EQ(Element(1).mInfo.mTransform.vColorMul4.GetValue(FytColorValue_Alpha), 63u);
    EXPECT_EQ(pCtx->curCXForm.scale.mnVal, 0xFFFFFFFFu);  // restored
    EXPECT_EQ(item->GetReferenceCount(), 3);            // two elements hold it
    FytRenderList::Stop();  // the elements let go before the character goes
    EXPECT_EQ(item->GetReferenceCount(), 1);
    FytRenderItem::ReleaseReference(item);
}

TEST_F(FytRenderItemTest, StaticTextPenContinuesOrRestarts)
{
    FytCharacter* glyphs[1] = {&shapes[0].base};
    FytCharacterFont font{};
    font.base.eType = FytCharacterType_Font;
    font.nGlyphs = 1;
    font.apGlyphs = glyphs;
    // The font sits at index 1 of the movie's table, the index the records below refer to. Index 0
    // is left null.
    FytCharacter* table[2] = {nullptr, &font.base};
    FytCharacterAnimation movie{};
    movie.nCharacters = 2;
    movie.apCharacters = table;
    // Both entries use glyph 0 with an advance of 200, which moves the pen by 10, so advances
    // count in twentieths of a unit.
    FytCharacterGlyphEntry run[2] = {{0, 200}, {0, 200}};
    FytCharacterStaticTextRecords records[3] = {};
    for (FytCharacterStaticTextRecords& r : records) {
        r = {1, {{1, 1, 1, 1}, {0, 0, 0, 0}}, 0, 0, 1, 2, run};
    }
    records[2].fXOffset = 100;  // new offsets: the pen starts again
    FytCharacterStaticText text{};
    text.base.eType = FytCharacterType_StaticText;
    text.base.pParentAnim = &movie;
    text.matrix = {1, 0, 0, 1, 0, 0};
    text.nFontRecords = 3;
    text.aRecords = records;
    FytRenderItem* item = Item(&text.base);
    item->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);
    ASSERT_EQ(Recorded().muSize, 6u);
    // The first record draws at 0 and 10. The second has the same offsets, so the pen carries on
    // at 20 and 30. The third has an offset of its own and starts at 100.
    const float want[6] = {0, 10, 20, 30, 100, 110};
    for (uint32_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(Element(i).mInfo.mTransform.Pos44.m[12], want[i]) << i;
    EXPECT_EQ(pCtx->GetVertexDepth(), 0);
    FytRenderList::Stop();
    FytRenderItem::ReleaseReference(item);
}

TEST_F(FytRenderItemTest, YRotationTurnsTheItemBeforeItsParent)
{
    FytRenderItem* item = Item(&shapes[0].base);
    *item->GetPositionMatrixWritable() = {2, 0, 0, 1, 30, 40};
    item->SetYRotation(90.0f);
    pCtx->curVertexMatrix.m[12] = 5.0f;  // the parent moves by 5
    item->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);
    ASSERT_EQ(Recorded().muSize, 1u);
    const float* m = Element(0).mInfo.mTransform.Pos44.m;
    // A quarter turn about y takes the x axis (2, 0, 0) to (0, 0, -2). The comparison allows a
    // small error because the cosine of 90 degrees does not come out as an exact zero.
    EXPECT_NEAR(m[0], 0.0f, 1e-6);   // x scale turned out of the plane
    EXPECT_NEAR(m[2], -2.0f, 1e-6);
    EXPECT_FLOAT_EQ(m[12], 35.0f);   // translation unrotated, then the parent's
    EXPECT_FLOAT_EQ(m[13], 40.0f);
    // The parent's matrix is back in place, so a sibling drawn next would not inherit the
    // rotation.
    EXPECT_EQ(pCtx->curVertexMatrix.m[12], 5.0f);
    FytRenderItem::ReleaseReference(item);
}

TEST_F(FytRenderItemTest, SpriteBracketsItsSubtreeWithRenderFlags)
{
    FytCharacterSprite sprite{};
    sprite.base.eType = FytCharacterType_Sprite;
    auto* item = static_cast<FytRenderItemSprite*>(Item(&sprite.base));
    item->PushRenderData(pCtx, FytMaskRenderOperation_None, 0);
    item->PopRenderData(pCtx, FytMaskRenderOperation_None, 0);
    EXPECT_TRUE(gFlagCalls.empty());  // no flags, no calls
    item->SetRenderFlags("abc");
    // The top byte is alpha, so this is half transparent with the colours unchanged. Multiplied
    // into the white of the context it comes out as the same number.
    item->GetColorMatrixWritable()->scale.mnVal = 0x80FFFFFFu;
    item->PushRenderData(pCtx, FytMaskRenderOperation_None, 0);
    EXPECT_EQ(pCtx->curCXForm.scale.mnVal, 0x80FFFFFFu);
    item->PopRenderData(pCtx, FytMaskRenderOperation_None, 0);
    EXPECT_EQ(gFlagCalls, (std::vector<std::string>{"push abc", "pop abc"}));
    // The pop restores the colour as well as closing the flags, so pushes and pops have to be
    // paired.
    EXPECT_EQ(pCtx->curCXForm.scale.mnVal, 0xFFFFFFFFu);
    FytRenderItem::ReleaseReference(item);
}

TEST_F(FytRenderItemTest, DeepTreesOutgrowTheStacksAndUnwindExactly)
{
    FytCharacterSprite sprite{};
    sprite.base.eType = FytCharacterType_Sprite;
    FytRenderItem* item = Item(&sprite.base);
    *item->GetPositionMatrixWritable() = {1, 0, 0, 1, 1, 0};
    item->GetColorMatrixWritable()->translate.mnVal = 0x01010101u;
    // Each level moves x by 1 and adds 1 to the four bytes of the colour offset. After 40 levels x
    // is 40 and each byte is 40, which is 0x28.
    for (int i = 0; i < 40; ++i) item->PushRenderData(pCtx, FytMaskRenderOperation_None, 0);
    EXPECT_FLOAT_EQ(pCtx->curVertexMatrix.m[12], 40.0f);
    EXPECT_EQ(pCtx->curCXForm.translate.mnVal, 0x28282828u);
    for (int i = 0; i < 39; ++i) item->PopRenderData(pCtx, FytMaskRenderOperation_None, 0);
    // One level is left, and it must read exactly as after the first push. That shows the saved
    // entries survived the growth of the stacks.
    EXPECT_FLOAT_EQ(pCtx->curVertexMatrix.m[12], 1.0f);
    EXPECT_EQ(pCtx->curCXForm.translate.mnVal, 0x01010101u);
    item->PopRenderData(pCtx, FytMaskRenderOperation_None, 0);
    EXPECT_EQ(pCtx->GetVertexDepth(), 0);
    EXPECT_EQ(pCtx->GetCXFormDepth(), 0);
    FytRenderItem::ReleaseReference(item);
}

// Adds one text field with a box 100 wide and 20 high, from -2 to 98 and from -2 to 18. The item
// is released before the base class takes down the list and the runtime.
class FytDynamicTextTest : public FytRenderItemTest {
protected:
    void SetUp() override
    {
        FytRenderItemTest::SetUp();
        field.base.eType = FytCharacterType_Text;
        field.rBounds = {-2, -2, 98, 18};
        field.nColour = 0xFF102030u;
        item = static_cast<FytRenderItemDynamicText*>(Item(&field.base));
    }
    void TearDown() override
    {
        FytRenderItem::ReleaseReference(item);
        FytRenderItemTest::TearDown();
    }
    FytCharacterText field{};
    FytRenderItemDynamicText* item = nullptr;
};

TEST_F(FytDynamicTextTest, LaysOutBeforeDrawingAndDrawsNothingWithoutAString)
{
    item->mTextValue = "hello";
    gMeasuredWidth = 0;  // the host gives no string
    item->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);
    // The host was asked, but without a string there is nothing to record.
    EXPECT_EQ(gAllocations, 1);
    EXPECT_EQ(Recorded().muSize, 0u);

    // Bit 1 marks the layout as current. It is set even when the host gave no string, so it must
    // be cleared to make the next Render ask again.
    item->meFlags &= ~1u;
    gMeasuredWidth = 50;
    item->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);
    EXPECT_EQ(gAllocations, 2);
    ASSERT_EQ(Recorded().muSize, 1u);
    EXPECT_EQ(Element(0).mpRenderable, item->mpRenderString);
    item->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);  // current: no new layout
    EXPECT_EQ(gAllocations, 2);
}

TEST_F(FytDynamicTextTest, SelfSizingFieldsKeepTheirAnchor)
{
    item->mTextValue = "grows";
    item->SetBoxAlignment(FytStringAlignment_Center);
    item->mnScroll = 1000;
    gMeasuredWidth = 120;  // 20 wider than the box
    float x = 50;
    FytTextMeasures measures;
    FytLayOutDynamicText(item, &measures, &x);
    // The box grows by 20 about its middle, so its left edge moves 10 to the left and x goes from
    // 50 to 40.
    EXPECT_FLOAT_EQ(x, 40.0f);
    EXPECT_FLOAT_EQ(item->mrBounds.fRight - item->mrBounds.fLeft, 120.0f);
    EXPECT_EQ(item->mnScroll, 3);  // clamped to the host's limit
    EXPECT_FLOAT_EQ(measures.fTextWidth, 120.0f);
    EXPECT_EQ(item->meFlags & 1, 1u);

    item->mTextValue = "";
    // The layout above has set the bit again, so it is cleared along with the change of text.
    item->meFlags &= ~1u;
    item->SetBoxAlignment(FytStringAlignment_Left);
    FytLayOutDynamicText(item, &measures, &x);
    // Without text the box shrinks to 4 by 4 instead of keeping its old size or vanishing.
    EXPECT_FLOAT_EQ(item->mrBounds.fBottom - item->mrBounds.fTop, 4.0f);
    EXPECT_FLOAT_EQ(item->mrBounds.fRight - item->mrBounds.fLeft, 4.0f);
    EXPECT_EQ(measures.nMaxScroll, 1u);
    EXPECT_EQ(item->GetZID(), FytCIH::sEmptyAssetString);
    item->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);
    EXPECT_EQ(Recorded().muSize, 0u);
}

TEST_F(FytDynamicTextTest, AFormatColourIsOpaqueInTheRequest)
{
    // Static, because a lambda must capture nothing to become a plain function pointer, and it can
    // still reach a static variable.
    static uint32_t sColour;
    gFytFuncs.pfnAllocateString = [](FytAllocateStringParameters* p) -> void* {
        sColour = p->nColour;
        return nullptr;
    };
    item->mTextValue = "x";
    item->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);
    // Without a format the field's own colour is passed on unchanged, alpha included.
    EXPECT_EQ(sColour, 0xFF102030u);
    auto* format = new TextFormat();
    // The format's colour carries no alpha. The request must still be opaque, so 0x00FF00 is sent
    // as 0xFF00FF00; with an alpha of 0 the text could not be seen.
    format->nColor = 0x00FF00;
    item->SetTextFormat(format);
    item->meFlags &= ~1u;
    item->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);
    EXPECT_EQ(sColour, 0xFF00FF00u);
}

TEST_F(FytRenderItemTest, CustomControlWithoutAShapeChildRecordsNothing)
{
    FytCharacterSprite sprite{};
    sprite.base.eType = FytCharacterType_Sprite;
    auto* spriteItem = static_cast<FytRenderItemSprite*>(Item(&sprite.base));
    // The copy is an item of its own next to the sprite's. It comes without a reference, like a
    // newly created one, so the test adds one and later releases both.
    FytRenderItemCustomControl* control = FytRenderItemCustomControl::CopyFromSprite(spriteItem, 0, false);
    FytRenderItem::AddReference(control);
    EXPECT_EQ(control->GetCharacterType(), FytCharacterType_CustomControl);
    control->Render(pCtx, FytMaskRenderOperation_None, 0, nullptr);
    EXPECT_EQ(Recorded().muSize, 0u);
    // Even when nothing is drawn, the matrix stack must be back at its starting depth.
    EXPECT_EQ(pCtx->GetVertexDepth(), 0);
    FytRenderItem::ReleaseReference(control);
    FytRenderItem::ReleaseReference(spriteItem);
}

}  // namespace
