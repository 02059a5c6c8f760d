// The auxiliary core: its creation and the runtime under it, the host
// callbacks it fills, its name tables, traces, strings, effects, custom
// controls and the drawing it hands to the game's objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FytAuxFixture.h"
#include "fyt/FytActionInterpreter.h"
#include "fyt/fytaux/RenderMetrics.h"
#include "fyt/render/FytRenderInfo.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/FytString.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"

namespace {

using namespace Qx::fytaux::runtime;
using fytaux_test::AuxLogLines;
using fytaux_test::gAuxLog;
using Lines = std::vector<std::string>;

class FytAuxCoreTest : public FytAuxTest {
protected:
    // The first test reads these values back from gFytInitParms. The Zid flag matters to the tests
    // that create and draw custom controls through the Zid callbacks.
    CoreInitParams Params() const override
    {
        CoreInitParams p;
        p.miStackSize = 200;
        p.miCallStackDepth = 20;
        p.mbCustomControlUseZid = true;
        return p;
    }
    // Shapes and bitmaps 1 to 5 of no movie.
    static fytaux_test::MovieAssets LooseAssets()
    {
        fytaux_test::MovieAssets assets;
        // One zero byte for each id is enough, because the recording objects log the id and not
        // the content.
        for (long id = 1; id <= 5; ++id) assets.data[id] = {0};
        return assets;
    }
    // Lets a test make geometry or a texture without loading a movie. The id given to Load is the
    // one in the log, so Load(5) shows up as "geo 5".
    fytaux_test::MemoryAssetPackage loose{&packages, "p", LooseAssets()};

