// The menu-screen base: messages turned into reports to the active flow, the
// pad bookkeeping, the movie and pointer filters, the menu sounds and the
// button prompts for the controller in use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "core/hash/bStringHash.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEScript.h"
#include "main/GameFlowManager.h"
#include "menus/MenuScreen.h"
#include "menus/MenuFixtures.h"
#include "platform/BuildFlags.h"
#include "sound/MenuSoundTriggers.h"
#include "support/EventQueues.h"
#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"

namespace {

// A flow noting every report that reaches it.
struct Heard : FEStateManager {
    Heard() : FEStateManager(nullptr) {}
    void Start() override {}
    // Reports are kept in order, so comparing the whole log also catches an extra, a missing or a
    // reordered one.
    void Note(const std::string& what) { log.push_back(what); }
    void HandlePadAccept() override { Note("accept"); }
    void HandlePadBack() override { Note("back"); }
    // Both arguments go into the text: for kObjectHash, 0x1234, with no mask the entry is "left
    // 4660 0".
    void HandlePadLeft(unsigned int hash, unsigned int mask) override
    {
        Note("left " + std::to_string(hash) + " " + std::to_string(mask));
    }
    void HandlePadButton3() override { Note("button3"); }
    void HandlePadButton3Release() override { Note("release3"); }
    void HandleButtonPressed(unsigned int hash) override { Note("pressed " + std::to_string(hash)); }
    void HandleEnterComplete() override { Note("enter"); }
    void HandleExitComplete() override { Note("exit"); }
    void HandleMouseExit(unsigned int hash) override { Note("mouseexit " + std::to_string(hash)); }
    void HandleMouseChanged() override { Note("mousechanged"); }
    void HandleMovieComplete() override { Note("movie"); }
    std::vector<std::string> log;
};

constexpr unsigned long kPadUp = 0x72619778u;
constexpr unsigned int kObjectHash = 0x1234u;

// Prompt images and the player badge, as a screen's package carries them.
fng::Package PromptPackage()
{
    fng::Package p;
    p.name = "Prompts";
    // The hash is set with bStringHash because Texture() below looks the images up by that same
    // hash.
    for (const char* name : {"FE_BUTTON_TRIANGLE", "FE_BUTTON_R2", "FE_BUTTON_CROSS", "WII_PLAYER_CUBE_BACK"}) {
        fng::Object image;
        image.name = name;
        image.nameHash = bStringHash(name);
        p.objects.push_back(image);
    }
    fng::Object cube;
    cube.name = "WII_PLAYER_CUBE";
    // The cube gets a second script beside its default one, so the screen has something to switch
    // it to; the pad test reads which script is current.
    cube.scripts = {fng::Script{}, fng::Script{}};
    cube.scripts[1].name = "HIDE";
    p.objects.push_back(cube);
    return p;
}

// The fixture puts its own pad input and flow in the engine's global places. Both are members, so
// the destructor must take them out again before they are destroyed.
struct MenuScreenFixture : ::testing::Test {
    MenuScreenFixture()
    {
        EnsureEventQueues();
        mSavedJoy = cFEngJoyInput::mInstance;
        cFEngJoyInput::mInstance = &joy;
        // The flow is installed as the manager's child, which is where the screen's reports arrive
        // and land in `flow.log`.
        fe.mFE.mChildManager = &flow;
        package.Controllers = 1;
    }
    ~MenuScreenFixture() override
    {
        fe.mFE.mChildManager = nullptr;
        cFEngJoyInput::mInstance = mSavedJoy;
        // The player was a local of the test and is already gone by now, so the pointer is just
        // cleared, not shut down.
        gMoviePlayer = nullptr;
        ZYL::isJPBuild = false;
        // Tests change the game flow state, so a default-built manager replaces it for whatever
        // runs next.
        TheGameFlowManager = GameFlowManager();
    }
    // MenuScreen takes a pointer to this data, so callers keep the result in a named local and
    // pass its address. The package is the fixture's own, which lets a test change its Controllers
    // directly.
    ScreenConstructorData Data(const char* name = "A.fng") { return {name, &package, 0}; }

