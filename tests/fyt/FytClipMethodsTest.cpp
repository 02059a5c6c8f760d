// The movie-clip methods, called the way scripts call them, on a movie of
// two named sprites and an exported symbol.
#include <gtest/gtest.h>

#include <cfloat>

#include "FytPlayerFixture.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/scene/FytCIHNativeFunctionHelper.h"
#include "fyt/scene/FytInputWords.h"
#include "fyt/value/FytNativeHash.h"

namespace {

// Counts the calls of the callback below, so a test can tell that the host was asked and how
// often.
int gHostHits = 0;
// Answers 1 for whatever point it is given, so a hit far outside any clip can only have come from
// here.
int MethodsPointHitTest(float, float, void*)
{
    ++gHostHits;
    return 1;
}

// Level 0 is a one-frame movie with clip a at placement depth 1 and clip b at depth 2. Both show
// the same three-frame sprite, character 1, so a difference between them comes from their place or
// name and not from their content.
class FytClipMethodsTest : public FytPlayerTest {
protected:
    void SetUp() override
    {
        FytPlayerTest::SetUp();
        // The label sits on the second of three frames, so a jump to "two" lands on frame index 1.
        FytSourceControl label;
        label.type = FytControlType_FrameLabel;
        label.label = "two";
        FytSourceCharacter sprite = Sprite({FytSourceFrame{}, FytSourceFrame{{label}}, FytSourceFrame{}});
        FytSourceControl a = Place(1, 1, "a");
        FytSourceControl b = Place(2, 1, "b");
        // b alone gets a matrix, a shift of 10 to the right. The point test needs it: without the
        // shift, local and global x would be the same number.
        b.flags |= FytPlaceObjectFlags_Matrix;
        b.matrix = {1, 0, 0, 1, 10, 0};
        FytSourceMovie movie = Movie({FytSourceFrame{{a, b}}}, {sprite});
        // Exported in capitals, while the tests ask for "Id", "id" and "ID". The lookups have to
        // ignore case to succeed.
        movie.exports.push_back(FytSourceExport{"ID", 1});
        Offer("m", movie);
        FytLoadAnimation("m", "_level0");
        LinkerUpdate();
        // The level and the clips are looked up after the linker update, once the requested load
        // has been carried out.
        level = _FytGetAnimationAtLevel(0);
        clipA = Clip("a");
        clipB = Clip("b");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use both clips
        // without checking them again.
        ASSERT_NE(clipA, nullptr);
        ASSERT_NE(clipB, nullptr);
    }
    void TearDown() override
    {
        // The hook is a global that outlives the fixture. A test that sets it must not leave it in
        // place for the next one.
        gFytFuncs.pfnPointHitTest = nullptr;
        FytPlayerTest::TearDown();
    }
    static bool Playing(const FytCIH* c) { return c->GetSpriteInstBase()->GetIsPlaying(); }
    // Takes over the caller's reference and releases it after reading. A result that is no integer
    // becomes -999, so an undefined or float result cannot pass where 0 is expected.
    static int Int(FytValue* v)
    {
        const int n = v->isInteger() ? v->toInteger() : -999;
        v->Release();
        return n;
    }
    // getDepth reports placement depths shifted down by 16384: a, placed at 1, reads 1 - 16384 =
    // -16383, and b, placed at 2, reads -16382.
    int Depth(FytCIH* c) { return Int(Call(c, "getDepth", {})); }

