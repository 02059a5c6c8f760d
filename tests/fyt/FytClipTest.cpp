// Character instances and the clip handle: kinds, text fields, the built-in
// properties scripts read and write, and bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "FytTestRuntime.h"
#include "fyt/render/FytRenderList.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytNativeHash.h"

namespace {

// Builds clips straight from characters, with no movie loaded. The characters are members of the
// fixture and so outlive the clips that point at them, which TearDown releases first.
class FytClipTest : public FytRuntimeTest {
protected:
    void SetUp() override
    {
        FytRuntimeTest::SetUp();
        sprite.base.eType = FytCharacterType_Sprite;
        // Read back by scripts as both _totalframes and _framesloaded.
        sprite.movie.nFrames = 3;
        shape.base.eType = FytCharacterType_Shape;
        shape.rBounds = {0, 0, 50, 20};
        field.base.eType = FytCharacterType_Text;
        // The box starts 2 left of and above the origin, so the position a script sees differs by
        // 2 from the one stored in the matrix.
        field.rBounds = {-2, -2, 98, 18};
        field.nColour = 0xFF000000u;
    }
    void TearDown() override
    {
        // Drops the one reference Clip took for each, children first, and drains before the base
        // class takes the runtime down.
        for (FytCIH* c : clips) c->Release();
        clips.clear();
        Drain();
        FytRuntimeTest::TearDown();
    }
    // The fixture owns the returned clip's reference, so tests must not release it. A parent given
    // here is not enough to be on its display list: tests that need bounds or counts call Adopt as
    // well.
    FytCIH* Clip(FytCharacter* c, FytCIH* parent = nullptr)
    {
        auto* clip = new FytCIH(c, parent);
        clip->AddRef();
        clips.insert(clips.begin(), clip);  // children go before their parents
        return clip;
    }
    // Keeps two outcomes apart: "(null)" when the lookup finds no such member, and "undefined"
    // when it finds the undefined value.
    static std::string Get(FytCIH* clip, const char* name)
    {
        const QxStringC key(name);
        FytValue* v = clip->objectMemberLookup(clip, &key);
        if (!v) return "(null)";
        return v->getIsDefined() ? Text(v) : "undefined";
    }
    // The member has to exist, as the lookup's result is used without a null check.
    static float GetFloat(FytCIH* clip, const char* name)
    {
        const QxStringC key(name);
        return clip->objectMemberLookup(clip, &key)->toFloat();
    }
    // Passes on the setter's result: 1 when a built-in property took the write, 0 when it did not
    // finish it, as with an undefined _xscale or with multiline.
    static int Set(FytCIH* clip, const char* name, FytValue* value)
    {
        const QxStringC key(name);
        return clip->objectMemberSet(clip, &key, value);
    }
    static FytCharacterTextInst* TextOf(FytCIH* clip) { return clip->GetTextInst(); }
    // Chains a child on its parent's list at the depth it has.
    static void Adopt(FytCIH* parent, FytCIH* child)
    {
        // The depth is read at the moment of insertion, so SetDepth has to come before Adopt. A
        // test that adopts clears the list again before it ends.
        parent->GetSpriteInstBase()->mDisplayList.getState()->insert(child->GetRenderItem()->GetDepth(), child);
    }

