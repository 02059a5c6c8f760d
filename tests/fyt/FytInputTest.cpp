// Input: the words and their queue, the stored sticks and triggers, button
// hit tests, the button and clip machines per pointer, and dragging. The
// script work each input queues is read back from the action queue.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FytTestRuntime.h"
#include "fyt/FytActionInterpreter.h"
#include "fyt/FytRuntime.h"
#include "fyt/FytSavedInputs.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/scene/FytInputWords.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/value/FytNativeHash.h"

namespace {

// Pointer n appears in the words as controller 10 + n, so pointer 0 is 10 and pointer 1 is 11.
constexpr auto kPointer0 = static_cast<FytInputController>(10);

std::vector<std::vector<uint8_t>> gSaved;
void SaveInput(FytSavedInputRecord* r, int size)
{
    // The record is copied whole, so its size and bytes can be checked once the input call has
    // returned.
    const auto* b = reinterpret_cast<const uint8_t*>(r);
    gSaved.emplace_back(b, b + size);
}
std::vector<void*> gSounds;
// Stands in for the host's sound start and notes only which sound was asked for.
void StartSound(void* sound, const char*) { gSounds.push_back(sound); }
constexpr auto kPointer1 = static_cast<FytInputController>(11);

// Fixture with a root clip over a small table of characters built by hand. A test places buttons
// or clips, feeds words through Frame, and reads back the queued script work with Conditions for
// button blocks or Calls for handler functions; nothing queued is run. Both readers empty the
// queue, so each reports only what came since the last read.
class FytInputTest : public FytRuntimeTest {
protected:
    void SetUp() override
    {
        FytRuntimeTest::SetUp();
        // The scope supplies the animation target that the next line fetches, so it is created
        // after the runtime starts and deleted before the runtime ends.
        scope = new FytScopedTarget();
        t = FytSimAnimationTarget();
        main.base.eType = FytCharacterType_Animation;
        sprite.base.eType = FytCharacterType_Sprite;
        square.base.eType = FytCharacterType_Shape;
        square.rBounds = {0, 0, 10, 10};
        // A 10 x 10 square of two triangles, shown in every state.
        for (FytCharacterButton* b : {&buttonA, &buttonB}) {
            b->base.eType = FytCharacterType_Button;
            b->mHitTestTriangles = 2;
            // Four corners serve both triangles: indices 0, 1, 2 and 0, 2, 3 share the diagonal
            // from (0, 0) to (10, 10).
            b->mHitTestVertexCount = 4;
            b->mHitTestVertexTable = vertices;
            b->mHitTestIndexTable = indices;
            b->nButtonRecords = 1;
            b->aButtonRecords = &record;
            b->nActionConditions = 7;
            b->aActionConditions = conditions;
        }
        record.eStates = 0xF;
        record.pCharacter = &square.base;
        record.matrix = {1, 0, 0, 1, 0, 0};
        // Condition i has only bit i as its flag and the address of its own byte as its code, so
        // Conditions can turn a queued block pointer back into the flag.
        for (int i = 0; i < 7; ++i) conditions[i] = {1u << i, &blocks[i]};
        // The position in this table is the character id that Place takes: 1 is the sprite, 2 the
        // square, 3 and 4 the two buttons. The movie keeps a pointer to the data, so the table
        // must not grow afterwards.
        table = {&main.base, &sprite.base, &square.base, &buttonA.base, &buttonB.base};
        main.nCharacters = static_cast<int32_t>(table.size());
        main.apCharacters = table.data();
        root = new FytCIH(nullptr, nullptr);
        // The fixture holds its own reference to the root and gives it back in TearDown.
        root->AddRef();
        root->SetCharacterInst(new FytCharacterAnimationInst(&main.base, FytSharedPtr<FytFile>()), false);
    }
    void TearDown() override
    {
        // What points at the clips goes first: the button list, the queued actions and the input
        // sets. Then the children, the root and whatever the drain releases, all while the target
        // still exists.
        FytAnimationTarget::ClearButtonInstanceList();
        t->mpFytActionPool->ClearActions();
        // The loop runs over slots, not over elements, and a slot may be empty, so each is tested
        // before its value is removed.
        for (FytValueSet<FytValue>* set : {&t->mInputSet, &t->mListenerSet, &t->mMouseListenerSet, &t->mButtonSet})
            for (uint16_t i = 0; i < set->mnMaxElements; ++i)
                if (FytValue* v = set->at(i)) set->remove(v);
        root->GetSpriteInstBase()->mDisplayList.clear(true);
        root->ClearCIH(true);
        root->Release();
        Drain();
        delete scope;
        FytRuntimeTest::TearDown();
    }
    // Puts a character on the root's display list through a control record, the same kind of
    // record placeObject takes for a movie's own placements. The matrix has scale 1 and moves the
    // clip by tx, so a square placed at 30 covers x 30 to 40.
    FytCIH* Place(int depth, int id, float tx = 0)
    {
        FytControlPlaceObject2 c{};
        c.eType = FytControlType_PlaceObject2;
        c.eFlags = FytPlaceObjectFlags_Character | FytPlaceObjectFlags_Matrix;
        c.nDepth = depth;
        c.nCharacterID = id;
        c.matrix = {1, 0, 0, 1, tx, 0};
        c.nClipDepth = -1;
        return root->GetSpriteInstBase()->mDisplayList.placeObject(&c, root);
    }
    // A button at x tx, in the last frame's button list.
    FytCIH* Button(int depth, float tx, int id = 3)
    {
        FytCIH* b = Place(depth, id, tx);
        FytMatrix m = {1, 0, 0, 1, tx, 0};
        // The hit test works from the matrix stored in this list, so it gets the same offset as
        // the placement. The order of these calls decides which of two overlapping buttons is on
        // top.
        FytAnimationTarget::AppendButtonToBIL(b, m);
        // The up state is the resting state from which the roll over and press checks start.
        b->gotoState(FytCharacterButtonRecordState_Up);
        return b;
    }
    // The cast is unchecked, so this may be called only with a clip that holds a button.
    static uint32_t State(const FytCIH* b) { return static_cast<const FytCharacterButtonInst*>(b->GetCharacterInst())->mnState; }
    // One frame's words through the processing.
    void Frame(std::initializer_list<uint32_t> words)
    {
        // The words are handled in the order given, and a repeated word within one frame is
        // dropped by AddInput.
        for (uint32_t w : words) t->AddInput(static_cast<unsigned long>(w));
        t->ProcessInputs();
    }
    static uint32_t Move(int x, int y, unsigned char pointer = 0) { return FytPointerWord(x, y, pointer); }
    static uint32_t Press(FytInputController c = kPointer0) { return FytButtonWord(0, FytInputState_Pressed, c); }
    static uint32_t Release(FytInputController c = kPointer0) { return FytButtonWord(0, FytInputState_Released, c); }
    // The button conditions queued since the last call, as their flags, in queue order.
    std::vector<int> Conditions()
    {
        std::vector<int> out;
        FytActionQueueC* q = t->mpFytActionPool;
        // The entries have to be followed with the queue's own Next from start to end. Entries
        // that are not action blocks are skipped here.
        for (FytActionPool* p = q->mpStartDeque; p != q->mpEndDeque; p = q->Next(p))
            if (p->eActionType == FAT_ACTION)
                for (int i = 0; i < 7; ++i)
                    if (p->action.pBlock == &blocks[i]) out.push_back(1 << i);
        // Clearing drops the skipped entries too, so a test also calls this without using the
        // result, just to discard what earlier steps queued.
        q->ClearActions();
        return out;
    }

