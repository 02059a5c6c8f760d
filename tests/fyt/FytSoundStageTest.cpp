// The script Sound (a movie's exported sound started through the host) and
// the Stage (its size asked of the host at every read).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FytClipScriptFixture.h"
#include "FytPlayerFixture.h"
#include "fyt/movie/FytFile.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytSound.h"

namespace {

// Gives the sprite clips a movie with its own character and export tables, so that attachSound has
// names to search. The start hook records what reaches the host.
class FytSoundTest : public FytClipScriptTest {
protected:
    void SetUp() override
    {
        // FytTestStart replaces the whole of gFytFuncs, so the hook is set after the base SetUp.
        FytClipScriptTest::SetUp();
        sStarted.clear();
        gFytFuncs.pfnStartSound = Started;
        movie.base.eType = FytCharacterType_Animation;
        button.base.eType = FytCharacterType_Sprite;
        click.base.eType = FytCharacterType_Sound;
        // The sound's handle is just the address of an int, enough to tell which sound was
        // attached.
        click.zID = &clickHandle;
        done.base.eType = FytCharacterType_Sound;
        done.zID = &doneHandle;
        // An export refers to a character by its place here: 1 is the button, 2 is click and 3 is
        // done.
        table = {&movie.base, &button.base, &click.base, &done.base};
        movie.nCharacters = static_cast<int32_t>(table.size());
        movie.apCharacters = table.data();
        // "btn" is a clip and, later in the table, a sound; "done" ran its class definition.
        exports = {{"btn", 1}, {"click", 2}, {"btn", 3}, {"done", -3}};
        movie.nExports = static_cast<int32_t>(exports.size());
        // The movie only points into the two vectors, so they must not grow after this.
        movie.aExports = exports.data();
        // A sound made for a clip of this sprite finds its movie through this link.
        clips.sprite.base.pParentAnim = &movie;
    }
    // The sounds go before the base TearDown, which takes down the runtime they were allocated
    // from.
    void TearDown() override
    {
        for (FytValue* v : held) v->Release();
        held.clear();
        FytClipScriptTest::TearDown();
    }
    // The fixture owns the reference taken here, so a test must not release the sound itself.
    FytSound* Sound(FytValue* context)
    {
        auto* s = new FytSound(context);
        s->AddRef();
        held.push_back(s);
        return s;
    }
    // For methods whose result must be undefined; it also gives back the reference that comes with
    // the result.
    void Do(FytValue* self, const char* method, std::initializer_list<FytValue*> args = {})
    {
        FytValue* r = Call(self, method, args);
        EXPECT_FALSE(r->getIsDefined()) << method;
        r->Release();
    }
    // Writes handle and name as one text: click's handle started under its own name gives
    // "click/click", another handle gives "?" and a null name "-".
    static void Started(void* sound, const char* name)
    {
        sStarted.push_back(std::string(sound == &sClickHandleTag ? "click" : "?") + "/" + (name ? name : "-"));
    }