    FytCharacterSprite sprite{};
    FytCharacterShape shape{};
    FytCharacterText field{};
    std::vector<FytCIH*> clips;
};

TEST_F(FytClipTest, InstancesByCharacterKind)
{
    FytCharacter font{}, sound{};
    font.eType = FytCharacterType_Font;
    sound.eType = FytCharacterType_Sound;
    // Fonts and sounds are never shown on their own, so they get no instance at all.
    EXPECT_EQ(FytCharacterInst::CreateCharacterInst(&font), nullptr);
    EXPECT_EQ(FytCharacterInst::CreateCharacterInst(&sound), nullptr);

    // A clip without a character is not empty: it gets a level instance, complete with a render
    // item.
    FytCIH* level = Clip(nullptr);
    ASSERT_NE(level->GetCharacterInst(), nullptr);
    EXPECT_TRUE(level->IsLevelInst());
    ASSERT_NE(level->GetRenderItem(), nullptr);
    EXPECT_EQ(level->GetRenderItem()->GetCharacterType(), FytCharacterType_Level);
    EXPECT_TRUE(level->GetDirty());

    FytCIH* clip = Clip(&sprite.base, level);
    // The instance holds a reference on its character, which starts at 0 in the fixture and so
    // reads 1 here.
    EXPECT_EQ(sprite.base.m_nRef, 1);
    EXPECT_EQ(clip->GetNativeHash()->mp__proto__, gpGlobalMovieclipPrototype);
    // _currentframe is mnFrame plus one. It reads 0 until the clip has entered a frame, and 1 once
    // mnFrame is 0.
    EXPECT_EQ(Get(clip, "_currentframe"), "0");  // before the first tick
    clip->GetSpriteInstBase()->mnFrame = 0;
    EXPECT_EQ(Get(clip, "_currentframe"), "1");
    EXPECT_EQ(Get(clip, "_framesloaded"), "3");
    EXPECT_EQ(Get(clip, "_totalframes"), "3");
    EXPECT_FALSE(Clip(&shape.base, clip)->GetDirty());  // shapes never tick
}

TEST_F(FytClipTest, TextFieldsBindAndKeepTheirColours)
{
    FytCIH* text = Clip(&field.base);
    FytCharacterTextInst* inst = TextOf(text);
    ASSERT_NE(inst, nullptr);
    inst->SetVarValue("$title");
    // Nothing defines a value for "$title", and the field then shows the name itself as its text.
    inst->SetText(text);
    EXPECT_EQ(Get(text, "text"), "$title");
    // The colour is given without alpha and stored opaque, as 0xFF123456. The script reads it back
    // without the alpha byte, as the decimal number 1193046.
    inst->SetBackgroundColor(0x123456);
    EXPECT_EQ(inst->GetBackgroundColor(), 0xFF123456u);
    EXPECT_EQ(Get(text, "backgroundColor"), std::to_string(0x123456));
    EXPECT_EQ(Get(text, "type"), "dynamic");
    EXPECT_EQ(Get(text, "variable"), "$title");
}

TEST_F(FytClipTest, ScaleAndRotationWrites)
{
    FytCIH* clip = Clip(&sprite.base);
    // A scale of 0 is taken but stored as 0.01 percent. A true zero would wipe out that axis of
    // the matrix, and with it the angle.
    EXPECT_EQ(Set(clip, "_xscale", Int(0)), 1);
    EXPECT_FLOAT_EQ(GetFloat(clip, "_xscale"), 0.01f);
    // An undefined value is turned down, which the 0 reports.
    EXPECT_EQ(Set(clip, "_xscale", gpUndefinedValue), 0);

    struct Case {
        // Angles above 180 come down by one turn: 190 - 360 = -170 and 540 - 360 = 180. Angles
        // below -180 are not brought up, so -190 stays.
        float write, read;
    } rotations[] = {{190, -170}, {540, 180}, {-190, -190}, {45, 45}};
    for (const Case& r : rotations) {
        Set(clip, "_rotation", Num(r.write));
        EXPECT_FLOAT_EQ(GetFloat(clip, "_rotation"), r.read) << r.write;
    }
    Set(clip, "_rotation", Int(0));
    // The mirrored scale is there to be lost: writing the rotation rebuilds the matrix from the
    // scale's size, and -100 comes back as 100, within the rounding of sine and cosine.
    Set(clip, "_xscale", Int(-100));
    Set(clip, "_rotation", Int(30));  // only the scale magnitude survives
    EXPECT_NEAR(GetFloat(clip, "_xscale"), 100.0f, 1e-3);
    // Script writes mark the clip as changed by script.
    EXPECT_TRUE(clip->GetASChange());
}

TEST_F(FytClipTest, WidthWritesScaleByTheBounds)
{
    FytCIH* clip = Clip(&sprite.base);
    FytCIH* child = Clip(&shape.base, clip);
    // The sprite has no extent of its own; its width comes from the children on its display list,
    // here the shape's 50.
    Adopt(clip, child);
    EXPECT_FLOAT_EQ(GetFloat(clip, "_width"), 50.0f);
    // 100 over the unscaled width of 50 gives a factor of 2, which reads as 200 percent.
    Set(clip, "_width", Int(100));
    EXPECT_FLOAT_EQ(GetFloat(clip, "_xscale"), 200.0f);
    // The plain ratio 0.001 / 50 would be 0.002 percent. The scale does not get that small and
    // ends at about 1.13 percent.
    Set(clip, "_width", Num(0.001f));
    EXPECT_NEAR(GetFloat(clip, "_xscale"), 1.1322573f, 1e-5);
    Set(clip, "_width", Int(-5));  // ignored
    EXPECT_NEAR(GetFloat(clip, "_xscale"), 1.1322573f, 1e-5);

    FytCIH* empty = Clip(&sprite.base);
    Set(empty, "_width", Int(100));  // no bounds: nothing to scale
    EXPECT_FLOAT_EQ(GetFloat(empty, "_xscale"), 100.0f);
    // Unchains the child while parent and child are both still alive; the fixture's own references
    // go later, in TearDown.
    clip->GetSpriteInstBase()->mDisplayList.clear(false);
}

TEST_F(FytClipTest, AlphaVisibilityAndPosition)
{
    FytCIH* clip = Clip(&sprite.base);
    // Alpha is clamped to 0 to 100 percent before it is stored as 0 to 255: 150 becomes 255 and
    // reads as 100, and -5 becomes 0.
    Set(clip, "_alpha", Int(150));
    EXPECT_EQ(clip->GetColorMatrixConst()->scale.GetValue(FytColorValue_Alpha), 255u);
    EXPECT_FLOAT_EQ(GetFloat(clip, "_alpha"), 100.0f);
    Set(clip, "_alpha", Int(-5));
    EXPECT_EQ(clip->GetColorMatrixConst()->scale.GetValue(FytColorValue_Alpha), 0u);
    // A number is not simply compared with zero: 0.4 hides the clip, 0.6 shows it.
    Set(clip, "_visible", Num(0.4f));
    EXPECT_EQ(Get(clip, "_visible"), "false");
    Set(clip, "_visible", Num(0.6f));
    EXPECT_EQ(Get(clip, "_visible"), "true");

    FytCIH* text = Clip(&field.base);
    // The script places the left edge of the box, not the origin. With the box starting at -2, x =
    // 10 is stored as 12, and reading adds the -2 again.
    Set(text, "_x", Int(10));
    EXPECT_FLOAT_EQ(text->GetProceduralProperty(FytProceduralProperty_X), 12.0f);
    EXPECT_FLOAT_EQ(GetFloat(text, "_x"), 10.0f);
}

TEST_F(FytClipTest, FiltersReadAsCopies)
{
    FytCIH* clip = Clip(&sprite.base);
    FytObject* filter = MakeObject();
    SetMember(filter, "blurX", Int(4));
    FytArray* list = MakeArray({filter});
    EXPECT_EQ(Set(clip, "filters", list), 1);
    EXPECT_TRUE(clip->GetHasFilters());
    const QxStringC key("filters");
    FytValue* first = clip->objectMemberLookup(clip, &key);
    FytValue* second = clip->objectMemberLookup(clip, &key);
    ASSERT_TRUE(first->isArray() && second->isArray());
    // Each read builds a new array, so a script that changes what it read does not change the
    // clip.
    EXPECT_NE(first, second);
    FytValue* copy = first->c_array()->get(0);
    // The filter objects inside are copied as well: setting 9 in the first copy leaves 4 in the
    // second.
    SetMember(copy, "blurX", Int(9));
    EXPECT_EQ(Member(second->c_array()->get(0), "blurX")->toInteger(), 4);
    // Writing undefined takes the filters off.
    Set(clip, "filters", gpUndefinedValue);
    EXPECT_FALSE(clip->GetHasFilters());
    filter->Release();
    list->Release();
}

TEST_F(FytClipTest, NamesRekeyTheParentsHash)
{
    FytCIH* parent = Clip(&sprite.base);
    FytCIH* child = Clip(&sprite.base, parent);
    // The child's name and its entry in the parent's hash are set up separately here. The rename
    // has to change both: the old key goes, and the new one leads to the same child.
    child->mMyName = "old";
    SetMember(parent, "old", child);
    Set(child, "_name", Str("new"));
    EXPECT_EQ(Get(child, "_name"), "new");
    EXPECT_EQ(Member(parent, "old"), nullptr);
    EXPECT_EQ(Member(parent, "new"), child);
}

TEST_F(FytClipTest, BlendModesByNameOrNumber)
{
    FytCIH* clip = Clip(&sprite.base);
    // Names are matched without regard to case and read back in lower case.
    Set(clip, "blendMode", Str("Multiply"));
    EXPECT_EQ(clip->GetCharacterInst()->GetBlendMode(), 3u);
    EXPECT_EQ(Get(clip, "blendMode"), "multiply");
    EXPECT_TRUE(clip->GetHasBlendMode());
    // A number with no name to it is kept, and reads back as its digits.
    Set(clip, "blendMode", Int(20));
    EXPECT_EQ(Get(clip, "blendMode"), "20");
    // Normal counts as having no blend mode, so the flag goes off again.
    Set(clip, "blendMode", Str("normal"));
    EXPECT_FALSE(clip->GetHasBlendMode());
    Set(clip, "blendMode", Str("nonsense"));
    EXPECT_EQ(Get(clip, "blendMode"), "normal");
    EXPECT_EQ(Get(Clip(&shape.base), "blendMode"), "normal");
}

TEST_F(FytClipTest, TextMembersSetHintFlags)
{
    FytCIH* text = Clip(&field.base);
    FytCharacterTextInst* inst = TextOf(text);
    // The flag is the bit each word sets besides 0x4. "none" and "center" set the same one, yet
    // read back as different words, so the state flags alone do not hold the setting.
    struct Case {
        const char* word;
        uint32_t flag;
        const char* read;
    } autoSizes[] = {{"none", 0x10, "none"}, {"left", 0x8, "left"}, {"CENTER", 0x10, "center"}};
    for (const Case& c : autoSizes) {
        // Starting from no flags lets the check compare the whole value: "left" must give exactly
        // 0x8 | 0x4 = 0xC.
        inst->ClearStateFlags(0xFFFFFFFFu);
        EXPECT_EQ(Set(text, "autoSize", Str(c.word)), 1);
        EXPECT_EQ(inst->GetStateFlags(), c.flag | 0x4) << c.word;
        EXPECT_EQ(Get(text, "autoSize"), c.read);
    }
    // Scroll runs from 1 to this maximum, so 0 is raised to 1 and 1000 cut to 3.
    inst->mnMaxScroll = 3;
    inst->ClearStateFlags(0x4);  // laid out already
    Set(text, "scroll", Int(0));
    EXPECT_EQ(inst->GetScroll(), 1);
    Set(text, "scroll", Int(1000));
    EXPECT_EQ(inst->GetScroll(), 3);
    EXPECT_EQ(Set(text, "multiline", FytBoolean::Create(true)), 0);  // not finished: also an ordinary member
    EXPECT_TRUE(inst->Item()->GetMultiline());
}

}  // namespace

