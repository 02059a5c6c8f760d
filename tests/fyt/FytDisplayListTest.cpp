// Display lists: placing, moving and removing clips by the movie's controls
// and by scripts, children replaced in place, frame jumps merged into the
// live list, and clip transforms pushed on the clip stack.
#include <gtest/gtest.h>

#include <vector>

#include "FytTestRuntime.h"
#include "fyt/render/FytMath.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/scene/FytPseudoDisplayList.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytStringPool.h"

namespace {

// Fixture with a hand-built movie clip whose character table lists the movie itself, a sprite, a
// shape and one empty slot. Tests place clips into that movie's own display list, then read back
// the links, the depths and the names registered on the movie. SetUp has to run before List() is
// used, because the list is reached through the movie's character instance.
class FytDisplayListTest : public FytRuntimeTest {
protected:
    void SetUp() override
    {
        FytRuntimeTest::SetUp();
        main.base.eType = FytCharacterType_Animation;
        sprite.base.eType = FytCharacterType_Sprite;
        shape.base.eType = FytCharacterType_Shape;
        shape.rBounds = {0, 0, 10, 10};
        // The index here is the character id that place controls carry: 0 the movie, 1 the sprite,
        // 2 the shape, 3 an empty slot. Id 4 is the first one out of range.
        table = {&main.base, &sprite.base, &shape.base, nullptr};
        main.nCharacters = static_cast<int32_t>(table.size());
        main.apCharacters = table.data();
        movie = new FytCIH(nullptr, nullptr);
        movie->AddRef();
        movie->SetCharacterInst(new FytCharacterAnimationInst(&main.base, FytSharedPtr<FytFile>()), false);
        // Clips placed by controls record this frame as the one they were created on; the
        // frame-jump test changes it between placements for that reason.
        movie->GetSpriteInstBase()->mnFrame = 4;
    }
    void TearDown() override
    {
        // The list is emptied first because List() goes through the movie's instance, which must
        // still be there. The held clips follow, and the movie's own reference goes last.
        List().clear(true);
        for (FytCIH* c : held) c->Release();
        movie->ClearCIH(true);
        movie->Release();
        Drain();
        FytRuntimeTest::TearDown();
    }
    FytDisplayList& List() { return movie->GetSpriteInstBase()->mDisplayList; }
    FytDisplayListState* State() { return List().getState(); }
    // Takes a reference of the test's own, so that a clip can still be inspected after the list
    // has let go of it; TearDown gives it back. Null passes through, so a failed placement can be
    // wrapped directly and asserted afterwards.
    FytCIH* Hold(FytCIH* clip)
    {
        if (clip) {
            clip->AddRef();
            held.push_back(clip);
        }
        return clip;
    }
    // Fills every field whatever the flags say, so a test can pair flags and values freely, such
    // as a move that also carries a character id. The matrix is a plain shift along x, which lets
    // X() tell which control was applied last.
    static FytControlPlaceObject2 Control(uint32_t flags, int depth, int id, float tx = 0, const char* name = nullptr)
    {
        FytControlPlaceObject2 c{};
        c.eType = FytControlType_PlaceObject2;
        c.eFlags = flags;
        c.nDepth = depth;
        c.nCharacterID = id;
        c.matrix = {1, 0, 0, 1, tx, 0};
        c.szName = name;
        c.nClipDepth = -1;
        return c;
    }
    // The control record is a local that ends with the call, so the placed clip cannot rely on it
    // later. The result is null when nothing was placed or found.
    FytCIH* Place(uint32_t flags, int depth, int id, float tx = 0, const char* name = nullptr)
    {
        const FytControlPlaceObject2 c = Control(flags, depth, id, tx, name);
        return List().placeObject(&c, movie);
    }
    // The chain as (depth, clip) pairs, head first.
    std::vector<std::pair<int, FytCIH*>> Chain()
    {
        std::vector<std::pair<int, FytCIH*>> out;
        // Follows the links as they stand and does not sort, so a clip linked at the wrong spot
        // shows up as a wrong order.
        for (FytCIH* c = State()->pHead; c; c = c->mpNext) out.push_back({c->GetRenderItem()->GetDepth(), c});
        return out;
    }
    static float X(const FytCIH* clip) { return clip->GetProceduralProperty(FytProceduralProperty_X); }
    // Looks in the movie's own member table, where placing a named clip registers it and removing
    // it takes it out again; null means no such name.
    FytValue* Named(const char* name)
    {
        const QxStringC key(name);
        return movie->GetNativeHash()->Lookup(&key);
    }

