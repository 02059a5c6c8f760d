// The script Color: a solid colour and the eight channels of one clip's
// colour transform, read and written as bytes.
#include <gtest/gtest.h>

#include <string>

#include "FytClipScriptFixture.h"
#include "fyt/render/FytColor.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytScriptColour.h"

namespace {

class FytColourTest : public FytClipScriptTest {
protected:
    // The held values go before the base fixture is torn down, while the runtime they belong to is
    // still up.
    void TearDown() override
    {
        for (FytValue* v : held) v->Release();
        held.clear();
        FytClipScriptTest::TearDown();
    }
    // The list keeps the reference taken here, so tests use the pointer freely and must not
    // release it.
    FytScriptColour* Colour(FytValue* target)
    {
        auto* c = new FytScriptColour(target);
        c->AddRef();
        held.push_back(c);
        return c;
    }
    // `new Color(...)` run in the root clip.
    FytScriptColour* NewColour(const std::string& arguments)
    {
        FytActionInterpreter& in = gFytActionInterpreter;
        // The arguments go in front of the class name in one Push, so they must end in a comma:
        // the text "menu", 1, pushes the argument, the argument count and then the name. A plain 0
        // means no arguments.
        FytPreparedStream& p = Prepare("Push " + arguments + "\"Color\"\nNewObject\nReturn");
        FytActionSetup setup;
        void* token = in.PrepareForExecution(&setup);
        in.runStream(p.Start(), root, static_cast<int>(p.size), nullptr);
        FytValue* made = in.stackCount() == 1 ? in.stackAt(0) : nullptr;
        EXPECT_TRUE(made && made->getVtblIndex() == FytVFT_ScriptColour) << arguments;
        if (made) {
            // The reference is taken before the stack is popped, since popping gives up the
            // stack's own and could free the object.
            made->AddRef();
            held.push_back(made);
        }
        if (in.stackCount() > 0) in.stack.Pop(in.stackCount());
        in.CleanupAfterExecution(token, &setup);
        // This is null when the run did not leave exactly one value; the expectation above has
        // then already failed the test.
        return static_cast<FytScriptColour*>(made);
    }
    // For calls whose result matters only as text: the result is released here once it has been
    // formatted.
    std::string Shown(FytValue* self, const char* method, std::initializer_list<FytValue*> args = {})
    {
        FytValue* r = Call(self, method, args);
        const std::string s = Show(r);
        r->Release();
        return s;
    }
    // Shows the multiplier word, then the offset word, each as alpha, red, green and blue. Two
    // words of eight digits and a space take 17 characters, so the buffer cannot cut them.
    static std::string Words(const FytCIH* clip)
    {
        const FytCXForm* cx = clip->GetColorMatrixConst();
        char text[32];
        std::snprintf(text, sizeof(text), "%08X %08X", cx->scale.mnVal, cx->translate.mnVal);
        return text;
    }
    std::vector<FytValue*> held;
};

TEST_F(FytColourTest, SetRGBPaintsTheClipAndGetRGBReadsItBack)
{
    FytScriptColour* c = Colour(menu);
    EXPECT_EQ(c->pSprite, menu);
    EXPECT_EQ(Words(menu), "FFFFFFFF 00000000");
    EXPECT_FALSE(menu->GetASChange());
    // The colour goes into the offsets and the colour multipliers drop to 0, so getRGB can read
    // back exactly 0xFF8000, which is 16744448, whatever the clip's own colours are.
    EXPECT_EQ(Shown(c, "setRGB", {Int(0xFF8000)}), "undefined");
    EXPECT_EQ(Shown(c, "getRGB"), "i:16744448");
    // Solid orange: no colour multiplied in, alpha untouched; a script changed the clip.
    EXPECT_EQ(Words(menu), "FF000000 00FF8000");
    EXPECT_TRUE(menu->GetASChange());
    // Another Color on the same clip sees the same transform.
    EXPECT_EQ(Shown(Colour(menu), "getRGB"), "i:16744448");
    // Without an argument nothing changes.
    EXPECT_EQ(Shown(c, "setRGB"), "undefined");
    EXPECT_EQ(Words(menu), "FF000000 00FF8000");
}

TEST_F(FytColourTest, GetTransformGivesTheEightChannelBytes)
{
    FytScriptColour* c = Colour(menu);
    FytValue* t = Call(c, "getTransform", {});
    ASSERT_TRUE(t->isObject());
    // The first letter names the channel; the second is a for the multiplier and b for the offset.
    // Multipliers are bytes, so full strength is 255, not 100.
    for (const char* name : {"ra", "ga", "ba", "aa"}) EXPECT_EQ(Var(t, name), "i:255") << name;
    for (const char* name : {"rb", "gb", "bb", "ab"}) EXPECT_EQ(Var(t, name), "i:0") << name;
    t->Release();
    // An unexpected argument makes the call give undefined instead of the object.
    EXPECT_EQ(Shown(c, "getTransform", {Int(1)}), "undefined");
}

TEST_F(FytColourTest, SetTransformClampsEachChannelItIsGiven)
{
    struct Case {
        std::vector<std::pair<const char*, FytValue*>> members;
        const char* words;
        bool changed;
    };
    // Channels that are not named keep their value. In the third case 12.9 is cut to 0x0C, the
    // text 128 becomes 0x80 and 64 becomes 0x40; in the last, an unknown name does not even mark
    // the clip as changed.
    const Case cases[] = {
        {{{"ab", Int(300)}}, "FFFFFFFF FF000000", true},
        {{{"ra", Int(-20)}}, "FF00FFFF 00000000", true},
        {{{"rb", Num(12.9f)}, {"ga", Str("128")}, {"bb", Int(7)}, {"aa", Int(64)}}, "40FF80FF 000C0007", true},
        {{{"xx", Int(5)}}, "FFFFFFFF 00000000", false},
    };
    for (const Case& k : cases) {
        // Each case needs its own clip, because a transform stays on the clip and would show in
        // the next case.
        FytCIH* clip = clips.Sprite(root, "box");
        FytObject* o = MakeObject();
        for (const auto& [name, value] : k.members) SetMember(o, name, value);
        EXPECT_EQ(Shown(Colour(clip), "setTransform", {o}), "undefined");
        EXPECT_EQ(Words(clip), k.words) << k.words;
        EXPECT_EQ(clip->GetASChange(), k.changed) << k.words;
        o->Release();
    }
    // Anything but a plain object changes nothing, nor do members of its prototype.
    FytScriptColour* c = Colour(menu);
    // The array does have an ab member, so it is refused for its type and not for lack of a
    // channel.
    FytArray* array = MakeArray({Int(1)});
    SetMember(array, "ab", Int(200));
    FytObject* proto = MakeObject();
    SetMember(proto, "ab", Int(9));
    FytObject* child = MakeObject();
    // The child reaches ab only through its prototype, and setTransform looks at own members
    // alone.
    child->Set__Proto__(proto);
    for (FytValue* v : {static_cast<FytValue*>(array), Int(5), Str("ab"), gpUndefinedValue, static_cast<FytValue*>(child)})
        Call(c, "setTransform", {v})->Release();
    EXPECT_EQ(Shown(c, "setTransform"), "undefined");
    EXPECT_EQ(Words(menu), "FFFFFFFF 00000000");
    EXPECT_FALSE(menu->GetASChange());
    array->Release();
    proto->Release();
    child->Release();
}

TEST_F(FytColourTest, OnlySpritesAndTextFieldsHaveAClip)
{
    FytCIH* field = clips.Make(&clips.field.base, root, "label");
    FytCIH* shape = clips.Make(&clips.shape.base, root, "dot");
    EXPECT_EQ(Colour(field)->pSprite, field);
    // The constructor takes its target as it stands, so the text menu gives no clip here although
    // the same text works through NewObject below. A shape is on the stage but is neither a sprite
    // nor a text field.
    for (FytValue* other : {static_cast<FytValue*>(shape), Str("menu"), gpUndefinedValue, gpUndefinedCIH}) {
        FytScriptColour* c = Colour(other);
        EXPECT_EQ(c->pSprite, nullptr);
        EXPECT_EQ(Shown(c, "getRGB"), "undefined");
        EXPECT_EQ(Shown(c, "getTransform"), "undefined");
        // With no clip to paint, the call must simply do nothing.
        Call(c, "setRGB", {Int(0x123456)})->Release();
    }
    EXPECT_EQ(Words(shape), "FFFFFFFF 00000000");

    // `new Color` takes a clip or a path from its context; a path that names nothing gives none.
    EXPECT_EQ(NewColour("\"menu\", 1, ")->pSprite, menu);
    EXPECT_EQ(NewColour("\"nothing\", 1, ")->pSprite, nullptr);
    EXPECT_EQ(NewColour("0, ")->pSprite, nullptr);
}

TEST_F(FytColourTest, MethodNamesIgnoreCase)
{
    FytScriptColour* c = Colour(menu);
    // The longer name shows that ignoring case still means comparing the whole name, not just its
    // start.
    const QxStringC upper("SETRGB"), exact("setRGB"), other("setRGBs");
    FytValue* found = c->objectMemberLookup(c, &upper);
    ASSERT_NE(found, nullptr);
    // Both spellings must find the same method object, not two equal ones.
    EXPECT_EQ(found, c->objectMemberLookup(c, &exact));
    EXPECT_EQ(c->objectMemberLookup(c, &other), nullptr);
}

}  // namespace
