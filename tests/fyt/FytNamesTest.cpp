// Name resolution: paths, reserved names, with blocks, misses and writes.
#include "FytScriptClips.h"
#include "FytScriptFixture.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/script/FytObjectIndex.h"

namespace {

// Asks the interpreter to read, write and turn names into objects against a small clip tree, and
// compares what comes back as text. The fixture builds a root clip with a child "menu", gives both
// a "score" with different values so that the answer shows which one was found, and records the
// names reported to the host as missing. The reserved word table is tested by itself, without the
// fixture.
std::vector<std::string> gFytMissedNames;
void FytRecordMiss(const char* name) { gFytMissedNames.push_back(name); }

class FytNamesTest : public FytScriptTest {
protected:
    void SetUp() override
    {
        FytScriptTest::SetUp();
        // The list is global and outlives a test, so names left by an earlier one have to go.
        gFytMissedNames.clear();
        gFytFuncs.pfnUninitializedVarAccess = FytRecordMiss;
        root = clips.Sprite();
        menu = clips.Sprite(root, "menu");
        SetMember(root, "score", Int(1));
        SetMember(menu, "score", Int(2));
        // The dot is part of this member's name. A path with a colon takes the rest as one name,
        // so "menu:x.y" finds it.
        SetMember(menu, "x.y", Str("dotted"));
        // Looks like a level name, but the reserved ones end at 24, so this is an ordinary
        // variable.
        SetMember(root, "_level30", Str("plain"));
    }
    void TearDown() override
    {
        clips.Release();
        FytScriptTest::TearDown();
    }
    std::string Get(const char* name, FytValue* with = nullptr)
    {
        const QxStringC key(name);
        return Show(gFytActionInterpreter.getVariable(root, with, &key, 1, 1, 0));
    }

    FytScriptClips clips;
    FytCIH* root = nullptr;
    FytCIH* menu = nullptr;
};

TEST_F(FytNamesTest, NamesAndPaths)
{
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"score", "i:1"},
        {"$greeting", "s:$greeting"},
        {"a.b.", "undefined"},
        {"menu:score", "i:2"},
        {"menu.score", "i:2"},
        {"menu:x.y", "s:dotted"},
        {"nothing:score", "i:1"},  // a colon after a miss goes on from the context
        {"_level30", "s:plain"},
        {"Mouse", "undefined"},
        {"menu", "clip"},
    };
    // A bare "score" finds the root's 1, and a path through menu finds 2. A path that ends in a
    // dot and the reserved name Mouse both give undefined here, yet neither may count as a miss.
    for (const auto& c : cases) EXPECT_EQ(Get(c.name), c.value) << c.name;
    EXPECT_TRUE(gFytMissedNames.empty()) << "none of these is a miss";
}

TEST(FytObjectIndexTest, EveryReservedNameAndNoOther)
{
    std::vector<std::pair<std::string, int>> words = {
        {"_target", 1}, {"this", 2},  {"_root", 3},   {"Key", 4},     {"Math", 5},           {"_parent", 16},
        {"extern", 17}, {"super", 18}, {"_global", 19}, {"Mouse", 20}, {"String", 36},        {"Stage", 37},
        {"AlternateInput", 38}, {"FytUtil", 39}};
    // The level codes come in two runs, because 16 to 20 belong to other words: _level0 to _level9
    // are 6 to 15, and _level10 to _level24 are 21 to 35.
    for (int i = 0; i <= 24; ++i) words.push_back({"_level" + std::to_string(i), i < 10 ? 6 + i : 11 + i});
    // The 14 words listed above and the 25 levels together use each code from 1 to 39 once.
    ASSERT_EQ(words.size(), 39u);
    for (const auto& [name, code] : words) {
        const ObjectIndexEntry* e = ObjectIndex::in_word_set(name.c_str(), name.size());
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->code, code) << name;
    }
    // Near misses: a level past the last, a changed case, a word cut short, a word with a letter
    // too many, and the empty name.
    for (const char* other : {"_level25", "_level30", "This", "math", "thi", "_roots", "", "ab", "AlternateInputs"})
        EXPECT_EQ(ObjectIndex::in_word_set(other, std::strlen(other)), nullptr) << other;
}

TEST_F(FytNamesTest, LongNamesResolveLikeShortOnes)
{
    // Long enough to show a name cut to 255 characters, which would no longer match the member.
    const std::string longName(300, 'n');
    SetMember(menu, longName.c_str(), Str("far"));
    EXPECT_EQ(Get(("menu." + longName).c_str()), "s:far");
    EXPECT_EQ(Get(("menu:" + longName).c_str()), "s:far");
}