    FytCIH* level = nullptr;
    FytCIH* clipA = nullptr;
    FytCIH* clipB = nullptr;
};

TEST_F(FytClipMethodsTest, TimelineJumpsAndSteps)
{
    // Frames in the table are indexes from 0, while scripts count from 1: gotoAndStop(1) has to
    // end at frame 0. The sprite has three frames, so index 2 is the last.
    struct Case {
        const char* method;
        std::vector<FytValue*> args;
        long frameBefore;
        bool playingBefore;
        long frame;
        bool playing;
    };
    const Case cases[] = {
        {"gotoAndStop", {Str("nope")}, 1, true, 1, true},  // unknown label: nothing changes
        {"gotoAndPlay", {FytInteger::Create(0)}, 1, false, 1, false},
        {"gotoAndStop", {FytInteger::Create(1)}, 2, true, 0, false},
        {"gotoAndPlay", {Str("two")}, 0, false, 1, true},
        {"nextFrame", {}, 2, true, 2, false},  // the last frame stays, but stops
        {"prevFrame", {}, 2, true, 1, false},
        {"stop", {}, 0, true, 0, false},
        {"play", {}, 0, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The cases share one clip, so each sets its own starting frame. The playing flag is set
        // after the jump, so that it holds whatever the jump itself does to it.
        clipA->jumpToFrame(static_cast<int>(c.frameBefore));
        clipA->SetIsPlaying(c.playingBefore);
        FytValue* r = nullptr;
        switch (c.args.size()) {
        case 0: r = Call(clipA, c.method, {}); break;
        // Passes on the first argument alone, so a case in the table can have at most one.
        default: r = Call(clipA, c.method, {c.args[0]}); break;
        }
        // These methods report nothing to the script, not even for an unknown label. Their effect
        // shows only in the frame and the playing flag.
        EXPECT_FALSE(r->getIsDefined());
        r->Release();
        EXPECT_EQ(Frame(clipA), c.frame);
        EXPECT_EQ(Playing(clipA), c.playing);
    }
    // The level's movie has a single frame, so gotoAndPlay(1) has nowhere to go and the playing
    // flag stays as it was.
    const bool before = Playing(level);
    FytValue* r = Call(level, "gotoAndPlay", {FytInteger::Create(1)});
    EXPECT_FALSE(r->getIsDefined());
    r->Release();
    EXPECT_EQ(Playing(level), before);
}

TEST_F(FytClipMethodsTest, DepthsAttachAndSwap)
{
    EXPECT_EQ(Depth(clipA), -16383);
    // A depth given by a script reads back as given, here 5, unlike the shifted depths of placed
    // clips.
    FytValue* made = Call(level, "attachMovie", {Str("Id"), Str("c"), FytInteger::Create(5)});
    ASSERT_TRUE(made->getIsDefined());
    EXPECT_EQ(Depth(static_cast<FytCIH*>(made)), 5);
    made->Release();
    // An unknown symbol gives undefined instead of an empty clip.
    FytValue* none = Call(level, "attachMovie", {Str("nosuch"), Str("d"), FytInteger::Create(6)});
    EXPECT_FALSE(none->getIsDefined());
    none->Release();
    // A symbol that only an ancestor's movie exports, found through the parents.
    FytValue* nested = Call(clipA, "attachMovie", {Str("id"), Str("n"), FytInteger::Create(1)});
    EXPECT_TRUE(nested->getIsDefined());
    nested->Release();

    // Its own depth, a name that is no sibling, a Boolean: nothing moves.
    Call(clipA, "swapDepths", {FytInteger::Create(-16383)})->Release();
    Call(clipA, "swapDepths", {Str("nosuch")})->Release();
    Call(clipA, "swapDepths", {FytBoolean::Create(true)})->Release();
    Call(clipB, "swapDepths", {Str("n")})->Release();  // a child of a, no sibling of b
    // None of the four calls above may have moved either clip, so both still read the depths they
    // were placed at.
    EXPECT_EQ(Depth(clipA), -16383);
    EXPECT_EQ(Depth(clipB), -16382);
    // Depth 7 is free, so this is a plain move: no other clip changes places with a.
    Call(clipA, "swapDepths", {FytInteger::Create(7)})->Release();
    EXPECT_EQ(Depth(clipA), 7);
    // A sibling's name exchanges the two depths: a was at 7 and b at -16382, and afterwards a is
    // at -16382 and b at 7.
    Call(clipA, "swapDepths", {Str("b")})->Release();
    EXPECT_EQ(Depth(clipA), -16382);
    EXPECT_EQ(Depth(clipB), 7);

    // A this that is no clip: undefined, nothing done.
    FytObject* plain = MakeObject();
    // The native is called directly, because a call through a member of a clip would always have a
    // clip as its this.
    FytValue* r = CallNative(FytCIHNativeFunctionHelper::sMethod_getDepth, plain, {});
    EXPECT_FALSE(r->getIsDefined());
    r->Release();
}

// A script can set a mask but not take it off again by passing undefined. The C++ SetMask does
// remove one when given nullptr, as the timeline tests show.
TEST_F(FytClipMethodsTest, SetMaskCannotRemoveAMask)
{
    Call(clipA, "setMask", {clipB})->Release();
    EXPECT_EQ(clipA->GetMask(), clipB);
    Call(clipA, "setMask", {gpUndefinedValue})->Release();  // null is the undefined value
    // "b" names a sibling, but setMask does not resolve strings to clips, so this is ignored like
    // the undefined value before it.
    Call(clipA, "setMask", {Str("b")})->Release();
    EXPECT_EQ(clipA->GetMask(), clipB);
}

TEST_F(FytClipMethodsTest, HitTestsAndPoints)
{
    // With no argument, or with a string that names no clip, the answer is the integer 0. An
    // undefined result would come out of Int as -999 and fail.
    EXPECT_EQ(Int(Call(clipB, "hitTest", {})), 0);
    EXPECT_EQ(Int(Call(clipB, "hitTest", {Str("s")})), 0);
    // Installed after the two calls above, which have to get their answer without the host.
    gFytFuncs.pfnPointHitTest = MethodsPointHitTest;
    // The clip has nothing to draw, so its own bounds could not contain (500, 500). The 1 is the
    // hook's answer, and the count checks that it was asked exactly once.
    EXPECT_EQ(Int(Call(clipB, "hitTest", {Num(500), Num(500), FytBoolean::Create(true)})), 1);
    EXPECT_EQ(gHostHits, 1);

    FytObject* point = MakeObject();
    SetMember(point, "x", Num(1));
    SetMember(point, "y", Num(2));
    // The result is written into the point that was passed in. b is shifted by (10, 0), so (1, 2)
    // becomes (11, 2), and globalToLocal then takes the 10 off again.
    Call(clipB, "localToGlobal", {point})->Release();
    EXPECT_EQ(Text(Member(point, "x")), "11");
    EXPECT_EQ(Text(Member(point, "y")), "2");
    Call(clipB, "globalToLocal", {point})->Release();
    EXPECT_EQ(Text(Member(point, "x")), "1");
    FytObject* noY = MakeObject();
    SetMember(noY, "x", Num(1));
    Call(clipB, "localToGlobal", {noY})->Release();
    EXPECT_EQ(Text(Member(noY, "x")), "1");  // untouched without y
}

TEST_F(FytClipMethodsTest, BoundsOfAnEmptyClipAreTheSentinelMoved)
{
    // b has no content, so its own bounds are still the starting rectangle, whose minimum lies
    // above its maximum.
    FytValue* bounds = Call(clipB, "getBounds", {level});
    ASSERT_TRUE(bounds->getIsDefined());
    // The inside-out rectangle's corners widen the result to everything, not zeros.
    EXPECT_EQ(Member(bounds, "xMin")->toFloat(), -FLT_MAX);
    // Exact comparison works although b is shifted by 10: next to FLT_MAX a float cannot hold a
    // difference that small, so the sum rounds back to FLT_MAX.
    EXPECT_EQ(Member(bounds, "xMax")->toFloat(), FLT_MAX);
    bounds->Release();
    // An undefined target is refused; the call does not fall back to the clip's own coordinates.
    FytValue* none = Call(clipB, "getBounds", {gpUndefinedValue});
    EXPECT_FALSE(none->getIsDefined());
    none->Release();
}

TEST_F(FytClipMethodsTest, LoadMovieTakesOnlyMovieNames)
{
    FytSourceMovie menu = Movie({FytSourceFrame{}});
    Offer("menu", menu);
    // The read count of the one movie on offer shows whether a load went through. A name with
    // another extension must leave it at 0.
    Call(clipA, "loadMovie", {Str("data.txt")})->Release();
    LinkerUpdate();
    EXPECT_EQ(movies["menu"].reads, 0);
    // The extension is recognised in capitals too and dropped before the lookup, as the movie was
    // offered as plain "menu".
    Call(clipA, "loadMovie", {Str("menu.SWF")})->Release();
    LinkerUpdate();
    EXPECT_EQ(movies["menu"].reads, 1);
    // Asked of b, which loaded nothing itself. The zero comes as a float, so a check for an
    // integer would fail here.
    FytValue* total = Call(clipB, "getBytesTotal", {});
    EXPECT_TRUE(total->isFloat());
    EXPECT_EQ(total->toFloat(), 0.0f);
    total->Release();
}

}  // namespace
namespace {

TEST_F(FytClipMethodsTest, ScriptMadeTextFieldsAndEmptyClips)
{
    // The arguments after the name and depth are x, y, width and height, so the box should span 10
    // to 110 across and 20 to 50 down.
    FytValue* r = Call(level, "createTextField",
                       {Str("t"), FytInteger::Create(1), Num(10), Num(20), Num(100), Num(30)});
    EXPECT_FALSE(r->getIsDefined());  // even on success
    r->Release();
    FytCIH* field = Clip("t");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsVisible());
    // The field's own box starts 2 left of its origin, so the origin is stored at 10 + 2 = 12.
    // Adding the box's edges gives back what the script asked for: 12 - 2 = 10 and 12 + 98 = 110.
    EXPECT_EQ(field->GetProceduralProperty(FytProceduralProperty_X), 12.0f);
    const FytRect* box = field->GetTextInst()->GetBoundsWritable();
    EXPECT_EQ(field->GetProceduralProperty(FytProceduralProperty_X) + box->fLeft, 10.0f);
    EXPECT_EQ(field->GetProceduralProperty(FytProceduralProperty_X) + box->fRight, 110.0f);
    EXPECT_EQ(field->GetProceduralProperty(FytProceduralProperty_Y) + box->fTop, 20.0f);
    EXPECT_EQ(field->GetProceduralProperty(FytProceduralProperty_Y) + box->fBottom, 50.0f);
    // Not a text field: the text-format methods do nothing.
    FytValue* none = Call(clipA, "getTextFormat", {});
    EXPECT_FALSE(none->getIsDefined());
    none->Release();