    // A plain script object with one text member.
    static FytValue* ObjectWith(const char* member, const char* text)
    {
        // The object is returned with one reference, which the caller must release. A null member
        // name gives an object without members.
        auto* o = new FytObject(FytVFT_Object, 8);
        o->AddRef();
        if (member) {
            const QxStringC key(member);
            o->GetNativeHashVirtual()->Set(&key, FytString::Create(text));
        }
        return o;
    }
};

TEST_F(FytAuxCoreTest, TheCoreStartsTheRuntimeOnceWithItsLimits)
{
    EXPECT_EQ(Core::GetInstance(), core);
    EXPECT_EQ(core->GetGame(), &game);
    EXPECT_TRUE(gbUpdateInitialized);
    EXPECT_EQ(gFytInitParms.iStackSize, 200);
    EXPECT_EQ(gFytInitParms.iCallStackDepth, 20);
    EXPECT_TRUE(gFytInitParms.bCustomControlUseZid);
    EXPECT_TRUE(gFytInitParms.bSkipTraceBytecodes);  // tracing is off
    EXPECT_EQ(gFytInitParms.iMaxQueuedInputs, FytInitParmsT().iMaxQueuedInputs);  // a target's limit, not the core's
    EXPECT_FALSE(core->GetTraceOutputEnabled());
    // The runtime's pools came from allocator 2, named after the callback.
    EXPECT_GT(game.runtime.byName["Core::FytCallbackMemAlloc"], 0);
    EXPECT_EQ(game.core.byName["CoreImpl"], 1);

    // Counted before the second CreateInstance, so that a runtime started twice would show as
    // extra live blocks. The call must return the existing core and ignore the new limits: the
    // stack size stays 200 and does not become 99.
    const long runtimeBlocks = game.runtime.live;
    CoreInitParams other;
    other.miStackSize = 99;
    EXPECT_EQ(Core::CreateInstance(&other, nullptr), core);
    EXPECT_EQ(game.runtime.live, runtimeBlocks);
    EXPECT_EQ(game.core.byName["CoreImpl"], 1);
    EXPECT_EQ(gFytInitParms.iStackSize, 200);

    void* perm = gFytFuncs.pfnMemAllocPerm(24);
    ASSERT_NE(perm, nullptr);
    // The permanent request reaches the allocator as flag 1. The ordinary free callback still
    // takes the block back, which returns the live count to its earlier value.
    EXPECT_EQ(game.runtime.flags.back(), 1u);
    gFytFuncs.pfnMemFree(perm);
    EXPECT_EQ(game.runtime.live, runtimeBlocks);
}

TEST_F(FytAuxCoreTest, FiftyFiveOfTheSixtyOneCallbacksAreFilled)
{
    // The callback table is read as 61 plain pointers in member order, so the indices below are
    // positions in the struct. The static_assert stops the build when the table's size changes,
    // and both the count and the indices must then be updated.
    void* slots[61];
    static_assert(sizeof(slots) == sizeof(gFytFuncs));
    std::memcpy(slots, &gFytFuncs, sizeof(slots));
    std::vector<int> empty;
    for (int i = 0; i < 61; ++i)
        if (!slots[i]) empty.push_back(i);
    // The six empty positions, counted from 0, leave 61 - 6 = 55 filled.
    EXPECT_EQ(empty, (std::vector<int>{13, 19, 36, 45, 48, 50}));
    // No target has been made in this test, so these callbacks must answer without one.
    EXPECT_EQ(gFytFuncs.pfnGetStageWidth(), 640.0f);
    EXPECT_EQ(gFytFuncs.pfnGetStageHeight(), 480.0f);
    // This callback and the next four are filled, but answer with null or zero.
    EXPECT_EQ(gFytFuncs.pfnLoadSound(nullptr, 1, "x"), nullptr);
    EXPECT_EQ(gFytFuncs.pfnPointHitTest(1, 2, nullptr), 0);
    EXPECT_EQ(gFytFuncs.pfnGetBytesTotal("m", FytGetBytesEnum_MovieClip), 0);
    EXPECT_EQ(gFytFuncs.pfnGetCurrentTime(), 0u);
    EXPECT_EQ(gFytFuncs.pfnSyncOpenFile("f"), nullptr);
    // No outside text reaches script variables.
    QxStringC text;
    gFytFuncs.pfnLoadVariables("http://x/?a=1")->toString(text);
    EXPECT_STREQ(text.c_str(), "");
    gFytFuncs.pfnLoadVariablesNULL()->toString(text);
    EXPECT_STREQ(text.c_str(), "");
}

TEST_F(FytAuxCoreTest, TracesReachTheGameOnlyWhileTracingIsOnAndAGameIsAttached)
{
    gFytFuncs.pfnDebugPrint("off %d\n", 1);
    core->SetTraceOutputEnabled(true);
    EXPECT_TRUE(core->GetTraceOutputEnabled());
    gFytFuncs.pfnDebugPrint("on %d\n", 2);
    // Clears the game pointer directly while tracing stays on, to show that a trace without a game
    // is dropped and does not reach a null object.
    Core::spGame = nullptr;
    gFytFuncs.pfnDebugPrint("no game %d\n", 3);
    // Attached again because the assertion checks below need a game to receive them.
    Core::AttachGame(&game);
    EXPECT_EQ(game.traces, (Lines{"on 2\n"}));
    // Assertions go to the game while the core exists.
    gFytFuncs.pfnAssertFail("a == b", "f.cpp", 3);
    // With a message given, the game receives the message and not the failed expression.
    gFytFuncs.pfnAssertFailMsg("c", "the message", "f.cpp", 4);
    EXPECT_EQ(game.asserts, (Lines{"a == b", "the message"}));
}

TEST_F(FytAuxCoreTest, ATraceStatementOfAMovieReachesTheGameWithTracingOn)
{
    core->SetTraceOutputEnabled(true);
    FytSourceMovie movie = FytAuxRootMovie();
    movie.frames[0].controls.push_back(FytDoAction("Push \"clicked\"\nTrace"));
    Offer("main", movie);
    auto* target = Target();
    target->LoadRootAnimation("main");
    ASSERT_TRUE(Settle(target));
    target->SimulateFrame(FytAnimLevel_ALL);
    // The movie pushes only "clicked"; the prefix and the line end are added on the way to the
    // game.
    EXPECT_EQ(game.traces, (Lines{"FytTrace: clicked\n"}));
}

TEST_F(FytAuxCoreTest, ATargetsCommandsAndVariablesHideTheCoresOfTheSameName)
{
    // Both commands share the name they are looked up by. The second argument merely labels their
    // log lines, so the log tells which one ran.
    fytaux_test::TestCommand coreCommand("pressed", "core"), targetCommand("pressed", "target");
    fytaux_test::TestExternValue coreValue("score", "1"), targetValue("score", "2");
    core->AddCommand(&coreCommand);
    core->AddExternVariable(&coreValue);
    auto* target = Target();  // current on this thread from here on
    target->AddCommand(&targetCommand);
    target->AddExternVariable(&targetValue);

    // Both tables know the name, and the target's entry is found first. The core's command must
    // not run as well.
    gFytFuncs.pfnCommand("pressed", "1");
    QxStringC text;
    gFytFuncs.pfnGetExternVariable("score")->toString(text);
    EXPECT_STREQ(text.c_str(), "2");
    gFytFuncs.pfnSetExternVariable("score", "7");
    EXPECT_EQ(targetValue.mText, "7");
    // The write went to the target's variable alone.
    EXPECT_EQ(coreValue.mText, "1");

    // Removal hands back the registered object without destroying it, as these objects are locals
    // of the test. A second removal finds nothing and returns null.
    EXPECT_EQ(target->RemoveCommand("pressed"), &targetCommand);
    EXPECT_EQ(target->RemoveCommand("pressed"), nullptr);
    EXPECT_EQ(target->RemoveExternVariable("score"), &targetValue);
    // With the target's entries gone, the same names now reach the core's.
    gFytFuncs.pfnCommand("pressed", "2");
    gFytFuncs.pfnGetExternVariable("score")->toString(text);
    EXPECT_STREQ(text.c_str(), "1");
    EXPECT_EQ(AuxLogLines("command"), (Lines{"command target pressed 1", "command core pressed 2"}));

    // A second variable of a name replaces the first, in that table only.
    fytaux_test::TestExternValue again("score", "3");
    target->AddExternVariable(&targetValue);
    target->AddExternVariable(&again);
    gFytFuncs.pfnGetExternVariable("score")->toString(text);
    EXPECT_STREQ(text.c_str(), "3");
    // One removal clears the name: the replaced targetValue does not come back, so the next read
    // gives the core's "1" and not "7".
    EXPECT_EQ(target->RemoveExternVariable("score"), &again);
    gFytFuncs.pfnGetExternVariable("score")->toString(text);
    EXPECT_STREQ(text.c_str(), "1");

    // Names nobody registered: undefined to read, nothing happens on a write or a command.
    EXPECT_EQ(gFytFuncs.pfnGetExternVariable("nothing"), gpUndefinedValue);
    gFytFuncs.pfnSetExternVariable("nothing", "5");
    gFytFuncs.pfnCommand("nothing", "");
    EXPECT_EQ(AuxLogLines("command").size(), 2u);
    EXPECT_EQ(coreValue.mText, "1");
}

TEST_F(FytAuxCoreTest, CustomControlsComeFromTheFactoryTheClipNames)
{
    // The control made below carries the name of the factory that made it, so mName shows which
    // one was used.
    fytaux_test::TestCustomControlFactory slider("slider"), slider2("slider2"), knob("knob");
    EXPECT_EQ(core->RemoveCustomControlFactory("slider"), nullptr);
    core->AddCustomControlFactory("slider", &slider);
    core->AddCustomControlFactory("slider", &slider2);  // replaces
    core->AddCustomControlFactory("knob", &knob);

    // The text of this member is the name the factory is looked up by.
    FytValue* clip = ObjectWith("_CustomControlType", "slider");
    void* made = gFytFuncs.pfnCreateCustomControlZid(nullptr, nullptr, clip, nullptr, false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<fytaux_test::TestCustomControl*>(made)->mName, "slider2");
    // The previous control is offered back unless creation is forced.
    EXPECT_EQ(gFytFuncs.pfnCreateCustomControlZid(nullptr, nullptr, clip, made, false), made);
    void* forced = gFytFuncs.pfnCreateCustomControlZid(nullptr, nullptr, clip, made, true);
    EXPECT_NE(forced, made);
    EXPECT_EQ(AuxLogLines("control factory slider2"),
              (Lines{"control factory slider2 makes", "control factory slider2 reuses", "control factory slider2 makes"}));
    // Each control made is destroyed once; the null call must do nothing, so the log holds two
    // lines and not three.
    gFytFuncs.pfnDestroyCustomControlZid(made);
    gFytFuncs.pfnDestroyCustomControlZid(forced);
    gFytFuncs.pfnDestroyCustomControlZid(nullptr);
    EXPECT_EQ(AuxLogLines("control slider2 freed").size(), 2u);

    // A target's factory of the same name hides the core's.
    fytaux_test::TestCustomControlFactory own("own");
    auto* target = Target();
    // Registered under "knob" although the factory calls itself "own"; the lookup goes by the
    // registered name.
    target->AddCustomControlFactory("knob", &own);
    FytValue* knobClip = ObjectWith("_CustomControlType", "knob");
    void* ownMade = gFytFuncs.pfnCreateCustomControlZid(nullptr, nullptr, knobClip, nullptr, false);
    ASSERT_NE(ownMade, nullptr);
    EXPECT_EQ(static_cast<fytaux_test::TestCustomControl*>(ownMade)->mName, "own");
    gFytFuncs.pfnDestroyCustomControlZid(ownMade);
    EXPECT_EQ(target->RemoveCustomControlFactory("knob"), &own);

    // No type, or a type nobody makes: no control.
    FytValue* plain = ObjectWith(nullptr, nullptr);
    FytValue* unknown = ObjectWith("_CustomControlType", "dial");
    EXPECT_EQ(gFytFuncs.pfnCreateCustomControlZid(nullptr, nullptr, plain, nullptr, false), nullptr);
    EXPECT_EQ(gFytFuncs.pfnCreateCustomControlZid(nullptr, nullptr, unknown, nullptr, false), nullptr);

    EXPECT_EQ(core->RemoveCustomControlFactory("slider"), &slider2);
    EXPECT_EQ(core->RemoveCustomControlFactory("slider"), nullptr);
    // The core's factories hear of unloading clips and the ends of frames.
    gAuxLog.clear();
    gFytFuncs.pfnOnUnload(plain);  // not a clip
    core->RenderRelease();
    // Only knob is still registered: slider2 was removed just above and own was taken off the
    // target earlier. The unload of a plain object adds no line.
    EXPECT_EQ(AuxLogLines("control factory"), (Lines{"control factory knob render release"}));
    for (FytValue* v : {clip, knobClip, plain, unknown}) v->Release();
    // The factory is a local of this test, while the core lives on after the body ends and must
    // not keep its address.
    core->RemoveCustomControlFactory("knob");
}

TEST_F(FytAuxCoreTest, TwoEffectFactoriesGiveOneContainerThatPushesAndPopsBoth)
{
    // The flag says whether the effect draws the shape itself: blur does, tint does not. With
    // answers set to false, none is asked but makes no effect.
    fytaux_test::TestEffectFactory blur("blur", true), tint("tint", false), none("none", false);
    none.answers = false;
    core->AddEffectFactory("blur", &blur);
    core->AddEffectFactory("none", &none);
    core->AddEffectFactory("tint", &tint);
    // Made only so that a target is current during the callbacks.
    auto* target = Target();
    (void)target;
    FytEffectData data{};
    void* container = gFytFuncs.pfnCreateEffect(data, nullptr);
    ASSERT_NE(container, nullptr);
    // The factories are asked in the order they were added, and a refusal in the middle does not
    // stop the rest.
    EXPECT_EQ(AuxLogLines("effect factory"), (Lines{"effect factory blur", "effect factory none", "effect factory tint"}));

    IGeometry* shape = geometry.CreateGeometry(loose.Load(5));

    FytRenderInfo info{};
    info.mpEffect = container;
    gAuxLog.clear();
    gFytFuncs.pfnPushEffect(info);
    // The item carries no effect of its own. The container pushed above is what sends this draw
    // through blur and tint.
    FytRenderInfo item{};
    gFytFuncs.pfnDrawRenderingUnit(shape, &item);
    gFytFuncs.pfnPopEffect(info);
    // Tint answers last and did not draw: the shape is drawn as usual.
    EXPECT_EQ(gAuxLog, (Lines{"effect blur apply", "effect tint apply", "effect blur geo 5", "effect tint geo 5",
                              "geo 5 mask 0 depth 0", "effect blur unapply", "effect tint unapply"}));
    // The pop must leave nothing active, or the next plain draw would still pass through the
    // effects.
    EXPECT_TRUE(Impl().mEffectList.empty());
    gFytFuncs.pfnDrawRenderingUnit(shape, &item);  // no effect active
    EXPECT_EQ(gAuxLog.back(), "geo 5 mask 0 depth 0");
    gFytFuncs.pfnDestroyEffect(container);
    // Destroying the container frees both effects it holds.
    EXPECT_EQ(AuxLogLines("effect blur freed").size() + AuxLogLines("effect tint freed").size(), 2u);

    // With the drawing effect answering last, the usual drawing is skipped.
    core->RemoveEffectFactory("blur", &blur);
    core->AddEffectFactory("blur", &blur);
    container = gFytFuncs.pfnCreateEffect(data, nullptr);
    info.mpEffect = container;
    gAuxLog.clear();
    gFytFuncs.pfnPushEffect(info);
    gFytFuncs.pfnDrawRenderingUnit(shape, &item);
    gFytFuncs.pfnPopEffect(info);
    // AuxLogLines matches the start of a line, so "effect blur geo 5" does not count here.
    EXPECT_TRUE(AuxLogLines("geo 5").empty());
    gFytFuncs.pfnDestroyEffect(container);

    // Factories that make nothing give no container.
    core->RemoveEffectFactory("", &blur);
    core->RemoveEffectFactory("", &tint);
    // Only none is still registered at this point, and its refusal leaves nothing to put in a
    // container.
    EXPECT_EQ(gFytFuncs.pfnCreateEffect(data, nullptr), nullptr);
    core->RemoveEffectFactory("", &none);
    // The geometry was made by the factory directly and not through a callback, so the test frees
    // it with the core's allocator.
    FYTAUX_DELETE(shape, kFytAuxAllocatorCore);
}

TEST_F(FytAuxCoreTest, AStringIsKeptUntilItsTextOrFormatChanges)
{
    // Strings are made with the current target's policy; without a target the callback returns
    // null.
    auto* target = Target();
    (void)target;
    // A writable buffer, because later steps change the text in place through the same parameters.
    std::vector<char> text = {'H', 'i', 0};
    FytAllocateStringParameters p{};
    p.szString = text.data();
    p.eFlags = 2;
    auto* first = static_cast<fytaux_test::RecordingString*>(gFytFuncs.pfnAllocateString(&p));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mRefs, 1);
    // The font factory's font is passed on to the string factory.
    EXPECT_EQ(strings.fontsGiven, (std::vector<IFont*>{&fonts.font}));