    FytCharacterAnimation main{};
    FytCharacterSprite sprite{};
    FytCharacterShape shape{};
    // The movie's character pointer refers to this vector's storage, so it must not grow or be
    // reassigned after SetUp.
    std::vector<FytCharacter*> table;
    FytCIH* movie = nullptr;
    std::vector<FytCIH*> held;
};

constexpr uint32_t kPlace = FytPlaceObjectFlags_Character | FytPlaceObjectFlags_Matrix;
constexpr uint32_t kMove = FytPlaceObjectFlags_Move | FytPlaceObjectFlags_Matrix;

TEST_F(FytDisplayListTest, PlaceControlsChainClipsByDepthAndNameThem)
{
    // Depth 5 is placed before depth 2, so the ascending chain checked below comes from sorted
    // insertion and not from the order of the calls.
    FytCIH* clipA = Place(kPlace | FytPlaceObjectFlags_Name, 5, 1, 3, "a");
    FytCIH* low = Place(kPlace, 2, 2);
    ASSERT_TRUE(clipA && low);
    EXPECT_EQ(clipA->GetKind(), FytCharacterType_Sprite);
    EXPECT_EQ(clipA->mMyName, QxStringC("a"));
    EXPECT_EQ(Named("a"), clipA);
    EXPECT_EQ(clipA->GetCreatedOnFrame(), 4);  // the parent's frame
    EXPECT_EQ(clipA->GetParent(), movie);
    EXPECT_FLOAT_EQ(X(clipA), 3.0f);
    EXPECT_EQ(clipA->GetRenderItem()->GetClipDepth(), -1);

    // Ids outside the table and depths past 16 bits place nothing; an empty
    // slot (an import not found) places an empty clip that shows nothing.
    for (int id : {-1, 4, 99}) EXPECT_EQ(Place(kPlace, 9, id), nullptr) << id;
    FytCIH* empty = Place(kPlace | FytPlaceObjectFlags_Name, 9, 3, 0, "empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->IsLevelInst());
    EXPECT_EQ(Named("empty"), empty) << "scripts find the clip by its name";
    // Taken out again, as the mask clip is below, so that only the clips at depths 2 and 5 remain
    // for the order check.
    List().removeObject(empty);
    for (int depth : {40000, -40000}) EXPECT_EQ(Place(kPlace, depth, 1), nullptr) << depth;
    FytControlPlaceObject2 mask = Control(kPlace, 8, 2);
    // A clip depth past 16 bits is limited to 32767 and the clip is still placed, unlike an
    // oversized depth, which refuses the placement.
    mask.nClipDepth = 40000;
    FytCIH* masking = List().placeObject(&mask, movie);
    ASSERT_NE(masking, nullptr);
    EXPECT_EQ(masking->GetRenderItem()->GetClipDepth(), 32767);
    List().removeObject(masking);

    // A second clip inserted at a taken depth goes before the first and is found there.
    FytCIH* later = State()->insert(5, &shape.base, movie);
    const std::vector<std::pair<int, FytCIH*>> order = {{2, low}, {5, later}, {5, clipA}};
    EXPECT_EQ(Chain(), order);
    EXPECT_EQ(State()->findInst(5), later);
    EXPECT_EQ(State()->findInst(4), nullptr);

    // Placing at an occupied depth reuses the clip there, with the new character's instance.
    EXPECT_EQ(Place(kPlace, 2, 1, 8), low);
    EXPECT_EQ(low->GetKind(), FytCharacterType_Sprite);
    EXPECT_FLOAT_EQ(X(low), 8.0f);
}

TEST_F(FytDisplayListTest, MovesFollowTheTimelineUntilAScriptMovesTheClip)
{
    EXPECT_EQ(Place(kMove, 1, -1, 10), nullptr);  // nothing there, nothing to place
    FytCIH* clip = Place(kMove, 1, 1, 10);          // a move at an empty depth with a character places it
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Place(kMove, 1, -1, 20), clip);
    EXPECT_FLOAT_EQ(X(clip), 20.0f);

    const QxStringC x("_x");
    // Writing _x from a script takes the clip's position away from the timeline. The x values run
    // 10, 20, then 50 from the script, and the later move to 30 has no effect.
    clip->objectMemberSet(clip, &x, Int(50));
    Place(kMove, 1, -1, 30);
    EXPECT_FLOAT_EQ(X(clip), 50.0f);
}

TEST_F(FytDisplayListTest, RemovedClipsLeaveTheListAndTheirNameAndReadUndefined)
{
    // Without these references the removed clips could be freed, and the checks on their state
    // below would read dead memory.
    FytCIH* a = Hold(Place(kPlace | FytPlaceObjectFlags_Name, 1, 1, 0, "a"));
    FytCIH* b = Hold(Place(kPlace, 2, 2));
    FytCIH* c = Hold(Place(kPlace, 3, 2));
    ASSERT_TRUE(a && b && c);

    // Removal is tried by depth here, then by a control record, by a cloned clip and by a clip
    // pointer. The removed clip ends up as a level instance, the same kind that an empty table
    // slot produces.
    List().removeObject(1);
    EXPECT_EQ(Named("a"), nullptr);
    EXPECT_FALSE(a->getIsDefined());  // the test still holds it
    EXPECT_TRUE(a->IsLevelInst());
    EXPECT_EQ(a->mpPrev, nullptr);
    EXPECT_EQ(a->mpNext, nullptr);

    FytControlWord remove{FytControlType_RemoveObject2, 2};
    List().removeObject(&remove);
    List().removeClonedObject(c);
    List().removeObject(a);  // already gone: nothing
    EXPECT_EQ(State()->pHead, nullptr);
    EXPECT_FALSE(b->getIsDefined());
    EXPECT_FALSE(c->getIsDefined());
}

TEST_F(FytDisplayListTest, AnUndefinedHandleStillChainedIsRevivedByItsName)
{
    FytCIH* old = Place(kPlace | FytPlaceObjectFlags_Name, 1, 2, 0, "b");
    ASSERT_NE(old, nullptr);
    // Marks the handle undefined but leaves it linked at depth 1, which is the state that the
    // placement below has to recognise.
    old->setIsDefined(false);

    const QxStringC name("b");
    // The name finds the old handle although both depth and character differ. It is defined again
    // as a sprite and relinked at 7, so the chain holds one entry and nothing is left at depth 1.
    FytCIH* clip = List().placeObject(nullptr, 7, &sprite.base, &name, movie, 0, -1, nullptr, nullptr, nullptr, 0.0f,
                                      nullptr, -1, 0, nullptr);
    EXPECT_EQ(clip, old);
    EXPECT_TRUE(clip->getIsDefined());
    EXPECT_EQ(clip->GetKind(), FytCharacterType_Sprite);
    const std::vector<std::pair<int, FytCIH*>> order = {{7, clip}};
    EXPECT_EQ(Chain(), order);

    // An undefined clip still chained leaves with the list when it is emptied.
    FytCIH* stale = Hold(Place(kPlace, 9, 2));
    stale->setIsDefined(false);
    List().clear(false);
    EXPECT_EQ(State()->pHead, nullptr);
    EXPECT_EQ(stale->mpPrev, nullptr);
    // A count of one shows that clearing released the list's reference too, even though the clip
    // was already undefined when the list was emptied.
    EXPECT_EQ(stale->getRefCount(), 1u);  // only the test's
}

TEST_F(FytDisplayListTest, BlendModesAndFiltersGoOnClipsThatCarryThem)
{
    // The buffer is read as a filter record made of 32-bit fields, hence the alignment.
    alignas(4) unsigned char record[128] = {};  // a drop shadow record, all zero
    FytFilter* filters[1] = {reinterpret_cast<FytFilter*>(record)};
    FytControlPlaceObject3 c{};
    c.place = Control(kPlace, 1, 1);
    // Has to come after the assignment above, because Control() writes the type of the older
    // record.
    c.place.eType = FytControlType_PlaceObject3;
    c.nBlendMode = 3;
    c.nNumFilters = 1;
    c.ppFilters = filters;
    FytCIH* clip = List().placeObject(&c, movie);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->GetHasBlendMode());
    EXPECT_EQ(clip->GetCharacterInst()->GetBlendMode(), 3u);
    EXPECT_TRUE(clip->GetHasFilters());
    // The filters are kept as a script array in the clip's own member table, with one element for
    // the single record given.
    FytValue* stored = clip->GetNativeHash()->Lookup(&StringPool::GetString(SC_filters));
    ASSERT_TRUE(stored && stored->isArray());
    EXPECT_EQ(stored->c_array()->GetLength(), 1);