namespace {

TEST_F(FytClipTest, StackingComparesDepthsFromTheRootDown)
{
    FytCIH* root = Clip(&sprite.base);
    FytCIH* low = Clip(&sprite.base, root);
    FytCIH* high = Clip(&sprite.base, root);
    FytCIH* inLow = Clip(&shape.base, low);
    low->GetCharacterInst()->SetDepth(1);
    high->GetCharacterInst()->SetDepth(2);
    inLow->GetCharacterInst()->SetDepth(50);
    // Position 1 is the ancestor right below the root, position 2 is the clip itself, and past the
    // clip the answer is -1.
    EXPECT_EQ(inLow->GetDepthOfParentAt(1), 1);
    EXPECT_EQ(inLow->GetDepthOfParentAt(2), 50);
    EXPECT_EQ(inLow->GetDepthOfParentAt(3), -1);
    EXPECT_TRUE(high->CheckIfHigher(low));
    EXPECT_FALSE(low->CheckIfHigher(high));
    // The first level where the paths differ decides: low's 1 against high's 2. The shape's own
    // depth of 50 is never compared.
    EXPECT_FALSE(inLow->CheckIfHigher(high));  // its parent is below
    EXPECT_FALSE(root->CheckIfHigher(low));    // no parent
    EXPECT_FALSE(high->CheckIfHigher(high));

    // The comparisons above need just the parent pointers and depths. The counts below walk the
    // display lists, so the clips are chained now.
    Adopt(root, low);
    Adopt(root, high);
    Adopt(low, inLow);
    FytMovieclipInformation flat, deep;
    root->GetMovieclipInfo(&flat, false);
    root->GetMovieclipInfo(&deep, true);
    // The flat count is the root alone. The deep one adds low and high, and the shape is counted
    // apart.
    EXPECT_EQ(flat.nMovieClips, 1);
    EXPECT_EQ(deep.nMovieClips, 3);
    EXPECT_EQ(deep.nShapes, 1);
    low->GetSpriteInstBase()->mDisplayList.clear(false);
    root->GetSpriteInstBase()->mDisplayList.clear(false);
}

TEST_F(FytClipTest, ClearingUndoesMasksAndLeavesAnEmptyLevelInstance)
{
    FytCIH* maskee = Clip(&sprite.base);
    FytCIH* mask = Clip(&sprite.base);
    // Taken from the mask's own instance, as the maskee refers to the mask's render item and not
    // to its clip.
    FytRenderItem* maskItem = mask->GetCharacterInst()->GetRenderItemWritable();
    // A mask is tied in four places: a flag on the mask, its render item on the maskee, and a hash
    // member on each side naming the other. Clearing has to undo the mask's side too, not just the
    // maskee's.
    mask->GetCharacterInst()->SetIsMask(true, &gIdentityMatrix);
    maskee->GetCharacterInst()->SetHasMask(true, maskItem);
    SetMember(maskee, "@#!MASKMASTER!#", mask);
    SetMember(mask, "#!MASKSLAVE!#", maskee);
    *maskee->GetCharacterInst()->GetPositionMatrixWritable() = {1, 0, 0, 1, 7, 8};
    maskee->GetCharacterInst()->SetDepth(3);
    SetMember(maskee, "score", Int(5));

    // Clears the maskee alone; the mask remains a live clip, now without its flag and its link
    // back.
    maskee->ClearCIH(true);
    EXPECT_FALSE(mask->GetCharacterInst()->GetIsMask());
    EXPECT_EQ(Member(mask, "#!MASKSLAVE!#"), nullptr);
    // The handle stays usable: its sprite instance is replaced by a level instance that has no
    // character.
    ASSERT_TRUE(maskee->IsLevelInst());
    EXPECT_FALSE(maskee->GetCharacterInst()->GetHasMask());
    EXPECT_EQ(maskee->GetRenderItem()->GetDepth(), 3);  // the render data moved over
    EXPECT_FLOAT_EQ(maskee->GetProceduralProperty(FytProceduralProperty_X), 7.0f);
    EXPECT_EQ(maskee->getGCRoot(), 0u);
    // Both clips showed the sprite, so the count was 2. The cleared instance gave its reference
    // back.
    EXPECT_EQ(sprite.base.m_nRef, 1);  // only the mask's instance still shows the sprite
    // The position is still readable by scripts, since it moved over with the render data.
    EXPECT_EQ(Get(maskee, "_x"), "7");
}

}  // namespace