    // Neither bit 1 nor bit 2: the same string, one more reference.
    p.eFlags = 1 | 8;
    EXPECT_EQ(gFytFuncs.pfnAllocateString(&p), first);
    EXPECT_EQ(first->mRefs, 2);
    // Bit 1, then bit 2: the previous string loses one reference, a new one holds one.
    p.pCurrString = first;
    p.eFlags = 2;
    text[0] = 'A';
    auto* second = static_cast<fytaux_test::RecordingString*>(gFytFuncs.pfnAllocateString(&p));
    ASSERT_NE(second, first);
    EXPECT_EQ(second->mRefs, 1);
    // The first string had two references and lost one, so it survives; the new string starts with
    // its own.
    EXPECT_EQ(first->mRefs, 1);
    p.eFlags = 4;
    text[0] = 'B';
    auto* third = static_cast<fytaux_test::RecordingString*>(gFytFuncs.pfnAllocateString(&p));
    EXPECT_EQ(third->mRefs, 1);
    // The callback also writes the new string back into the parameters, so the next call sees it
    // as the previous one.
    EXPECT_EQ(p.pCurrString, third);
    // The second string had a single reference, so losing it frees the string. The log says "Ai"
    // although the buffer now reads "Bi": the recording string kept its own copy of the text.
    EXPECT_EQ(AuxLogLines("string freed"), (Lines{"string freed Ai"}));
    // The first string is down to its last reference, so this call frees it, as the next one frees
    // the third.
    gFytFuncs.pfnDeallocateString(first, 2);
    gFytFuncs.pfnDeallocateString(third, 2);
    EXPECT_EQ(AuxLogLines("string freed"), (Lines{"string freed Ai", "string freed Hi", "string freed Bi"}));