    // Gives the value handler functions for the names, marking them in its hash.
    void Handlers(FytValue* owner, FytNativeHash* hash, uint32_t flags, std::initializer_list<const char*> names)
    {
        // The functions point at this byte for their code, so it is static and outlives them.
        static const unsigned char kEnd[1] = {0};
        for (const char* n : names) {
            // A clip is passed along as the function's clip; an owner of another type has none,
            // and the cast is made only after the type index has been checked.
            auto* f = new FytScriptFunctionByteCodeBlock(kEnd, -1, gFytActionInterpreter.constantPool, n,
                                                         owner->getVtblIndex() == FytVFT_CharacterInstHandle
                                                             ? static_cast<FytCIH*>(owner)
                                                             : nullptr,
                                                         nullptr);
            const QxStringC key(n);
            hash->Set(&key, f);
            // Kept so that Calls can find the name for a queued function pointer.
            functionNames.push_back({f, n});
        }
        // The flags say which handlers the value has and are not worked out from the names here,
        // so a caller must pass flags that fit its names.
        hash->nEventHandlers |= flags;
    }
    // The handler calls queued since the last call, as "name:word", in queue order.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> out;
        FytActionQueueC* q = t->mpFytActionPool;
        // Entries are matched by function pointer, and the input word is added after a colon, so a
        // test can check which input caused the call.
        for (FytActionPool* p = q->mpStartDeque; p != q->mpEndDeque; p = q->Next(p))
            if (p->eActionType == FAT_FUNCTION)
                for (const auto& [f, n] : functionNames)
                    if (p->function.pFuncDef == f) out.push_back(std::string(n) + ":" + std::to_string(p->input));
        q->ClearActions();
        return out;
    }
    // A sprite holding the 10 x 10 square, at x tx, in the input set.
    FytCIH* InputClip(int depth, float tx)
    {
        FytCIH* clip = Place(depth, 1, tx);
        FytControlPlaceObject2 c{};
        c.eType = FytControlType_PlaceObject2;
        // No matrix flag is set, so the square sits at the clip's origin and the clip's own tx
        // alone decides where it is hit.
        c.eFlags = FytPlaceObjectFlags_Character;
        c.nDepth = 1;
        c.nCharacterID = 2;
        c.nClipDepth = -1;
        clip->GetSpriteInstBase()->mDisplayList.placeObject(&c, clip);
        // The clip is entered in the set by hand, because placing it is not relied on to do so.
        t->mInputSet.add(clip);
        return clip;
    }