    ScopedFEng feng{"A.fng"};
    ScopedFEProfiles fe;
    cFEngJoyInput joy;
    cFEngJoyInput* mSavedJoy;
    Heard flow;
    FEPackage package;
};

TEST_F(MenuScreenFixture, TheCommonMessagesReachTheActiveFlowAndOthersDoNothing)
{
    ScreenConstructorData data = Data();
    MenuScreen screen(&data);
    FEObject object;
    object.NameHash = kObjectHash;
    const std::string hash = std::to_string(kObjectHash);
    struct Row {
        unsigned long msg;
        bool withObject;
        std::vector<std::string> heard;
    };
    // The pairs with and without an object show the difference: a left press without one still
    // reports, with hash 0, while 0x0C407210 without one reports nothing. 0xB30793C1 makes two
    // reports in a fixed order, and the last row is a message with no report.
    const Row rows[] = {
        {0x406415E3u, false, {"accept"}},
        {0x911AB364u, false, {"back"}},
        {0x9120409Eu, true, {"left " + hash + " 0"}},
        {0x9120409Eu, false, {"left 0 0"}},
        {0xC519BFC2u, false, {"button3"}},
        {0xE086D2E6u, false, {"release3"}},
        {0x0C407210u, true, {"pressed " + hash}},
        {0x0C407210u, false, {}},
        {0x5B481ED5u, false, {"enter"}},
        {0xE1FDE1D1u, false, {"exit"}},
        {0xB30793C1u, true, {"mouseexit " + hash, "mousechanged"}},
        {0x12345678u, true, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.msg);
        // One flow serves all rows, so an earlier row's reports would otherwise count for this
        // one.
        flow.log.clear();
        screen.BaseNotify(row.msg, row.withObject ? &object : nullptr, 0, 0);
        EXPECT_EQ(flow.log, row.heard);
    }
}

TEST_F(MenuScreenFixture, APadMessageRecordsItsPortAndInTheFrontEndMakesItTheOnlyRequiredOne)
{
    ScreenConstructorData data = Data();
    MenuScreen screen(&data);
    FEManager& m = fe.mFE;
    for (bool frontEnd : {true, false}) {
        SCOPED_TRACE(frontEnd);
        TheGameFlowManager.CurrentGameFlowState = frontEnd ? GAMEFLOW_STATE_IN_FRONTEND : GAMEFLOW_STATE_RACING;
        // Port 5 starts as the sole required one, so the checks can tell "left alone" from "moved
        // to the pad that spoke".
        for (int p = 0; p < FEManager::kNumControllerPorts; ++p) joy.SetRequiredJoy(p, p == 5);
        // Port 3 is named by neither message below, so a 3 read back means nothing was recorded.
        m.SetLastUsedFeJoyport(3);
        m.SetLastInputPort(3);

        // As the engine sends it: the control mask, then the package.
        const unsigned long from = reinterpret_cast<unsigned long>(&package);
        // The mask 0xFFFF has every one of its 16 bits set and singles out no pad, so the recorded
        // ports and the required pad stay as they were.
        screen.BaseNotify(kPadUp, nullptr, 0xFFFF, from);
        EXPECT_EQ(m.GetLastUsedFeJoyport(), 3) << "no particular pad";
        EXPECT_EQ(m.GetLastInputPort(), 3);
        EXPECT_TRUE(joy.IsRequiredJoy(5));

        // Mask 0x0001 has bit 0 set, which is port 0.
        screen.BaseNotify(kPadUp, nullptr, 0x0001, from);
        EXPECT_EQ(m.GetLastUsedFeJoyport(), 0);
        EXPECT_EQ(m.GetLastInputPort(), 0);
        // The port is recorded in both states, but the required pad moves from 5 to 0 only in the
        // front end. While racing, port 5 stays required and port 0 does not become so.
        EXPECT_EQ(joy.IsRequiredJoy(0), frontEnd);
        EXPECT_EQ(joy.IsRequiredJoy(5), !frontEnd);
    }
}

TEST_F(MenuScreenFixture, TheMovieEndStopsThePlayerAndAPackageWithoutControlIgnoresThePointer)
{
    ScreenConstructorData data = Data();
    MenuScreen screen(&data);
    MoviePlayer movie;
    // The status is set by hand, so no movie file is needed for the player to count as playing.
    movie.fStatus = MoviePlayer::kStatusPlaying;
    gMoviePlayer = &movie;
    screen.BaseNotify(0xC3960EB9u, nullptr, 0, 0);
    EXPECT_FALSE(movie.IsMoviePlaying());
    EXPECT_EQ(flow.log, std::vector<std::string>{"movie"});

    flow.log.clear();
    screen.BaseNotify(0x9803F6E2u, nullptr, 0, 0);
    EXPECT_EQ(flow.log, std::vector<std::string>{"mousechanged"});
    package.Controllers = 0;
    // The same message was reported a moment ago with Controllers at 1. The log is emptied so that
    // an empty result can come only from the zero.
    flow.log.clear();
    screen.BaseNotify(0x9803F6E2u, nullptr, 0, 0);
    EXPECT_TRUE(flow.log.empty()) << "a package without control never follows the pointer";
}

TEST_F(MenuScreenFixture, AJapaneseBuildHasNoRandomizerAndTheTickGoesStraightOn)
{
    for (bool jp : {false, true}) {
        // The flag is set before the screen is made because the randomizer's presence is checked
        // right after construction.
        ZYL::isJPBuild = jp;
        ScreenConstructorData data = Data();
        MenuScreen screen(&data);
        EXPECT_EQ(screen.pStringRandomizer == nullptr, jp);
        // On the ordinary build one tick is enough here for the randomizer to finish and be
        // dropped. On the Japanese one the pointer is already null, and the tick must cope with
        // that.
        screen.BaseNotify(0xC98356BAu, nullptr, 0, 0);
        EXPECT_EQ(screen.pStringRandomizer, nullptr) << "done, or never made";
    }
}

TEST_F(MenuScreenFixture, TheFirstMappingRowOfASoundGivesItsSoundAndADisabledOrMissingOneIsSilence)
{
    ScreenConstructorData data = Data();
    MenuScreen screen(&data);
    // A row is named after the packaged screens' sound message it answers.
    const unsigned int accept = FEHash("PAD_ACCEPT");
    // The messages are the FEHash of the same text that names the rows in the vault below; a
    // different spelling on either side would find no row.
    const unsigned int back = FEHash("PAD_BACK");
    EXPECT_EQ(screen.GetSoundInfoFromFEMsg(accept).soundId, -1) << "no mapping data";

    // These are declared outside the block because they are filled while the vault is loaded and
    // compared after it has been unloaded and the previous database put back.
    zyl::Audio::FeSoundInfo first, disabled, missing;
    {
        // PAD_ACCEPT has two rows, ids 7 and 9, and the first wins with its volume of 0.5.
        // PAD_BACK has id 3 but is disabled, so it gives -1 and volume 0, just as a silent sound
        // would. PAD_UP has no row at all and gives -1 too.
        ScopedMenuVault vault(ScopedMenuVault::Sfx("0xC831160A", R"("QumsSoundMapping": [
            {"name": "PAD_ACCEPT", "id": 7, "volume": 0.5}, {"name": "PAD_BACK", "id": 3, "enabled": false},
            {"name": "PAD_ACCEPT", "id": 9}])"));
        first = screen.GetSoundInfoFromFEMsg(accept);
        disabled = screen.GetSoundInfoFromFEMsg(back);
        missing = screen.GetSoundInfoFromFEMsg(FEHash("PAD_UP"));
    }

    EXPECT_EQ(first.soundId, 7);
    EXPECT_EQ(first.volume, 0.5f);
    EXPECT_EQ(disabled.soundId, -1);
    EXPECT_EQ(disabled.volume, 0.0f);
    EXPECT_EQ(missing.soundId, -1);
}

// The base is built first, so the engine, pad input and profiles exist before the package is
// pushed. The package then stays up, and each Make() builds a fresh screen on it.
struct PromptFixture : MenuScreenFixture {
    PromptFixture()
    {
        ScopedFEng::AddPackage(fng::WritePackage(PromptPackage()));
        feng->QueuePackagePush("Prompts.fng", 0);
        feng.Frame();
    }
    // The controlling player on `port` with a controller of `type`; the screen sets its prompts as it is made.
    void Make(int port, eControllerType type)
    {
        // The controller type is looked up by port, not by player, so the controlling player is
        // first tied to the port whose type is set next.
        fe.mFE.mPlayerJoyports[fe.mFE.mCurrControllingPlayer] = static_cast<signed char>(port);
        fe.mFE.mControllerConfig[port] = type;
        ScreenConstructorData data = {"Prompts.fng", feng->FindPackage("Prompts.fng"), 0};
        // The screen lives just until Make() returns. Its constructor leaves its work on the
        // package's objects, where Texture() reads it afterwards.
        MenuScreen screen(&data);
    }
    unsigned long Texture(const char* object) const
    {
        const FEImage* image = FE::Image::FindImage("Prompts.fng", static_cast<int>(bStringHash(object)));
        // An image's Handle holds the hash of its texture name. A missing image gives 0, so the
        // comparison fails instead of reading through null.
        return image != nullptr ? image->Handle : 0;
    }
};

TEST_F(PromptFixture, APadPortShowsItsDotsAndHidesTheCube)
{
    ASSERT_NE(feng->FindPackage("Prompts.fng"), nullptr);
    Make(9, eFE_CC_GAMECUBE);
    // HashString formats the name before hashing it, so port 9 is expected to show the texture
    // "GC_DOTS_2".
    EXPECT_EQ(Texture("WII_PLAYER_CUBE_BACK"), FE::String::HashString("GC_DOTS_%d", 2));
    const FEObject* cube = FE::Object::FindObject("Prompts.fng", bStringHashUpper("WII_PLAYER_CUBE"));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube->pCurrentScript, nullptr);
    EXPECT_EQ(cube->pCurrentScript->ID, 0x0016A259u);
    EXPECT_EQ(Texture("FE_BUTTON_R2"), bStringHash("GC_Z"));
}