    // Without a font factory there is no font; without a string factory, no string.
    // The target reads the core's copy of the policy.
    Impl().mDefaultAnimationPolicy.mpFontFactory = nullptr;
    // The field still holds the address of the third string, which has just been freed; the next
    // call would drop a reference on it.
    p.pCurrString = nullptr;
    p.eFlags = 2;
    auto* plain = static_cast<fytaux_test::RecordingString*>(gFytFuncs.pfnAllocateString(&p));
    // A missing font factory does not prevent the string: it is made with a null font.
    EXPECT_EQ(strings.fontsGiven.back(), nullptr);
    gFytFuncs.pfnDeallocateString(plain, 2);
    Impl().mDefaultAnimationPolicy.mpStringFactory = nullptr;
    EXPECT_EQ(gFytFuncs.pfnAllocateString(&p), nullptr);
}

TEST_F(FytAuxCoreTest, DrawCallsHandTheItemsMaskAndTransformToTheGamesObjects)
{
    auto* target = Target();
    (void)target;
    IGeometry* shape = geometry.CreateGeometry(loose.Load(3));
    IGeometry* placeholder = geometry.CreateGeometry(loose.Load(3));
    // Allocated with FYTAUX_NEW because the callbacks at the end of the test free these objects.
    // The reference taken on the next line is the one pfnDeallocateString drops.
    auto* label = FYTAUX_NEW("RecordingString") fytaux_test::RecordingString("Go");
    label->IncRefCount();
    auto* control = FYTAUX_NEW("TestCustomControl") fytaux_test::TestCustomControl("knob");

    // One record is changed between the draws, so each log line shows the values at the time of
    // its own call: Add is logged as 1, Subtract as -1 and None as 0.
    FytRenderInfo info{};
    info.meMaskOper = FytMaskRenderOperation_Add;
    info.mnMaskDepth = 2;
    gAuxLog.clear();
    gFytFuncs.pfnDrawRenderingUnit(shape, &info);
    info.meMaskOper = FytMaskRenderOperation_Subtract;
    gFytFuncs.pfnDrawString(label, &info);
    info.meMaskOper = FytMaskRenderOperation_None;
    info.mnMaskDepth = 0;
    // The control draws in place of the placeholder shape, which is why geometry 3 appears in its
    // log line.
    gFytFuncs.pfnCustomControlRenderWithZid(control, placeholder, &info);
    // Nothing to draw: no call reaches the game.
    gFytFuncs.pfnDrawRenderingUnit(nullptr, &info);
    gFytFuncs.pfnDrawString(nullptr, &info);
    gFytFuncs.pfnCustomControlRenderWithZid(control, nullptr, &info);
    gFytFuncs.pfnCustomControlRenderWithZid(nullptr, placeholder, &info);
    // Drawing a control by its name, without the Zid, reaches nothing even though every argument
    // is given.
    gFytFuncs.pfnCustomControlRender("knob", "t", placeholder, "", &info);
    EXPECT_EQ(gAuxLog, (Lines{"geo 3 mask 1 depth 2", "string Go mask -1 depth 2", "control knob geo 3 mask 0 depth 0 control"}));
    // The parameters keep the address of the item's matrix and not a copy, so the item must stay
    // alive for as long as they are used.
    EXPECT_EQ(Impl().mBaseRenderParams.GetMatrix(), &info.mTransform);

    // With the metrics on, each draw is counted.
    RenderMetrics* metrics = RenderMetrics::GetInstance();
    // The metrics are one shared object, so counts from earlier draws are cleared first. They are
    // cleared again at the end, with counting switched off.
    for (uint32_t& m : metrics->mMetrics) m = 0;
    gFytFuncs.pfnDrawRenderingUnit(shape, &info);
    // This draw came before the switch was turned on and must not be counted.
    EXPECT_EQ(metrics->mMetrics[RenderMetrics::GeometryCount], 0u);
    metrics->mbEnabled = true;
    gFytFuncs.pfnDrawRenderingUnit(shape, &info);
    gFytFuncs.pfnDrawRenderingUnit(shape, &info);
    gFytFuncs.pfnDrawString(label, &info);
    gFytFuncs.pfnCustomControlRenderWithZid(control, placeholder, &info);
    metrics->mbEnabled = false;
    // Two shapes, one string and one control were drawn while the switch was on, each kind with a
    // counter of its own.
    EXPECT_EQ(metrics->mMetrics[RenderMetrics::GeometryCount], 2u);
    EXPECT_EQ(metrics->mMetrics[RenderMetrics::StringCount], 1u);
    EXPECT_EQ(metrics->mMetrics[RenderMetrics::CustomControlCount], 1u);
    for (uint32_t& m : metrics->mMetrics) m = 0;

    gFytFuncs.pfnFreeRenderingUnit(shape);
    gFytFuncs.pfnFreeRenderingUnit(placeholder);
    gFytFuncs.pfnDeallocateString(label, 2);
    gFytFuncs.pfnDestroyCustomControlZid(control);
}

