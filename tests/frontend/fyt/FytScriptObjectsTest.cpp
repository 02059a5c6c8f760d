// What movie scripts see of the game once the vector UI has started: the
// thirteen command translators under their scope names, and the game
// variables with the values of the moment they were published.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/fyt/FECmdTranslatorMan.h"
#include "frontend/fyt/FytExternVariable.h"
#include "fyt/fytaux/Core.h"
#include "fyt/fytaux/NewDelete.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "main/VideoMode.h"
#include "menus/cmdtranslators/FlowCmdTranslator.h"
#include "support/FytIntegrationScope.h"

namespace {

using namespace Qx::fytaux::runtime;

// The vector UI is brought up anew for each test, so the game variables are published before the
// test body runs.
struct FytScriptObjects : ::testing::Test {
    FytIntegrationScope ui{"fyt_objects"};
};

TEST_F(FytScriptObjects, EveryTranslatorIsAGlobalObjectUnderItsScopeName)
{
    const char* const scopes[] = {"Util",   "DPD",     "Input",   "Customization", "Game",    "Flow",    "FEAudio",
                                  "Career", "Arcade",  "Profile", "FEMemoryCard",  "Credits", "FEGarage"};
    for (const char* scope : scopes) {
        EXPECT_NE(FytProbe("kindOf", FytText(scope)), "undefined") << scope;
        // A script may add a member of its own to the object and read it back.
        FytProbe("assign", FytText(scope), FytText("mark"), FytText(scope));
        EXPECT_EQ(FytProbe("readMember", FytText(scope), FytText("mark")), scope);
        // A method the object does not have answers undefined.
        EXPECT_EQ(FytProbe("invoke0", FytText(scope), FytText("Anything")), "undefined") << scope;
    }
    for (const char* unprefixed : {"Audio", "MemoryCard", "Garage"})
        EXPECT_EQ(FytProbe("kindOf", FytText(unprefixed)), "undefined") << unprefixed << ": the scope keeps its FE prefix";
    // Compares addresses: the object a script finds by name in the global table must be the very
    // one the manager holds, not a second translator of the same kind.
    const FlowCmdTranslator* flow = ui.fyt->mCmdTranslatorMan->mFlowCmdTranslator;
    ASSERT_NE(flow, nullptr);
    const QxStringC name("Flow");
    EXPECT_EQ(gpGlobalExtensionObject->GetNativeHashVirtual()->Lookup(&name), flow) << "the manager keeps the Flow one";
}

TEST_F(FytScriptObjects, GameVariablesReadAsPublishedAndIgnoreScriptAssignments)
{
    // The probe answers in text, so numbers and truth values are written as texts too. The demo
    // entries are read from the globals now, after publishing, which works because nothing changes
    // them in between.
    const struct {
        const char* name;
        std::string value;
    } values[] = {
        {"Debug", "0"},           {"Overlay", "0"},          {"Platform", "Wii"},      {"MivoTrace", "0"},
        {"DemoFE", "false"},      {"ShowAllPresetsInFE", "false"},                      {"PAL", "false"},
        {"DemoFETrack", std::to_string(SkipFETrackNumber)},  {"DemoFEEvent", SkipFERaceID.c_str()},
        {"DemoFECarPlayer1", SkipFEPlayerCar.c_str()},      {"Widescreen", "false"},
    };
    for (const auto& v : values) EXPECT_EQ(FytProbe("readExtern", FytText(v.name)), v.value) << v.name;
    // These read as a text, a truth value and a number, so the write is tried on different kinds
    // of variable.
    for (const char* name : {"Platform", "PAL", "DemoFETrack"}) {
        const std::string before = FytProbe("readExtern", FytText(name));
        FytProbe("writeExtern", FytText(name), FytText("7"));
        EXPECT_EQ(FytProbe("readExtern", FytText(name)), before) << name << " is read-only";
    }
}

// Published on a target of their own, as the integration publishes them.
struct OwnTarget {
    // Variables take their values while this constructor runs, so a test must set the globals it
    // cares about before it creates an OwnTarget.
    OwnTarget() : target(Core::GetInstance()->CreateAnimationTarget(nullptr)), variables(new FytExternVariable(target))
    {
        variables->Initialize();
    }
    // The order matters: deleting the variables still uses the target, so the target has to be
    // freed last.
    ~OwnTarget()
    {
        delete variables;  // it takes its variables off the target
        FYTAUX_DELETE(target, kFytAuxAllocatorCore);
    }
    // Both pointers are owned, and a copy would free them a second time.
    OwnTarget(const OwnTarget&) = delete;
    OwnTarget& operator=(const OwnTarget&) = delete;
    // Taken off the target: the test deletes it.
    IExternValue* Take(const char* name) { return target->RemoveExternVariable(name); }
    // Declared before variables because members are initialised in this order and variables is
    // built from target.
    IAnimationTarget* target;
    FytExternVariable* variables;
};

TEST_F(FytScriptObjects, PALIsEitherPALModeAndEachReadIsANewValue)
{
    // The current mode is kept so that it can be set again as soon as the variables are published.
    const VIDEO_MODE saved = GetVideoMode();
    const struct {
        VIDEO_MODE mode;
        bool pal;
    } modes[] = {{MODE_NTSC, false}, {MODE_PAL, true}, {MODE_PAL60, true}};
    for (const auto& m : modes) {
        SetVideoMode(m.mode);
        OwnTarget own;
        // Restored before PAL is read, so the answer shows the mode at publishing and not the mode
        // at reading. It also leaves the global mode right if the ASSERT below ends the test
        // early.
        SetVideoMode(saved);
        IExternValue* pal = own.Take("PAL");
        ASSERT_NE(pal, nullptr);
        EXPECT_EQ(pal->GetValue()->toBool(), m.pal) << m.mode;
        // The taken variable goes first, then own leaves its scope, so the destructor of
        // FytExternVariable has to cope with a name that is no longer on the target.
        delete pal;
    }

    // The race ID is set just for the construction of own and emptied right after it. Both reads
    // below still give "bc_ct_11", so the variable keeps its own text and does not look at the
    // global again.
    SkipFERaceID = "bc_ct_11";
    OwnTarget own;
    SkipFERaceID = "";
    IExternValue* event = own.Take("DemoFEEvent");
    FytValue* first = event->GetValue();
    FytValue* second = event->GetValue();
    // Two reads in a row give different objects, so a caller can't use the address of a value to
    // recognise the variable.
    EXPECT_NE(first, second);
    QxStringC a, b;
    first->toString(a);
    second->toString(b);
    EXPECT_STREQ(a.c_str(), "bc_ct_11") << "taken when published";
    EXPECT_STREQ(b.c_str(), "bc_ct_11");
    // The variable was published as not settable, so this assignment is dropped and the next read
    // gives the old text.
    event->SetValue(FytText("other"));
    event->GetValue()->toString(a);
    EXPECT_STREQ(a.c_str(), "bc_ct_11");
    delete event;
}

TEST(FytExternValues, UnsetDemoSwitchesReadAsEmptyTexts)
{
    Util::PooledString* const texts[] = {&SkipFERaceID, &SkipFEPlayerCar, &SkipFEPlayer2Car, &SkipFEPlayer3Car,
                                         &SkipFEPlayer4Car};
    std::vector<std::string> saved;
    // The texts must be empty before the UI starts, since the variables take their values at that
    // moment. Their characters are copied into std::string because the globals are overwritten
    // here.
    for (Util::PooledString* t : texts) {
        saved.push_back(t->c_str());
        *t = "";
    }
    {
        FytIntegrationScope ui("fyt_extern_unset");
        for (const char* name : {"DemoFEEvent", "DemoFECarPlayer1", "DemoFECarPlayer2", "DemoFECarPlayer3", "DemoFECarPlayer4"})
            EXPECT_EQ(FytProbe("readExtern", FytText(name)), "") << name;
    }
    // Index i pairs a global with its saved text. The checks above are EXPECTs, which do not leave
    // the function, so this loop is reached even after one has failed.
    for (std::size_t i = 0; i < saved.size(); ++i) *texts[i] = saved[i].c_str();
}

TEST(FytExternValues, AVariableThatAllowsSettingTakesTheScriptValue)
{
    FytIntegrationScope ui("fyt_extern_set", false);
    // The last argument says whether a script may set the variable; count below is given false and
    // stays at 1.
    FytExternFloat speed("speed", 1.5f, true);
    speed.SetValue(FytValueFactory::CreateInteger(3));
    EXPECT_FLOAT_EQ(speed.mVar, 3.0f);
    speed.SetValue(FytValueFactory::CreateFloat(0.25f));
    EXPECT_FLOAT_EQ(speed.mVar, 0.25f);
    // Conversion does not work both ways: a float takes an integer (3 becomes 3.0) but ignores a
    // text, even one that spells a number, while a string variable turns the integer 12 into "12".
    speed.SetValue(FytText("9"));
    EXPECT_FLOAT_EQ(speed.mVar, 0.25f) << "a text leaves a float as it is";
    FytExternString name("name", "a", true);
    name.SetValue(FytValueFactory::CreateInteger(12));
    EXPECT_EQ(name.mVar, "12");
    FytExternInt count("count", 1, false);
    count.SetValue(FytValueFactory::CreateInteger(5));
    EXPECT_EQ(count.mVar, 1);
}

}  // namespace