TEST_F(FytNamesTest, AMissTellsTheHostTheName)
{
    EXPECT_EQ(Get("absent"), "undefined");
    // One entry exactly: the name is reported once for the whole lookup.
    EXPECT_EQ(gFytMissedNames, std::vector<std::string>{"absent"});
}

TEST_F(FytNamesTest, AWithObjectIsSearchedFirstThenTheUsualScopes)
{
    FytObject* o = MakeObject();
    SetMember(o, "x", Str("in with"));
    EXPECT_EQ(Get("x", o), "s:in with");
    // The object has no "score", so the search goes on to the root and finds 1.
    EXPECT_EQ(Get("score", o), "i:1");
    EXPECT_EQ(Eval("PushStringGetVar \"o\"\nWith end\nPushStringGetVar \"x\"\nReturn\nend:", root), "undefined")
        << "an o that is not there skips the block";
    // With the variable in place the same code enters the block, and its Return hands back the
    // object's x.
    SetMember(root, "o", o);
    EXPECT_EQ(Eval("PushStringGetVar \"o\"\nWith end\nPushStringGetVar \"x\"\nReturn\nend:", root), "s:in with");
    // Gives back the test's own reference on the object.
    o->Release();
}

TEST_F(FytNamesTest, WritesGoToTheTargetThePathNames)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    // The first two name a variable in menu, with either separator. The third ends in a dot and so
    // names no variable to write, which makes the write return false.
    const QxStringC path("menu:level"), dotted("menu.hits"), bad("a.b.");
    EXPECT_TRUE(in.setVariable(root, nullptr, &path, Int(3), 1, 1, 0));
    EXPECT_EQ(Show(Member(menu, "level")), "i:3");
    EXPECT_TRUE(in.setVariable(root, nullptr, &dotted, Int(4), 1, 1, 0));
    EXPECT_EQ(Show(Member(menu, "hits")), "i:4");
    EXPECT_FALSE(in.setVariable(root, nullptr, &bad, Int(5), 1, 1, 0));

    // The path does lead to a clip here, so the failed write comes from the kind of clip and not
    // from a name that was not found.
    FytCIH* shape = clips.Make(&clips.shape.base, root, "box");
    const QxStringC onShape("box:v");
    EXPECT_FALSE(in.setVariable(root, nullptr, &onShape, Int(6), 1, 1, 0)) << "a shape holds no variables";

    // An event-handler name on a plain object sets its handler bit.
    FytObject* o = MakeObject();
    const QxStringC onLoad("onLoad");
    in.setVariable(o, nullptr, &onLoad, Str("f"), 1, 1, 1);
    EXPECT_NE(o->mNativeHash.nEventHandlers, 0u);
    // Writing undefined over the handler must clear its bit again, so the bits follow the current
    // value and not the mere presence of the name.
    in.setVariable(o, nullptr, &onLoad, gpUndefinedValue, 1, 1, 1);
    EXPECT_EQ(o->mNativeHash.nEventHandlers, 0u);
    o->Release();
    (void)shape;
}

TEST_F(FytNamesTest, ObjectsFromPathsAndTargetOperands)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    const QxStringC empty(""), menuPath("menu"), scorePath("score"), none("ghost");
    // An empty path means the context object itself, while an unknown name gives null.
    EXPECT_EQ(in.getObject(root, nullptr, &empty), root);
    EXPECT_EQ(in.getObject(root, nullptr, &menuPath), menu);
    EXPECT_EQ(in.getObject(root, nullptr, &scorePath), nullptr) << "a number is no object";
    EXPECT_EQ(in.getObject(root, nullptr, &none), nullptr);
    FytValue* name = Str("menu");
    // The test holds its own reference over the call, so the string stays alive until the Release
    // below.
    name->AddRef();
    EXPECT_EQ(in.valueToObject(root, nullptr, name), menu);
    name->Release();
    // An integer operand is not taken as a path and gives null.
    EXPECT_EQ(in.valueToObject(root, nullptr, Int(3)), nullptr);
}

TEST_F(FytNamesTest, ATextFieldBoundToAnUndefinedVariableDefinesIt)
{
    // The text is set on the character record before the clip is made from it.
    clips.field.szInitialText = "Ready";
    FytCIH* label = clips.Make(&clips.field.base, root, "label");
    FytCharacterTextInst* text = label->GetTextInst();
    ASSERT_NE(text, nullptr);
    text->SetVarValue(QxStringC("status"));
    // The root has no "status" yet, so the field does not show an undefined value but writes its
    // initial text into the variable, on the clip that contains it.
    text->SetText(label);
    EXPECT_EQ(Show(Member(root, "status")), "s:Ready");
}

}  // namespace