TEST_F(PromptFixture, EachControllerShowsItsOwnPrompts)
{
    struct Row {
        eControllerType type;
        const char* triangle;
        const char* r2;
        const char* cross;
    };
    // The wheel differs from the plain remote in the triangle prompt alone. Its row follows the
    // classic controller's on purpose of coverage: R2 and CROSS must change back from
    // CLASSIC_MINUS and CLASSIC_A, so a screen that skipped unchanged defaults would fail.
    const Row rows[] = {
        {eFE_CC_RIZORIRERA_WIIMOTE, "TRIANGLE", "R2", "CROSS"},
        {eFE_CC_RIZORIRERA_CLASSIC, "CLASSIC_B", "CLASSIC_MINUS", "CLASSIC_A"},
        {eFE_CC_RIZORIRERA_WHEEL, "WHEEL_B", "R2", "CROSS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        Make(0, row.type);
        EXPECT_EQ(Texture("FE_BUTTON_TRIANGLE"), bStringHash(row.triangle));
        EXPECT_EQ(Texture("FE_BUTTON_R2"), bStringHash(row.r2));
        EXPECT_EQ(Texture("FE_BUTTON_CROSS"), bStringHash(row.cross));
        // The badge's name is hashed with bStringHashUpper, unlike the prompt textures above,
        // which use bStringHash.
        EXPECT_EQ(Texture("WII_PLAYER_CUBE_BACK"), bStringHashUpper("WiiPlayerCubeBack")) << "a remote's badge";
    }
}

}  // namespace