    c.place.nDepth = 2;
    c.place.nCharacterID = 2;  // a shape carries neither
    FytCIH* drawn = List().placeObject(&c, movie);
    ASSERT_NE(drawn, nullptr);
    EXPECT_FALSE(drawn->GetHasBlendMode());
    EXPECT_FALSE(drawn->GetHasFilters());

    // A move without them clears both flags.
    Place(FytPlaceObjectFlags_Move, 1, -1);
    EXPECT_FALSE(clip->GetHasBlendMode());
    EXPECT_FALSE(clip->GetHasFilters());
}

TEST_F(FytDisplayListTest, SwapsAndDepthChangesKeepTheChainInOrder)
{
    FytCIH* a = Place(kPlace, 1, 2);
    FytCIH* b = Place(kPlace, 2, 2);
    FytCIH* c = Place(kPlace, 3, 2);
    // The two outer clips trade depths and links while b stays between them. Neighbours are tried
    // separately below, since there each clip's links point at the other one being moved.
    State()->swapDepths(a, c);
    EXPECT_EQ(Chain(), (std::vector<std::pair<int, FytCIH*>>{{1, c}, {2, b}, {3, a}}));
    State()->swapDepths(b, c);  // neighbours
    EXPECT_EQ(Chain(), (std::vector<std::pair<int, FytCIH*>>{{1, b}, {2, c}, {3, a}}));
    // Both ends of the chain are covered: b goes from head to tail, then a from tail to head. The
    // depths go from 1, 2, 3 to 2, 3, 20000 and finally 0, 2, 20000.
    State()->ChangeDepth(20000, b);
    State()->ChangeDepth(0, a);
    EXPECT_EQ(Chain(), (std::vector<std::pair<int, FytCIH*>>{{0, a}, {2, c}, {20000, b}}));
}