    std::vector<std::pair<FytValue*, const char*>> functionNames;
    FytScopedTarget* scope = nullptr;
    FytAnimationTarget* t = nullptr;
    FytCharacterAnimation main{};
    FytCharacterSprite sprite{};
    FytCharacterShape square{};
    FytCharacterButton buttonA{}, buttonB{};
    FytCharacterButtonRecord record{};
    FytActionConditionBlock conditions[7]{};
    // Only the addresses of these bytes matter; they tell the seven conditions apart.
    unsigned char blocks[7] = {};
    // The corners are stored as x, y pairs in the order (0, 0), (10, 0), (10, 10), (0, 10).
    float vertices[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    int16_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::vector<FytCharacter*> table;
    FytCIH* root = nullptr;
};

TEST_F(FytInputTest, WordsAndTheirQueue)
{
    // A button word has the key from bit 17 up, the state at bit 10, the controller at bit 2 and 1
    // in the lowest two bits. A pointer word has 0 in those two bits, which is how the kinds are
    // told apart.
    EXPECT_EQ(FytButtonWord(302, FytInputState_Released, 2), 302u << 17 | 1u << 10 | 2u << 2 | 1u);
    // The negative x checks that the sign survives being packed and unpacked.
    const uint32_t w = FytPointerWord(-3, 700, 1);
    EXPECT_EQ(w & 3u, 0u);
    EXPECT_EQ(FytPointerWordX(w), -3);
    EXPECT_EQ(FytPointerWordY(w), 700);
    EXPECT_EQ(FytWordController(w), 11);

    const auto pad = static_cast<FytInputController>(2);
    EXPECT_TRUE(t->AddInput(static_cast<FytInputType>(302), FytInputState_Pressed, pad));
    EXPECT_FALSE(t->AddInput(static_cast<FytInputType>(302), FytInputState_Pressed, pad));  // once per frame
    // The state is part of the word, so a release is not a repeat of the press before it.
    EXPECT_TRUE(t->AddInput(static_cast<FytInputType>(302), FytInputState_Released, pad));
    EXPECT_EQ(t->mnQueuedInputs, 2);

    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    // x grows with each step because an equal word would be dropped as a repeat and the queue
    // would never fill.
    for (int i = 0; t->mnQueuedInputs < t->miMaxQueuedInputs; ++i) t->AddInput(FytPointerWord(i, 0, 0));
    const uint32_t dropped = FytPointerWord(500, 1, 0);
    EXPECT_FALSE(t->AddInput(static_cast<unsigned long>(dropped)));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].type, FytHighwaterMemoryMetrics::TYPE_QUEUED_INPUTS);
    // The report carries the dropped word itself in its pointer field, not an address.
    EXPECT_EQ(recorder.reports[0].item, reinterpret_cast<const void*>(uintptr_t(dropped)));
    t->ProcessInputs();
    EXPECT_EQ(t->mnQueuedInputs, 0);
}