// A text whose drawing takes 2 ms of the virtual clock.
class SlowString : public fytaux_test::RecordingString {
public:
    using RecordingString::RecordingString;
    // The clock moves inside the draw, so a timer around the call measures 2 ms however fast the
    // machine is.
    void Render(const BaseRenderParams& params) override
    {
        OSHostAdvanceClock(OSMillisecondsToTicks(2));
        RecordingString::Render(params);
    }
};

// The report hook is a plain function pointer and cannot capture, so the lines are collected in a
// global.
std::vector<std::string> gReports;
void KeepReport(const char* text) { gReports.push_back(text); }

TEST_F(FytAuxCoreTest, RenderMetricsCountAndTimeTheDrawsOnlyWhileOn)
{
    RenderMetrics* metrics = RenderMetrics::GetInstance();
    EXPECT_EQ(Impl().mpRenderMetrics, metrics);
    EXPECT_EQ(metrics->mpAlarm, &RenderMetrics::sRenderMetricsAlarm);
    // The largest 32-bit value: no count can exceed it, so no alarm goes off until a limit is set.
    for (uint32_t limit : metrics->mLimits) EXPECT_EQ(limit, ~0u);
    EXPECT_FALSE(metrics->mbEnabled);

    // The virtual clock keeps real time out of the measurement.
    OSHostUseVirtualClock(true, OSSecondsToTicks(10));
    auto* label = FYTAUX_NEW("SlowString") SlowString("Go");
    label->IncRefCount();
    FytRenderInfo info{};
    metrics->Reset();
    gFytFuncs.pfnDrawString(label, &info);
    // The clock did move by 2 ms during this draw, but with the metrics off neither a count nor a
    // time may be recorded.
    for (int type = 0; type < RenderMetrics::kNumTypes; ++type) EXPECT_EQ(metrics->mMetrics[type], 0u) << type;
    metrics->mbEnabled = true;
    gFytFuncs.pfnDrawString(label, &info);
    metrics->mbEnabled = false;
    EXPECT_EQ(metrics->mMetrics[RenderMetrics::StringCount], 1u);
    // 2 ms are 2000 microseconds; the tolerance of 1 allows for rounding between ticks and
    // microseconds.
    EXPECT_NEAR(metrics->mMetrics[RenderMetrics::StringTime], 2000u, 1u);
    EXPECT_EQ(metrics->mMetrics[RenderMetrics::GeometryTime], 0u);
    metrics->Reset();
    EXPECT_EQ(metrics->mMetrics[RenderMetrics::StringTime], 0u);
    gFytFuncs.pfnDeallocateString(label, 2);
    // The clock is shared by the whole process, so real time is restored for the tests that
    // follow.
    OSHostUseVirtualClock(false);

    // Indexed by type, so the order here must follow the enum. Types without a label of their own
    // give "Unknown".
    const char* const labels[] = {"FrameTime",  "DispatchCount", "DispatchTime", "VertexCount", "StringCount",
                                  "StringCharCount", "StringTime", "Unknown", "Unknown", "MaskCount",
                                  "Unknown", "Unknown", "GpuStallTime"};
    for (int type = 0; type < RenderMetrics::kNumTypes; ++type) EXPECT_STREQ(RenderMetrics::GetLabel(type), labels[type]);
    gReports.clear();
    const OSHostReportHook previous = OSHostSetReportHook(KeepReport);
    RenderMetrics::Alarm& alarm = *metrics->mpAlarm;
    // The alarm is called directly, so the numbers are simply the value and limit to print, and no
    // draw has to exceed anything.
    alarm.OnLimitExceeded(RenderMetrics::MaskCount, 12, 10);
    alarm.OnLimitExceeded(RenderMetrics::GeometryCount, 3, 2);
    // 40 lies beyond the 13 labels and must give "Unknown" instead of reading past the table.
    alarm.OnLimitExceeded(static_cast<RenderMetrics::Type>(40), 1, 0);
    // The limit is printed as a signed number, so the value that stands for no limit appears as
    // -1.
    alarm.OnLimitExceeded(RenderMetrics::StringTime, 5, ~0u);
    // Put back before the comparison, so that later reports do not end up in the list.
    OSHostSetReportHook(previous);
    EXPECT_EQ(gReports, (Lines{"!!! FytRenderMetrics: MaskCount = 12. Limit = 10\n",
                               "!!! FytRenderMetrics: Unknown = 3. Limit = 2\n",
                               "!!! FytRenderMetrics: Unknown = 1. Limit = 0\n",
                               "!!! FytRenderMetrics: StringTime = 5. Limit = -1\n"}));
}