TEST_F(FytDisplayListTest, ChildrenInsertedAndReplacedInPlace)
{
    FytCIH* parent = Place(kPlace, 1, 1);
    ASSERT_NE(parent, nullptr);
    const QxStringC kid("kid");
    // The parent is a sprite and so has a child list. The first child is held because the next
    // insertion at depth 7 drops it.
    FytCIH* first = Hold(parent->InsertChild(nullptr, &shape.base, 7, &kid, nullptr));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParent(), parent);
    EXPECT_EQ(first->GetRenderItem()->GetDepth(), 7);
    EXPECT_EQ(parent->GetFirstChild(), first);

    FytCIH* second = parent->InsertChild(nullptr, &shape.base, 7, &kid, nullptr);  // replaces
    EXPECT_NE(second, first);
    EXPECT_EQ(parent->GetFirstChild(), second);
    EXPECT_EQ(second->mpNext, nullptr);
    EXPECT_FALSE(first->getIsDefined());

    // Gives the child at depth 7 a follower, so the replacement below can be seen to keep the link
    // onward and not only the head.
    FytCIH* above = parent->InsertChild(nullptr, &shape.base, 9, nullptr, nullptr);
    // Created with a parent but not yet linked into any list; ReplaceZombieChild does the linking.
    auto* fresh = Hold(new FytCIH(&sprite.base, parent));
    *second->GetCharacterInst()->GetPositionMatrixWritable() = {1, 0, 0, 1, 5, 6};
    // The new clip takes over the old one's link position, name, depth and matrix, hence the x of
    // 5. The test has no reference to second, so it must not be read after this call.
    parent->ReplaceZombieChild(fresh, second);
    EXPECT_EQ(parent->GetFirstChild(), fresh);
    EXPECT_EQ(fresh->mpNext, above);
    EXPECT_EQ(fresh->mMyName, kid);
    EXPECT_EQ(fresh->GetRenderItem()->GetDepth(), 7);
    EXPECT_FLOAT_EQ(X(fresh), 5.0f);

    // Clips without a list of their own take no children.
    EXPECT_EQ(above->InsertChild(nullptr, &shape.base, 1, nullptr, nullptr), nullptr);
}