namespace {

TEST_F(FytClipTest, CustomControlsDrawTheirPlaceholderShapeOnly)
{
    FytRenderList::Initialize();
    FytRenderList::Open();
    // The handle is just a mark. What the test compares is the geometry object itself, to tell
    // whether the shape was drawn.
    shape.pRenderUnit = FytRenderableGeometry::Create(reinterpret_cast<void*>(0x77), nullptr);
    auto* ctx = new FytRenderingContext();
    // Builds a control with one child and renders it. Returns how many elements the list holds,
    // and whether the last is the shape's geometry tagged with the control's type "meter".
    auto draw = [&](FytCharacter* firstChild) {
        FytCIH* control = Clip(&sprite.base);
        FytCIH* child = Clip(firstChild, control);
        Adopt(control, child);
        auto* spriteItem = static_cast<FytRenderItemSprite*>(control->GetCharacterInst()->GetRenderItemWritable());
        FytRenderItemCustomControl* item = FytRenderItemCustomControl::CopyFromSprite(spriteItem, 0, true);
        // The copy is given a reference by hand, which is released once the recorded element has
        // been looked at.
        FytRenderItem::AddReference(item);
        item->m_szType = "meter";
        item->Render(ctx, FytMaskRenderOperation_None, 0, control);
        // The list is not emptied between calls, so this is a running total. The first call
        // records nothing, and the 1 of the second is therefore its own.
        const uint32_t recorded = gpRenderListSet->GetList()->muSize;
        const FytRenderElement* last = recorded ? &gpRenderListSet->GetList()->mList[recorded - 1] : nullptr;
        const bool drewShape = last && last->mpGeometry == shape.pRenderUnit && last->mpRenderable &&
                               std::strcmp(static_cast<FytRenderableCustomControl*>(last->mpRenderable)->mszType, "meter") == 0;
        FytRenderItem::ReleaseReference(item);
        control->GetSpriteInstBase()->mDisplayList.clear(false);
        return std::make_pair(recorded, drewShape);
    };
    EXPECT_EQ(draw(&field.base), std::make_pair(0u, false));  // a text field first: nothing
    EXPECT_EQ(draw(&shape.base), std::make_pair(1u, true));
    // Rendering must leave the context's stack as deep as it found it, also when nothing was
    // drawn.
    EXPECT_EQ(ctx->GetVertexDepth(), 0);
    delete ctx;
    FytRenderList::Shutdown();
    // Recorded elements point at this geometry, so it is released after the render list has been
    // shut down.
    shape.pRenderUnit->Release();
}

}  // namespace