TEST_F(FytAuxCoreTest, RenderFlagsGoToThePolicysPropertyStack)
{
    auto* target = Target();
    (void)target;
    gFytFuncs.pfnPushRenderFlags("glow");
    gFytFuncs.pfnPopRenderFlags("glow");
    // The core works from its own copy of the policy, so the stack is removed there. Pushing flags
    // without a stack must be ignored, which is why "none" is missing from the log.
    Impl().mDefaultAnimationPolicy.mpRenderPropertyStack = nullptr;
    gFytFuncs.pfnPushRenderFlags("none");
    EXPECT_EQ(gAuxLog, (Lines{"push glow", "pop glow"}));
}

TEST_F(FytAuxCoreTest, TexturesGivenToTheCoreWaitForTheRelease)
{
    // FreeTexture only queues the texture; the log stays empty until ReleaseTextures frees it.
    core->FreeTexture(textures.CreateTexture(loose.Load(1)));
    EXPECT_TRUE(AuxLogLines("texture freed").empty());
    core->ReleaseTextures();
    EXPECT_EQ(AuxLogLines("texture freed"), (Lines{"texture freed 1"}));
    // One still queued goes with the core.
    core->FreeTexture(textures.CreateTexture(loose.Load(2)));
    // Deleting the core must empty the queue too, or the second texture would leak. The log is not
    // cleared in between, so the list holds both.
    Core::DeleteInstance();
    EXPECT_EQ(AuxLogLines("texture freed"), (Lines{"texture freed 1", "texture freed 2"}));
}