TEST_F(FytInputTest, SticksAndTriggersAreStored)
{
    float l = 0, r = 0;
    // Sends one trigger value for controller 3 and reads both stored triggers back, so that a
    // change to the other side is seen as well.
    const auto trigger = [&](int side, float x, float y) {
        t->AddAnalogInput(FytAnalogStickInfo{x, y, 3, static_cast<FytInputType>(side)});
        FytStoredTriggers(3, &l, &r);
    };
    // The left trigger's value travels in x and the right trigger's in y.
    trigger(FytInputType_PadL2, 0.5f, 0.0f);
    EXPECT_EQ(l, 0.5f);
    trigger(FytInputType_PadL2, 0.0f, 0.0f);  // released to 0: the stored left value stays
    EXPECT_EQ(l, 0.5f);
    trigger(FytInputType_PadR2, 0.0f, 0.25f);  // replaces the record, clearing the left value
    EXPECT_EQ(l, 0.0f);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(t->mnQueuedInputs, 0);  // triggers queue no word

    // A stick, unlike a trigger, also queues a word, with 502 as its key; the axes themselves are
    // read from the store.
    t->AddAnalogInput(FytAnalogStickInfo{0.75f, -1.0f, 3, FytInputType_RightAnalogStick});
    float x = 0, y = 0;
    FytStoredStickAxes(FytInputType_RightAnalogStick, 3, &x, &y);
    EXPECT_EQ(x, 0.75f);
    EXPECT_EQ(y, -1.0f);
    ASSERT_EQ(t->mnQueuedInputs, 1);
    EXPECT_EQ(t->maQueuedInputs[0], FytButtonWord(502, FytInputState_Pressed, 3));
    t->AddAnalogInput(FytAnalogStickInfo{1, 1, 200, FytInputType_LeftAnalogStick});  // no such controller
    EXPECT_EQ(t->mnQueuedInputs, 1);
}

TEST_F(FytInputTest, HitTrianglesUseEvenOddAndTheGlobalMatrix)
{
    // A corner at 10 lands at 2 * 10 + 100 = 120.
    FytMatrix m = {2, 0, 0, 2, 100, 0};  // the square spans x 100..120, y 0..20
    struct Case {
        long x, y;
        bool hit;
    } cases[] = {{110, 10, true}, {101, 19, true}, {99, 10, false}, {121, 10, false}, {110, 21, false}};
    for (const Case& c : cases)
        EXPECT_EQ(FytAnimationTarget::IsPointInButtonHitTestRegion(&buttonA, &m, c.x, c.y), c.hit) << c.x << "," << c.y;
    int16_t bad[6] = {0, 1, 9, 0, 2, 3};  // an index past the table makes no triangle
    // With the first triangle gone only the lower left half can be hit. The point (118, 2) is (9,
    // 1) in the button's own units and lies in the lost half, while (102, 18) is (1, 9) and lies
    // in the other.
    buttonA.mHitTestIndexTable = bad;
    EXPECT_FALSE(FytAnimationTarget::IsPointInButtonHitTestRegion(&buttonA, &m, 118, 2));
    EXPECT_TRUE(FytAnimationTarget::IsPointInButtonHitTestRegion(&buttonA, &m, 102, 18));

    FytCIH* low = Button(1, 0);
    FytCIH* high = Button(2, 5);  // appended last: drawn on top
    // The two squares cover x 0 to 10 and 5 to 15. At 7 they overlap and the later one wins, at 2
    // there is only the lower one, and 20 is outside both.
    EXPECT_EQ(FytAnimationTarget::GetButton(7, 5), high);
    EXPECT_EQ(FytAnimationTarget::GetButton(2, 5), low);
    EXPECT_EQ(FytAnimationTarget::GetButton(20, 5), nullptr);
}