TEST_F(FytDisplayListTest, TargetPathsNameUnnamedClipsOnTheWay)
{
    struct Case {
        // The level is the depth of the movie's character instance. Level 0 is written as a bare
        // slash at the front of target paths, while other levels are spelled out, as in
        // _level2/menu; the _url form uses dots and spells out level 0 too.
        int level;
        const char *rootTarget, *menuTarget, *menuUrl, *kidTarget;
    };
    const Case cases[] = {
        {0, "/", "/menu", "_level0.menu", "/menu/instance3"},
        {2, "_level2", "_level2/menu", "_level2.menu", "_level2/menu/instance3"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        // Without this the second round would reuse the clip at depth 1, along with the child it
        // already has.
        List().clear(true);
        movie->GetCharacterInst()->SetDepth(static_cast<int16_t>(k.level));
        FytCIH* menu = Place(kPlace | FytPlaceObjectFlags_Name, 1, 1, 0, "menu");
        ASSERT_NE(menu, nullptr);
        FytCIH* kid = menu->InsertChild(nullptr, &shape.base, 3, nullptr, nullptr);
        ASSERT_NE(kid, nullptr);
        const auto member = [](FytCIH* clip, const char* name) {
            const QxStringC key(name);
            return Text(clip->objectMemberLookup(clip, &key));
        };
        EXPECT_EQ(member(movie, "_target"), k.rootTarget);
        EXPECT_EQ(member(menu, "_target"), k.menuTarget);
        EXPECT_EQ(member(menu, "_url"), k.menuUrl);
        // Asking for the path is what gives the unnamed child its name, so the lookup of instance3
        // must come after it. The number matches the depth of 3 at which the child was inserted.
        EXPECT_EQ(member(kid, "_target"), k.kidTarget);
        EXPECT_EQ(Member(menu, "instance3"), kid);  // named on the way, and known by that name
        // As text, a sprite gives its dotted path, while a shape gives the same fixed words
        // wherever it sits.
        EXPECT_EQ(Text(menu), k.menuUrl);
        EXPECT_EQ(Text(kid), "Shape Instance");
    }
}

// Frame jumps: the live list of frame 10 meets the scratch list of the target frame.
TEST_F(FytDisplayListTest, FrameJumpsKeepSurvivingClipsAndRebuildTheRest)
{
    // The two directions differ for a live clip that the scratch list does not mention: a forward
    // jump keeps it, a backward jump removes it.
    struct Case {
        bool forward;
        bool untouchedKept;
    };
    for (const Case k : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(k.forward);
        List().clear(true);
        // Drops the previous round's references; the vector is then emptied so that TearDown does
        // not release the same clips twice.
        for (FytCIH* c : held) c->Release();
        held.clear();
        // A clip survives the merge when its creation frame agrees with the scratch entry's. This
        // one is made on frame 0, as its entry says, while the clip at depth 2 is made on frame 4
        // against an entry of frame 1 and is rebuilt.
        movie->GetSpriteInstBase()->mnFrame = 0;
        FytCIH* kept = Hold(Place(kPlace, 1, 1, 100));
        movie->GetSpriteInstBase()->mnFrame = 4;
        FytCIH* late = Hold(Place(kPlace, 2, 2));
        FytCIH* untouched = Hold(Place(kPlace, 3, 2));
        // Stands for a clip made by a script. No scratch entry mentions it, yet it outlives both
        // directions, unlike the clip at depth 3.
        FytCIH* scripted = Hold(State()->insert(16384, &sprite.base, movie));
        // A script variable on the surviving clip: finding it after the merge shows that the clip
        // was updated and not recreated, although its x went from 100 to 30.
        SetMember(kept, "score", Int(7));

        FytControlPlaceObject2 keepControl = Control(kPlace, 1, 1, 30);
        FytControlPlaceObject2 lateControl = Control(kPlace, 2, 2);
        FytControlPlaceObject2 newControl = Control(kPlace | FytPlaceObjectFlags_Name, 5, 2, 0, "n");
        FytPseudoDisplayList scratch(movie);
        // Builds one scratch entry from a control, turning the character id into a pointer through
        // the table. The entry points at the control's matrix, so the controls must live until the
        // merge is done.
        auto add = [&](FytControlPlaceObject2* control, int frame) {
            FytPseudoCIH_t* e = FytPseudoCIH_t::Create(reinterpret_cast<FytControl*>(control), control->nDepth);
            e->pControlInfo2->pCharacter = table[control->nCharacterID];
            e->pControlInfo2->eFlags = control->eFlags;
            e->pControlInfo2->matrix = &control->matrix;
            e->pControlInfo2->SetFrameAndClipDepth(frame, -1);
            scratch.Insert(e);
        };
        // Added from the highest depth down, so the scratch list has to do the ordering itself.
        add(&newControl, 1);
        add(&lateControl, 1);  // created on frame 1 in the target frame, frame 4 in the live list
        add(&keepControl, 0);
        List().mergeState(&scratch, movie->GetNativeHash(), k.forward);

        EXPECT_TRUE(kept->getIsDefined());
        EXPECT_FLOAT_EQ(X(kept), 30.0f);
        EXPECT_EQ(Text(Member(kept, "score")), "7");
        EXPECT_FALSE(late->getIsDefined());
        EXPECT_EQ(untouched->getIsDefined(), k.untouchedKept);
        EXPECT_TRUE(scripted->getIsDefined());
        std::vector<int> depths;
        for (const auto& [depth, clip] : Chain()) depths.push_back(depth);
        // Depth 2 is present in both results although the old clip there is undefined, because a
        // new clip took its place. Depth 3 is the only difference between the two directions.
        EXPECT_EQ(depths, k.untouchedKept ? (std::vector<int>{1, 2, 3, 5, 16384}) : (std::vector<int>{1, 2, 5, 16384}));
        FytCIH* placed = State()->findInst(5);
        ASSERT_NE(placed, nullptr);
        // The new clip takes its creation frame from the scratch entry, not from the movie, which
        // still stands at 4.
        EXPECT_EQ(placed->GetCreatedOnFrame(), 1);
        EXPECT_EQ(Named("n"), placed);
    }
}

TEST_F(FytDisplayListTest, ScratchListsKeepOneEntryPerDepthInOrder)
{
    FytPseudoDisplayList scratch(movie);
    FytControlWord remove{FytControlType_RemoveObject2, 4};
    FytControlPlaceObject2 place = Control(kPlace, 4, 2);
    // All three entries share one control word; the depth passed to Create is what orders them,
    // not the one in the word.
    for (long depth : {9L, 4L, 6L}) scratch.Insert(FytPseudoCIH_t::Create(reinterpret_cast<FytControl*>(&remove), depth));
    scratch.Insert(FytPseudoCIH_t::Create(reinterpret_cast<FytControl*>(&place), 4));  // replaces the remove at 4
    std::vector<long> depths;
    for (FytPseudoCIH_t* e = scratch.First(); e; e = e->pNext) depths.push_back(e->nDepth);
    EXPECT_EQ(depths, (std::vector<long>{4, 6, 9}));
    EXPECT_TRUE(scratch.First()->IsPlace());
    EXPECT_FALSE(scratch.First()->pNext->IsPlace());
    FytPseudoCIH_t *prev = nullptr, *found = nullptr;
    // For a depth that is absent the search gives no entry but does give the last one below it.
    // With 4, 6 and 9 in the list, looking for 7 stops after 6, where a new entry would be linked.
    scratch.FindInst(7, &prev, &found);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(prev->nDepth, 6);
}

// Fixture for the clip stack, with room for three entries and one sprite render item to push.
// Pushing an item combines its matrix and colours with the top entry, and the tests read the
// result from the new top. The item is released before the stack is shut down.
class FytClipPushTest : public FytRuntimeTest {
protected:
    void SetUp() override
    {
        FytRuntimeTest::SetUp();
        FytMath::ClipStackInit(3);
        sprite.base.eType = FytCharacterType_Sprite;
        item = FytRenderItem::Manager_CreateItem(&sprite.base, 0);
        FytRenderItem::AddReference(item);
    }
    void TearDown() override
    {
        FytRenderItem::ReleaseReference(item);
        FytMath::ClipStackShutdown();
        FytRuntimeTest::TearDown();
    }
    // The top moves with each successful push, so a pointer taken earlier then refers to the entry
    // below.
    static FytMath::ClipTransform_t* Top() { return FytMath::_ClipStackGetTop(); }
    FytCharacterSprite sprite{};
    FytRenderItem* item = nullptr;
};

TEST_F(FytClipPushTest, PushesComposeWithTheEntryBelowUntilTheStackIsFull)
{
    FytCXForm parent;
    parent.scale.mnVal = 0xFF808080u;
    parent.translate.mnVal = 0x00C80000u;  // red offset 200
    ASSERT_TRUE(FytDisplayList::_drawCharacterInstOpti(&gIdentityMatrix, &parent));
    // Written straight into the pushed entry to give the parent a Z of 3; the item's own 5 then
    // makes 8.
    Top()->Pos44.m[14] = 3.0f;

    *item->GetPositionMatrixWritable() = {2, 0, 0, 2, 10, 20};
    // A quarter turn about Y brings the x scale of 2 to zero on the diagonal, while the y scale,
    // lying along the axis, stays 2.
    item->SetYRotation(90.0f);
    item->SetZPosition(5.0f);
    FytCXForm* own = item->GetColorMatrixWritable();
    own->scale.mnVal = 0xFF80FFFFu;
    own->translate.mnVal = 0x00640000u;  // red offset 100
    ASSERT_TRUE(FytDisplayList::_drawCharacterInstOpti(item));
    const FytMath::ClipTransform_t* top = Top();
    EXPECT_EQ(top->vColorMul4.GetValue(FytColorValue_Red), 64u);   // 128 x 128 / 255
    EXPECT_EQ(top->vColorMul4.GetValue(FytColorValue_Green), 128u);
    EXPECT_EQ(top->vColorAdd4.GetValue(FytColorValue_Red), 255u);  // 100 + 200, saturated
    EXPECT_NEAR(top->Pos44.m[0], 0.0f, 1e-5);                      // turned a quarter about Y
    EXPECT_NEAR(top->Pos44.m[5], 2.0f, 1e-5);
    EXPECT_FLOAT_EQ(top->Pos44.m[12], 10.0f);  // translation unrotated
    EXPECT_FLOAT_EQ(top->Pos44.m[13], 20.0f);
    EXPECT_FLOAT_EQ(top->Pos44.m[14], 8.0f);  // own Z over the parent's

    // A full stack makes the push fail and leaves the count alone. The count of 2 covers the
    // pushes and not the base entry.
    EXPECT_FALSE(FytDisplayList::_drawCharacterInstOpti(item));  // capacity 3: the base and two pushes
    EXPECT_EQ(FytMath::m_nStackCount, 2);
}

TEST_F(FytClipPushTest, AbsolutePushesTakeTheMaskMatrixAloneAndTheZBelow)
{
    // The entry below gets a Z of 4 and a half-strength colour, so that the checks can tell which
    // of them the absolute push takes over.
    FytMath::MatMakeIdentity(&Top()->Pos44);
    Top()->Pos44.m[14] = 4.0f;
    Top()->vColorMul4.mnVal = 0x80808080u;
    FytMatrix mask = {1, 0, 0, 1, 7, 9};
    // The mask matrix replaces the item's own, which is set to a scale of 3 and an offset of 50 so
    // that any mixing would show. The result has scale 1 and x 7, not 50 or 57.
    item->SetIsMask(true, &mask);
    *item->GetPositionMatrixWritable() = {3, 0, 0, 3, 50, 50};
    ASSERT_TRUE(FytDisplayList::_drawCharacterInstAbsoluteOpti(item));
    EXPECT_FLOAT_EQ(Top()->Pos44.m[0], 1.0f);
    EXPECT_FLOAT_EQ(Top()->Pos44.m[12], 7.0f);
    EXPECT_FLOAT_EQ(Top()->Pos44.m[13], 9.0f);
    EXPECT_FLOAT_EQ(Top()->Pos44.m[14], 4.0f);
    EXPECT_EQ(Top()->vColorMul4.mnVal, 0xFFFFFFFFu);  // the item's own colour, not the parent's
}

}  // namespace