    // Static, since the hook is a plain function and has no fixture to look in.
    static inline int sClickHandleTag = 0;
    static inline std::vector<std::string> sStarted;
    int& clickHandle = sClickHandleTag;
    int doneHandle = 0;
    FytCharacterAnimation movie{};
    FytCharacterSprite button{};
    FytCharacterSound click{}, done{};
    std::vector<FytCharacter*> table;
    std::vector<FytExport> exports;
    std::vector<FytValue*> held;
};

TEST_F(FytSoundTest, AttachSoundTakesTheFirstExportOfThatNameWhenItIsASound)
{
    FytSound* s = Sound(root);
    EXPECT_EQ(s->pParentAnim, &movie.base);
    Do(s, "stop");
    Do(s, "start");  // nothing attached yet
    EXPECT_TRUE(sStarted.empty());

    // The first "btn" is a clip: the search ends there, the later sound is not taken.
    Do(s, "attachSound", {Str("BTN")});
    // Still null, so the clip that matched first was refused and the sound at place 3 was not
    // tried.
    EXPECT_EQ(s->zID, nullptr);
    Do(s, "attachSound", {Str("nothing")});
    Do(s, "attachSound");
    EXPECT_EQ(s->zID, nullptr);

    Do(s, "attachSound", {Str("Click")});
    // The search ignores case, but the name kept is the export's own spelling, not the script's.
    EXPECT_EQ(s->zID, &sClickHandleTag);
    EXPECT_STREQ(s->szName, "click");
    Do(s, "start");
    Do(s, "stop");
    // One entry only: stop does not go through the start hook, and neither did the calls before
    // the attach.
    EXPECT_EQ(sStarted, (std::vector<std::string>{"click/click"}));

    // A later attach replaces it; an export that ran keeps its sign.
    Do(s, "attachSound", {Str("done")});
    // The export's number is -3, yet character 3 is found, so only its size counts and not its
    // sign.
    EXPECT_EQ(s->zID, &doneHandle);
}

TEST_F(FytSoundTest, ASoundOutsideASpriteOrCalledOnAnotherObjectDoesNothing)
{
    // An undefined context leads to no movie, so even a name that is exported finds nothing.
    FytSound* s = Sound(gpUndefinedValue);
    EXPECT_EQ(s->pParentAnim, nullptr);
    Do(s, "attachSound", {Str("click")});
    EXPECT_EQ(s->zID, nullptr);

    FytSound* attached = Sound(menu);
    Do(attached, "attachSound", {Str("click")});
    FytObject* other = MakeObject();
    // Calling the function directly skips the member lookup, so it receives a plain object as self
    // and must check its kind.
    CallNative(FytSound::sMethod_start, other, {})->Release();
    CallNative(FytSound::sMethod_attachSound, other, {Str("click")})->Release();
    EXPECT_TRUE(sStarted.empty());
    other->Release();

    // Method names are matched with their case, unlike the export names.
    const QxStringC upper("Start"), exact("start");
    EXPECT_EQ(attached->objectMemberLookup(attached, &upper), nullptr);
    EXPECT_NE(attached->objectMemberLookup(attached, &exact), nullptr);
}

class FytStageTest : public FytRuntimeTest {
protected:
    static float Width()
    {
        ++sAsked;
        // Grows with each question, so a remembered width would show: the first read gives 641 and
        // the second 642.
        return 640.0f + sAsked;
    }
    static float Height()
    {
        ++sAsked;
        return 480.0f;
    }
    // Keeps a name that is not served, "(none)", apart from one that is served with some value.
    static std::string Read(const char* name)
    {
        const QxStringC key(name);
        FytValue* v = gpGlobalStageObject->objectMemberLookup(gpGlobalStageObject, &key);
        return v ? Text(v) : "(none)";
    }
    static inline int sAsked = 0;
};

TEST_F(FytStageTest, TheSizeIsAskedAtEveryReadAndNoListenerMethodIsServed)
{
    // The counter is static and outlives a test, so it starts again from zero here.
    sAsked = 0;
    gFytFuncs.pfnGetStageWidth = Width;
    gFytFuncs.pfnGetStageHeight = Height;
    FytValue* stage = gpGlobalStageObject;
    EXPECT_EQ(Read("width"), "641");
    EXPECT_EQ(Read("width"), "642");
    EXPECT_EQ(Read("height"), "480");
    EXPECT_EQ(sAsked, 3);
    // The listener names give null, meaning no such member, while align is answered with the
    // undefined value.
    const QxStringC add("addListener"), remove("removeListener"), align("align");
    EXPECT_EQ(stage->objectMemberLookup(stage, &add), nullptr);
    EXPECT_EQ(stage->objectMemberLookup(stage, &remove), nullptr);
    EXPECT_FALSE(stage->objectMemberLookup(stage, &align)->getIsDefined());
}

}  // namespace

namespace {

class FytSoundMovieTest : public FytPlayerTest {
protected:
    // The handle is a number made from the character's index and is not to be dereferenced; index
    // 2 gives 0x1002.
    static void* LoadSound(void*, int index, const char*) { return reinterpret_cast<void*>(0x1000 + index); }
    static void FreeSound(void* sound) { sFreed.push_back(reinterpret_cast<intptr_t>(sound)); }
    static void StartSound(void* sound, const char* name)
    {
        sStarted.push_back(std::to_string(reinterpret_cast<intptr_t>(sound)) + " " + name);
    }
    static inline std::vector<intptr_t> sFreed;
    static inline std::vector<std::string> sStarted;
};

TEST_F(FytSoundMovieTest, ASoundKeepsItsMovieAfterTheMovieLeavesItsLevel)
{
    sFreed.clear();
    sStarted.clear();
    gFytFuncs.pfnLoadSound = LoadSound;
    gFytFuncs.pfnFreeSound = FreeSound;
    gFytFuncs.pfnStartSound = StartSound;
    FytSourceCharacter click;
    click.type = FytCharacterType_Sound;
    // The listed characters are numbered from 1, so the sprite is 1 and the sound, which the
    // export names, is 2.
    FytSourceMovie ui = Movie({FytSourceFrame{{Place(1, 1, "box")}}}, {Sprite({FytSourceFrame{}}), click});
    ui.exports = {{"click", 2}};
    Offer("ui", ui);
    FytLoadAnimation("ui", "_level0");
    LinkerUpdate();
    FytCIH* box = Clip("box");
    // An assertion that ends the test, as the sound below needs this clip for its movie.
    ASSERT_NE(box, nullptr);
    auto* sound = new FytSound(box);
    sound->AddRef();
    ASSERT_NE(sound->mMovieFile.get(), nullptr);
    EXPECT_STREQ(sound->mMovieFile->GetName().c_str(), "ui");

    // Another movie takes level 0; the sound's movie stays relocated for it.
    Offer("next", Movie({FytSourceFrame{}}));
    FytLoadAnimation("next", "_level0");
    // Several updates give the replaced movie the chance to be unloaded; the sound's reference
    // must prevent that.
    for (int i = 0; i < 3; ++i) LinkerUpdate();
    EXPECT_TRUE(sFreed.empty());
    Call(sound, "attachSound", {Str("click")})->Release();
    Call(sound, "start", {})->Release();
    EXPECT_EQ(sStarted, (std::vector<std::string>{std::to_string(0x1002) + " click"}));

    // With the last reference gone, the deferred releases are run and the linker is updated again;
    // only then is the handle freed, and just once.
    sound->Release();
    Drain();
    for (int i = 0; i < 3; ++i) LinkerUpdate();
    EXPECT_EQ(sFreed, (std::vector<intptr_t>{0x1002}));
}

}  // namespace