TEST_F(FytInputTest, AFullButtonInstanceListIsReported)
{
    FytHighwaterMemoryMetrics* m =
        FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_BUTTON_INSTANCES);
    // The maximum is reset so that the first button added must raise it to 1.
    m->mHighwaterMaxCount = 0;
    FytCIH* b = Button(1, 0);
    EXPECT_EQ(m->mHighwaterMaxCount, 1);
    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    const FytMatrix identity = {1, 0, 0, 1, 0, 0};
    // Fills the list to its fixed size without a report; the append after the loop is the first
    // that finds no room.
    while (FytAnimationTarget::snBILCount < FytAnimationTarget::siButtonInstanceListSize)
        FytAnimationTarget::AppendButtonToBIL(b, identity);
    FytAnimationTarget::AppendButtonToBIL(b, identity);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].type, FytHighwaterMemoryMetrics::TYPE_BUTTON_INSTANCES);
    EXPECT_EQ(recorder.reports[0].item, b);
    // Once the list has overflowed, the maximum holds the largest signed 32-bit value and no
    // longer a count.
    EXPECT_EQ(m->mHighwaterMaxCount, 0x7FFFFFFF);
}

TEST_F(FytInputTest, APressOnNoButtonPressesNothing)
{
    FytCIH* b = Button(1, 0);
    // The press lands at x 50, off the button. Moving onto it with the pointer still held must not
    // change its state.
    Frame({Move(50, 5), Press()});
    Frame({Move(5, 5)});
    EXPECT_EQ(State(b), FytCharacterButtonRecordState_Up);
    Frame({Release()});
    // No press or release; once free, the pointer rolls over the button.
    EXPECT_EQ(Conditions(), std::vector<int>{0x01});
    EXPECT_EQ(State(b), FytCharacterButtonRecordState_Over);
}

TEST_F(FytInputTest, DragOutDragOverAndReleaseOutside)
{
    // The buttons cover x 0 to 10 and 30 to 40, and the second uses the other button character.
    FytCIH* a = Button(1, 0);
    FytCIH* other = Button(2, 30, 4);
    Frame({Move(5, 5)});
    EXPECT_EQ(Conditions(), std::vector<int>{0x01});
    Frame({Press()});
    EXPECT_EQ(State(a), FytCharacterButtonRecordState_Down);
    // The controller of the press is kept on the clip, where it can be asked for later.
    EXPECT_EQ(a->mPressController, kPointer0);
    Frame({Move(50, 5)});
    EXPECT_EQ(State(a), FytCharacterButtonRecordState_Over);  // drag out
    Frame({Move(5, 5)});
    EXPECT_EQ(State(a), FytCharacterButtonRecordState_Down);  // drag over
    // In order: the press, then dragging out, then dragging back over, all while the pointer is
    // held.
    EXPECT_EQ(Conditions(), (std::vector<int>{0x04, 0x10, 0x20}));
    // Only the held button reacts to this move. The other one lies under the pointer but gets its
    // roll over only after the release.
    Frame({Move(35, 5)});
    Frame({Release()});
    // Release outside, then in the same call roll out and the roll over of the button now under the pointer.
    EXPECT_EQ(Conditions(), (std::vector<int>{0x10, 0x40, 0x02, 0x01}));
    EXPECT_EQ(State(a), FytCharacterButtonRecordState_Up);
    EXPECT_EQ(State(other), FytCharacterButtonRecordState_Over);
    EXPECT_EQ(a->mReleaseController, kPointer0);
    // The focus of this pointer has moved on from the button it had pressed.
    EXPECT_EQ(t->mpFocusButton[0], other);
}