TEST_F(FytAuxCoreTest, CallbacksThatNeedATargetDoNothingOnceItIsGone)
{
    auto* target = Target();
    gFytFuncs.pfnSetBackgroundColour(0x123456);
    // Shows that the callback does work while a target is current, so the silence after Destroy
    // comes from the missing target.
    EXPECT_EQ(target->GetBackgroundColor(), 0x123456u);
    Destroy(target);
    // Destroying the target must also clear the core's current pointer; the calls below would
    // otherwise use a freed object.
    EXPECT_EQ(Impl().GetCurrentAnimationTarget(), nullptr);
    FytAllocateStringParameters p{};
    // The same flag makes a new string in the string test above, so the null result here is due to
    // the missing target alone.
    p.eFlags = 2;
    EXPECT_EQ(gFytFuncs.pfnAllocateString(&p), nullptr);
    gFytFuncs.pfnSetBackgroundColour(1);
    gFytFuncs.pfnPushRenderFlags("x");
    gFytFuncs.pfnDebugAddSavedInput(nullptr, 8);
    gFytFuncs.pfnLoadAnimation("main", FytSharedPtr<FytFile>());
    // No host object was reached by any of these calls, as each would have left a line in the log.
    EXPECT_TRUE(gAuxLog.empty());
}

}  // namespace