    // One argument and three are both refused. The method wants exactly a name and a depth, and a
    // wrong count must leave no clip behind.
    for (int n : {1, 3}) {
        FytValue* e = n == 1 ? Call(level, "createEmptyMovieClip", {Str("e")})
                             : Call(level, "createEmptyMovieClip", {Str("e"), FytInteger::Create(9), Num(0)});
        EXPECT_FALSE(e->getIsDefined()) << n;
        e->Release();
        EXPECT_EQ(Clip("e"), nullptr) << n;
    }
    FytValue* e = Call(level, "createEmptyMovieClip", {Str("e"), FytInteger::Create(9)});
    ASSERT_TRUE(e->getIsDefined());
    EXPECT_EQ(Depth(static_cast<FytCIH*>(e)), 9);
    // Its library search starts at its parent.
    FytValue* inner = Call(e, "attachMovie", {Str("ID"), Str("x"), FytInteger::Create(1)});
    EXPECT_TRUE(inner->getIsDefined());
    inner->Release();
    // Released last, as the new clip served as this for the attachMovie call above.
    e->Release();
}

TEST_F(FytClipMethodsTest, TextFormatsOfAField)
{
    Call(level, "createTextField", {Str("t"), FytInteger::Create(1), Num(0), Num(0), Num(50), Num(20)})->Release();
    FytCIH* field = Clip("t");
    ASSERT_NE(field, nullptr);
    const uint32_t specified = kFytBoldSpecified | kFytItalicSpecified | kFytUnderlineSpecified;
    // A field whose format was never set: styles stay unspecified in the new format,
    // while getTextFormat reports all three as specified.
    FytValue* fresh = Call(field, "getNewTextFormat", {});
    ASSERT_EQ(fresh->getVtblIndex(), FytVFT_TextFormat);
    EXPECT_EQ(static_cast<FytTextFormat*>(fresh)->mTextFormat.nFontStyle & specified, 0u);
    fresh->Release();
    FytValue* got = Call(field, "getTextFormat", {});
    ASSERT_EQ(got->getVtblIndex(), FytVFT_TextFormat);
    EXPECT_EQ(static_cast<FytTextFormat*>(got)->mTextFormat.nFontStyle & specified, specified);
    got->Release();
    auto* format = new FytTextFormat(gpUndefinedValue, 0.0f, 0xFFFFFFFFu, 0, 0, 0, 0, 0, gpUndefinedValue, 0, 0, 0, 0);
    // The test keeps its own reference, because it reads the format again after the call has
    // returned.
    format->AddRef();
    format->mTextFormat.fSize = 0.0f;
    Call(field, "setTextFormat", {format})->Release();
    // A size of 0 is raised to 1, both in the field and in the format object.
    EXPECT_EQ(field->GetTextInst()->GetFontSize(), 1.0f);
    EXPECT_EQ(format->mTextFormat.fSize, 1.0f);  // written back into the argument
    format->Release();

    // getNewTextFormat takes no arguments; even one makes it return undefined.
    FytValue* withArg = Call(field, "getNewTextFormat", {Num(1)});
    EXPECT_FALSE(withArg->getIsDefined());
    withArg->Release();
}

// Input on a script-made field: a wheel word scrolls a text field that listens
// to the pointer, when it is the topmost clip, in place of onMouseWheel.
TEST_F(FytClipMethodsTest, AWheelOverATextListenerScrollsIt)
{
    Call(level, "createTextField", {Str("t"), FytInteger::Create(1), Num(0), Num(0), Num(50), Num(20)})->Release();
    FytCIH* field = Clip("t");
    ASSERT_NE(field, nullptr);
    FytCharacterTextInst* text = field->GetTextInst();
    // Gives the field room to scroll. Without it the clamp to the maximum could hide a scroll that
    // did happen.
    text->mnMaxScroll = 10;
    text->ClearStateFlags(0x4);  // laid out: no host string needed
    Pool()->mMouseListenerSet.add(field);
    const uint32_t wheel = FytButtonWord(3, FytInputState_WheelUp, 10);
    // The field is already a listener, but no clip is topmost, so this first word must leave the
    // scroll at its starting value 1.
    Pool()->mpTopMostSprite[0] = gpUndefinedValue;
    Pool()->AddInput(static_cast<unsigned long>(wheel));
    Pool()->ProcessInputs();
    EXPECT_EQ(text->GetScroll(), 1);  // not under the pointer: nothing
    Pool()->mpTopMostSprite[0] = field;
    // Empties the queue, so that the check below speaks of this one wheel word and not of
    // leftovers from the first.
    Pool()->mpFytActionPool->ClearActions();
    Pool()->ProcessFytInput(wheel, false);
    // One wheel word moves the field on by two lines, from 1 to 3, well below the maximum of 10.
    EXPECT_EQ(text->GetScroll(), 3);
    EXPECT_EQ(Pool()->mpFytActionPool->mpStartDeque, Pool()->mpFytActionPool->mpEndDeque);  // no onMouseWheel call
    Pool()->mMouseListenerSet.remove(field);
    // The slot was filled without taking a reference, so it goes back to undefined before TearDown
    // can free the field.
    Pool()->mpTopMostSprite[0] = gpUndefinedValue;
}

}  // namespace