TEST_F(FytInputTest, AButtonHeldByOnePointerCannotBePressedByAnother)
{
    FytCIH* b = Button(1, 0);
    // Both pointers rest on the same button before either presses.
    Frame({Move(5, 5, 0), Move(6, 6, 1)});
    Frame({Press(kPointer0)});
    // Discards the roll over and the first press, so that the next check sees the second pointer's
    // work alone.
    Conditions();
    Frame({Press(kPointer1)});
    EXPECT_TRUE(Conditions().empty());
    EXPECT_EQ(b->mPressController, kPointer0);
    Frame({Release(kPointer0)});
    EXPECT_EQ(Conditions(), std::vector<int>{0x08});
    Frame({Release(kPointer1)});  // pointer 2's press began on no button it could take
    Frame({Press(kPointer1)});
    // Only the press is in the list, so the second pointer's earlier release queued nothing. With
    // the first pointer gone, the button accepts it.
    EXPECT_EQ(Conditions(), std::vector<int>{0x04});
    EXPECT_EQ(b->mPressController, kPointer1);
}

TEST_F(FytInputTest, ReleaseHandlerIsQueuedAtTheFrontWithItsWord)
{
    FytCIH* b = Button(1, 0);
    FytNativeHash* hash = b->GetCharacterInst()->EnsureNativeHash(8);
    static const unsigned char kEnd[1] = {0};
    // The function is made here and not through Handlers because the test needs its pointer to
    // compare with the queue.
    auto* handler = new FytScriptFunctionByteCodeBlock(kEnd, -1, gFytActionInterpreter.constantPool, "onRelease", b,
                                                       nullptr);
    const QxStringC name("onRelease");
    hash->Set(&name, handler);
    // This flag belongs to onRelease, and it is added to whatever flags the hash already has.
    hash->nEventHandlers |= 0x800;
    Frame({Move(5, 5)});
    Frame({Press()});
    Conditions();
    Frame({Release()});
    FytActionQueueC* q = t->mpFytActionPool;
    // An empty queue has equal ends; stopping here keeps the lines below from reading an entry
    // that is not there.
    ASSERT_NE(q->mpStartDeque, q->mpEndDeque);
    const FytActionPool* first = q->mpStartDeque;
    ASSERT_EQ(first->eActionType, FAT_FUNCTION);
    EXPECT_EQ(first->function.pFuncDef, handler);
    EXPECT_EQ(first->function.pContext, b);
    // Key 0, released and controller 10 make 40 + 1 + 1024 = 1065, the word of the release itself.
    // The handler stands ahead of the button's own release block.
    EXPECT_EQ(first->input, 10u << 2 | 1u | 1u << 10);
    // The release actions run in the button's parent clip.
    const FytActionPool* second = q->Next(q->mpStartDeque);
    EXPECT_EQ(second->eActionType, FAT_ACTION);
    EXPECT_EQ(second->action.pCIH, root);
}

TEST_F(FytInputTest, DraggedClipFollowsThePointerWithinItsLimits)
{
    FytCIH* clip = Place(1, 1);
    // The drag slot is written directly, so the test holds a reference for as long as the clip is
    // in it.
    clip->AddRef();
    t->mpDragMC[0] = clip;
    // The first four limits are left, top, right and bottom, and the last two are an offset taken
    // from the pointer before limiting. In the third row 0 - 5 = -5 is raised to the limits 10 and
    // 20. In the second, -9999 frees the left side alone, so x stays -400 while y drops from 200
    // to 50.
    struct Case {
        FytMatrix limits;
        int px, py;
        float x, y;
    } cases[] = {
        {{-9999.0f, -9999.0f, -9999.0f, -9999.0f, 0, 0}, 300, 200, 300, 200},
        {{-9999.0f, 0, 100, 50, 0, 0}, -400, 200, -400, 50},  // free to the left only
        {{10, 20, 100, 50, 5, 5}, 0, 0, 10, 20},
        {{-9999.0f, -9999.0f, -9999.0f, -9999.0f, 10000, 0}, 0, 0, -10000, 0},  // no limit: not even at -9999
    };
    for (const Case& c : cases) {
        t->mDragPos[0] = c.limits;
        // This frame only stores the pointer's new position.
        Frame({Move(c.px, c.py)});
        Frame({});  // the clip moves at the start of the next processing
        EXPECT_EQ(clip->GetProceduralProperty(FytProceduralProperty_X), c.x);
        EXPECT_EQ(clip->GetProceduralProperty(FytProceduralProperty_Y), c.y);
    }
    // The slot goes back to undefined before the reference is released, so it does not name a clip
    // that may be gone.
    t->mpDragMC[0] = gpUndefinedValue;
    clip->Release();
}

TEST_F(FytInputTest, ClipMachinePressReleaseAndRolls)
{
    FytCIH* clip = InputClip(1, 0);
    // One flag for each of the seven handlers, so every transition of the clip could show up in
    // the queue.
    Handlers(clip, clip->GetCharacterInst()->EnsureNativeHash(8), 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000,
             {"onPress", "onRelease", "onReleaseOutside", "onRollOver", "onRollOut", "onDragOver", "onDragOut"});
    // Cuts the word off after the colon, as only the handler matters here. It empties the queue
    // through Calls, which is why it is also called below just to discard.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const std::string& c : Calls()) out.push_back(c.substr(0, c.find(':')));
        return out;
    };
    Frame({Move(5, 5)});
    EXPECT_EQ(t->mpTopMostSprite[0], clip);
    EXPECT_EQ(names(), std::vector<std::string>{"onRollOver"});
    Frame({Press()});
    EXPECT_EQ(clip->mPressController, kPointer0);
    EXPECT_EQ(names(), std::vector<std::string>{"onPress"});
    Frame({Move(50, 5)});
    EXPECT_EQ(names(), std::vector<std::string>{"onDragOut"});
    // The pointer is back over the clip, so letting go now counts as a release inside it.
    Frame({Move(5, 5)});
    EXPECT_EQ(names(), std::vector<std::string>{"onDragOver"});
    Frame({Release()});
    EXPECT_EQ(names(), std::vector<std::string>{"onRelease"});
    EXPECT_EQ(clip->mReleaseController, kPointer0);
    Frame({Press()});
    Frame({Move(50, 5)});
    // Drops the calls of the second press and drag out, leaving only the release to be checked.
    names();
    Frame({Release()});
    // Unlike a button, whose release outside is followed by a roll out in the same frame, the clip
    // queues this one call.
    EXPECT_EQ(names(), (std::vector<std::string>{"onReleaseOutside"}));
}

TEST_F(FytInputTest, KeyAndPointerListeners)
{
    FytObject* listener = MakeObject();
    Handlers(listener, listener->GetNativeHashVirtual(), 0x40 | 0x80, {"onKeyDown", "onKeyUp"});
    // The object is put into the listener set directly; no script call is involved.
    t->mListenerSet.add(listener);
    const auto pad = static_cast<FytInputController>(2);
    const uint32_t down = FytButtonWord(65, FytInputState_Pressed, pad);
    const uint32_t up = FytButtonWord(302, FytInputState_Released, pad);
    Frame({down, up});
    // The listener is called once for each word, in input order, and each call carries its own
    // word.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"onKeyDown:" + std::to_string(down), "onKeyUp:" + std::to_string(up)}));

    FytObject* mouse = MakeObject();
    Handlers(mouse, mouse->GetNativeHashVirtual(), 0x80000, {"onMouseWheel"});
    t->mMouseListenerSet.add(mouse);
    // The wheel is a button word from the pointer's controller with a state of its own, and the
    // mouse listener set receives it.
    Frame({FytButtonWord(3, FytInputState_WheelDown, kPointer0)});
    EXPECT_EQ(Calls().size(), 1u);
    Frame({Move(1, 1), FytButtonWord(0, FytInputState_MouseMove, kPointer0)});
    EXPECT_TRUE(Calls().empty());  // pointer listeners hear no moves
}

TEST_F(FytInputTest, AClipThatTakesTheKeyPressConsumesIt)
{
    FytCIH* b = Button(1, 0);
    // The key of a condition starts at bit 9. Setting the whole value also clears bit 0, so block
    // 0 no longer answers to a roll over.
    conditions[0].nConditions = 65u << 9;  // a key-press condition for key 65
    // Key presses reach buttons through this set, so being placed is not enough for the test.
    t->mButtonSet.add(b);
    const uint32_t key = FytButtonWord(65, FytInputState_Pressed, static_cast<FytInputController>(2));
    Frame({key});
    EXPECT_EQ(Conditions(), std::vector<int>{0x01});  // block 0 fired

    FytCIH* clip = InputClip(2, 0);
    unsigned char action[1] = {0};
    // The clip's block asks for the same key 65, so clip and button compete for one press.
    FytEventActionBlock block = {0x20000, 65, action};
    FytEventActionSet set = {1, &block};
    clip->GetSpriteInstBase()->mpClipActions = &set;
    clip->GetSpriteInstBase()->SetObjectClipActions(0x20000);
    Frame({FytButtonWord(65, FytInputState_Released, static_cast<FytInputController>(2)), key});
    bool clipQueued = false;
    // Looks for the clip's block by the address of its code. This has to come before Conditions,
    // which clears the queue.
    for (FytActionPool* p = t->mpFytActionPool->mpStartDeque; p != t->mpFytActionPool->mpEndDeque;
         p = t->mpFytActionPool->Next(p))
        clipQueued |= p->eActionType == FAT_ACTION && p->action.pBlock == action;
    EXPECT_TRUE(clipQueued);
    EXPECT_TRUE(Conditions().empty());  // the clip took it; no button condition was tried
    // The action set is a local variable, so the clip must let go of it before TearDown destroys
    // the clip.
    clip->GetSpriteInstBase()->mpClipActions = nullptr;
}

TEST_F(FytInputTest, SavedInputsAreRecordedWhileEnabled)
{
    gSaved.clear();
    gFytFuncs.pfnDebugAddSavedInput = SaveInput;
    gbSavedInputsEnabled = 1;
    // The tick is global, so it is saved here and put back after the inputs.
    const unsigned tickBefore = gnCurTick;
    gnCurTick = 7;
    const uint32_t w = FytButtonWord(302, FytInputState_Pressed, 2);
    t->AddInput(static_cast<unsigned long>(w));
    t->AddInput(static_cast<unsigned long>(w));  // dropped: nothing recorded
    t->AddAnalogInput(FytAnalogStickInfo{0.5f, 0, 2, FytInputType_PadL2});
    gbSavedInputsEnabled = 0;
    gnCurTick = tickBefore;
    gFytFuncs.pfnDebugAddSavedInput = nullptr;
    ASSERT_EQ(gSaved.size(), 2u);
    ASSERT_EQ(gSaved[0].size(), 8u);
    uint32_t tick, word, tag;
    std::memcpy(&tick, gSaved[0].data(), 4);
    std::memcpy(&word, gSaved[0].data() + 4, 4);
    EXPECT_EQ(tick, 7u);
    EXPECT_EQ(word, w);  // stored natively: the kind byte at offset 4
    EXPECT_EQ(gSaved[0][4], w & 0xFFu);
    // A trigger makes a single record of 4 tick bytes, 4 tag bytes and the 16-byte sample, as it
    // has no queued word to go with it.
    ASSERT_EQ(gSaved[1].size(), 24u);
    std::memcpy(&tag, gSaved[1].data() + 4, 4);
    EXPECT_EQ(tag, 0x0000000Bu);
}

TEST_F(FytInputTest, RollOverPlaysTheButtonSound)
{
    FytCharacterSound sound{};
    sound.base.eType = FytCharacterType_Sound;
    // The id is only passed through to the callback and compared there as an address; it is never
    // followed here.
    sound.zID = reinterpret_cast<void*>(0x5D);
    FytCharacterButtonSound sounds{};
    // Only the sound for going from idle to over is set, so the single entry checked below must
    // come from the roll over.
    sounds.pIdleToOverUp = &sound.base;
    buttonA.pButtonSound = &sounds;
    gSounds.clear();
    gFytFuncs.pfnStartSound = StartSound;
    Button(1, 0);
    Frame({Move(5, 5)});
    gFytFuncs.pfnStartSound = nullptr;
    EXPECT_EQ(gSounds, std::vector<void*>{sound.zID});
}

}  // namespace
